// The messages both programs' main windows handle alike: creation, size,
// paint (the children draw everything), the feed's status codes ahead of the
// commands (the shared session lifecycle, the window being its SessionHost),
// the redraw, keys, timers, the feed threads' timer requests and the close.
// Each main window befriends this and keeps its own handlers; what is the
// same for both (size, the held keys, the feed timers W::kFeedTimers) is done
// here.
//
// While a load (or log-on) runs, its waits let every message in. A command
// runs as usual when it only shows something or leaves the load's state alone
// by construction. One of the program's W::kCommandsUnavailableDuringLoad,
// which change what the load relies on (the symbol, the records, the lines,
// the settings it reads, the caption or the window's position) or open a
// modal dialog (which would hold the load's wait below it), is unavailable
// until the load has ended: its menu item greyed, its control disabled (the
// program's EnableLoadControls), and a WM_COMMAND for it that comes anyway
// is refused. Nothing waits to run later, on a state the user no longer
// sees, except a close or a log-off (FeedLink::EndWaitsThen). A request
// asked for meanwhile is refused by the request path's gate.
#pragma once

#include <windows.h>

#include "chart_window.h"
#include "command_codes.h"
#include "main_window_frame.h"
#include "pending_end.h"
#include "session_lifecycle.h"

// A timer that would start a load or a log-on fires again later while one
// runs, while a box or dialog of the program is open (owned or not: its Ok
// would change what the load relies on, in the middle of it, and the load
// would run inside its modal loop), and while the chart's mouse gesture is
// held (a line being drawn would be saved cut short).
inline bool SequenceMustWait(HWND main, const FeedSessionState& session, DialogWindows& own, const ChartWindow& chart) {
    return session.requestRunning != 0 || !IsWindowEnabled(main) || chart.GestureHeld() || BoxOrDialogOpen(own);
}

// CMD_REDRAW: the chart repaints, and the strip shows the figures of a loaded
// symbol. After a failed request nothing is loaded, and while a load runs its
// records are cleared: neither counts as loaded until a load is in.
template <class W>
void RedrawMainWindow(W& w) {
    if (w.LoadedSymbol()[0] != '\0' && w.feed.session.requestRunning == 0) w.chartLoaded = 1;
    w.InvalidateChart();
    if (w.chartLoaded == 0) return;
    w.SendToStrip(CMD_STRIP_SYMBOL);
    w.SendToStrip(CMD_REFRESH_NEWEST);
}

// SessionHost::LoadRunning of both main windows: while a load or log-on runs
// the controls of the unavailable commands are disabled; once it has unwound
// they come back, and a close or log-off asked for during it is posted to run
// next. True when one was.
template <class W>
bool ShowLoadRunning(W& w, bool running) {
    w.EnableLoadControls(!running);
    if (running) return false;
    return w.session.link().SequenceEnded();
}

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
        if (RunFeedStatus(code, w.feed.session, &w.online, static_cast<SessionHost&>(w))) return true;
        // Unavailable during a load: refused, whoever sent it.
        if (w.feed.session.requestRunning != 0 && IsAmong(W::kCommandsUnavailableDuringLoad, code)) return true;
        if (code == CMD_REDRAW) {
            RedrawMainWindow(w);
            return true;
        }
        w.HandleCommand(code);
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
        ArmFeedTimer(w.window(), wParam, lParam, w.closed == 1, W::kFeedTimers[0], W::kFeedTimers[1],
                     w.feed.session.sessionsEnded);
        return true;
    case WM_INITMENUPOPUP:
        EnableMenuCommands(reinterpret_cast<HMENU>(wParam), W::kCommandsUnavailableDuringLoad,
                           w.feed.session.requestRunning == 0);
        return true;
    case WM_CLOSE:
        // A request sequence waits further down this thread's stack: its waits
        // end now, and the close comes again once it has unwound (RunningRequest).
        if (w.feed.session.requestRunning != 0) {
            w.session.link().EndWaitsThen(SessionEnd::kClose);
            return true;
        }
        w.OnClose();
        return true;
    default:
        return false;
    }
}
