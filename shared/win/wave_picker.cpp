/*
 * Runs the open-file dialog for wave files into fixed local buffers and copies the chosen path
 * out, bounded by the caller's size. The current folder is saved before the dialog and put back
 * after it, since the dialog may change it.
 */
#include "wave_picker.h"

#include <commdlg.h>

#include <vector>

namespace {

constexpr DWORD kFileChars = 2056;
constexpr DWORD kTitleChars = 256;

// The whole current folder, however long, so that it can be put back.
std::vector<char> CurrentFolder() {
    std::vector<char> folder;
    // The first call, with an empty buffer, returns the size needed with the terminator, e.g. 12
    // for an 11-character folder. The buffer becomes 13, and the second call returns 11, which is
    // below 13. A zero result, or three misses while the folder keeps changing, gives an empty
    // vector, and then nothing is restored.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD need = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
        if (need == 0) return {};
        if (need < folder.size()) return folder;
        folder.assign(need + 1, '\0');
    }
    return {};
}

}  // namespace

bool ChooseWaveFile(HWND owner, char* path, size_t pathSize) {
    const std::vector<char> folder = CurrentFolder();

    char file[kFileChars] = "*.wav";
    char title[kTitleChars] = "";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = "Wave File (*.wav)\0*.wav\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = kFileChars;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = kTitleChars;
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

    if (path != nullptr && pathSize > 0) path[0] = '\0';
    const bool chosen = GetOpenFileNameA(&ofn) != FALSE;
    if (chosen && path != nullptr && pathSize > 0) lstrcpynA(path, file, static_cast<int>(pathSize));

    if (!folder.empty()) SetCurrentDirectoryA(folder.data());
    return chosen && path != nullptr && pathSize > 0;
}
