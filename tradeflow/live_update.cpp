#include "live_update.h"

#include <cmath>
#include <cstring>

#include "bar_time.h"
#include "debug_log.h"
#include "command_codes.h"

namespace {

constexpr int kSessionFirstMinute = 9 * 60 + 31;  // 9:31
constexpr int kSessionLastMinute = 15 * 60 + 58;  // 15:58
constexpr int kLastSnapshotMinute = 16 * 60;      // 16:00

bool IsLaterDate(int year, int month, int day, int thanYear, int thanMonth, int thanDay) {
    if (year != thanYear) return year > thanYear;
    if (month != thanMonth) return month > thanMonth;
    return day > thanDay;
}

bool IsTracing(const TradeFlowFeed& feed) { return feed.debugLog != nullptr && feed.debugLog->tracing.load() != 0; }

enum class TraceTag { kSet1, kRoll1, kSet51, kSet00, kSet52 };

// One trace line of an applied update: its own time, its bar end (not for SET1),
// the newest close and volume, the All main line, and the All BarTotals value and
// counters of group 0.
void TraceRecordSet(TradeFlowFeed& feed, TraceTag tag, const UpdateRecord* u, int h, int m, int s) {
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

}  // namespace

bool SetSymbolInterest(TradeFlowFeed* feed, const char* symbol) {
    if (symbol == nullptr || std::strlen(symbol) >= sizeof feed->live.interestSymbol) return false;
    {
        RecordSection section(*feed);
        std::memset(feed->live.interestSymbol, 0, sizeof feed->live.interestSymbol);
        std::memcpy(feed->live.interestSymbol, symbol, std::strlen(symbol));
    }
    feed->session.interest.store(1);
    return true;
}

void DropSymbolInterest(TradeFlowFeed* feed) {
    feed->session.interest.store(0);
    RecordSection section(*feed);
    std::memset(feed->live.interestSymbol, 0, sizeof feed->live.interestSymbol);
}

void SetClockFromUpdate(LiveUpdateState* live, int interval, int hour, int minute, int second) {
    const int i = SafeInterval(interval);
    int64_t t = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    if (!(i != 1 && second == 0 && live->secondZero == 0)) t += 10;
    if (i != 1) live->secondZero = second == 0 ? 1 : 0;
    live->clockHour = static_cast<int32_t>(t / 3600);
    live->clockMinute = static_cast<int32_t>((t % 3600) / 60);
    live->clockSecond = static_cast<int32_t>(t % 60);
    live->clockMinuteOfDay = live->clockHour * 60 + live->clockMinute;
    live->stalenessCount = 0;
}

int ApplyTradeUpdate(TradeFlowFeed* feed, const char* symbol, const UpdateRecord* extracted) {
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

bool IsInTradingSession(RecordSection& section, int hour, int minute) {
    LiveUpdateState& live = section.feed().live;
    const int x = hour * 60 + minute;
    if (x >= kSessionFirstMinute && x <= kSessionLastMinute) {
        live.lastSnapshot = 0;
        return true;
    }
    if (x == kLastSnapshotMinute && live.lastSnapshot == 0) {
        live.lastSnapshot = 1;
        section.Send(CommandTarget::kMainWindow, CMD_LAST_JPG);
    }
    return false;
}

bool IsNewBar(TradeFlowFeed& feed, int minute, int hour, int second, int year, int month, int day) {
    (void)second;
    ChartRecord* c = feed.history.targetRecord;
    if (!IsChartUsable(c)) return false;
    const int n = c->barCount - 1;
    const int raw = feed.interval.load();
    const int interval = SafeInterval(raw);
    if (raw != 240 && raw != 390) {
        if ((minute + hour * 60) / interval > (c->minute[n] + c->hour[n] * 60) / interval) return true;
    }
    if (IsLaterDate(year, month, day, c->year[n], c->month[n], c->day[n])) {
        feed.live.barClosed = 1;
        feed.live.newDay = 1;
        return true;
    }
    return false;
}

bool CheckNewBar(TradeFlowFeed& feed, int day, int month, int year, int minute, int hour, int second) {
    if (!IsNewBar(feed, minute, hour, second, year, month, day)) return false;
    ChartRecord* c = feed.history.targetRecord;
    RollChartRecord(c);
    const int n = c->barCount - 1;
    c->day[n] = day;
    c->month[n] = month;
    c->year[n] = year;
    c->hour[n] = hour;
    c->minute[n] = minute;
    c->second[n] = second;
    return true;
}

uint8_t ApplyRecordSet(RecordSection& section, UpdateRecord* u, const char* symbol, int h, int m, int s) {
    (void)symbol;
    TradeFlowFeed& feed = section.feed();
    LiveUpdateState& live = feed.live;
    if (feed.session.connected.load() == 0) return 0;
    if (!IsInTradingSession(section, h, m)) return 0;
    ChartRecord* c = feed.history.targetRecord;
    if (!IsChartUsable(c)) return 0;

    if (live.sessionYear == 0) {
        const LocalDateTime today = feed.localClock();
        live.sessionDay = static_cast<uint16_t>(today.day);
        live.sessionMonth = static_cast<uint16_t>(today.month);
        live.sessionYear = static_cast<uint16_t>(today.year);
    }
    const int raw = feed.interval.load();
    const int interval = SafeInterval(raw);

    const bool rolled = CheckNewBar(feed, live.sessionDay, live.sessionMonth, live.sessionYear, u->minute, u->hour, s);
    if (rolled) {
        live.barTotals = BarTotals{};
        live.previous = UpdateRecord{};
    }
    int n = c->barCount - 1;
    bool closedBar = false;

    if (interval == 1 || raw == 390) {
        // One-minute way: each update is the whole bar so far.
        if (u->close != 0.0) {
            c->close[n] = u->close;
            c->high[n] = u->high;
            c->low[n] = u->low;
            c->open[n] = u->open;
            c->volume[n] = u->volume / 100.0;
            StoreAllFlow(c, n, *u, false);
            AlertsOf(feed).CheckSpikesOnChart(section, c);
        }
        TraceRecordSet(feed, TraceTag::kSet1, u, h, m, s);
    } else {
        if (u->close != 0.0) {
            if (rolled) {
                c->close[n] = u->close;
                c->high[n] = u->high;
                c->low[n] = u->low;
                c->open[n] = u->open;
            } else {
                c->close[n] = u->close;
                if (u->high > c->high[n] || c->high[n] == 0.0) c->high[n] = u->high;
                if (u->low < c->low[n] || c->low[n] == 0.0) c->low[n] = u->low;
                if (c->open[n] == 0.0) c->open[n] = u->open;
            }
        }
        if (rolled) TraceRecordSet(feed, TraceTag::kRoll1, u, h, m, s);

        // BarTotals: the final snapshots of the bar's completed minutes plus the
        // latest snapshot of its current minute; the newest volume likewise.
        if (s == 50) {
            SubtractFromBar(live, c, n, live.previous);
            AddToBar(live, c, n, *u);
            AlertsOf(feed).CheckSpikesOnBarTotals(section, &live.barTotals);
            c = feed.history.targetRecord;  // the check may have let the lock go
            if (!IsChartUsable(c)) return rolled ? 1 : 0;
            n = c->barCount - 1;
            live.second50 = 1;
            TraceRecordSet(feed, TraceTag::kSet51, u, h, m, s);
        } else {
            if (live.second50 == 0) SubtractFromBar(live, c, n, live.previous);
            AddToBar(live, c, n, *u);
            live.second50 = 0;
        }
        StoreAllFlow(c, n, live.barTotals, true);
        if (s == 0) TraceRecordSet(feed, TraceTag::kSet00, u, h, m, s);

        // Closing snapshot: second 50 of the bar's last minute.
        if ((m + 1) % interval == 0 && s == 50) {
            TraceRecordSet(feed, TraceTag::kSet52, u, h, m, s);
            if (live.newDay == 0 && live.barClosed != 0) {
                StoreAllFlow(c, n, live.barTotals, false);
            } else {
                StoreAllFlow(c, n, live.barTotals, true);
                live.newDay = 0;
            }
            live.barClosed = 1;
            closedBar = true;
        }
    }

    live.barEndHour = u->hour;
    live.barEndMinute = u->minute;
    if (closedBar)
        live.previous = UpdateRecord{};
    else
        live.previous = *u;

    // Limit gate: only a move of less than 0.485 % runs the limit check; the first
    // update after a load (last price 0) never does.
    c = feed.history.targetRecord;
    if (IsChartUsable(c)) {
        const double close = c->close[c->barCount - 1];
        const double last = live.lastPrice;
        live.lastPrice = close;
        if (std::fabs(close - last) < last * 0.00485) AlertsOf(feed).CheckLimitAlarms(section, close);
    }
    return rolled ? 1 : 0;
}

void StoreQuote(TradeFlowFeed* feed, const UpdateRecord* extracted) {
    RecordSection section(*feed);
    feed->live.quote = *extracted;
    StampBarEnd(&feed->live.quote.hour, &feed->live.quote.minute, feed->interval.load());
}

void StoreBboQuote(TradeFlowFeed* feed, const UpdateRecord* extracted) {
    RecordSection section(*feed);
    feed->live.bboQuote = *extracted;
    StampBarEnd(&feed->live.bboQuote.hour, &feed->live.bboQuote.minute, feed->interval.load());
}
