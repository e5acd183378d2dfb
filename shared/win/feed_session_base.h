// What both programs' feed sessions are made of: the shared log-on and log-off
// (FeedLink) with the program as its client, the windows the commands and the
// status text go to, and the debugging log, wired into the program's feed
// record (`Feed`: its `session` flags, `notifier` and `debugLog`). A program's
// session derives from this and adds its application identifier, its
// bar-data and streaming events and its requests.
#pragma once

#include <windows.h>

#include "debug_log.h"
#include "feed_link.h"
#include "file_names.h"
#include "feed_windows.h"
#include "record_section.h"

template <class Feed>
class FeedSessionBase : protected FeedLinkClient, protected FeedNotifier {
public:
    explicit FeedSessionBase(Feed& feed) : feed_(feed), windows_(feed.session), link_(feed.session, *this) {
        feed_.notifier = this;
        feed_.debugLog = &debugLog_;
    }
    ~FeedSessionBase() override { DetachFromFeed(); }
    FeedSessionBase(const FeedSessionBase&) = delete;
    FeedSessionBase& operator=(const FeedSessionBase&) = delete;

    Feed& feed() { return feed_; }
    FeedLink& link() { return link_; }
    FeedWaitLimits& waits() { return link_.waits(); }
    DebugLogState& debugLog() { return debugLog_; }

    // The main window (timers, the program's own commands) and the statistics
    // strip (clock, status texts) besides the notify window of the log-on.
    void SetWindows(HWND mainWindow, HWND strip) {
        windows_.Set(mainWindow, strip);
        link_.SetMainWindow(mainWindow);
    }

    // The base folder (ending in its separator) of the login file and of the
    // debugging log's folder; set at start-up, before the first log-on.
    void SetBaseFolder(const char* folder) {
        link_.SetBaseFolder(folder);
        FormatBounded(debugLog_.folder, sizeof debugLog_.folder, "%s", folder != nullptr ? folder : "");
    }

    // The last status text, also sent to the strip with CMD_STRIP_STATUS.
    void SetStatusText(const char* text) override { windows_.SetStatusText(text); }
    const char* StatusText() const { return windows_.StatusText(); }

    bool LogIn(HWND notifyWindow) { return link_.LogIn(notifyWindow); }
    bool LogOut() { return link_.LogOut(); }
    void ShutDown() { link_.ShutDown(); }

protected:
    // No callback reaches the session once this returns. A derived session
    // calls it first in its destructor, while its own handlers still exist.
    void DetachFromFeed() {
        link_.Detach();
        feed_.notifier = nullptr;
        feed_.debugLog = nullptr;
    }

    // FeedLinkClient and FeedNotifier.
    void Trace(const char* text) override { DebugLog(&debugLog_, text); }
    void Send(CommandTarget target, int command) override { windows_.Send(target, command); }

    Feed& feed_;
    // Declared before the link, so it outlives any callback the link still runs.
    FeedWindows windows_;
    FeedLink link_;
    DebugLogState debugLog_;
};
