// The messages both programs' main windows handle alike: creation, size,
// paint (the children draw everything), the feed's status codes ahead of the
// commands (the shared session lifecycle, the window being its SessionHost),
// keys, timers, the feed threads' timer requests and the close. Each main
// window befriends this and keeps its own handlers; what is the same for both
// (size, the held keys, the feed timers W::kFeedTimers) is done here.
#pragma once

#include <windows.h>

#include "command_codes.h"
#include "main_window_frame.h"
#include "session_lifecycle.h"

// True when `message` is one of these; `*result` is then its answer.
template <class W>
bool HandleMainWindowMessage(W& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_CREATE:
        w.OnCreate();
        return true;
    case WM_SIZE:
        ResizeFrame(w.window(), &w.client, w.strip.handle(), w.chart.handle(), wParam, lParam);
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(w.window(), &ps);
        EndPaint(w.window(), &ps);
        return true;
    }
    case WM_COMMAND: {
        const int code = LOWORD(wParam);
        if (!RunFeedStatus(code, w.feed.session, &w.online, static_cast<SessionHost&>(w))) w.HandleCommand(code);
        return true;
    }
    case WM_KEYDOWN:
        if (!w.heldKeys.Down(wParam)) w.HandleKeyDown(wParam);
        return true;
    case WM_KEYUP:
        w.heldKeys.Up(wParam);
        return true;
    case WM_TIMER:
        w.HandleTimer(wParam);
        return true;
    case WM_ARM_FEED_TIMER:
        ArmFeedTimer(w.window(), wParam, lParam, w.closed == 1, W::kFeedTimers[0], W::kFeedTimers[1]);
        return true;
    case WM_CLOSE:
        // A request sequence waits further down this thread's stack: its waits
        // end now, and the close comes again once it has unwound (RequestScope).
        if (w.feed.session.requestRunning != 0) {
            w.session.link().EndWaitsThen(WM_CLOSE, 0);
            return true;
        }
        w.OnClose();
        return true;
    default:
        return false;
    }
}
