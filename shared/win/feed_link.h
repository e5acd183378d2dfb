// The connection of either program to the two feed libraries: log-on with the
// login file, the connect sequence, the libraries' administrative events,
// log-off, heartbeat and shut-down. What differs between the programs (the
// application identifier, the log-on notice, what a bar-data or streaming
// event does, what happens around a log-off) comes from the program's
// FeedLinkClient.
//
// Threads: LogIn, LogOut, Connect, Heartbeat and ShutDown run on the
// user-interface thread; the callbacks run on the libraries' threads and
// reach the windows only by sending to the notify window or by posting
// WM_ARM_FEED_TIMER to the main window (a feed thread never arms a timer).
// Every wait on the user-interface thread keeps the windows answering (sent
// and posted messages, input, timers, paints), so a callback that sends while
// the user-interface thread waits never deadlocks and the window never freezes
// during a log-on or a load. What runs inside a wait may be a second command:
// the callers refuse a second request sequence (RunningRequest).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "feed_session_state.h"
#include "history_handshake.h"
#include "history_outcome.h"
#include "history_retry.h"
#include "pending_end.h"
#include "qorr_api.h"

class DialogWindows;

constexpr int kBarDataPort = 26011;
constexpr int kStreamingPort = 26007;
constexpr int TIMER_RECONNECT = 25;
constexpr int kFeedTimerPeriodMs = 25;

// How long the user-interface thread waits for the libraries. Only tests
// shorten these.
struct FeedWaitLimits {
    int connectPolls = 1250;  // x connectPollMs for each library at log-on
    int connectPollMs = 10;
    int historyPolls = 500;  // x historyPollMs for a history answer
    int historyPollMs = 50;
    // The trade-flow client's pauses before it sends a failed request again.
    int retryFirstMs = kHistoryRetryFirstMs;
    int retryLongestMs = kHistoryRetryLongestMs;
};

class FeedLinkClient {
public:
    virtual ~FeedLinkClient() = default;
    virtual const char* ApplicationId() = 0;
    virtual int ConnectedCommand() = 0;
    virtual void Trace(const char* text) = 0;
    // Before the libraries are started (breadth: the debugging log is opened).
    virtual void ConnectStarting() {}
    // Both libraries came up (breadth: the heartbeat timer is armed).
    virtual void Connected() {}
    // The streaming library's midnight roll while connected.
    virtual void MidnightRoll() {}
    // Log-off: before anything else, and after connected was cleared (drop
    // the streaming interest there).
    virtual void LogOutStarting() {}
    virtual void DropInterestOnLogOut() {}
    // Bar-data events (kind 6); true when the block is to be released now.
    virtual bool BarData(int code, void* data) = 0;
    // Streaming events (kind 1) while connected.
    virtual int Stream(int code, const char* symbol, void* data) = 0;
};

class FeedLink {
public:
    FeedLink(FeedSessionState& state, FeedLinkClient& client) : state_(state), client_(client) {}
    ~FeedLink();
    FeedLink(const FeedLink&) = delete;
    FeedLink& operator=(const FeedLink&) = delete;

    FeedSessionState& state() { return state_; }
    FeedWaitLimits& waits() { return waits_; }
    // The main window, which arms the timers the feed threads ask for.
    void SetMainWindow(HWND main) { mainWindow_ = main; }
    HWND mainWindow() const { return mainWindow_; }
    // The program's windows that take dialog messages, offered every message
    // a wait runs, as the main loop offers them.
    void SetDialogWindows(DialogWindows* windows) { dialogWindows_ = windows; }
    // The folder that holds the login file (ending in its separator); set at
    // start-up, before the first log-on, and only read after.
    void SetBaseFolder(const char* folder) { baseFolder_ = folder != nullptr ? folder : ""; }

    // The log-on: the login file, both libraries with this program's
    // identifier, the connect sequence; CMD_NO_LOGIN, CMD_UNAVAILABLE or the
    // log-on notice and CMD_ONLINE to notifyWindow. False when not connected.
    bool LogIn(HWND notifyWindow);
    // Stops both libraries and reports CMD_LOGGED_OFF; false (and nothing
    // stopped) while not connected.
    bool LogOut();
    // Starts the libraries one after the other and waits for each.
    void Connect();
    // How often Connect started a library: a log-on ended early starts fewer.
    int LibraryStarts() const { return libraryStarts_; }
    void ShutDown();
    void Heartbeat();
    // No callback reaches this link once this began, and none runs any more
    // once it returns: a running one is waited for without a time limit,
    // letting sent messages through (it may be blocked in a send to us).
    void Detach();

    // Sends a command to the notify window and waits until it was handled.
    void SendToNotify(int command);
    // Asks the main window to arm a timer (from any thread), for the session
    // that runs now: WM_ARM_FEED_TIMER with FeedTimerArm's wParam.
    void ArmMainTimer(int timer, int periodMs);
    // Waits about `ms` on the user-interface thread, the windows answering
    // meanwhile. False (at once, or early) once the waits were ended: the
    // window is closing, or the session is being logged off.
    bool Wait(DWORD ms);
    // A close or a log-off came while a request sequence (or the log-on)
    // waits: every wait of the sequence ends now, and the close (WM_CLOSE) or
    // the log-off (`logOffCommand` as WM_COMMAND) goes to the main window once
    // the sequence has unwound (SequenceEnded). A close outranks a log-off.
    void EndWaitsThen(SessionEnd end, WPARAM logOffCommand = 0);
    bool WaitsEnded() const { return waitsEnded_; }
    // The sequence has unwound: the waits work again, and the close or
    // log-off asked for during it is posted to the main window. True when
    // one was.
    bool SequenceEnded();

    // Sends the armed request in `h` (the handshake of `recordLock`) and
    // waits for its answer, up to `sendings` times while it stays unanswered
    // with the connection up; polling ends (kDisconnected) when the connection
    // goes or a library stops being ready, and nothing is sent while one is
    // not. A request still unanswered is withdrawn, so a late answer is
    // released, not kept.
    HistoryOutcome PollHistory(HistoryHandshake& h, std::mutex& recordLock, int sendings);

    // The libraries' callbacks, routed to the link that logged on last.
    static int QORR_CALL BarDataCallback(int kind, int code, intptr_t a3, const char* symbol, intptr_t a5, void* data);
    static int QORR_CALL StreamingCallback(int kind, int code, intptr_t a3, const char* symbol, intptr_t a5,
                                           void* data);
    // How many of those callbacks are running now, in any thread.
    static int CallbacksRunning();

private:
    struct LibraryFlags;
    LibraryFlags BarDataFlags();
    LibraryFlags StreamingFlags();
    void Administrative(const LibraryFlags& f, int code);
    void LoseConnection(const LibraryFlags& f);
    bool WaitForAnswer(std::atomic<uint8_t>& answered);
    // Both libraries stop, whatever they answered; neither counts as ready.
    void StopLibraries();
    // Both libraries stop, the log-off is reported and the libraries shut down.
    void EndSession();
    void InitClients();
    void ClearPassword();

    FeedSessionState& state_;
    FeedLinkClient& client_;
    FeedWaitLimits waits_;
    HWND mainWindow_ = nullptr;
    DialogWindows* dialogWindows_ = nullptr;
    // User-interface thread only.
    bool waitsEnded_ = false;
    int libraryStarts_ = 0;
    PendingEnd pendingEnd_;
    WPARAM logOffCommand_ = 0;
    std::string baseFolder_;
    // One TIMER_RECONNECT per reconnection of the pair, whichever library
    // comes back last.
    std::atomic<bool> reconnectArmed_{false};
    // How often a library stopped being ready (it retries, or its connection
    // ended): a poll that sees this change has lost its request.
    std::atomic<unsigned> readinessLosses_{0};
};
