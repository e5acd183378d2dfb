#include "live_update.h"

#include <cmath>
#include <cstring>

#include "command_codes.h"
#include "debug_log.h"

namespace {

constexpr SessionWindow kSession{9 * 60 + 31, 15 * 60 + 58};  // 9:31 to 15:58
constexpr int kLastSnapshotMinute = 16 * 60;                  // 16:00

bool IsTracing(const TradeflowFeed& feed) { return feed.debugLog != nullptr && feed.debugLog->tracing.load() != 0; }

enum class TraceTag { kSet1, kRoll1, kSet51, kSet00, kSet52 };

// One trace line of an applied update: its own time, its bar end (not for SET1),
// the newest close and volume, the All main line, and the All BarTotals value and
// counters of group 0.
void TraceRecordSet(TradeflowFeed& feed, TraceTag tag, const UpdateRecord* u, int h, int m, int s) {
    if (!IsTracing(feed)) return;
    const ChartRecord* c = feed.history.targetRecord;
    if (!IsChartUsable(c)) return;
    const int n = c->barCount - 1;
    const FlowBlock& totals = feed.live.barTotals.flow[kFilterAll];
    const double close = c->close[n];
    const double volume = c->volume[n];
    const double main = c->series[kFilterAll].f64[0][n];
    const double value = FlowValue(totals, 0);
    const int b = FlowB(totals, 0), cc = FlowC(totals, 0), diff = FlowDifference(b, cc);
    const int eh = u->hour, em = u->minute;
    DebugLogState* log = feed.debugLog;
    switch (tag) {
    case TraceTag::kSet1:
        DebugLogFormat(log, "SET1 %02d:%02d:%02d | %0.2f  %0.0f | %0.0f | %0.0f , %d | %d | %d |", h, m, s, close,
                       volume, main, value, diff, b, cc);
        break;
    case TraceTag::kRoll1:
        DebugLogFormat(log, "ROLL1 %02d:%02d:%02d | %02d:%02d:%02d | %0.2f  %0.0f | %0.0f | %0.0f , %d | %d | %d |", h,
                       m, s, eh, em, s, close, volume, main, value, diff, b, cc);
        break;
    case TraceTag::kSet51:
        DebugLogFormat(log, "SET51 %02d:%02d:%02d | %02d:%02d:%02d | %0.2f  %0.0f | %0.0f | %0.0f , %d | %d | %d |", h,
                       m, s, eh, em, s, close, volume, main, value, diff, b, cc);
        break;
    case TraceTag::kSet00:
        DebugLogFormat(log, "SET00 %02d:%02d:%02d | %02d:%02d:%02d | %0.2f  %0.0f | %0.0f | %0.0f , %d | %d | %d |", h,
                       m, s, eh, em, s, close, volume, main, value, diff, b, cc);
        break;
    case TraceTag::kSet52:
        DebugLogFormat(log, "SET52 %02d:%02d:%02d | %02d:%02d:%02d | %0.2f  %0.0f | %0.0f | %0.0f , %d | %d | %d |", h,
                       m, s, eh, em, s, close, volume, main, value, diff, b, cc);
        break;
    }
}

bool IsInterestSymbol(const LiveUpdateState& live, const char* symbol) {
    if (symbol == nullptr || live.interestSymbol[0] == '\0') return false;
    const size_t length = strnlen(symbol, sizeof live.interestSymbol);
    return length < sizeof live.interestSymbol && std::memcmp(symbol, live.interestSymbol, length + 1) == 0;
}

void StoreAllFlow(ChartRecord* c, int i, const UpdateRecord& source, bool cumulative) {
    for (int t = 0; t < kTradeFilters; ++t) {
        if (cumulative)
            StoreFlowBlockCumulative(&c->series[t], i, &source.flow[t]);
        else
            StoreFlowBlock(&c->series[t], i, &source.flow[t]);
    }
}

void SubtractFromBar(LiveUpdateState& live, ChartRecord* c, int n, const UpdateRecord& u) {
    for (int t = 0; t < kTradeFilters; ++t) SubtractFlowBlock(&live.barTotals.flow[t], &u.flow[t]);
    c->volume[n] -= u.volume / 100.0;
}

void AddToBar(LiveUpdateState& live, ChartRecord* c, int n, const UpdateRecord& u) {
    for (int t = 0; t < kTradeFilters; ++t) AddFlowBlock(&live.barTotals.flow[t], &u.flow[t]);
    c->volume[n] += u.volume / 100.0;
}

// What an update is being applied to. A send (an alert) lets the user-interface
// thread in, which may switch the chart to another symbol or request meanwhile;
// the update must then not be written into the record of the new one.
struct ApplyTarget {
    const char* symbol;
    uint32_t generation;  // of the history request
    ChartRecord* record;
};

ApplyTarget CaptureTarget(TradeflowFeed& feed, const char* symbol) {
    return {symbol, feed.history.generation, feed.history.targetRecord};
}

bool StillApplies(TradeflowFeed& feed, const ApplyTarget& t) {
    return feed.session.interest.load() != 0 && IsInterestSymbol(feed.live, t.symbol) &&
           feed.history.generation == t.generation && feed.history.targetRecord == t.record && IsChartUsable(t.record);
}

// The session gate: an update inside the session clears the day's last-snapshot
// flag; the first 16:00 update of the day sends CMD_LAST_JPG.
bool PassSessionGate(RecordSection& section, int h, int m) {
    LiveUpdateState& live = section.feed().live;
    if (IsInTradingSession(h, m)) {
        live.lastSnapshot = 0;
        return true;
    }
    if (IsLastSnapshotTime(h, m) && live.lastSnapshot == 0) {
        live.lastSnapshot = 1;
        section.Send(CommandTarget::kMainWindow, CMD_LAST_JPG);
    }
    return false;
}

void FillSessionDateIfUnset(TradeflowFeed& feed) {
    if (feed.live.sessionYear != 0) return;
    const LocalDateTime today = feed.localClock();
    SetSessionDate(&feed.live, today.day, today.month, today.year);
}

// Intervals 1 and 390: each update is the whole bar so far. False when the
// chart went to another request during the spike check.
bool ApplyOneMinuteUpdate(RecordSection& section, const ApplyTarget& target, const UpdateRecord& u, int h, int m,
                          int s) {
    TradeflowFeed& feed = section.feed();
    ChartRecord* c = target.record;
    const int n = c->barCount - 1;
    if (u.close != 0.0) {
        c->close[n] = u.close;
        c->high[n] = u.high;
        c->low[n] = u.low;
        c->open[n] = u.open;
        c->volume[n] = u.volume / 100.0;
        StoreAllFlow(c, n, u, false);
        AlertsOf(feed).CheckSpikesOnChart(section, c);
        if (!StillApplies(feed, target)) return false;
    }
    TraceRecordSet(feed, TraceTag::kSet1, &u, h, m, s);
    return true;
}

// Other intervals: the newest close, the bar's extremes, and its open once.
void ApplyCumulativePrices(ChartRecord* c, const UpdateRecord& u, bool rolled) {
    if (u.close == 0.0) return;
    const int n = c->barCount - 1;
    if (rolled) {
        c->close[n] = u.close;
        c->high[n] = u.high;
        c->low[n] = u.low;
        c->open[n] = u.open;
        return;
    }
    c->close[n] = u.close;
    if (u.high > c->high[n] || c->high[n] == 0.0) c->high[n] = u.high;
    if (u.low < c->low[n] || c->low[n] == 0.0) c->low[n] = u.low;
    if (c->open[n] == 0.0) c->open[n] = u.open;
}

// BarTotals: the final snapshots of the bar's completed minutes plus the latest
// snapshot of its current minute; the newest volume likewise. A second-50
// update replaces the minute's snapshot and runs the spike check. False when the
// chart went to another request during that check.
bool ApplyCumulativeFlow(RecordSection& section, const ApplyTarget& target, const UpdateRecord& u, int h, int m,
                         int s) {
    TradeflowFeed& feed = section.feed();
    LiveUpdateState& live = feed.live;
    ChartRecord* c = target.record;
    const int n = c->barCount - 1;
    if (s == 50) {
        SubtractFromBar(live, c, n, live.previous);
        AddToBar(live, c, n, u);
        AlertsOf(feed).CheckSpikesOnBarTotals(section, &live.barTotals);
        if (!StillApplies(feed, target)) return false;
        live.second50 = 1;
        TraceRecordSet(feed, TraceTag::kSet51, &u, h, m, s);
    } else {
        if (live.second50 == 0) SubtractFromBar(live, c, n, live.previous);
        AddToBar(live, c, n, u);
        live.second50 = 0;
    }
    StoreAllFlow(c, n, live.barTotals, true);
    if (s == 0) TraceRecordSet(feed, TraceTag::kSet00, &u, h, m, s);
    return true;
}

// Second 50 of the bar's last minute closes the bar: its totals are stored once
// more, and the next update starts from zero. True when this update closed it.
bool StoreClosingSnapshot(TradeflowFeed& feed, ChartRecord* c, const UpdateRecord& u, int interval, int h, int m,
                          int s) {
    if ((m + 1) % interval != 0 || s != 50) return false;
    LiveUpdateState& live = feed.live;
    const int n = c->barCount - 1;
    TraceRecordSet(feed, TraceTag::kSet52, &u, h, m, s);
    const bool closedBefore = live.newDay == 0 && live.barClosed != 0;
    StoreAllFlow(c, n, live.barTotals, !closedBefore);
    if (!closedBefore) live.newDay = 0;
    live.barClosed = 1;
    return true;
}

// The update's bookkeeping for the next one: its bar end, and itself as the
// previous update of the minute (none after a closing snapshot).
void KeepForNextUpdate(LiveUpdateState& live, const UpdateRecord& u, bool closedBar) {
    live.barEndHour = u.hour;
    live.barEndMinute = u.minute;
    if (closedBar)
        live.previous = UpdateRecord{};
    else
        live.previous = u;
}

// Limit gate: only a move of less than 0.485 % runs the limit check; the first
// update after a load (last price 0) never does.
void RunLimitGate(RecordSection& section, const ApplyTarget& target) {
    TradeflowFeed& feed = section.feed();
    ChartRecord* c = target.record;
    const double close = c->close[c->barCount - 1];
    const double last = feed.live.lastPrice;
    feed.live.lastPrice = close;
    if (std::fabs(close - last) < last * 0.00485) AlertsOf(feed).CheckLimitAlarms(section, close);
}

}  // namespace

bool SetSymbolInterest(TradeflowFeed* feed, const char* symbol) {
    if (symbol == nullptr || std::strlen(symbol) >= sizeof feed->live.interestSymbol) return false;
    {
        RecordSection section(*feed);
        std::memset(feed->live.interestSymbol, 0, sizeof feed->live.interestSymbol);
        std::memcpy(feed->live.interestSymbol, symbol, std::strlen(symbol));
    }
    feed->session.interest.store(1);
    return true;
}

void DropSymbolInterest(TradeflowFeed* feed) {
    feed->session.interest.store(0);
    RecordSection section(*feed);
    std::memset(feed->live.interestSymbol, 0, sizeof feed->live.interestSymbol);
}

void SetClockFromUpdate(LiveUpdateState* live, int interval, int hour, int minute, int second) {
    const bool secondZeroRule = SafeInterval(interval) != 1;
    StoreClock(live, ClockFromUpdate(hour, minute, second, secondZeroRule, &live->secondZero));
    live->stalenessCount = 0;
}

int ApplyTradeUpdate(TradeflowFeed* feed, const char* symbol, const UpdateRecord* extracted) {
    RecordSection section(*feed);
    LiveUpdateState& live = feed->live;
    if (feed->session.interest.load() == 0 || !IsInterestSymbol(live, symbol)) return 0;
    live.current = *extracted;
    const int h = live.current.hour, m = live.current.minute, s = live.current.second;
    const int interval = SafeInterval(feed->interval.load());
    SetClockFromUpdate(&live, interval, h, m, s);
    StampBarEnd(&live.current.hour, &live.current.minute, interval);
    return ApplyRecordSet(section, &live.current, symbol, h, m, s);
}

bool IsInTradingSession(int hour, int minute) { return IsInSessionWindow(hour, minute, kSession); }

bool IsLastSnapshotTime(int hour, int minute) { return hour * 60 + minute == kLastSnapshotMinute; }

NewBarKind IsNewBar(TradeflowFeed& feed, const BarTime& stamp) {
    ChartRecord* c = feed.history.targetRecord;
    if (!IsChartUsable(c)) return NewBarKind::kNone;
    return ClassifyNewBar(stamp, BarTimeAt(*c, c->barCount - 1), NewBarRuleForInterval(feed.interval.load()));
}

bool CheckNewBar(TradeflowFeed& feed, const BarTime& stamp) {
    const NewBarKind kind = IsNewBar(feed, stamp);
    if (kind == NewBarKind::kNone) return false;
    if (kind == NewBarKind::kLaterDate) {
        feed.live.barClosed = 1;
        feed.live.newDay = 1;
    }
    ChartRecord* c = feed.history.targetRecord;
    RollChartRecord(c);
    SetBarTime(*c, c->barCount - 1, stamp);
    return true;
}

uint8_t ApplyRecordSet(RecordSection& section, UpdateRecord* u, const char* symbol, int h, int m, int s) {
    TradeflowFeed& feed = section.feed();
    if (feed.session.connected.load() == 0) return 0;
    if (!PassSessionGate(section, h, m)) return 0;
    if (!IsChartUsable(feed.history.targetRecord)) return 0;
    FillSessionDateIfUnset(feed);
    const ApplyTarget target = CaptureTarget(feed, symbol);

    const bool rolled = CheckNewBar(feed, SessionStamp(feed.live, u->hour, u->minute, s));
    if (rolled) {
        feed.live.barTotals = BarTotals{};
        feed.live.previous = UpdateRecord{};
    }
    const uint8_t result = rolled ? 1 : 0;
    const int raw = feed.interval.load();
    const int interval = SafeInterval(raw);
    bool closedBar = false;
    if (interval == 1 || raw == 390) {
        if (!ApplyOneMinuteUpdate(section, target, *u, h, m, s)) return result;
    } else {
        ApplyCumulativePrices(target.record, *u, rolled);
        if (rolled) TraceRecordSet(feed, TraceTag::kRoll1, u, h, m, s);
        if (!ApplyCumulativeFlow(section, target, *u, h, m, s)) return result;
        closedBar = StoreClosingSnapshot(feed, target.record, *u, interval, h, m, s);
    }
    KeepForNextUpdate(feed.live, *u, closedBar);
    RunLimitGate(section, target);
    return result;
}

void StoreQuote(TradeflowFeed* feed, const UpdateRecord* extracted) {
    RecordSection section(*feed);
    feed->live.quote = *extracted;
    StampBarEnd(&feed->live.quote.hour, &feed->live.quote.minute, feed->interval.load());
}

void StoreBboQuote(TradeflowFeed* feed, const UpdateRecord* extracted) {
    RecordSection section(*feed);
    feed->live.bboQuote = *extracted;
    StampBarEnd(&feed->live.bboQuote.hour, &feed->live.bboQuote.minute, feed->interval.load());
}
