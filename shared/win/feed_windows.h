// Where a feed session's commands and status text go: the window given at
// log-on, the main window and the statistics strip. Both programs' sessions
// route through one of these; the feed threads read the window handles, the
// user-interface thread sets them.
#pragma once

#include <windows.h>

#include <atomic>

#include "feed_session_state.h"
#include "record_section.h"

class FeedWindows {
public:
    explicit FeedWindows(const FeedSessionState& session) : session_(session) {}

    void Set(HWND mainWindow, HWND strip) {
        mainWindow_ = mainWindow;
        strip_ = strip;
    }
    HWND MainWindow() const { return mainWindow_; }
    HWND Strip() const { return strip_; }

    // A synchronous WM_COMMAND to the target; nothing while it has no window.
    void Send(CommandTarget target, int command) const;

    // Keeps the text and tells the strip (CMD_STRIP_STATUS). Only session
    // methods on the user-interface thread set it, and the strip reads it on
    // the same thread.
    void SetStatusText(const char* text);
    const char* StatusText() const { return statusText_; }

private:
    const FeedSessionState& session_;
    std::atomic<HWND> mainWindow_{nullptr};
    std::atomic<HWND> strip_{nullptr};
    char statusText_[256] = {};
};
