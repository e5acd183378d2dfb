/*
 * Builds the frame shared by both main windows from plain Win32 calls: the main window, its two
 * child windows, their sizing and repaints, commands sent synchronously, feed timers armed on
 * request, and the keys that map to view moves and log-on commands. The helpers that send to or
 * repaint a child do nothing for a null handle, so callers may use them before the children exist
 * or after they are gone. BoxOrDialogOpen walks every top-level window through FindOpenBox. It
 * passes an OpenBoxSearch holding this process's id and the program's own modeless windows.
 */
#include "main_window_frame.h"

#include <cstring>

#include "command_codes.h"

namespace {

constexpr DWORD kMainWindowStyle = 0x80CF0008;  // WS_POPUP | WS_OVERLAPPEDWINDOW and the low bit 0x8
constexpr DWORD kChartStyle = 0x40C20000;       // WS_CHILD | WS_CAPTION | 0x20000
constexpr DWORD kStripStyle = 0x40410000;       // WS_CHILD | WS_DLGFRAME | 0x10000

// State of one top-level window search: the process to match, the program's own windows to pass
// over (only the first ownCount are valid), and whether a foreign dialog-class window turned up.
struct OpenBoxSearch {
    DWORD process;
    HWND own[DialogWindows::kMax];
    int ownCount;
    bool found;
};

// Called by EnumWindows once per top-level window; returning TRUE continues the walk and FALSE
// ends it at the first match.
BOOL CALLBACK FindOpenBox(HWND w, LPARAM param) {
    OpenBoxSearch* s = reinterpret_cast<OpenBoxSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    // Windows of other processes and hidden windows are not open boxes of this program.
    if (process != s->process || !IsWindowVisible(w)) return TRUE;
    char name[16] = {};
    // "#32770" is the system dialog class used by message boxes and dialog boxes; a window whose
    // class name cannot be read is passed over.
    if (GetClassNameA(w, name, sizeof name) == 0 || std::strcmp(name, "#32770") != 0) return TRUE;
    // The program's own modeless windows share that class but do not count as open boxes.
    for (int k = 0; k < s->ownCount; ++k)
        if (s->own[k] == w) return TRUE;
    s->found = true;
    return FALSE;
}

}  // namespace

HWND CreateMainFrameWindow(HINSTANCE instance, const char* title, int x, int y, int width, int height, void* state) {
    HWND main =
        CreateWindowExA(0, "GENERIC", title, kMainWindowStyle, x, y, width, height, nullptr, nullptr, instance, state);
    if (main == nullptr) return nullptr;
    // UpdateWindow paints the window at once instead of waiting for the queue to reach WM_PAINT.
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    return main;
}

void CreateFrameChildren(HWND main, HINSTANCE instance, ChartWindow* chart, StripWindow* strip) {
    // The creation parameters are the very objects the classes' procedures
    // cast them back to.
    HWND chartWindow = CreateWindowExA(WS_EX_CLIENTEDGE, "GRAPHCLASS", "Real Time Price Bars", kChartStyle, 0, 0, 0, 0,
                                       main, nullptr, instance, static_cast<void*>(chart));
    HWND stripWindow =
        CreateWindowExA(0, "STATCLASS", "", kStripStyle, 0, 0, 0, 0, main, nullptr, instance, static_cast<void*>(strip));
    // A child that could not be created is skipped; the other one is still shown.
    if (chartWindow != nullptr) ShowWindow(chartWindow, SW_SHOWDEFAULT);
    if (stripWindow != nullptr) ShowWindow(stripWindow, SW_SHOWDEFAULT);
}

void ResizeFrame(HWND main, RECT* client, HWND strip, HWND chart, WPARAM wParam, LPARAM lParam) {
    // A minimized window's client area is empty, so the rectangle and the children keep their last
    // sizes until it is restored.
    if (wParam == SIZE_MINIMIZED) return;
    GetClientRect(main, client);
    if (strip != nullptr) SendMessageA(strip, WM_SIZE, wParam, lParam);
    if (chart != nullptr) SendMessageA(chart, WM_SIZE, wParam, lParam);
}

void SendFrameCommand(HWND to, int code) {
    if (to != nullptr) SendMessageA(to, WM_COMMAND, WPARAM(code), 0);
}

void InvalidateFrameChild(HWND child) {
    if (child != nullptr) InvalidateRect(child, nullptr, FALSE);
}

void RepaintFrameChild(HWND child) {
    if (child != nullptr) RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ArmFeedTimer(HWND main, WPARAM arm, LPARAM period, bool closed, int firstTimer, int secondTimer,
                  uint16_t sessionsEnded) {
    // The arm carries a timer id and the ended-session count from when it was asked for. For
    // example, an arm made at count 3 is ignored once a log-off has made the count 4.
    const int timer = FeedTimerOfArm(arm);
    if (SessionOfArm(arm) != sessionsEnded) return;
    // Any other timer id, a period of zero or less, or a closed window leaves the timer unset;
    // SetTimer with an id already running restarts it with the new period.
    if ((timer == firstTimer || timer == secondTimer) && period > 0 && !closed)
        SetTimer(main, UINT_PTR(timer), UINT(period), nullptr);
}

bool BoxOrDialogOpen(DialogWindows& own) {
    // The own list is asked afresh on every call, since the modeless windows come and go.
    OpenBoxSearch search{GetCurrentProcessId(), {}, 0, false};
    search.ownCount = own.Windows(search.own);
    // found stays false when the walk covers every window without a match.
    EnumWindows(FindOpenBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ViewKeyOf(WPARAM key, ViewKey* out) {
    switch (key) {
    case VK_RIGHT:
        *out = ViewKey::kRight;
        return true;
    case VK_LEFT:
        *out = ViewKey::kLeft;
        return true;
    case VK_PRIOR:
        *out = ViewKey::kPageUp;
        return true;
    case VK_NEXT:
        *out = ViewKey::kPageDown;
        return true;
    default:
        return false;
    }
}

bool SendLogOnKey(HWND main, WPARAM key, int logOnCommand, int logOffCommand) {
    // Any other key is left to the caller's own key handling.
    if (key != VK_F1 && key != VK_F2) return false;
    SendMessageA(main, WM_COMMAND, WPARAM(key == VK_F1 ? logOnCommand : logOffCommand), 0);
    return true;
}

void EnableMenuCommands(HMENU menu, const int* codes, size_t count, bool enabled) {
    if (menu == nullptr) return;
    // An id the menu does not hold is passed over.
    for (size_t k = 0; k < count; ++k)
        EnableMenuItem(menu, UINT(codes[k]), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// The caller passes a key on only when this returns false, so Shift or Ctrl pressed alone never
// reaches the view keys.
bool HeldKeys::Down(WPARAM key) {
    if (key == VK_SHIFT) shift = true;
    if (key == VK_CONTROL) ctrl = true;
    return key == VK_SHIFT || key == VK_CONTROL;
}

// A key-up of any other key leaves both flags as they are.
void HeldKeys::Up(WPARAM key) {
    if (key == VK_SHIFT) shift = false;
    if (key == VK_CONTROL) ctrl = false;
}
