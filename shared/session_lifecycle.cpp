#include "session_lifecycle.h"

#include "command_codes.h"
#include "feed_status.h"
#include "request_path.h"

bool FeedReady(const FeedSessionState& session) {
    return session.barDataReady == 1 && session.streamingReady == 1;
}

RequestGate RequestGateOf(const FeedSessionState& session, bool online) {
    if (session.requestRunning != 0) return RequestGate::kBusy;
    if (session.loggedIn != 1 || !online) return RequestGate::kOffline;
    return FeedReady(session) ? RequestGate::kGo : RequestGate::kNotReady;
}

RunningRequest::RunningRequest(FeedSessionState& session, SessionHost& host)
    : session_(session), host_(host), taken_(session.requestRunning.exchange(1) == 0) {
    if (taken_) host_.LoadRunning(true);
}

RunningRequest::~RunningRequest() {
    if (!taken_) return;
    session_.requestRunning = 0;
    host_.LoadRunning(false);
}

bool RunFeedStatus(int code, FeedSessionState& session, uint8_t* online, SessionHost& host) {
    const FeedStatusStep step = FeedStatusOf(code);
    switch (step.kind) {
    case FeedStatusKind::kNone:
        return false;
    case FeedStatusKind::kSessionEnded:
        ++session.sessionsEnded;
        host.StopSymbolTimers();
        host.CancelRetry();
        session.loggedIn = 0;
        *online = 0;
        if (host.ShowsCleaningText()) host.SetStatus(step.cleaningText);
        // The lines go to the loaded symbol's file before it is forgotten:
        // the re-request after the next log-on reads them back.
        host.EndMouseGesture();
        host.SaveLoadedTrendlines();
        host.DropStreamingInterest(step.loggedOff);
        host.ForgetLoadedSymbol();
        host.SetStatus(step.text);
        if (step.loggedOff) host.LoggedOff();
        return true;
    case FeedStatusKind::kOnline:
        *online = 1;
        host.SetStatus(step.text);
        host.RequestShownSymbolAgain();
        return true;
    case FeedStatusKind::kReadiness:
        if (const char* text = FeedReadinessStatus(session, *online == 1)) host.SetStatus(text);
        return true;
    case FeedStatusKind::kNoData:
        // A request that runs cleans up in its own failure step, and only
        // for the symbol it loads: a missing breadth input leaves the
        // symbol's own description and chart. The notice is shown all the same.
        if (session.requestRunning != 0) {
            host.SetStatus(step.text);
            return true;
        }
        // The lines on the chart were written before the request and cleared
        // with it, so nothing is saved here (an empty table would replace the file).
        if (host.ShowsCleaningText()) host.SetStatus(step.cleaningText);
        ClearFailedLoad(host, true);
        host.SetStatus(step.text);
        return true;
    }
    return false;
}

void RunLogOff(FeedSessionState& session, uint8_t* online, SessionHost& host) {
    if (session.loggedIn != 1) return;
    if (!host.LogOutLibraries()) RunFeedStatus(CMD_LOGGED_OFF, session, online, host);
}
