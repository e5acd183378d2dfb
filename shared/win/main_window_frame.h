// The frame both programs' main windows share: the main window with its
// styles, its two children (the chart window and the statistics strip) made
// and sized alike, the commands sent to them, the feed timers a feed thread
// asks for, and the keys that move the chart's view.
#pragma once

#include <windows.h>

#include <cstddef>
#include <type_traits>

#include "base_window.h"
#include "chart_view.h"
#include "message_loop.h"

class ChartWindow;
class StripWindow;

// The untyped half of CreateMainFrame: `state` must be exactly the object
// GENERIC's procedure casts its creation parameter to.
HWND CreateMainFrameWindow(HINSTANCE instance, const char* title, int x, int y, int width, int height, void* state);

// Creates the main window (class GENERIC; `state` is its creation parameter)
// and shows it. Null when it could not be created. Only a program's main
// window state fits: one that owns the dialogs and routes its own messages.
template <typename Main>
HWND CreateMainFrame(HINSTANCE instance, const char* title, int x, int y, int width, int height, Main* state) {
    static_assert(std::is_base_of<BaseWindow<Main>, Main>::value && std::is_base_of<DialogWindows, Main>::value,
                  "the main frame's state is a program's main window");
    return CreateMainFrameWindow(instance, title, x, y, width, height, static_cast<void*>(state));
}

// The chart window (GRAPHCLASS "Real Time Price Bars") and then the strip
// (STATCLASS), each sized by itself on WM_SIZE, both shown. The states are
// the children's creation parameters.
void CreateFrameChildren(HWND main, HINSTANCE instance, ChartWindow* chart, StripWindow* strip);

// WM_SIZE: unless minimized, the client rectangle anew and the same message
// to the strip and then the chart window.
void ResizeFrame(HWND main, RECT* client, HWND strip, HWND chart, WPARAM wParam, LPARAM lParam);

// A synchronous WM_COMMAND; nothing while the window does not exist.
void SendFrameCommand(HWND to, int code);
// The whole client area invalidated (not erased).
void InvalidateFrameChild(HWND child);
// The window and all its children repainted, background included.
void RepaintFrameChild(HWND child);

// A feed thread's WM_ARM_FEED_TIMER (`arm`: FeedTimerArm): only the
// program's two feed timers, each with a period of its own, none after the
// close, and none asked for by a session that has ended since (a drop or a
// log-off handled before the arm: `sessionsEnded` is the count now).
void ArmFeedTimer(HWND main, WPARAM arm, LPARAM period, bool closed, int firstTimer, int secondTimer,
                  uint16_t sessionsEnded);

// A message box or a modal dialog of this process is open (a window of the
// dialog class that is not one of `own`, the program's modeless windows).
// Boxes opened without an owner disable no window, so this looks at the
// windows themselves.
bool BoxOrDialogOpen(DialogWindows& own);

// Shift and Ctrl as held down, for the arrow keys.
struct HeldKeys {
    bool shift = false;
    bool ctrl = false;
    // WM_KEYDOWN: true when the key was one of them.
    bool Down(WPARAM key);
    void Up(WPARAM key);
};

// F1 and F2: the program's log-on and log-off commands to the main window;
// false for other keys.
bool SendLogOnKey(HWND main, WPARAM key, int logOnCommand, int logOffCommand);

// The menu items of `codes` in `menu` (and its submenus) enabled, or greyed.
void EnableMenuCommands(HMENU menu, const int* codes, size_t count, bool enabled);
template <size_t N>
void EnableMenuCommands(HMENU menu, const int (&codes)[N], bool enabled) {
    EnableMenuCommands(menu, codes, N, enabled);
}

// Right, Left, Page Up and Page Down move the chart's view; false for other keys.
bool ViewKeyOf(WPARAM key, ViewKey* out);
