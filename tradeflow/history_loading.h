// History request and loading of the trade-flow client, portable half: the
// request's state, the bar-data callback's handling of kind 6, and the copy of a
// delivered block into the chart record. The handshake that decides which
// answer takes a request is shared with the breadth-model client
// (history_handshake.h).
//
// How the platform side drives a request (ChartHistRequest):
//   if (!BeginHistoryRequest(feed, symbol, code, record)) -> refused, no request
//   FeedLink::PollHistory(two sendings): send, poll while waiting == 1 (and
//             the connection holds, up to the time-out), the window answering;
//   time-out: withdraw and arm the request again, send again, poll
//             (a withdrawal that fails means an answer was taken meanwhile);
//   giving up with waiting still 1: withdrawn (false again means an answer
//             was taken after all)
//   success == 1: ReComputeStockRecord(feed, record) (sends CMD_SETS_LOADED),
//             then QORR_BDClient_DeleteBarData(TakeDeliveredBlock(feed))
//
// The bar-data callback, kind 6:
//   if (HandleBarDataEvent(feed, code, data) == BarDataDisposition::kRelease)
//       QORR_BDClient_DeleteBarData(data);
//   return 1;
#pragma once

#include "feed_effects.h"
#include "feed_state.h"

// --- User-interface thread ------------------------------------------------------

// Starts a request for `symbol` at `intervalCode` into `record`: target record,
// last price 0, BarTotals and the previous update zeroed, the bar-closed, new-day
// and second-50 flags cleared, the HistoryRequest built (all 88 bytes zero,
// symbol, code, flag bit 0, the record's bar count) and armed. A symbol longer
// than 31 characters or a code longer than 7 is refused: false, nothing changed.
bool BeginHistoryRequest(TradeflowFeed* feed, const char* symbol, const char* intervalCode, ChartRecord* record);

// ArmHistoryRequest, WithdrawHistoryRequest and TakeDeliveredBlock: history_handshake.h.

// Copies the delivered block into `record` (which the caller cleared): the
// description, the bars newest first into slots N-1 downwards (bar 0 of the
// block is never read; intraday bars outside 9:32-16:59 and all-zero bars take
// no slot), net changes, the limit check over the loaded closes. Then sends
// CMD_SETS_LOADED to the notify window, with the record lock released. Returns 1.
int ReComputeStockRecord(TradeflowFeed* feed, ChartRecord* record);

// --- Bar-data callback thread -----------------------------------------------------

// Callback kind 6. Errors (-1, -11, -5, -4, 115) answer a waiting request with
// error = 1. A date notice sends CMD_BURSTS_TOGGLED to the main window while the
// bursts are on and the interval is 2 or more. A block is kept only while
// connected, while a request waits that nothing took yet, and when its symbol
// and interval text equal the request's; it is then prepared
// (PrepareDeliveredBlock) and waiting is cleared last. Every other block is
// reported for release (a late answer, a duplicate, one for another request,
// one that arrives while not connected).
BarDataDisposition HandleBarDataEvent(TradeflowFeed* feed, int code, void* data);

// The preparation of a kept block, with the record lock held: session date,
// clock, bar ends of intraday bars, bar-end stamp, bar-closed flag cleared and,
// for intervals 2-389 when the newest bar is of the session date, the newest
// bar's main lines and the BarTotals values seeded from the bar before it.
void PrepareDeliveredBlock(TradeflowFeed& feed, BarDataBlock* block);
