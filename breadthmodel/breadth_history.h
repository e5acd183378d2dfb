// History requests of the breadth-model client, portable half: the six record
// sets of a symbol (main symbol at the working interval and daily, the preset's
// advance and decline instruments at both), the bar-data callback's handling of
// kind 6, the copy of a delivered block into BarRecord i, and the fill of both
// models after the load. The request handshake is the one both programs share
// (history_handshake.h): a block is kept only when it answers the waiting request
// (symbol and interval text); every other block is released at once, so a late
// or foreign answer never lands in a later request's record.
//
// SetNewSymbolInterestFull(symbol, interval, preset) on the platform side:
//   ResetPreviousTrade(feed);
//   for each step of PlanRecordSetRequests(...): status "Requesting Sets <mark>";
//       when step.recordIndex >= 0: ok = ChartHistRequest(step.symbol, step.interval, step.recordIndex)
//       (a failed request of record 0 makes the result false; the others go on)
//   status "Record Sets In!"; FinishRecordSetLoad(...); status " " twice;
//   send CMD_SETS_LOADED; with the main symbol in, MarkInterestSet(feed), then
//   QORR_SClient_SetInterest(symbol, 1, 0) for each symbol of InterestSymbols(feed).
//
// ChartHistRequest(symbol, interval, i) on the platform side:
//   not connected: kDisconnected. Send CMD_STRIP_CLOCK_OFF.
//   BeginHistoryRequest(feed, symbol, interval, i) false: CMD_NO_DATA, kRefused.
//   FeedLink::PollHistory(one sending): sends, waits with the window answering
//   (at most 500 x 50 ms, ending when the connection goes), withdraws what
//   is still unanswered.
//   kLoaded: LoadDeliveredBlock(feed, i); QORR_BDClient_DeleteBarData(
//   TakeDeliveredBlock(feed)); set the main window's request flag; send
//   CMD_STRIP_CLOCK_ON. kDisconnected: nothing more (the drop was told).
//   Otherwise CMD_NO_DATA and the outcome.
//
// The bar-data callback, kind 6:
//   r = HandleBarDataEvent(feed, code, data);
//   r.disposition == kRelease: QORR_BDClient_DeleteBarData(data);
//   r.reloadBursts: post to the main window, which clears both models' burst
//   counters and loads the burst files on its own thread.
#pragma once

#include "breadth_feed.h"

// Longest symbol a BarRecord holds; a longer one is refused, never cut.
constexpr int kBarSymbolMax = kBarSymbolSize - 1;  // 27

// --- SetNewSymbolInterestFull ----------------------------------------------------

// One step of loading a symbol's record sets: the status text's last character
// ("Requesting Sets <mark>") and the request, if any (recordIndex -1: the status
// only).
struct RecordSetStep {
    char mark = '-';
    const char* symbol = nullptr;
    int interval = 0;
    int recordIndex = -1;
};
constexpr int kMaxRecordSetSteps = 6;

// The steps in order: the symbol at the interval (record 0) and daily (record
// 1); then, while the advance and decline sets are not loaded, the preset's
// advance and decline instruments at the interval (2, 3) and daily (4, 5), or
// for an unknown preset the status texts alone. Returns the number of steps.
int PlanRecordSetRequests(const char* symbol, int interval, int preset, bool adLoaded,
                          RecordSetStep steps[kMaxRecordSetSteps]);

// After the requests: the records brought to the same bar times
// (AlignRecordSets), both models from the advance and decline records (model 1
// from 2 and 3, model 2 from 4 and 5), both full model passes and the
// agreement flags; the load ends (loadRunning cleared) and the advance and
// decline sets count as loaded.
void FillModelsAfterLoad(BreadthFeed* feed);

// What a load of the record sets left.
struct RecordSetLoad {
    bool mainLoaded = true;      // record 0, the symbol at the working interval
    bool inputsMissing = false;  // an advance or decline set it needed is not in
};

// After the requests of `steps` (loaded[k]: step k's set came in; adWanted:
// the plan asked for the advance and decline sets). A set that did not load
// loses its symbol and bars: no interest is set in it and no update of it (of
// another index's breadth, say) reaches a model. With every input in, both
// models are filled (FillModelsAfterLoad); with one missing they are cleared
// and the advance and decline sets count as not loaded, so no figure, limit
// or signal comes of them and the next load asks for them again. Either way
// the load has ended.
RecordSetLoad FinishRecordSetLoad(BreadthFeed* feed, const RecordSetStep* steps, const bool* loaded, int n,
                                  bool adWanted);

// --- ChartHistRequest -------------------------------------------------------------

// Starts a request of `symbol` at `interval` minutes (390 and above daily, "D")
// into BarRecord `index`: the record takes the symbol and the interval (cleared
// first when it held another symbol or interval), the spread state of the live
// trades is reset, and the request is built (bar count = the record's) and armed.
// False, nothing changed, for a symbol longer than 27 characters, an index
// outside 0-5, or no records.
bool BeginHistoryRequest(BreadthFeed* feed, const char* symbol, int interval, int index);
// ArmHistoryRequest, WithdrawHistoryRequest and TakeDeliveredBlock: history_handshake.h.

// Copies the delivered block into BarRecord `index` with the interval its
// IntervalCode text names ("D": 390). False when no block was delivered.
bool LoadDeliveredBlock(BreadthFeed* feed, int index);

// The copy itself, with the record lock held: description; bars newest first
// into slots N-1 downwards (bar 0 never read; intraday blocks keep bar ends 9:30
// to 16:59 and skip all-zero bars; daily bars stamped 16:00); the preset's
// advance and decline instruments scaled; changes; NormalizeCloseTimes; the
// record marked loaded (also when nothing was stored).
void ReComputeStockRecord(BreadthFeed& feed, const BarDataBlock& block, int interval, int index);

// Hourly and daily bars stamped 16:15 become 16:00; every swing marker is
// cleared. False, nothing changed, while KillSymbolInterestFULL runs.
bool NormalizeCloseTimes(const BreadthFeed& feed, BarRecord* record, int interval);

// --- Bar-data callback thread -----------------------------------------------------

struct BarDataResult {
    BarDataDisposition disposition = BarDataDisposition::kNoBlock;
    // A date notice while the bursts are on: the burst counters are to be
    // reloaded on the user-interface thread.
    bool reloadBursts = false;
};

// Callback kind 6. Errors (-1, -11, -5, -4, 115) answer a waiting request
// (received 0). A date notice sets the session date. A block is kept only while
// connected, while a request waits that nothing took yet, and when its symbol
// and interval text equal the request's; it is then prepared: session date,
// clock (when it holds bars and its newest bar's hour is not 0), and every bar
// moved to its bar end with the working interval when that is below 390; waiting
// is cleared last.
BarDataResult HandleBarDataEvent(BreadthFeed* feed, int code, void* data);
