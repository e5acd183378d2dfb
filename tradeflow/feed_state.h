// State of the trade-flow client's feed road: the feed session, the history
// request and the live updates, gathered in one TradeflowFeed that every
// function of the road takes, so that a test can start from a fresh instance.
//
// Threads and the record lock
// - The user-interface thread and the feed libraries' callback threads share
//   this state. Flags that one thread writes and another polls are atomics and
//   take no lock (FeedSessionState, the waiting/success/error handshake of
//   HistoryRequestState, the interval).
// - Everything else (the ChartRecord, LiveUpdateState, the description text, the
//   target-record pointer, the clock and, in the alerts code, the alert levels)
//   is guarded by TradeflowFeed::recordLock, from every thread.
// - Nobody sends a message, shows a box or arms a timer while holding the lock.
//   Work under the lock goes through a RecordSection (feed_effects.h), whose
//   Send() releases the lock for the send and takes it again.
// - The session flags and the history handshake are those of both programs
//   (feed_session_state.h, history_handshake.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "chart_record.h"
#include "feed_clock.h"
#include "feed_records.h"
#include "feed_session_state.h"
#include "history_handshake.h"
#include "local_clock.h"

class FeedNotifier;
class AlertChecks;
struct DebugLogState;

// --- History request ------------------------------------------------------------

constexpr int kDescriptionSize = 1024;

// One history request at a time, with the handshake of history_handshake.h.
struct HistoryRequestState : HistoryHandshake {
    // The record of the last request; live updates work on it. Record lock.
    ChartRecord* targetRecord = nullptr;
    // The charted symbol's description, "_" shown as blanks. Record lock.
    char description[kDescriptionSize] = {};
};

// --- Live updates ----------------------------------------------------------------

// Running sums of the current bar, in the shape of an update; only its three
// FlowBlocks are used.
using BarTotals = UpdateRecord;

// Everything here is guarded by the record lock. The session date and the clock
// (FeedClockState) are those of both programs.
struct LiveUpdateState : FeedClockState {
    UpdateRecord current = {};   // the update being applied
    UpdateRecord previous = {};  // last applied update of the current minute
    BarTotals barTotals = {};
    int32_t barEndHour = 0;      // bar end of the last applied update
    int32_t barEndMinute = 0;
    int32_t barClosed = 0;
    uint8_t newDay = 0;
    uint8_t second50 = 0;
    double lastPrice = 0.0;
    uint8_t lastSnapshot = 0;  // CMD_LAST_JPG already sent for today's 16:00
    // The symbol whose streaming interest is set; updates of any other symbol
    // are not applied. Empty while no interest is set.
    char interestSymbol[kRequestSymbolSize] = {};
    // Quotes and best-bid-offer quotes, kept with their times moved to the bar
    // end; nothing reads them.
    UpdateRecord quote = {};
    UpdateRecord bboQuote = {};
};

// Back to the state of program start.
void ResetLiveUpdateState(LiveUpdateState* live);

// --- Spike checks ------------------------------------------------------------------

// What chooses the flow counters that the spike levels test.
struct SpikeChoice {
    int displayMode = 2;  // 1 Buy/Sell, 2 Mkt Pressure, 3, 4 Liquidity, 5
    bool flipTradesRemoved = false;
    int tradeFilter = 0;  // 0 all, 1 algos, 2 dark pool; others check nothing
};

// --- The whole road -----------------------------------------------------------------

struct TradeflowFeed {
    FeedSessionState session;
    HistoryRequestState history;
    LiveUpdateState live;
    // Guards the chart record, the live state, the clock and the alert levels.
    std::mutex recordLock;
    // Bar interval in minutes, 1000 daily, 10000 weekly; the main window writes it
    // on every interval change.
    std::atomic<int> interval{1};
    // The burst pane is on (the burst code writes it).
    std::atomic<uint8_t> burstsOn{0};
    // False while the main window has a showing of the newest bar pending:
    // an update of the bar then needs no notice of its own (the main window
    // writes it).
    std::atomic<bool> barNoticeWanted{true};
    // Outgoing effects; a null notifier drops the sends, null alerts check nothing,
    // a null log traces nothing.
    FeedNotifier* notifier = nullptr;
    AlertChecks* alerts = nullptr;
    DebugLogState* debugLog = nullptr;
    LocalClockFn localClock = SystemLocalTime;
    // The counters the spike checks test: the main window's display mode,
    // flip-trades setting and trade filter, copied here under the record lock
    // whenever they change (the feed threads read only this copy).
    SpikeChoice spikeChoice;
};
