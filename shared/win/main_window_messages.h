// The messages both programs' main windows handle alike: creation, size,
// paint (the children draw everything), the feed's status codes ahead of the
// commands, keys, timers, the feed threads' timer requests and the close.
// Each main window befriends this and keeps its own handlers.
#pragma once

#include <windows.h>

#include "command_codes.h"

// True when `message` is one of these; `*result` is then its answer.
template <class MainWindowState>
bool HandleMainWindowMessage(MainWindowState& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_CREATE:
        w.OnCreate();
        return true;
    case WM_SIZE:
        w.OnSize(wParam, lParam);
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(w.window(), &ps);
        EndPaint(w.window(), &ps);
        return true;
    }
    case WM_COMMAND: {
        const int code = LOWORD(wParam);
        if (!w.HandleFeedStatus(code)) w.HandleCommand(code);
        return true;
    }
    case WM_KEYDOWN:
        w.HandleKeyDown(wParam);
        return true;
    case WM_KEYUP:
        w.HandleKeyUp(wParam);
        return true;
    case WM_TIMER:
        w.HandleTimer(wParam);
        return true;
    case WM_ARM_FEED_TIMER:
        w.OnArmFeedTimer(wParam, lParam);
        return true;
    case WM_CLOSE:
        w.OnClose();
        return true;
    default:
        return false;
    }
}
