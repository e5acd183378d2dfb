/*
 * Runs the shared load sequence and the clean-up that a failed load shares with the session
 * lifecycle.
 */
#include "request_path.h"

void ClearFailedLoad(SessionHost& host, bool stopTimers) {
    if (stopTimers) host.StopSymbolTimers();
    // The false argument means the interest is dropped here, not already by a log-off.
    host.DropStreamingInterest(false);
    host.ForgetLoadedSymbol();
    host.ShowNoSymbol();
}

RequestResult RunRequest(const RequestRow& row, FeedSessionState& session, bool online, RequestHost& host) {
    const RequestGate gate = RequestGateOf(session, online);
    // The busy check comes before any notice, so a second request is refused without a word.
    if (gate == RequestGate::kBusy) return RequestResult::kRefused;
    if (gate != RequestGate::kGo) {
        const RefusalNotice notice = gate == RequestGate::kOffline ? row.offline : row.notReady;
        if (notice != RefusalNotice::kSilent) host.ShowNotConnected(notice);
        return RequestResult::kRefused;
    }
    // The mark can still be missed if another request took it after the gate; the destructor gives
    // it back on every return below.
    RunningRequest running(session, host);
    if (!running.Taken()) return RequestResult::kRefused;
    host.EndMouseGesture();
    host.SaveLoadedTrendlines();
    // Returns after the lines were saved and before anything else changes.
    if (row.needsShownSymbol && !host.HasShownSymbol()) return RequestResult::kNothingToLoad;
    if (!host.TakeRequest(row)) return RequestResult::kNothingToLoad;
    host.PrepareRequest(row);
    const HistoryOutcome outcome = host.RequestHistory(row);
    if (outcome == HistoryOutcome::kLoaded) {
        host.Loaded(row);
        return RequestResult::kLoaded;
    }
    ClearFailedLoad(host, row.failureStopsTimers);
    if (row.showsFailure) {
        // When FailedRequestStatus gives null, the status stays as it was.
        if (const char* text = FailedRequestStatus(outcome)) host.SetStatus(text);
    }
    host.AfterFailure(row);
    return RequestResult::kFailed;
}
