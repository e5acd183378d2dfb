// The one way both programs load a symbol: every caller (a typed symbol, a
// re-request, the strip's field, an interval button, a reconnect, the
// midnight roll, a preset, a list pick) runs the same steps, and differs only
// in its row of parameters and in what the program's RequestHost does.
//
//   1. The gate: a request while another runs is refused without a word; one
//      made offline or while a library retries tells the user as its row says
//      and changes nothing (the chart, its symbol, its interval and its lines
//      stay; the reconnect's own request loads what is shown).
//   2. The running mark for the whole sequence, so that no message handled
//      during its waits starts a second request inside it.
//   3. The loaded symbol's trend lines go to its file first, whatever the
//      caller: the load that follows may read that file back.
//   4. The caller's choice (dialog, field, preset, interval); none ends here.
//   5. Interest dropped, the record sets and (by row) the lines cleared, the
//      symbol's files read, the history requested.
//   6. One success step, or one failure step: the no-data clean-up the
//      session lifecycle runs too, and the status the outcome calls for.
#pragma once

#include "history_outcome.h"
#include "session_lifecycle.h"

// How a refused request tells the user.
enum class RefusalNotice {
    kSilent,         // a timer's or a button's request: the reconnect loads anyway
    kBoxOfMain,      // "not connected" box owned by the main window
    kBoxOfStrip,     // owned by the strip (its symbol field asked)
    kOwnerlessBox,   // no window asked
};

struct RequestRow {
    const char* name;
    RefusalNotice offline;   // logged off, or not online
    RefusalNotice notReady;  // logged on, a library retries its connection
    bool needsShownSymbol;   // with nothing shown there is nothing to load again
    bool clearsLines;        // the lines table is cleared; the load reads the symbol's file
    bool showsFailure;       // a failure leaves FailedRequestStatus(outcome) in the status
    bool failureStopsTimers; // a failure stops the loaded symbol's timers
};

enum class RequestResult {
    kRefused,        // the gate said no: nothing changed
    kNothingToLoad,  // the caller chose nothing (cancelled, empty): only the lines were written
    kLoaded,
    kFailed,
};

// What a program does for the steps; the lifecycle's part (status, timers,
// lines, interest, forgetting the loaded symbol, the no-symbol showing) is
// the SessionHost's.
class RequestHost : public SessionHost {
public:
    // The "not connected" box; never called with kSilent.
    virtual void ShowNotConnected(RefusalNotice notice) = 0;
    virtual bool HasShownSymbol() = 0;
    // The caller's own choice of what to load; false: nothing is loaded.
    virtual bool TakeRequest(const RequestRow& row) = 0;
    // From here the chart stops showing the symbol before: caption, status,
    // dropped interest, cleared record sets (and lines by row), read files.
    virtual void PrepareRequest(const RequestRow& row) = 0;
    virtual HistoryOutcome RequestHistory(const RequestRow& row) = 0;
    // The load is in: the requested symbol counts as loaded.
    virtual void Loaded(const RequestRow& row) = 0;
    // After the failure step: what only this program adds.
    virtual void AfterFailure(const RequestRow& row) { (void)row; }
};

// The no-data clean-up: nothing of the symbol before stays, nothing counts as
// loaded; the lines are not written (they were, before the request).
void ClearFailedLoad(SessionHost& host, bool stopTimers);

RequestResult RunRequest(const RequestRow& row, FeedSessionState& session, bool online, RequestHost& host);
