// The session lifecycle both programs run: what a feed status code does to the
// main window (log-on, log-off, drops, an unavailable service, a refused
// log-on, no data), and whether a request may go out now. The order matters
// more than the single steps: the trend lines of the loaded symbol are written
// before the symbol is forgotten, since every later save is skipped without
// one, and a log-on requests the shown symbol again, since nothing else would
// and the chart would stay frozen under an "Online" status.
//
// What differs between the programs (which interest is dropped, which timers
// stop, what the strip and chart show without a symbol, which timer requests
// again) comes from the program's SessionHost.
#pragma once

#include <cstdint>

#include "feed_session_state.h"

// Both libraries are up: a request is answered and live updates arrive.
bool FeedReady(const FeedSessionState& session);

enum class RequestGate {
    kGo,
    kOffline,   // logged off or not online: the user is told so
    kNotReady,  // logged on, but a library retries its connection
    kBusy,      // another request runs: refused without a word
};

// Whether a request may go out now. A request while a library retries would
// fail and clear the chart; it is refused like one made offline, and the
// re-request that follows the reconnect loads the symbol.
RequestGate RequestGateOf(const FeedSessionState& session, bool online);

class SessionHost {
public:
    virtual ~SessionHost() = default;
    virtual void SetStatus(const char* text) = 0;
    // The breadth-model client shows a "...Cleaning Up" text while it cleans.
    virtual bool ShowsCleaningText() { return false; }
    // The timers that run only for a loaded symbol.
    virtual void StopSymbolTimers() = 0;
    // The session ended: what a failed load left to retry ends with it (the
    // next log-on requests the shown symbol again).
    virtual void CancelRetry() {}
    // Ends the chart's crosshair or the line being drawn; called before the
    // lines are saved, so a half-drawn line is dropped, not kept cut short
    // where the mouse was.
    virtual void EndMouseGesture() = 0;
    // Writes the trend lines on the chart to the loaded symbol's file; nothing
    // while no symbol is loaded.
    virtual void SaveLoadedTrendlines() = 0;
    // Drops the streaming interest; droppedByLogOff: the log-off did already.
    virtual void DropStreamingInterest(bool droppedByLogOff) = 0;
    // From here on no symbol counts as loaded: nothing writes its files.
    virtual void ForgetLoadedSymbol() = 0;
    // Online (again): the symbol shown, if any, is requested anew.
    virtual void RequestShownSymbolAgain() = 0;
    // No data: no description, no figure and nothing on the chart of the
    // symbol before; the chart counts as not loaded.
    virtual void ShowNoSymbol() = 0;
    // The log-on begins (the trade-flow client arms its clock alert again).
    virtual void LogOnStarting() {}
    // The log-off reported its end.
    virtual void LoggedOff() {}
    // Stops both libraries; true when they reported the log-off
    // (CMD_LOGGED_OFF ran the steps), false when a lost feed reported nothing.
    virtual bool LogOutLibraries() { return false; }
    // A load or a log-on took the running mark (true), or gave it back once
    // it has unwound (false): the commands unavailable meanwhile grey and
    // come back here, and what was asked for or owed until its end runs next.
    virtual void LoadRunning(bool running) { (void)running; }
};

// Marks a request sequence (or the log-on) as running for its lifetime, when
// none ran yet; the host hears of both ends (SessionHost::LoadRunning). A
// sequence that did not get it (Taken() false) must not go on.
class RunningRequest {
public:
    RunningRequest(FeedSessionState& session, SessionHost& host);
    ~RunningRequest();
    RunningRequest(const RunningRequest&) = delete;
    RunningRequest& operator=(const RunningRequest&) = delete;
    bool Taken() const { return taken_; }

private:
    FeedSessionState& session_;
    SessionHost& host_;
    bool taken_;
};

// F2 and a close while logged on: the session ends once, by the steps of
// CMD_LOGGED_OFF (lines written, timers stopped, interest dropped, the loaded
// symbol forgotten), run here when a lost feed reports nothing.
void RunLogOff(FeedSessionState& session, uint8_t* online, SessionHost& host);

// Runs what a feed status code does; false when `code` is none (then nothing
// happened). `online` is the main window's flag.
bool RunFeedStatus(int code, FeedSessionState& session, uint8_t* online, SessionHost& host);
