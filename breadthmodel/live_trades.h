// Live trades of the breadth-model client, portable half. The client streams
// three symbols: the main symbol (BarRecord 0 at the working interval, 1 daily)
// and the preset's advance and decline instruments (2 and 3 at the working
// interval, 4 and 5 daily). A main-symbol trade extends or rolls the main
// symbol's bars and, on a new bar, rolls the advance and decline bars and both
// models with it; an advance or decline update moves the newest bar of its two
// records and the newest input of both models, and the breadth model follows.
// The models take part only while every advance and decline set is loaded
// (feed.adLoaded): without one of them there is no model to compute.
//
// The platform side (ExtractTradeUpdate, from SClientCallback kind 1 code 4,
// while connected):
//   UpdateRecord u; QORR_SClient_ExtractTrade(symbol, data, &u);
//   int r = ApplyTradeUpdate(feed, symbol, &u);
//   r == 1: send CMD_NEW_BAR; r == 0: send CMD_BAR_UPDATED when
//   BarNoticeDue(feed); r == -1: nothing.
// ApplyTradeUpdate takes the record lock itself and returns with it released.
// It reaches the statistics strip with CMD_STRIP_TIME (the 9:30 update) and
// CMD_STRIP_MODEL (each advance or decline update) through the feed's notifier
// (target kStrip), which the strip answers; the lock is let go for each send.
#pragma once

#include "bar_time.h"
#include "breadth_feed.h"
#include "signal_engine.h"

// One extracted update of `symbol`. Updates apply only while the interest is
// set and the symbol is that of BarRecord 0, 2 or 3. Returns 1 when the main
// symbol started a new bar, 0 when the bars were updated (or the update belongs
// to no record, or the feed is not connected), -1 when it was dropped (stamped
// 9:00 to 9:30, or its bar end lies outside the session).
int ApplyTradeUpdate(BreadthFeed* feed, const char* symbol, const UpdateRecord* extracted);

// After an update that returned 0: whether the main window is to hear of it
// (CMD_BAR_UPDATED). Always unless the chart's refresh and the strip's showing
// are both pending (each then shows the newest state by itself); while they
// are, only when the update may fire a limit, so that no limit misses an
// update. The live signal step needs no notice: the feed thread takes it.
// Takes the record lock.
bool BarNoticeDue(BreadthFeed* feed);

// The sets of a load are answered one after another, at different service
// times: a bar's end between two answers leaves the records answered before it
// a bar (or more) behind those answered after it, and a symbol change keeps
// the advance and decline records of before. With the record lock held, once
// the sets are in and before the models read them, every record of the working
// interval (0, 2, 3) and every daily one (1, 4, 5) that is behind the newest
// of its group follows into the later bars that record holds, as a live roll
// would open them, so that the group holds the same bar times, newest last.
// Records that hold no bars are left as they are.
struct RecordSetAlignment {
    int rolled[kBarRecordCount] = {};  // bars each record was rolled into
    // The bar (index) that opened at a value stamped for it; -1: none.
    int ownBar[kBarRecordCount] = {-1, -1, -1, -1, -1, -1};
};
RecordSetAlignment AlignRecordSets(BreadthFeed* feed);

// The live signal step on the newest bar of the main symbol's records
// (StepLiveSignals), with the record lock held, on the feed thread for an
// update or on the window's for a new bar. Nothing while LiveModelRuns says
// no: a load's half-filled records raise no alarm and get no step written.
void StepFeedSignals(const BreadthFeed& feed, BreadthRecords* records, SignalEngine& engine);

// Runs inside a BreadthSection. Applies an update whose hour and minute already
// are its bar end; hour, minute and second are its own stamp. Each record whose
// symbol matches takes it, in the order main, advance, decline. After every send
// it checks that the update still belongs where it writes, and stops when not.
int ProcessTrade(BreadthSection& section, UpdateRecord* update, const char* symbol, int hour, int minute, int second);

// Each history request starts the day's spread statistics afresh.
void ClearSpreadState(LiveTradeState* live);
// The bar-data date notice: a session date other than the one in force begins a
// new day, whose first 9:31 update starts its own spread statistics.
void StartSessionDay(LiveTradeState* live, int day, int month, int year);

// The predicates below only answer; their callers act on the answer.

// On the bar end: 10:00 to 15:59, 9:M with M >= 30 + interval, and 16:00.
bool IsInTradingSession(int barEndHour, int barEndMinute, int interval);
// An update stamped `stamp` (bar end on the session date) against the newest bar
// of `record`: nothing that is not strictly later (date, hour, minute) is new;
// then a later bar end of the record's interval on the day (not for 240 and
// daily), or a later date.
NewBarKind IsNewBar(const BarRecord& record, const BarTime& stamp);

// The newest bar takes the price (close; high and low widened); when the stamp
// starts a new bar the record rolls first and the new bar takes the stamp's
// time. Returns whether it rolled.
bool AddTradeToBarRecord(BarRecord* record, double price, const BarTime& stamp);
// The newest bar takes the price and the stamp's time, without a roll.
bool SetNewestBar(BarRecord* record, double price, const BarTime& stamp);
// Shifts prices, volume, change, times and swing markers one bar left; the new
// newest bar opens at `price` with volume and change 0 (its time is the caller's).
void RollBarRecord(BarRecord* record, double price);
// The model follows the bar record into a new bar: input A (B), and for A the
// times and the per-bar signal state, shift one bar left; the newest input is
// the bar's newest close, the newest position that of the bar before, the other
// newest state 0 (the new bar holds no input of its own yet).
void RollModelA(const BarRecord* bar, ModelRecord* model);
void RollModelB(const BarRecord* bar, ModelRecord* model);
// The model's newest input A (B) and time = the bar record's newest close and time.
void SetModelLatestA(const BarRecord* bar, ModelRecord* model);
void SetModelLatestB(const BarRecord* bar, ModelRecord* model);

// The spread statistics with a difference d at minute of day x (own stamp):
// 9:31-9:45 the early pair and the morning pair, to 11:00 the morning pair, the
// day pair always. A maximum or minimum of 0 takes the next difference.
void UpdateSpreadStatistics(SpreadStatistics* spread, int d, int minuteOfDay);
