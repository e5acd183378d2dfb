#include "live_trades.h"

#include <cmath>
#include <cstring>

#include "breadth_model.h"
#include "command_codes.h"
#include "debug_log.h"
#include "feed_clock.h"
#include "heap_arrays.h"
#include "interval_code.h"
#include "limit_alarms.h"
#include "presets.h"

namespace {

constexpr int kMainRecord = 0;
constexpr int kMainDailyRecord = 1;
constexpr int kSpreadStartMinute = 9 * 60 + 31;  // 9:31
constexpr int kStripTimeMinute = 9 * 60 + 30;    // 9:30

// One side of the market internals: its records at the working interval and
// daily, and the model input it feeds.
struct InternalsSide {
    int intraday;
    int daily;
    bool advance;  // input A; else the decline, input B
};
constexpr InternalsSide kAdvance{2, 4, true};
constexpr InternalsSide kDecline{3, 5, false};

bool IsUsable(const BarRecord& r) { return r.barCount >= 2 && r.close != nullptr; }
bool IsUsable(const ModelRecord& m) { return m.barCount >= 2 && m.inputA != nullptr; }

int Newest(const BarRecord& r) { return r.barCount - 1; }

// A record that holds bars of its own (a failed set was cleared).
bool HoldsBars(const BarRecord& r) { return IsUsable(r) && r.year[Newest(r)] != 0; }

// The records that hold the same bars: those of the working interval, and the
// daily ones.
constexpr int kAlignedGroups[2][3] = {{0, 2, 3}, {1, 4, 5}};

// The update's symbol is that of BarRecord k (never an empty one), while the
// interest is set.
bool Matches(BreadthFeed& feed, const char* symbol, int k) {
    if (symbol == nullptr || feed.records == nullptr || feed.session.interest.load() == 0) return false;
    const char* own = feed.records->bar[k].symbol;
    return own[0] != '\0' && strnlen(symbol, kBarSymbolSize) < size_t(kBarSymbolSize) && std::strcmp(symbol, own) == 0;
}

// A value truncated to a whole number, kept inside 32 bits.
int32_t WholeNumber(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
    if (!(v < 2147483648.0)) return INT32_MAX;
    return static_cast<int32_t>(v);
}

double NewestClose(const BarRecord& r) { return IsUsable(r) ? r.close[Newest(r)] : 0.0; }

// ROLL and UPDT lines: own time, bar end, symbol, newest closes of 0, 2 and 3.
void TraceTrade(BreadthFeed& feed, const char* tag, const UpdateRecord& u, const char* symbol, int h, int m, int s) {
    if (feed.debugLog == nullptr || feed.debugLog->tracing.load() == 0) return;
    const BreadthRecords& r = *feed.records;
    DebugLogRawFormat(feed.debugLog, "%s|%02d:%02d:%02d|%02d:%02d|%s|%0.2f|%0.0f|%0.0f|", tag, h, m, s, u.hour,
                      u.minute, symbol, NewestClose(r.bar[0]), NewestClose(r.bar[2]), NewestClose(r.bar[3]));
}

NewBarRule RuleOf(const BarRecord& r) {
    NewBarRule rule = NewBarRuleForInterval(r.interval);
    rule.requireLater = true;
    return rule;
}

// How a record followed the main symbol into its new bar.
enum class Followed {
    kAlreadyThere,  // it holds that bar already (a set answered after the bar's end)
    kCarried,       // opened at its own last close
    kOwnValue,      // opened at a value stamped for the new bar itself
};

// An advance or decline bar follows the main symbol into its new bar: it opens
// at the value that came early for that bar (or an earlier one), else at its
// own last close, and takes the new bar's time. A record never rolls into a
// bar it holds already: its bars would no longer line up with the main
// symbol's, and the newest bar would be there twice.
Followed OpenFollowingBar(HeldValue& held, BarRecord* r, const BarTime& newBar) {
    if (!IsUsable(*r) || IsNewBar(*r, newBar) == NewBarKind::kNone) return Followed::kAlreadyThere;
    double open = r->close[Newest(*r)];
    bool own = false;
    if (held.held != 0 && !IsLaterMinute(held.stamp, newBar)) {
        open = held.value;
        own = ClassifyNewBar(newBar, held.stamp, RuleOf(*r)) == NewBarKind::kNone;
        held = HeldValue{};
    }
    RollBarRecord(r, open);
    SetBarTime(*r, Newest(*r), newBar);
    return own ? Followed::kOwnValue : Followed::kCarried;
}

// The models are computed only while every advance and decline set is
// loaded (a set that is missing would be read as 0 and the model would be
// that of one side alone) and no load is rebuilding the records. The bars of
// the sets go on.
bool ModelsComputed(const BreadthFeed& feed) { return LiveModelRuns(feed); }

void FollowIntoNewBar(BreadthFeed& feed, const InternalsSide& a, const InternalsSide& d, bool daily,
                      const BarTime& newBar) {
    BreadthRecords& r = *feed.records;
    const int ka = daily ? a.daily : a.intraday;
    const int kd = daily ? d.daily : d.intraday;
    const Followed followedA = OpenFollowingBar(feed.live.held[ka], &r.bar[ka], newBar);
    const Followed followedD = OpenFollowingBar(feed.live.held[kd], &r.bar[kd], newBar);
    if (!ModelsComputed(feed)) return;
    if (followedA == Followed::kAlreadyThere && followedD == Followed::kAlreadyThere) return;
    ModelRecord* model = &r.model[daily ? 1 : 0];
    RollModelA(&r.bar[ka], model);
    RollModelB(&r.bar[kd], model);
    if ((followedA != Followed::kCarried || followedD != Followed::kCarried) && IsUsable(*model))
        model->ownInput[model->barCount - 1] = 1;
}

// The main symbol's volume: at interval 1 each update is the minute's total; at
// other intervals the minute's latest snapshot replaces the one before it, and
// the second-50 snapshot closes the minute.
void AddMainVolume(BreadthFeed& feed, const UpdateRecord& u, int s) {
    BreadthRecords& r = *feed.records;
    LiveTradeState& live = feed.live;
    if (feed.workingInterval.load() == 1) {
        if (IsUsable(r.bar[kMainRecord])) r.bar[kMainRecord].volume[Newest(r.bar[kMainRecord])] = u.volume / 100.0;
        return;
    }
    for (int k : {kMainRecord, kMainDailyRecord}) {
        BarRecord& bar = r.bar[k];
        if (!IsUsable(bar)) continue;
        bar.volume[Newest(bar)] -= live.previous.volume / 100.0;
        bar.volume[Newest(bar)] += u.volume / 100.0;
    }
    if (s == 50)
        live.previous = UpdateRecord{};
    else
        live.previous = u;
}

// A main-symbol trade: the bars of the working interval and the daily bar; a
// new bar rolls the advance and decline bars and the models with it, and both
// models are computed anew. Returns whether a bar was started.
bool ApplyMainTrade(BreadthFeed& feed, const UpdateRecord& u, const char* symbol, const BarTime& stamp, int h, int m,
                    int s) {
    BreadthRecords& r = *feed.records;
    const double price = u.close;
    bool rolled = false;
    if (AddTradeToBarRecord(&r.bar[kMainRecord], price, stamp)) {
        FollowIntoNewBar(feed, kAdvance, kDecline, false, stamp);
        feed.live.previous = UpdateRecord{};
        TraceTrade(feed, "ROLL", u, symbol, h, m, s);
        ++feed.live.mainBarsStarted[kMainRecord];
        rolled = true;
    }
    if (AddTradeToBarRecord(&r.bar[kMainDailyRecord], price, stamp)) {
        FollowIntoNewBar(feed, kAdvance, kDecline, true, stamp);
        ++feed.live.mainBarsStarted[kMainDailyRecord];
        rolled = true;
    }
    AddMainVolume(feed, u, s);
    if (rolled && ModelsComputed(feed)) {
        ComputeBreadthModel(&r.model[1], feed.model);
        ComputeBreadthModel(&r.model[0], feed.model);
        UpdateAgreementFlag(&r.model[0], &r.model[1], feed.model);
    }
    return rolled;
}

// Where an advance or decline value went.
enum class ValuePlace {
    kNone,       // held for a later bar, or no record: nothing was written
    kEarlier,    // into the newest bar, though stamped for the bar before it
    kNewestBar,  // into the newest bar, stamped for it
};

// An advance or decline value for a record: into its newest bar, or, when it is
// stamped for a later bar, held until the main symbol rolls into that bar. A
// value stamped for an earlier bar (it arrived after the roll) still goes into
// the newest bar, which keeps its own time: moving that back would make the
// next value of the current bar look like one for a later bar.
ValuePlace SetOrHold(HeldValue& held, BarRecord* r, double value, const BarTime& stamp) {
    if (!IsUsable(*r)) return ValuePlace::kNone;
    if (IsNewBar(*r, stamp) != NewBarKind::kNone) {
        held.held = 1;
        held.value = value;
        held.stamp = stamp;
        return ValuePlace::kNone;
    }
    const BarTime newest = BarTimeAt(*r, Newest(*r));
    const bool earlierBar = ClassifyNewBar(newest, stamp, RuleOf(*r)) != NewBarKind::kNone;
    SetNewestBar(r, value, earlierBar ? newest : stamp);
    return earlierBar ? ValuePlace::kEarlier : ValuePlace::kNewestBar;
}

// The model's newest input follows its bar record when the value was written
// there; a value stamped for the newest bar makes that bar hold its own input.
// False when nothing was written: an empty record (a failed request) must not
// hand its blank time to the model.
bool FollowValue(ValuePlace place, const BarRecord* bar, ModelRecord* model, bool advance) {
    if (place == ValuePlace::kNone) return false;
    if (advance) {
        SetModelLatestA(bar, model);
    } else {
        SetModelLatestB(bar, model);
    }
    if (place == ValuePlace::kNewestBar && IsUsable(*model)) model->ownInput[model->barCount - 1] = 1;
    return true;
}

// An advance or decline update: its two records, the newest inputs and
// newest-bar passes of the models it reached, then CMD_STRIP_MODEL to the strip
// and the last value. False when the records went to another load while the
// strip was told.
bool ApplyInternalsUpdate(BreadthSection& section, const InternalsSide& side, const char* symbol, double value,
                          const BarTime& stamp, int h, int m, int s) {
    BreadthFeed& feed = section.feed();
    BreadthRecords& r = *feed.records;
    LiveTradeState& live = feed.live;
    const ValuePlace intraday = SetOrHold(live.held[side.intraday], &r.bar[side.intraday], value, stamp);
    const ValuePlace daily = SetOrHold(live.held[side.daily], &r.bar[side.daily], value, stamp);
    const bool computed = ModelsComputed(feed);
    const bool model1 = computed && FollowValue(intraday, &r.bar[side.intraday], &r.model[0], side.advance);
    const bool model2 = computed && FollowValue(daily, &r.bar[side.daily], &r.model[1], side.advance);
    if (model1) UpdateBreadthModel(&r.model[0], feed.model);
    if (model2) UpdateBreadthModel(&r.model[1], feed.model);
    if (model1 || model2) {
        UpdateAgreementFlag(&r.model[0], &r.model[1], feed.model);
        if (feed.modelNoticeWanted) section.Send(CommandTarget::kStrip, CMD_STRIP_MODEL);
    }
    if (!Matches(feed, symbol, side.intraday)) return false;
    const int32_t whole = WholeNumber(value);
    const int32_t time = h * 3600 + m * 60 + s;
    if (side.advance) {
        live.lastAdvance = whole;
        live.lastAdvanceTime = time;
    } else {
        live.lastDecline = whole;
        live.lastDeclineTime = time;
    }
    return true;
}

void UpdatePair(SpreadPair& p, int d) {
    if (d > p.maximum || p.maximum == 0) p.maximum = d;
    if (d < p.minimum || p.minimum == 0) p.minimum = d;
}

}  // namespace

int ApplyTradeUpdate(BreadthFeed* feed, const char* symbol, const UpdateRecord* extracted) {
    BreadthSection section(*feed);
    LiveTradeState& live = feed->live;
    live.current = *extracted;
    const int h = live.current.hour, m = live.current.minute, s = live.current.second;
    if (live.spreadFlag == 0 && h * 60 + m == kSpreadStartMinute) {
        live.spreadFlag = 1;
        live.spread = SpreadStatistics{};
    }
    if (Matches(*feed, symbol, kMainRecord)) {
        StoreClock(&live, ClockFromUpdate(h, m, s, true, &live.secondZero));
        if (h * 60 + m == kStripTimeMinute) section.Send(CommandTarget::kStrip, CMD_STRIP_TIME);
        live.stalenessCount = 0;
    }
    if (h == 9 && m < 31) return -1;
    StampBarEnd(&live.current.hour, &live.current.minute, feed->workingInterval.load());
    DebugLogRawFormat(feed->debugLog, "RAWU|%02d:%02d:%02d|%02d:%02d|%s|%0.2f|", h, m, s, live.current.hour,
                      live.current.minute, symbol != nullptr ? symbol : "", live.current.close);
    return ProcessTrade(section, &live.current, symbol, h, m, s);
}

int ProcessTrade(BreadthSection& section, UpdateRecord* u, const char* symbol, int h, int m, int s) {
    BreadthFeed& feed = section.feed();
    if (feed.session.connected.load() == 0) return 0;
    if (!IsInTradingSession(u->hour, u->minute, feed.workingInterval.load())) {
        DebugLogFormat(feed.debugLog, "INVT|%02d:%02d|", u->hour, u->minute);
        return -1;
    }
    if (feed.records == nullptr) return 0;
    LiveTradeState& live = feed.live;
    const BarTime stamp = SessionStamp(live, u->hour, u->minute, s);
    int result = 0;
    if (Matches(feed, symbol, kMainRecord)) result = ApplyMainTrade(feed, *u, symbol, stamp, h, m, s) ? 1 : 0;
    const double value = u->close * PresetScaleFactor(feed.preset.load());
    for (const InternalsSide& side : {kAdvance, kDecline}) {
        if (!Matches(feed, symbol, side.intraday)) continue;
        if (!ApplyInternalsUpdate(section, side, symbol, value, stamp, h, m, s)) return result;
    }
    if (live.spreadFlag != 0 && live.lastAdvance != 0 && live.lastDecline != 0 &&
        live.lastAdvanceTime == live.lastDeclineTime) {
        const int64_t d = int64_t(live.lastAdvance) - live.lastDecline;
        UpdateSpreadStatistics(&live.spread,
                               d > INT32_MAX   ? INT32_MAX
                               : d < INT32_MIN ? INT32_MIN
                                               : int(d),
                               h * 60 + m);
    }
    if (feed.records != nullptr) TraceTrade(feed, "UPDT", *u, symbol, h, m, s);
    return result;
}

void ClearSpreadState(LiveTradeState* live) {
    live->spreadFlag = 0;
    live->lastAdvance = 0;
    live->lastDecline = 0;
    live->lastAdvanceTime = 0;
    live->lastDeclineTime = 0;
    live->spread = SpreadStatistics{};
}

void StartSessionDay(LiveTradeState* live, int day, int month, int year) {
    if (live->sessionDay != day || live->sessionMonth != month || live->sessionYear != year) ClearSpreadState(live);
    SetSessionDate(live, day, month, year);
}

bool IsInTradingSession(int barEndHour, int barEndMinute, int interval) {
    const int first = 9 * 60 + 30 + SafeInterval(interval);
    const SessionWindow window{first < 10 * 60 ? first : 10 * 60, 16 * 60};
    return IsInSessionWindow(barEndHour, barEndMinute, window);
}

NewBarKind IsNewBar(const BarRecord& record, const BarTime& stamp) {
    if (!IsUsable(record)) return NewBarKind::kNone;
    return ClassifyNewBar(stamp, BarTimeAt(record, Newest(record)), RuleOf(record));
}

bool AddTradeToBarRecord(BarRecord* r, double price, const BarTime& stamp) {
    if (!IsUsable(*r)) return false;
    const bool rolled = IsNewBar(*r, stamp) != NewBarKind::kNone;
    const int n = Newest(*r);
    if (rolled) {
        RollBarRecord(r, price);
        SetBarTime(*r, n, stamp);
    }
    r->close[n] = price;
    if (price > r->high[n]) r->high[n] = price;
    if (price < r->low[n]) r->low[n] = price;
    return rolled;
}

bool SetNewestBar(BarRecord* r, double price, const BarTime& stamp) {
    if (!IsUsable(*r)) return true;
    const int n = Newest(*r);
    r->close[n] = price;
    SetBarTime(*r, n, stamp);
    if (price > r->high[n]) r->high[n] = price;
    if (price < r->low[n]) r->low[n] = price;
    return true;
}

void RollBarRecord(BarRecord* r, double price) {
    if (!IsUsable(*r)) return;
    const int n = r->barCount;
    for (double* a : {r->high.get(), r->low.get(), r->close.get(), r->open.get(), r->volume.get(), r->change.get()})
        ShiftLeft(a, n);
    ForEachTimeArray(*r, [n](HeapArray<int32_t>& a) { ShiftLeft(a, n); });
    ShiftLeft(r->markerA, n);
    ShiftLeft(r->markerB, n);
    const int newest = n - 1;
    r->high[newest] = r->low[newest] = r->close[newest] = r->open[newest] = price;
    r->volume[newest] = 0.0;
    r->change[newest] = 0.0;
}

void RollModelA(const BarRecord* bar, ModelRecord* m) {
    if (!IsUsable(*bar) || !IsUsable(*m)) return;
    const int n = bar->barCount < m->barCount ? bar->barCount : m->barCount;
    ShiftLeft(m->inputA, n);
    ForEachTimeArray(*m, [n](HeapArray<int32_t>& a) { ShiftLeft(a, n); });
    for (uint8_t* a : {m->position.get(), m->agreement.get(), m->trendState.get(), m->valueTurn.get(),
                       m->slopeTurn.get(), m->compress.get(), m->ownInput.get()})
        ShiftLeft(a, n);
    const int newest = n - 1;
    m->inputA[newest] = bar->close[Newest(*bar)];
    SetBarTime(*m, newest, BarTimeAt(*bar, Newest(*bar)));
    m->position[newest] = m->position[newest - 1];
    m->agreement[newest] = m->trendState[newest] = m->valueTurn[newest] = m->slopeTurn[newest] = m->compress[newest] =
        0;
    m->ownInput[newest] = 0;  // the carried-over inputs are not the new bar's
}

void RollModelB(const BarRecord* bar, ModelRecord* m) {
    if (!IsUsable(*bar) || !IsUsable(*m)) return;
    const int n = bar->barCount < m->barCount ? bar->barCount : m->barCount;
    ShiftLeft(m->inputB, n);
    m->inputB[n - 1] = bar->close[Newest(*bar)];
}

void SetModelLatestA(const BarRecord* bar, ModelRecord* m) {
    if (!IsUsable(*bar) || !IsUsable(*m)) return;
    m->inputA[m->barCount - 1] = bar->close[Newest(*bar)];
    SetBarTime(*m, m->barCount - 1, BarTimeAt(*bar, Newest(*bar)));
}

void SetModelLatestB(const BarRecord* bar, ModelRecord* m) {
    if (!IsUsable(*bar) || !IsUsable(*m)) return;
    m->inputB[m->barCount - 1] = bar->close[Newest(*bar)];
    SetBarTime(*m, m->barCount - 1, BarTimeAt(*bar, Newest(*bar)));
}

void UpdateSpreadStatistics(SpreadStatistics* spread, int d, int x) {
    if (x >= 9 * 60 + 31 && x <= 9 * 60 + 45) {
        UpdatePair(spread->early, d);
        UpdatePair(spread->morning, d);
    } else if (x >= 9 * 60 + 46 && x <= 11 * 60) {
        UpdatePair(spread->morning, d);
    }
    UpdatePair(spread->day, d);
}

void StepFeedSignals(const BreadthFeed& feed, BreadthRecords* r, SignalEngine& engine) {
    if (!LiveModelRuns(feed)) return;
    StepLiveSignals(&r->bar[0], &r->model[0], &r->model[1], &r->signal, engine);
}

RecordSetAlignment AlignRecordSets(BreadthFeed* feed) {
    RecordSetAlignment out;
    if (feed->records == nullptr) return out;
    BreadthRecords& r = *feed->records;
    for (const int(&group)[3] : kAlignedGroups) {
        // The record whose newest bar no other one's is later than.
        int lead = -1;
        for (int k : group) {
            const BarRecord& b = r.bar[k];
            if (!HoldsBars(b)) continue;
            if (lead < 0 || IsNewBar(r.bar[lead], BarTimeAt(b, Newest(b))) != NewBarKind::kNone) lead = k;
        }
        if (lead < 0) continue;
        const BarRecord& leader = r.bar[lead];
        for (int k : group) {
            BarRecord& b = r.bar[k];
            if (k == lead || !HoldsBars(b)) continue;
            int first = leader.barCount;
            while (first > 0 && IsNewBar(b, BarTimeAt(leader, first - 1)) != NewBarKind::kNone) --first;
            for (int j = first; j < leader.barCount; ++j) {
                if (OpenFollowingBar(feed->live.held[k], &b, BarTimeAt(leader, j)) == Followed::kOwnValue)
                    out.ownBar[k] = j;
            }
            out.rolled[k] = leader.barCount - first;
        }
    }
    return out;
}

bool BarNoticeDue(BreadthFeed* feed) {
    if (feed->chartRefreshWanted.load() || feed->modelNoticeWanted.load()) return true;
    std::lock_guard<std::mutex> hold(feed->recordLock);
    return LimitCheckDue(*feed);
}
