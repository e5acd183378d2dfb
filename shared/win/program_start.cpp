/*
 * Start-up steps of a main window that share no state: each function works on its arguments alone,
 * and the folder helpers leave a string empty rather than cut short when it does not fit.
 */
#include "program_start.h"

#include <cstdio>
#include <cstring>

#include "file_names.h"
#include "login_file_win.h"
#include "username_dialog.h"

bool RegisterWindowClasses(HINSTANCE instance, std::initializer_list<WindowClassSpec> classes) {
    for (const WindowClassSpec& spec : classes) {
        WNDCLASSA wc = {};
        // CS_OWNDC keeps one DC per window, so what a paint selects into it stays between paints;
        // the two redraw flags repaint the whole window on any resize.
        wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;  // 0x23
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.lpfnWndProc = spec.procedure;
        wc.hIcon = spec.icon != nullptr ? LoadIconA(instance, spec.icon) : nullptr;
        wc.hbrBackground = spec.frameBrush ? reinterpret_cast<HBRUSH>(INT_PTR(COLOR_WINDOWFRAME + 1)) : nullptr;
        wc.lpszMenuName = spec.menu;
        wc.cbWndExtra = spec.windowExtraBytes;
        wc.lpszClassName = spec.name;
        // A second registration in one process fails with ERROR_CLASS_ALREADY_EXISTS, which counts
        // as success; any other failure stops at once, leaving the classes before it registered.
        if (RegisterClassA(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    }
    return true;
}

void CurrentFolderWithSeparator(char* out, size_t size) {
    if (size == 0) return;
    out[0] = '\0';
    char current[kBaseFolderChars + 1];
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    // Zero is a failure, and a result at least the buffer's size is the length needed, so a longer
    // folder leaves out empty.
    if (n == 0 || n >= sizeof current) return;
    if (std::snprintf(out, size, "%s\\", current) >= int(size)) out[0] = '\0';
}

void CreateFolders(const char* baseFolder, std::initializer_list<const char*> names) {
    char path[MAX_PATH];
    for (const char* name : names) {
        if (FormatBounded(path, sizeof path, "%s%s", baseFolder, name)) CreateDirectoryA(path, nullptr);
    }
}

void FillWithBaseFolderWhenEmpty(char* folder, size_t size, const char* baseFolder) {
    if (size == 0 || folder[0] != '\0' || baseFolder == nullptr) return;
    const size_t n = std::strlen(baseFolder);
    // Only one closing separator is dropped: "C:\Data\" (8 chars) keeps 7, giving "C:\Data".
    const size_t keep = n > 0 && baseFolder[n - 1] == '\\' ? n - 1 : n;
    // No room for the terminator: folder stays empty.
    if (keep >= size) return;
    std::memcpy(folder, baseFolder, keep);
    folder[keep] = '\0';
}

void AskForLoginFileWhenMissing(HINSTANCE instance, HWND owner, const char* baseFolder) {
    if (!LoginFileOpens(baseFolder)) AskForLoginFile(instance, owner, baseFolder);
}

void MarkMenuItem(HMENU menu, UINT id, bool checked) {
    if (menu != nullptr) CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}
