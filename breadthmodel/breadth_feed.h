// State of the breadth-model client's feed road: the feed session, the history
// request and the live trades, gathered in one BreadthFeed that every function
// of the road takes, so that a test can start from a fresh instance.
//
// Threads and the record lock (as in the trade-flow client):
// - The user-interface thread and the feed libraries' callback threads share
//   this state. Flags that one thread writes and another polls are atomics and
//   take no lock (the session flags, the history handshake's waiting, success
//   and error, the working interval, the preset, the loaded flag).
// - Everything else (the records, LiveTradeState, the copy of the model
//   settings) is guarded by BreadthFeed::recordLock, from every thread. The
//   user-interface thread holds it while it paints from, recomputes, clears or
//   reallocates the records.
// - Nobody sends a message, shows a box or arms a timer while holding the lock.
//   Work under the lock runs in a BreadthSection, whose Send() releases the lock
//   for the send and takes it again (record_section.h).
//
// What the Win32 feed session builds on this (all on the user-interface thread
// unless said):
// - log-on: SetFeedRecords, SetWorkingInterval, SetFeedModelSettings,
//   ConfigureBreadthDebugLog; the session flags live in `session`.
// - KillSymbolInterestFULL: BeginKillInterestFull, QORR_SClient_DelInterest for
//   each symbol it returns, EndKillInterestFull.
// - KillSymbolInterestSingle(i): RecordSymbol(i), QORR_SClient_DelInterest.
// - Before a new symbol's request: ClearMainRecords.
// - SetNewSymbolInterestFull, ChartHistRequest, ReloadSymbol, the bar-data
//   callback: breadth_history.h. The streaming callback: live_trades.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "alarm_record.h"
#include "bar_time.h"
#include "breadth_records.h"
#include "debug_log.h"
#include "engine_settings.h"
#include "feed_clock.h"
#include "feed_records.h"
#include "feed_session_state.h"
#include "history_handshake.h"
#include "record_section.h"

// --- Feed session -------------------------------------------------------------

struct BreadthSessionState : FeedSessionState {
    // 1 while KillSymbolInterestFULL runs; NormalizeCloseTimes, the main window
    // and the strip test it.
    std::atomic<uint8_t> busy{0};
};

// --- History request ------------------------------------------------------------

struct BreadthHistoryState : HistoryHandshake {
    // The BarRecord (0-5) of the current request. Record lock.
    int32_t targetIndex = -1;
};

// --- Live trades ---------------------------------------------------------------------

// Greatest and smallest advance-minus-decline difference of a stretch of the
// day; 0 means not set.
struct SpreadPair {
    int32_t maximum = 0;
    int32_t minimum = 0;
};

struct SpreadStatistics {
    SpreadPair early;    // 9:31 to 9:45
    SpreadPair morning;  // 9:31 to 11:00
    SpreadPair day;
};

// An advance or decline value stamped for a bar after the newest one: it must
// not overwrite the finished bar's final value, so it waits until the main
// symbol rolls its bars and then opens the new bar.
struct HeldValue {
    uint8_t held = 0;
    double value = 0.0;
    BarTime stamp;  // bar end and session date of the update
};

// Everything here is guarded by the record lock. The session date (history
// blocks, date notices) and the clock (main-symbol updates) are kept as in the
// trade-flow client (FeedClockState).
struct LiveTradeState : FeedClockState {
    LiveTradeState() { clockMinuteOfDay = 959; }
    UpdateRecord current = {};   // the update being applied
    UpdateRecord previous = {};  // last main-symbol update of the current minute
    // Set by the first update stamped 9:31 after a history request; the spread
    // statistics are kept only while it is set.
    uint8_t spreadFlag = 0;
    int32_t lastAdvance = 0;  // newest scaled values, truncated
    int32_t lastDecline = 0;
    int32_t lastAdvanceTime = 0;  // second of the day of their own stamps
    int32_t lastDeclineTime = 0;
    SpreadStatistics spread;
    // Early values of the advance and decline records (2-5), by record.
    HeldValue held[kBarRecordCount];
    // Bars the main symbol's records started (0: the working interval, 1:
    // daily), so that the main window moves a view only for the record it shows.
    uint32_t mainBarsStarted[2] = {};
};

// --- The limit watch ----------------------------------------------------------------

// What the feed thread knows of the limit alarms, so that an update which
// takes the shown model's signal weight to a limit not yet fired reaches the
// user-interface thread's check even while live showings are paced. A copy:
// the limits themselves live on the user-interface thread, which refreshes
// this after every change of them and every check. Record lock.
struct LimitWatch {
    // False until a check said which model is shown: every update is then
    // worth a check.
    bool modelKnown = false;
    int model = 0;
    double level[kLimitSlots] = {};
    bool fired[kLimitSlots] = {true, true};
};

// --- The whole road -----------------------------------------------------------------

constexpr int kDefaultWorkingInterval = 30;

struct BreadthFeed {
    BreadthSessionState session;
    BreadthHistoryState history;
    LiveTradeState live;
    // Guards the records, the live state and the model settings' copy.
    std::mutex recordLock;
    // The records of the main window. Record lock.
    BreadthRecords* records = nullptr;
    // The model settings the live passes read. Record lock.
    EngineSettings model;
    // The advance and decline sets (BarRecords 2-5) are loaded.
    std::atomic<uint8_t> adLoaded{0};
    // A load is clearing and refilling the records: set by the window's
    // thread before the load touches them, cleared once the models are filled
    // from what it loaded. Meanwhile the live updates go on moving the bars,
    // but no model pass or signal step reads them. Record lock.
    uint8_t loadRunning = 0;
    // Minutes, 390 daily; always a value of the interval table (SetWorkingInterval).
    std::atomic<int> workingInterval{kDefaultWorkingInterval};
    std::atomic<int> preset{1};
    // The burst pane is on.
    std::atomic<uint8_t> burstsOn{0};
    // False while the strip has a showing of live figures pending: an advance
    // or decline update then needs no CMD_STRIP_MODEL of its own (the strip
    // writes it). The limit check still runs on every update that
    // may fire a limit (BarNoticeDue).
    std::atomic<bool> modelNoticeWanted{true};
    // False while the chart window has a paced refresh of the newest bar
    // pending. While it and the strip's showing both are, a bar update needs
    // no CMD_BAR_UPDATED of its own, unless the weight reached a limit
    // (limitWatch); see BarNoticeDue.
    std::atomic<bool> chartRefreshWanted{true};
    // The back signals ran, so every update takes a live signal step, on the
    // feed thread under the record lock.
    std::atomic<bool> signalStepWanted{false};
    LimitWatch limitWatch;
    // Outgoing effects; a null notifier drops the sends, a null log traces nothing.
    FeedNotifier* notifier = nullptr;
    DebugLogState* debugLog = nullptr;
};

// Holds the record lock of the breadth feed while it lives; sends release it
// around the send.
class BreadthSection : public FeedSection<BreadthFeed> {
public:
    explicit BreadthSection(BreadthFeed& feed) : FeedSection<BreadthFeed>(feed) {}
};

// The working intervals the program knows: 1-5, 10, 15, 30, 60, 240 minutes,
// 390 (daily) and 1000 (the daily model shown). Any other value, 0 and
// negatives included, becomes the default 30.
bool IsWorkingInterval(int interval);
int ClampWorkingInterval(int interval);
void SetWorkingInterval(BreadthFeed* feed, int interval);

// The records the feed works on, and the model settings it computes with.
void SetFeedRecords(BreadthFeed* feed, BreadthRecords* records);
void SetFeedModelSettings(BreadthFeed* feed, const EngineSettings& settings);

// The debugging log of this client: "Debugging\VELTR_<working interval>.txt".
void ConfigureBreadthDebugLog(DebugLogState* log, int workingInterval);

// --- Interest ----------------------------------------------------------------------

// The symbols of BarRecords 0, 2 and 3: those the streaming interest is set in.
struct StreamSymbols {
    char symbol[3][kBarSymbolSize] = {};
};
StreamSymbols InterestSymbols(BreadthFeed* feed);

// BarRecord i's symbol into out (size bytes); false for an index outside 0-5 or
// without records.
bool RecordSymbol(BreadthFeed* feed, int index, char* out, size_t size);

// KillSymbolInterestFULL: busy = 1; when the interest is set, the three symbols
// to drop go to `out` and the result is true.
bool BeginKillInterestFull(BreadthFeed* feed, StreamSymbols* out);
// Interest 0, the advance and decline sets no longer loaded, busy 0.
void EndKillInterestFull(BreadthFeed* feed);

// The interest in the three symbols is set: their updates apply from now on.
void MarkInterestSet(BreadthFeed* feed);

// Before a new symbol is requested: BarRecords 0 and 1 are cleared and lose
// their symbols, so neither keeps one symbol's bars under another's name and
// late updates of the old symbol no longer match.
void ClearMainRecords(BreadthFeed* feed);

// The previous main-symbol trade is zeroed (each SetNewSymbolInterestFull).
void ResetPreviousTrade(BreadthFeed* feed);

// Before a load touches the records (loadRunning set). FinishRecordSetLoad
// ends it; EndRecordLoad ends one that never got that far.
void BeginRecordLoad(BreadthFeed* feed);
void EndRecordLoad(BreadthFeed* feed);

// Whether the live updates compute the models and step the signals: every
// advance and decline set is loaded and no load is rebuilding the records.
// Record lock held.
bool LiveModelRuns(const BreadthFeed& feed);
