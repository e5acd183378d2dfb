// press_keys.exe: drives a running client from a script, as a user at the
// keyboard would (the breadth-model client reads no command line). Steps run
// in order:
//   key:F1 .. key:F12        posts the key to the program's main window
//   status:TEXT              waits until the strip's status field shows TEXT
//   caption:TEXT             waits until the main window's caption holds TEXT
//   all-data:ID              posts the command ID to the data window (class
//                            TRADEHANDLERCLASS) of every running copy, e.g.
//                            1093 "Run Initial Sig Generator"
// The main window is the top-level window of class GENERIC whose caption holds
// the first argument. Each wait gives up after 60 s (exit code 1).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kWaitMs = 60000;
constexpr DWORD kPollMs = 100;

struct Find {
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM param) {
    Find* f = reinterpret_cast<Find*>(param);
    char cls[64] = {};
    char text[512] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, text, sizeof text);
    if (std::strcmp(cls, "GENERIC") == 0 && std::strstr(text, f->caption) != nullptr) {
        f->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PostToDataWindow(HWND window, LPARAM command) {
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (std::strcmp(cls, "TRADEHANDLERCLASS") == 0) PostMessageA(window, WM_COMMAND, WPARAM(command), 0);
    return TRUE;
}

HWND MainWindow(const char* caption) {
    Find f{caption, nullptr};
    EnumWindows(FindMain, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The strip's status field: its fourth edit control.
std::string StatusText(HWND main) {
    HWND strip = FindWindowExA(main, nullptr, "STATCLASS", nullptr);
    HWND edit = nullptr;
    for (int k = 0; k < 4 && strip != nullptr; ++k) edit = FindWindowExA(strip, edit, "EDIT", nullptr);
    if (edit == nullptr) return {};
    char text[256] = {};
    SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000, nullptr);
    return text;
}

std::string Caption(HWND main) {
    char text[512] = {};
    GetWindowTextA(main, text, sizeof text);
    return text;
}

template <typename Done>
bool WaitFor(Done done) {
    for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
        if (done()) return true;
        Sleep(kPollMs);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: press_keys CAPTION-PART step...\n");
        return 2;
    }
    HWND main = nullptr;
    if (!WaitFor([&] { return (main = MainWindow(argv[1])) != nullptr; })) {
        std::fprintf(stderr, "press_keys: no main window with \"%s\"\n", argv[1]);
        return 1;
    }
    for (int k = 2; k < argc; ++k) {
        const std::string step = argv[k];
        bool ok = true;
        if (step.rfind("key:F", 0) == 0) {
            const int n = std::atoi(step.c_str() + 5);
            if (n < 1 || n > 12) {
                std::fprintf(stderr, "press_keys: bad key %s\n", step.c_str());
                return 2;
            }
            PostMessageA(main, WM_KEYDOWN, WPARAM(VK_F1 + n - 1), 0);
        } else if (step.rfind("status:", 0) == 0) {
            const std::string want = step.substr(7);
            ok = WaitFor([&] { return StatusText(main) == want; });
        } else if (step.rfind("caption:", 0) == 0) {
            const std::string want = step.substr(8);
            ok = WaitFor([&] { return Caption(main).find(want) != std::string::npos; });
        } else if (step.rfind("all-data:", 0) == 0) {
            EnumWindows(PostToDataWindow, LPARAM(std::atoi(step.c_str() + 9)));
        } else {
            std::fprintf(stderr, "press_keys: unknown step %s\n", step.c_str());
            return 2;
        }
        if (!ok) {
            std::fprintf(stderr, "press_keys: gave up waiting for %s\n", step.c_str());
            return 1;
        }
    }
    return 0;
}
