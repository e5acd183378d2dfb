/*
 * Brings the client up in a fixed order: KeepCommandLine resets the start-up and request state and
 * parses any arguments, the three window classes are registered, StartPosition picks the main
 * window's place, and the window is created and shown before RunMessageLoop pumps messages. The
 * start-up state is a single function-local static reached through ProgramStartUp, while the
 * request state, the feed's interval and g_settings it writes are shared with the rest of the
 * program. Registering an existing class counts as success, so the whole start can run twice in
 * one process.
 */
#include "start_up.h"

#include <cstdio>
#include <cstring>

#include "child_windows.h"
#include "feed_session.h"
#include "main_window.h"
#include "menu_ids.h"
#include "requests.h"
#include "settings.h"
#include "file_names.h"
#include "settings_files.h"

namespace {

constexpr UINT kClassStyle = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
constexpr DWORD kMainWindowStyle = 0x80CF0008;  // WS_POPUP | WS_OVERLAPPEDWINDOW and the low bit 0x8

// GetLastError is read only when RegisterClassA returned 0, because the || stops at a successful
// registration.
bool Register(const WNDCLASSA& wc) { return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS; }

}  // namespace

StartUpState& ProgramStartUp() {
    static StartUpState state;
    return state;
}

const char* ProgramTitle() { return "Skelvane Sumbrook Ver 3.3.C CL"; }

void KeepCommandLine(const char* text) {
    StartUpState& s = ProgramStartUp();
    RequestState& r = ProgramRequests();
    // The whole state is reset first, so a second start in one process begins from default
    // options, not the previous run's.
    s = StartUpState{};
    // strnlen caps the length at kCommandLineChars and the buffer holds one more char, so the
    // terminator always fits; a longer line is cut, and a null text gives length 0.
    const size_t length = text != nullptr ? strnlen(text, kCommandLineChars) : 0;
    std::memcpy(s.commandLine, text != nullptr ? text : "", length);
    s.commandLine[length] = '\0';
    r.withArguments = length > 0 ? 1 : 0;
    r.readSymbolSettings = 0;
    r.commandLineSymbol = s.options.symbol;
    // Without arguments: no symbol, interval 1.
    r.symbol[0] = '\0';
    r.previous[0] = '\0';
    // The defaults set here are overwritten by ParseCommandLine when there are arguments.
    ProgramTradeFlowFeed().interval = 1;
    if (r.withArguments != 0) ParseCommandLine();
}

void ParseCommandLine() {
    StartUpState& s = ProgramStartUp();
    ::ParseCommandLine(s.commandLine, &s.options);
    RequestState& r = ProgramRequests();
    // The "%s" copy is cut to r.symbolSize and always terminated.
    std::snprintf(r.symbol, r.symbolSize, "%s", s.options.symbol);
    r.commandLineSymbol = s.options.symbol;
    r.readSymbolSettings = s.options.readSymbolSettings;
    ProgramTradeFlowFeed().interval = s.options.interval;
    g_settings.displayMode = s.options.displayMode;
    g_settings.tradeFilter = s.options.tradeFilter;
}

bool RegisterWindowClasses(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = kClassStyle;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));

    wc.lpfnWndProc = MainWndProc;
    wc.hIcon = LoadIconA(instance, "SUMBR_ICON");
    // System-colour brushes are given as the colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(INT_PTR(COLOR_WINDOWFRAME + 1));  // the value 12
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
    wc.lpszClassName = "GENERIC";
    if (!Register(wc)) return false;

    // The child classes keep the style, instance and cursor but get no icon, menu or class brush,
    // so the strip fills its own background in its WM_PAINT.
    wc.hIcon = nullptr;
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpfnWndProc = StatWndProc;
    wc.lpszClassName = "STATCLASS";
    if (!Register(wc)) return false;

    wc.lpfnWndProc = GraphWndProc;
    wc.lpszClassName = "GRAPHCLASS";
    return Register(wc);
}

CascadePosition StartPosition() {
    const StartUpState& s = ProgramStartUp();
    const bool withArguments = ProgramRequests().withArguments != 0;
    bool fileExists = false;
    if (s.options.windowNumber != 0) {
        char path[kMaxPathChars];
        // Only a copy with a nonzero window number looks for the file; a path that cannot be built
        // or a file that cannot be opened leaves fileExists false.
        if (BuildWindowPositionPath(s.options.symbol, s.options.interval, path, sizeof path)) {
            if (std::FILE* f = std::fopen(path, "r")) {
                std::fclose(f);
                fileExists = true;
            }
        }
    }
    return ComputeCascadePosition(s.options, withArguments, fileExists);
}

HWND StartTradeFlowClient(HINSTANCE instance, const char* commandLine) {
    KeepCommandLine(commandLine);
    if (!RegisterWindowClasses(instance)) return nullptr;
    const CascadePosition at = StartPosition();
    HWND main = CreateWindowExA(0, "GENERIC", ProgramTitle(), kMainWindowStyle, at.x, at.y, kMainWindowWidth,
                                kMainWindowHeight, nullptr, nullptr, instance, nullptr);
    if (main == nullptr) return nullptr;
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    return main;
}

bool OfferToChildWindows(MSG* msg) {
    const MainWindowState& m = ProgramMainWindow();
    if (m.strip != nullptr && IsDialogMessageA(m.strip, msg)) return true;
    return m.chart != nullptr && IsDialogMessageA(m.chart, msg);
}

int RunMessageLoop() {
    MSG msg;
    for (;;) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // GetMessageA gives 0 for WM_QUIT and -1 on failure; a failure ends the loop with 0
        // instead of a quit value.
        if (got == 0) break;
        if (got == -1) return 0;
        if (OfferToChildWindows(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Here msg is the WM_QUIT message, whose wParam carries the exit code.
    return int(msg.wParam);
}
