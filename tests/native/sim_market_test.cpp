// The simulated market: history and live snapshots agree with each other, the
// numbers are deterministic and sane, and requests outside the model are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "sim_market.h"

namespace {

// Parses the text with ParseSimDateTime; a failed parse is logged as a non-fatal failure naming
// the text, and whatever t then holds is still returned, so the calling test goes on.
SimDateTime At(const char* text) {
    SimDateTime t;
    EXPECT_TRUE(ParseSimDateTime(text, &t)) << text;
    return t;
}

// Wednesday; the Saturday after; the Friday before that Saturday.
const char* const kWednesday = "2026-03-11";

// Takes the calendar fields from parsing the day at midnight and then writes the time fields
// directly, unchecked. This lets tests build stamps such as 16:00:10 or 23:59:50 that the market
// is expected to refuse.
SimDateTime OnDay(const char* day, int hour, int minute, int second) {
    SimDateTime t = At((std::string(day) + " 00:00").c_str());
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// Compares only year, month and day, which is how the tests group bars into trading days whatever
// their hour and minute.
bool SameDate(const HistoryBar& a, const HistoryBar& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

// Walks every trade filter and, within it, every flow group, comparing the four per-group
// quantities. The filter and group in each message locate a mismatch.
void ExpectSameFlows(const FlowBlock* x, const FlowBlock* y) {
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            EXPECT_EQ(FlowB(x[f], g), FlowB(y[f], g)) << "filter " << f << " group " << g;
            EXPECT_EQ(FlowC(x[f], g), FlowC(y[f], g)) << "filter " << f << " group " << g;
            EXPECT_EQ(FlowA(x[f], g), FlowA(y[f], g)) << "filter " << f << " group " << g;
            EXPECT_EQ(FlowValue(x[f], g), FlowValue(y[f], g)) << "filter " << f << " group " << g;
        }
        // The trailing entries belong to the filter as a whole, not to a group, so they are
        // compared once per filter, outside the group loop.
        for (int t = 0; t < kFlowTrailing; ++t)
            EXPECT_EQ(x[f].trailing[t], y[f].trailing[t]) << "filter " << f << " trailing " << t;
    }
}

// Checks the price, volume and flow fields only. Callers check the time stamp separately, because
// a snapshot's stamp (for example second 50) differs from its bar's.
void ExpectSnapshotIsBar(const UpdateRecord& u, const HistoryBar& bar) {
    EXPECT_EQ(u.open, bar.open);
    EXPECT_EQ(u.high, bar.high);
    EXPECT_EQ(u.low, bar.low);
    EXPECT_EQ(u.close, bar.close);
    EXPECT_EQ(u.volume, bar.volume);
    ExpectSameFlows(u.flow, bar.flow);
}

// The bar that a run of consecutive bars of one day adds up to.
HistoryBar SumOf(const std::vector<HistoryBar>& bars, size_t first, size_t last) {
    // The sum starts as a copy of the first bar, so its open and its date and time stamp come from
    // that bar. The caller must pass first <= last, both inside bars.
    HistoryBar s = bars[first];
    for (size_t i = first + 1; i <= last; ++i) {
        const HistoryBar& b = bars[i];
        // High and low take the extremes of the run, close comes from its last bar, and volume
        // adds up.
        s.high = std::max(s.high, b.high);
        s.low = std::min(s.low, b.low);
        s.close = b.close;
        s.volume += b.volume;
        for (int f = 0; f < kTradeFilters; ++f) {
            for (int g = 0; g < kFlowGroups; ++g) {
                // The B, C and A counts add up over the run. FlowValue is a running level, so the
                // sum keeps the last bar's value instead: values 3, 5, 9 give 9, not 17.
                FlowB(s.flow[f], g) += FlowB(b.flow[f], g);
                FlowC(s.flow[f], g) += FlowC(b.flow[f], g);
                FlowA(s.flow[f], g) += FlowA(b.flow[f], g);
                FlowValue(s.flow[f], g) = FlowValue(b.flow[f], g);
            }
            // Trailing entries add up like the counts.
            for (int t = 0; t < kFlowTrailing; ++t) s.flow[f].trailing[t] += b.flow[f].trailing[t];
        }
    }
    return s;
}

// Leaves the date and time stamps out, so a bar built by SumOf can be compared with a bar whose
// stamp is checked on its own.
void ExpectSameBar(const HistoryBar& a, const HistoryBar& b) {
    EXPECT_EQ(a.open, b.open);
    EXPECT_EQ(a.high, b.high);
    EXPECT_EQ(a.low, b.low);
    EXPECT_EQ(a.close, b.close);
    EXPECT_EQ(a.volume, b.volume);
    ExpectSameFlows(a.flow, b.flow);
}

// Compares whole HistoryBar arrays byte for byte, padding included. This is stricter than
// ExpectSameBar and is what the determinism checks rely on.
bool SameBytes(const std::vector<HistoryBar>& a, const std::vector<HistoryBar>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(HistoryBar)) == 0;
}

// True when the price is a whole number of cents to within a millionth of a cent. For example,
// 12.34 gives 1234 and passes; 12.345 is half a cent off and fails.
bool WholeCents(double price) { return std::fabs(price * 100.0 - std::round(price * 100.0)) < 1e-6; }

// An advancing-issues symbol, its declining partner and the universe that bounds both counts and
// their sum.
struct Pair {
    const char* advances;
    const char* declines;
    int universe;
};
// Eight pairs with universes from 30 to 3300. The universe of 30 is the only one asked for history
// past the intraday horizon below.
const Pair kPairs[] = {
    {"$@IINA", "$@IIND", 3000}, {"$@IIQA", "$@IIQD", 3300}, {"$@IIRA", "$@IIRD", 2000}, {"$@IIYA", "$@IIYD", 400},
    {"$@IIFA", "$@IIFD", 30},   {"$@IIWA", "$@IIWD", 100},  {"$@IIBA", "$@IIBD", 3000}, {"$@IICA", "$@IICD", 3300},
};

// Two markets built alike must give identical bytes, and one built with the argument 7 must differ
// in every case. Results thus depend on that argument and the request, not on what was asked
// before.
TEST(SimMarket, DeterministicAcrossMarketsAndCacheOrder) {
    // a starts cold, while b is warmed by a snapshot first; this shows that cached and freshly
    // built days give the same bars.
    SimMarket a, b, other(7);
    const SimDateTime now = OnDay(kWednesday, 11, 37, 25);
    UpdateRecord u;
    ASSERT_TRUE(b.Snapshot("SPY", OnDay(kWednesday, 10, 0, 30), &u));  // b has today cached
    for (const char* symbol : {"SPY", "NVDA", "$@IINA", "$@IIFD"}) {
        // The daily count reaches past the intraday horizon into the day-level
        // model; two symbols do that (each of those requests builds 400 days).
        const bool deep = std::string(symbol) == "SPY" || std::string(symbol) == "$@IIFD";
        // Each pair is an interval and a count; 1000 is daily and 10000 weekly. Asking 410 days
        // from the two deep symbols crosses into the day-level model.
        const int cases[][2] = {{1, 600}, {5, 600}, {60, 200}, {1000, deep ? 410 : 20}, {10000, 3}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << symbol << " " << c[0]);
            // Every request must return exactly the count asked, and the same bytes from a and b.
            const auto x = a.History(symbol, c[0], c[1], now);
            ASSERT_EQ(x.size(), static_cast<size_t>(c[1]));
            EXPECT_TRUE(SameBytes(x, b.History(symbol, c[0], c[1], now)));
            EXPECT_FALSE(SameBytes(x, other.History(symbol, c[0], c[1], now)));
        }
    }
    // A completed bar does not change when asked for later.
    const auto early = a.History("QQQ", 5, 50, OnDay(kWednesday, 11, 0, 0));
    const auto late = a.History("QQQ", 5, 200, OnDay(kWednesday, 15, 0, 0));
    ASSERT_GE(late.size(), 200u);
    for (size_t i = 0; i < early.size(); ++i) {
        const auto it = std::find_if(late.begin(), late.end(), [&](const HistoryBar& x) {
            return SameDate(x, early[i]) && x.hour == early[i].hour && x.minute == early[i].minute;
        });
        ASSERT_NE(it, late.end());
        EXPECT_EQ(std::memcmp(&*it, &early[i], sizeof(HistoryBar)), 0) << i;
    }
}

// At 16:00 the day has 390 minute bars. The snapshot at second 50 of a minute, its last 10-second
// mark, must equal that minute's bar. The sampled minutes are the first, second, some middle ones
// and the last.
TEST(SimMarket, SecondFiftySnapshotIsTheMinuteBar) {
    SimMarket market;
    const SimDateTime close = OnDay(kWednesday, 16, 0, 0);
    for (const char* symbol : {"SPY", "TSLA", "$@IIQD"}) {
        const auto bars = market.History(symbol, 1, 390, close);
        ASSERT_EQ(bars.size(), 390u);
        for (int j : {0, 1, 67, 200, 389}) {
            SCOPED_TRACE(testing::Message() << symbol << " minute " << j);
            const HistoryBar& bar = bars[j];
            // Bar j starts j minutes after the open, so the day's minute bars have no gaps or
            // repeats.
            ASSERT_EQ(bar.hour * 60 + bar.minute, kSessionOpenMinute + j);
            UpdateRecord u;
            ASSERT_TRUE(market.Snapshot(symbol, OnDay(kWednesday, bar.hour, bar.minute, 50), &u));
            EXPECT_EQ(u.hour, bar.hour);
            EXPECT_EQ(u.minute, bar.minute);
            EXPECT_EQ(u.second, 50);
            ExpectSnapshotIsBar(u, bar);
        }
        // 16:00:00 repeats the closing minute's last snapshot under its own stamp.
        UpdateRecord last;
        ASSERT_TRUE(market.Snapshot(symbol, close, &last));
        // The stamp is 16:00 itself, while the content is that of bars.back(), the 15:59 bar.
        EXPECT_EQ(last.hour, 16);
        EXPECT_EQ(last.minute, 0);
        ExpectSnapshotIsBar(last, bars.back());
    }
}

// Snapshots of one minute taken every ten seconds are cumulative. The open stays, the range only
// widens, and volume and the B and C counts never fall.
TEST(SimMarket, SnapshotsGrowThroughTheMinute) {
    SimMarket market;
    // Zero-initialised, but compared only from the second snapshot on.
    UpdateRecord prev{};
    for (int s = 0; s <= 50; s += 10) {
        UpdateRecord u;
        ASSERT_TRUE(market.Snapshot("AAPL", OnDay(kWednesday, 13, 12, s), &u));
        if (s > 0) {
            EXPECT_EQ(u.open, prev.open);
            EXPECT_GE(u.high, prev.high);
            EXPECT_LE(u.low, prev.low);
            EXPECT_GE(u.volume, prev.volume);
            for (int f = 0; f < kTradeFilters; ++f)
                for (int g = 0; g < kFlowGroups; ++g) {
                    EXPECT_GE(FlowB(u.flow[f], g), FlowB(prev.flow[f], g));
                    EXPECT_GE(FlowC(u.flow[f], g), FlowC(prev.flow[f], g));
                }
        }
        // Even the snapshot at second 0 already holds volume, and every snapshot's high and low
        // enclose its open and close.
        EXPECT_GT(u.volume, 0);
        EXPECT_LE(u.low, std::min(u.open, u.close));
        EXPECT_GE(u.high, std::max(u.open, u.close));
        prev = u;
    }
}

// Hourly bars start at 570 (9:30) and then on the hour, so the first one covers only 30 minutes.
// 240-minute bars start at 570 and 720.
TEST(SimMarket, LongerBarsAreSumsOfTheirMinutes) {
    SimMarket market;
    const SimDateTime close = OnDay(kWednesday, 16, 0, 0);
    for (const char* symbol : {"SPY", "$@IINA"}) {
        const auto minutes = market.History(symbol, 1, 390, close);
        ASSERT_EQ(minutes.size(), 390u);
        struct Case {
            int interval;
            std::vector<int> starts;  // minute of day of each bar of the day
        };
        const Case cases[] = {
            {5, {}},
            {60, {570, 600, 660, 720, 780, 840, 900}},
            {240, {570, 720}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << symbol << " interval " << c.interval);
            const auto bars = market.History(symbol, c.interval, 1000, close);
            std::vector<HistoryBar> today;
            for (const HistoryBar& b : bars)
                if (SameDate(b, minutes[0])) today.push_back(b);
            // An empty list stands for the 5-minute case, checked only by count: 390 / 5 = 78
            // bars.
            if (!c.starts.empty()) {
                ASSERT_EQ(today.size(), c.starts.size());
                for (size_t i = 0; i < today.size(); ++i) EXPECT_EQ(today[i].hour * 60 + today[i].minute, c.starts[i]);
            } else {
                ASSERT_EQ(today.size(), 78u);
            }
            // Each bar covers the minutes from its start up to one before the next bar's start, or
            // up to the close for the last bar. For interval 240, the bar at 570 covers minutes 0
            // to 149 (720 - 570 - 1), and the bar at 720 covers 150 to 389.
            size_t first = 0;
            for (size_t i = 0; i < today.size(); ++i) {
                const int endMinute =
                    i + 1 < today.size() ? today[i + 1].hour * 60 + today[i + 1].minute : kSessionCloseMinute;
                const size_t last = static_cast<size_t>(endMinute - kSessionOpenMinute - 1);
                EXPECT_EQ(minutes[first].hour, today[i].hour);
                EXPECT_EQ(minutes[first].minute, today[i].minute);
                ExpectSameBar(SumOf(minutes, first, last), today[i]);
                first = last + 1;
            }
            // All 390 minutes are used exactly once, so no bar overlaps or leaves out a minute.
            EXPECT_EQ(first, 390u);
        }
        // The daily bar is the whole day; the weekly one its days so far.
        const auto daily = market.History(symbol, 1000, 3, close);
        ASSERT_EQ(daily.size(), 3u);
        ExpectSameBar(SumOf(minutes, 0, 389), daily.back());
        EXPECT_EQ(daily.back().hour * 60 + daily.back().minute, kSessionOpenMinute);
        // Today is Wednesday 11th. The weekly bar is stamped with the Monday and sums the three
        // daily bars Monday to Wednesday; ExpectSameBar does not compare the stamps.
        const auto week = market.History(symbol, 10000, 1, close);
        ASSERT_EQ(week.size(), 1u);
        EXPECT_EQ(week[0].day, 9);  // Monday
        ExpectSameBar(SumOf(daily, 0, 2), week[0]);
    }
}

// Within each bar, FlowA is B minus C, and B and C are never negative. FlowValue adds each bar's A
// to the previous bar's value on the same date and restarts from 0 on a new date: A values of +4
// and -1 give values 4 and 3.
TEST(SimMarket, ValueRunsOnWithinADay) {
    SimMarket market;
    for (int interval : {1, 5, 30}) {
        const auto bars = market.History("MSFT", interval, 2000, OnDay(kWednesday, 12, 0, 5));
        ASSERT_EQ(bars.size(), 2000u);
        int days = 0;
        for (size_t k = 0; k < bars.size(); ++k) {
            const bool continues = k > 0 && SameDate(bars[k], bars[k - 1]);
            // The list's first bar may start in the middle of a day, so its predecessor's value is
            // unknown. It is checked only if it is the session's first bar.
            if (k == 0 && bars[k].hour * 60 + bars[k].minute != kSessionOpenMinute) continue;
            days += continues ? 0 : 1;
            for (int f = 0; f < kTradeFilters; ++f) {
                for (int g = 0; g < kFlowGroups; ++g) {
                    const FlowBlock& x = bars[k].flow[f];
                    // Computed in 64 bits, so B minus C cannot overflow 32 bits.
                    const int64_t diff = int64_t{FlowB(x, g)} - FlowC(x, g);
                    ASSERT_EQ(FlowA(x, g), diff);
                    ASSERT_GE(FlowB(x, g), 0);
                    ASSERT_GE(FlowC(x, g), 0);
                    const double before = continues ? FlowValue(bars[k - 1].flow[f], g) : 0.0;
                    ASSERT_EQ(FlowValue(x, g), before + static_cast<double>(diff))
                        << "interval " << interval << " bar " << k << " filter " << f << " group " << g;
                }
            }
        }
        // 2000 bars span several days, so the restart at a new date is exercised at every
        // interval.
        EXPECT_GT(days, 1);
    }
}

TEST(SimMarket, NewestBarFollowsNow) {
    SimMarket market;
    // Inside the session: the minute of 11:37 has two completed slices at 11:37:25.
    const SimDateTime now = OnDay(kWednesday, 11, 37, 25);
    UpdateRecord u;
    // The 11:37:10 snapshot holds both completed slices, and the newest minute bar in history must
    // equal it. History therefore includes the minute still in progress.
    ASSERT_TRUE(market.Snapshot("SPY", OnDay(kWednesday, 11, 37, 10), &u));
    const auto minutes = market.History("SPY", 1, 100, now);
    ASSERT_EQ(minutes.size(), 100u);
    EXPECT_EQ(minutes.back().hour, 11);
    EXPECT_EQ(minutes.back().minute, 37);
    ExpectSnapshotIsBar(u, minutes.back());
    // The newest five-minute bar starts at 11:35 and sums the three minutes 11:35, 11:36 and
    // 11:37.
    const auto fives = market.History("SPY", 5, 10, now);
    ASSERT_EQ(fives.size(), 10u);
    EXPECT_EQ(fives.back().minute, 35);
    ExpectSameBar(SumOf(minutes, minutes.size() - 3, minutes.size() - 1), fives.back());
    // The newest daily bar is today's, and its close is the latest snapshot's.
    const auto days = market.History("SPY", 1000, 2, now);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days.back().day, 11);
    EXPECT_EQ(days.back().close, u.close);

    // Saturday, Monday before the open and the first ten seconds of Monday all end
    // with Friday's close, exactly as Friday 16:00 does.
    const auto friday = market.History("SPY", 1, 500, At("2026-03-13 16:00:00"));
    // Friday at 16:00 ends with the 15:59 bar. Sunday night and Friday 17:30 are also expected to
    // give exactly these bytes.
    ASSERT_EQ(friday.size(), 500u);
    EXPECT_EQ(friday.back().day, 13);
    EXPECT_EQ(friday.back().hour, 15);
    EXPECT_EQ(friday.back().minute, 59);
    for (const char* when : {"2026-03-14 12:00:00", "2026-03-15 23:59:59", "2026-03-16 09:29:59", "2026-03-16 09:30:09",
                             "2026-03-13 17:30:00"}) {
        EXPECT_TRUE(SameBytes(friday, market.History("SPY", 1, 500, At(when)))) << when;
    }
    // Five daily bars asked on Saturday run from Monday 9th to Friday 13th, so the weekend holds
    // no bars.
    const auto fridayDaily = market.History("SPY", 1000, 5, At("2026-03-14 10:00:00"));
    ASSERT_EQ(fridayDaily.size(), 5u);
    EXPECT_EQ(fridayDaily.back().day, 13);
    EXPECT_EQ(fridayDaily.front().day, 9);
    EXPECT_EQ(fridayDaily.back().close, friday.back().close);
    // The first completed slice of Monday starts Monday's history.
    const auto monday = market.History("SPY", 1, 1, At("2026-03-16 09:30:10"));
    ASSERT_EQ(monday.size(), 1u);
    EXPECT_EQ(monday[0].day, 16);
}

// Unknown, empty and lowercase symbols give empty history, so symbol lookup is case-sensitive. The
// intervals listed are refused, while 1, 5, 15, 30, 60, 240, 1000 and 10000 are accepted elsewhere
// in these tests.
TEST(SimMarket, RefusesWhatItDoesNotModel) {
    SimMarket market;
    const SimDateTime now = OnDay(kWednesday, 12, 0, 0);
    EXPECT_TRUE(market.History("NOPE", 5, 100, now).empty());
    EXPECT_TRUE(market.History("", 5, 100, now).empty());
    EXPECT_TRUE(market.History("spy", 5, 100, now).empty());
    for (int interval : {0, -1, 6, 7, 20, 45, 90, 120, 390, 999, 1001, 9999, 10001})
        EXPECT_TRUE(market.History("SPY", interval, 100, now).empty()) << interval;
    for (int count : {0, -1, std::numeric_limits<int>::min()})
        EXPECT_TRUE(market.History("SPY", 1, count, now).empty()) << count;
    // A count of INT_MAX is capped at 20000 daily bars rather than refused.
    EXPECT_EQ(market.History("SPY", 1000, std::numeric_limits<int>::max(), now).size(), 20000u);
    // Intraday history stops after its horizon.
    EXPECT_EQ(market.History("SPY", 240, 20000, now).size(), static_cast<size_t>(2 * SimMarket::kMaxIntradayDays - 1));

    UpdateRecord u;
    EXPECT_FALSE(market.Snapshot("NOPE", OnDay(kWednesday, 10, 0, 0), &u));
    // A null output record is refused rather than written through.
    EXPECT_FALSE(market.Snapshot("SPY", OnDay(kWednesday, 10, 0, 0), nullptr));
    // Refused stamps are second 50 before the open, a second that is not a multiple of ten,
    // anything after 16:00:00, and times outside the session.
    const int bad[][3] = {{9, 29, 50}, {10, 0, 5}, {16, 0, 10}, {16, 1, 0}, {8, 0, 0}, {23, 59, 50}};
    for (const auto& t : bad)
        EXPECT_FALSE(market.Snapshot("SPY", OnDay(kWednesday, t[0], t[1], t[2]), &u))
            << t[0] << ":" << t[1] << ":" << t[2];
    EXPECT_FALSE(market.Snapshot("SPY", At("2026-03-14 10:00:00"), &u));  // Saturday
    // Month 13 is refused: the date is validated, not normalised.
    SimDateTime junk = OnDay(kWednesday, 10, 0, 0);
    junk.month = 13;
    EXPECT_FALSE(market.Snapshot("SPY", junk, &u));
    // Day 30 of February is refused instead of rolling over into March, although the same stamp
    // with day 27 is accepted.
    junk = At("2026-02-27 10:00:00");  // Friday; 30 February would be Monday 2 March
    EXPECT_TRUE(market.Snapshot("SPY", junk, &u));
    junk.day = 30;
    EXPECT_FALSE(market.Snapshot("SPY", junk, &u));
    // 9:30:00 and 15:59:50 are accepted; with 16:00:00 these are the edges of the accepted stamps.
    EXPECT_TRUE(market.Snapshot("SPY", OnDay(kWednesday, 9, 30, 0), &u));
    EXPECT_TRUE(market.Snapshot("SPY", OnDay(kWednesday, 15, 59, 50), &u));
}

// Both symbols of each pair are sampled every seven minutes at seconds 0, 30 and 50. Closes must
// be whole, non-negative counts whose sum fits in the universe, and the snapshots carry no volume
// or flow.
TEST(SimMarket, AdvancesAndDeclinesShareTheirUniverse) {
    SimMarket market;
    for (const Pair& p : kPairs) {
        SCOPED_TRACE(p.advances);
        EXPECT_TRUE(market.IsKnown(p.advances));
        EXPECT_TRUE(market.IsKnown(p.declines));
        // lowest starts at the universe and highest at 0, so the first sample sets both.
        double lowest = p.universe, highest = 0, sumActive = 0;
        int samples = 0;
        for (int minute = kSessionOpenMinute; minute < kSessionCloseMinute; minute += 7) {
            for (int s : {0, 30, 50}) {
                UpdateRecord a, d;
                const SimDateTime at = OnDay(kWednesday, minute / 60, minute % 60, s);
                ASSERT_TRUE(market.Snapshot(p.advances, at, &a));
                ASSERT_TRUE(market.Snapshot(p.declines, at, &d));
                ASSERT_GE(a.close, 0);
                ASSERT_GE(d.close, 0);
                ASSERT_EQ(a.close, std::floor(a.close));
                ASSERT_EQ(d.close, std::floor(d.close));
                ASSERT_LE(a.close + d.close, p.universe);
                ASSERT_LE(a.high, p.universe);
                EXPECT_EQ(a.volume, 0);
                EXPECT_EQ(FlowB(a.flow[0], 0), 0);
                EXPECT_EQ(FlowValue(d.flow[2], 4), 0.0);
                lowest = std::min(lowest, a.close);
                highest = std::max(highest, a.close);
                sumActive += a.close + d.close;
                ++samples;
            }
        }
        // Most issues trade, and the count moves during the day.
        EXPECT_GT(sumActive / samples, 0.6 * p.universe);
        EXPECT_GT(highest, lowest);
        for (const char* symbol : {p.advances, p.declines}) {
            // Past the intraday horizon for the smallest universe only (it costs).
            const int days = p.universe == 30 ? 600 : 20;
            for (const HistoryBar& b : market.History(symbol, 1000, days, OnDay(kWednesday, 16, 0, 0))) {
                ASSERT_GE(b.low, 0);
                ASSERT_LE(b.high, p.universe);
                ASSERT_LE(b.low, std::min(b.open, b.close));
                ASSERT_GE(b.high, std::max(b.open, b.close));
                ASSERT_EQ(b.volume, 0);
            }
        }
    }
}

// Daily, weekly and minute series must all have positive lows, consistent high and low, prices in
// whole cents, positive volume and B counts below the 32-bit maximum.
TEST(SimMarket, PricesStaySaneOverYears) {
    SimMarket market;
    // A base price of 1.0 checks that rounding to cents still holds where prices are smallest.
    market.AddSymbol("CENT", "", 1.0);  // whole cents at the lowest base price
    const SimDateTime now = OnDay(kWednesday, 14, 0, 0);
    for (const char* symbol : {"SPY", "NVDA", "TSLA", "JNJ", "CENT"}) {
        SCOPED_TRACE(symbol);
        const auto daily = market.History(symbol, 1000, 5000, now);
        ASSERT_EQ(daily.size(), 5000u);
        const auto weekly = market.History(symbol, 10000, 1000, now);
        const auto minutes = market.History(symbol, 1, 800, now);
        for (const auto* series : {&daily, &weekly, &minutes}) {
            for (size_t i = 0; i < series->size(); ++i) {
                const HistoryBar& b = (*series)[i];
                ASSERT_GT(b.low, 0) << i;
                ASSERT_LE(b.low, std::min(b.open, b.close)) << i;
                ASSERT_GE(b.high, std::max(b.open, b.close)) << i;
                ASSERT_TRUE(WholeCents(b.open) && WholeCents(b.high) && WholeCents(b.low) && WholeCents(b.close)) << i;
                ASSERT_GT(b.volume, 0) << i;
                for (int f = 0; f < kTradeFilters; ++f)
                    for (int g = 0; g < kFlowGroups; ++g)
                        ASSERT_LT(FlowB(b.flow[f], g), std::numeric_limits<int32_t>::max());
            }
        }
        // Day to day: the open follows the previous close, also where the daily
        // history crosses from the intraday model to the day-level one.
        for (size_t i = 1; i < daily.size(); ++i)
            ASSERT_LT(std::fabs(daily[i].open / daily[i - 1].close - 1.0), 0.05) << i;
        // Intraday minutes are continuous too.
        for (size_t i = 1; i < minutes.size(); ++i) {
            // Only minutes of the same date are chained; the first minute of a day may open away
            // from the previous day's close.
            if (SameDate(minutes[i], minutes[i - 1])) {
                ASSERT_EQ(minutes[i].open, minutes[i - 1].close) << i;
            }
        }
        // The walk wanders but stays in the neighbourhood of the base price.
        double lo = daily[0].close, hi = lo;
        // Over 5000 daily closes, the highest must be more than 1.1 and less than 6 times the
        // lowest.
        for (const HistoryBar& b : daily) {
            lo = std::min(lo, b.close);
            hi = std::max(hi, b.close);
        }
        EXPECT_GT(hi / lo, 1.1);
        EXPECT_LT(hi / lo, 6.0);
    }
    // SPY near its base.
    const auto spy = market.History("SPY", 1000, 1, now);
    // Today's close for SPY must fall between 450 and 800.
    EXPECT_GT(spy[0].close, 450.0);
    EXPECT_LT(spy[0].close, 800.0);
}

// For minute bars that move, the comparison of trailing[0] with trailing[1] in the all-trades
// filter must match the bar's direction more than three times in four. Per group, the algorithmic
// counts must not exceed all trades, and dark-pool counts must not exceed algorithmic ones.
TEST(SimMarket, TradeCountsMostlyAgreeWithTheMove) {
    SimMarket market;
    int agree = 0, moves = 0;
    for (const char* symbol : {"SPY", "NVDA", "JNJ"}) {
        for (const HistoryBar& b : market.History(symbol, 1, 2000, OnDay(kWednesday, 16, 0, 0))) {
            // Flat bars are skipped and not counted in moves.
            if (b.close == b.open) continue;
            ++moves;
            const bool up = b.close > b.open;
            const FlowBlock& all = b.flow[kFilterAll];
            if ((all.trailing[0] > all.trailing[1]) == up) ++agree;
            // Algorithmic and dark-pool trades are parts of all trades.
            for (int g = 0; g < kFlowGroups; ++g) {
                // For integers, less than all plus one means at most all.
                ASSERT_LT(FlowB(b.flow[kFilterAlgos], g) + FlowC(b.flow[kFilterAlgos], g),
                          FlowB(all, g) + FlowC(all, g) + 1);
                ASSERT_LE(FlowB(b.flow[kFilterDarkPool], g) + FlowC(b.flow[kFilterDarkPool], g),
                          FlowB(b.flow[kFilterAlgos], g) + FlowC(b.flow[kFilterAlgos], g));
            }
        }
    }
    // At least 3000 moving bars out of 6000 keep the three-quarters ratio meaningful.
    ASSERT_GT(moves, 3000);
    EXPECT_GT(agree, moves * 3 / 4);
}

TEST(SimMarket, DescriptionsAndSymbolChanges) {
    SimMarket market;
    // Blanks in descriptions come back as underscores, and an unknown symbol gives an empty
    // string.
    EXPECT_EQ(market.Description("SPY"), "SPDR_S&P_500_ETF_Trust");
    EXPECT_EQ(market.Description("$@IINA"), "NYSE_Advancing_Issues");
    EXPECT_EQ(market.Description("NOPE"), "");

    const SimDateTime now = OnDay(kWednesday, 12, 0, 0);
    // A symbol added with an empty description gets a generated one without blanks. Its history
    // must have 250 daily bars, with the last close within a factor of three of the base price.
    market.AddSymbol("ZZZT", "", 12.34);
    ASSERT_TRUE(market.IsKnown("ZZZT"));
    const std::string generic = market.Description("ZZZT");
    EXPECT_FALSE(generic.empty());
    EXPECT_EQ(generic.find(' '), std::string::npos);
    const auto bars = market.History("ZZZT", 1000, 250, now);
    ASSERT_EQ(bars.size(), 250u);
    EXPECT_GT(bars.back().close, 12.34 / 3);
    EXPECT_LT(bars.back().close, 12.34 * 3);

    market.AddSymbol("LONG", std::string(300, 'x') + " tail", 40.0);
    // A 305-character description comes back as its first 127 characters.
    EXPECT_EQ(market.Description("LONG"), std::string(127, 'x'));

    // A changed base price must not be answered from the days cached before.
    UpdateRecord before, after;
    // After re-adding SPY at half its base, the snapshot at the same stamp must be within 1 % of
    // half the earlier close. The days cached before must not be reused.
    ASSERT_TRUE(market.Snapshot("SPY", now, &before));
    market.AddSymbol("SPY", "Changed Fund", 300.0);  // half the default base
    ASSERT_TRUE(market.Snapshot("SPY", now, &after));
    EXPECT_NEAR(after.close, before.close / 2, before.close * 0.01);
    EXPECT_EQ(market.Description("SPY"), "Changed_Fund");

    // Removal makes the symbol unknown: history comes back empty and snapshots fail.
    market.RemoveSymbol("SPY");
    EXPECT_FALSE(market.IsKnown("SPY"));
    EXPECT_TRUE(market.History("SPY", 1, 10, now).empty());
    EXPECT_FALSE(market.Snapshot("SPY", now, &after));
    // The breadth that follows SPY does not depend on the symbol table.
    SimMarket fresh;
    // Breadth history asked from a market without SPY must match a fresh market's byte for byte.
    EXPECT_TRUE(SameBytes(market.History("$@IINA", 5, 100, now), fresh.History("$@IINA", 5, 100, now)));
}

// Four threads each ask for QQQ history six times and take snapshots while the main thread adds
// and removes TMP0 to TMP4. Every history must equal the one from an untouched market. Each ok
// entry is written by one thread only and read after join.
TEST(SimMarket, ServesSeveralThreadsWhileSymbolsChange) {
    SimMarket market, reference;
    const SimDateTime now = OnDay(kWednesday, 14, 30, 0);
    const auto expected = reference.History("QQQ", 5, 400, now);
    std::vector<std::thread> threads;
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 6; ++i) {
                if (SameBytes(market.History("QQQ", 5, 400, now), expected)) ++ok[t];
                UpdateRecord u;
                // Minutes 0 to 29 fall in hour 10, and 30 to 59 in hour 11, all at second 20; the
                // results are ignored, as the calls only add concurrent load.
                for (int m = 0; m < 60; ++m)
                    market.Snapshot(t % 2 ? "$@IINA" : "AAPL", OnDay(kWednesday, 10 + m / 30, m, 20), &u);
            }
        });
    }
    for (int i = 0; i < 40; ++i) {
        // Each round adds one TMP symbol, with base prices from 10 to 49, and removes the symbol
        // two places ahead. Some removals therefore hit symbols that are not there.
        market.AddSymbol("TMP" + std::to_string(i % 5), "", 10.0 + i);
        market.RemoveSymbol("TMP" + std::to_string((i + 2) % 5));
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ok[t], 6);
}

}  // namespace

// The flow panes scale to the default volume spike cut-off (50,000) at most: a
// typical bar of every symbol stays far below it at every interval up to daily
// (weekly bars hold five days of flow and stand above it), and the tallest
// one-minute bar of a day is one of the day's bursts.
TEST(SimMarket, TypicalFlowSitsFarBelowTheSpikeCutOffAndBurstsStandOut) {
    // For each interval, the median over the bars of the larger of B and C, in every group of the
    // all-trades filter, must be positive and at most the listed bound.
    SimMarket market;
    const SimDateTime now = OnDay(kWednesday, 16, 0, 0);
    struct Case {
        int interval;
        int count;
        double medianAtMost;  // of the larger of b and c, every group
    };
    const Case cases[] = {{1, 2500, 500}, {5, 2500, 2500}, {15, 2000, 5000}, {60, 1000, 10000}, {1000, 250, 25000}};
    for (const char* symbol : {"SPY", "NVDA", "MDY", "JNJ"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(symbol) + " at " + std::to_string(c.interval));
            const auto bars = market.History(symbol, c.interval, c.count, now);
            ASSERT_EQ(bars.size(), size_t(c.count));
            for (int g = 0; g < kFlowGroups; ++g) {
                std::vector<int32_t> v;
                for (const HistoryBar& b : bars)
                    v.push_back(std::max(FlowB(b.flow[kFilterAll], g), FlowC(b.flow[kFilterAll], g)));
                // nth_element puts the median at index size / 2 without sorting the rest.
                std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
                EXPECT_LE(v[v.size() / 2], c.medianAtMost) << "group " << g;
                EXPECT_GT(v[v.size() / 2], 0) << "group " << g;
            }
        }
        SCOPED_TRACE(symbol);
        // 20 whole sessions of minute bars end at today's close. Each block of kSessionMinutes is
        // one day, because now is 16:00 and the count is an exact multiple.
        const auto minutes = market.History(symbol, 1, kSessionMinutes * 20, now);
        ASSERT_EQ(minutes.size(), size_t(kSessionMinutes) * 20);
        int topIsBurst = 0;
        for (size_t first = 0; first < minutes.size(); first += kSessionMinutes) {
            // Only the date fields are set, which is all Bursts is given besides now.
            SimDateTime date;
            date.year = minutes[first].year;
            date.month = minutes[first].month;
            date.day = minutes[first].day;
            const std::vector<SimBurst> bursts = market.Bursts(symbol, date, now);
            EXPECT_GE(bursts.size(), 5u);
            // The top minute is the one with the largest B plus C in filter 0, group 2. Ties keep
            // the earlier minute, since only a strictly larger sum replaces it.
            size_t top = first;
            for (size_t i = first; i < first + kSessionMinutes; ++i) {
                if (FlowB(minutes[i].flow[0], 2) + FlowC(minutes[i].flow[0], 2) >
                    FlowB(minutes[top].flow[0], 2) + FlowC(minutes[top].flow[0], 2))
                    top = i;
            }
            const int topMinute = minutes[top].hour * 60 + minutes[top].minute;
            topIsBurst += std::any_of(bursts.begin(), bursts.end(),
                                      [&](const SimBurst& b) { return b.minuteOfDay == topMinute; });
        }
        // On at least 18 of the 20 days the top minute must be a burst minute, and every day must
        // have at least five bursts.
        EXPECT_GE(topIsBurst, 18);
    }
}

// A burst is part of its minute from its slice on: the snapshots before it do
// not hold it, the minute's bar holds its shares, and its flow leans to its side.
TEST(SimMarket, BurstsJoinTheirMinuteFromTheirSlice) {
    SimMarket market;
    const SimDateTime date = OnDay(kWednesday, 0, 0, 0);
    // Wednesday's bursts up to the close must lie inside the session and have positive shares and
    // trades.
    const std::vector<SimBurst> bursts = market.Bursts("SPY", date, OnDay(kWednesday, 16, 0, 0));
    ASSERT_FALSE(bursts.empty());
    int checked = 0;
    for (const SimBurst& b : bursts) {
        ASSERT_GE(b.minuteOfDay, kSessionOpenMinute);
        ASSERT_LT(b.minuteOfDay, kSessionCloseMinute);
        ASSERT_GT(b.shares, 0);
        ASSERT_GT(b.trades, 0);
        // A burst in slice 0 has no earlier snapshot in its minute, so it is skipped.
        if (b.slice == 0) continue;
        UpdateRecord before, at;
        const int h = b.minuteOfDay / 60, m = b.minuteOfDay % 60;
        // The snapshots at the slice's 10-second mark and at the one before it bracket the burst.
        // Volume must grow by at least 100 times its shares.
        ASSERT_TRUE(market.Snapshot("SPY", OnDay(kWednesday, h, m, (b.slice - 1) * 10), &before));
        ASSERT_TRUE(market.Snapshot("SPY", OnDay(kWednesday, h, m, b.slice * 10), &at));
        EXPECT_GE(int64_t(at.volume) - before.volume, b.shares * 100);
        // A buy burst must grow B more than C, and any other burst the other way round.
        const int side = b.buy ? 1 : 0;  // the burst's side grows by most of it
        const int32_t grewB = FlowB(at.flow[0], 0) - FlowB(before.flow[0], 0);
        const int32_t grewC = FlowC(at.flow[0], 0) - FlowC(before.flow[0], 0);
        EXPECT_GT(side ? grewB : grewC, side ? grewC : grewB);
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // Bursts appear as the day goes on.
    const auto morning = market.Bursts("SPY", date, OnDay(kWednesday, 11, 0, 0));
    EXPECT_LT(morning.size(), bursts.size());
    for (const SimBurst& b : morning) EXPECT_LT(b.minuteOfDay, 11 * 60);
    EXPECT_TRUE(market.Bursts("$@IINA", date, OnDay(kWednesday, 16, 0, 0)).empty());
    EXPECT_TRUE(market.Bursts("SPY", OnDay("2026-03-14", 0, 0, 0), OnDay("2026-03-14", 12, 0, 0)).empty());
}

// Market internals for the breadth model: advancing and declining issues in the
// thousands (after the presets' scale factors), moving with their index fund
// within the day, so that the McClellan oscillator (10 % and 5 % averages of
// advances minus declines) turns and crosses the model's +-75 levels in a day.
TEST(SimMarket, BreadthMovesWithItsIndexAndTurnsTheOscillatorEveryDay) {
    // The breadth w is advances minus declines, times the preset's scale. fast and slow are
    // exponential averages of w with weights 0.1 and 0.05, and their difference is the oscillator.
    SimMarket market;
    const SimDateTime now = OnDay(kWednesday, 16, 0, 0);
    struct Preset {
        const char* advances;
        const char* declines;
        const char* index;
        double scale;
    };
    const Preset presets[] = {{"$@IINA", "$@IIND", "SPY", 1},   {"$@IIQA", "$@IIQD", "QQQ", 1},
                              {"$@IIRA", "$@IIRD", "IWM", 1},   {"$@IIYA", "$@IIYD", "MDY", 5},
                              {"$@IIFA", "$@IIFD", "QQQ", 100}, {"$@IIWA", "$@IIWD", "QQQ", 20}};
    // 78 five-minute bars make one session.
    const int kDays = 10, kBarsPerDay = 78;  // interval 5
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.advances);
        const auto a = market.History(p.advances, 5, kDays * kBarsPerDay, now);
        const auto d = market.History(p.declines, 5, kDays * kBarsPerDay, now);
        const auto x = market.History(p.index, 5, kDays * kBarsPerDay, now);
        ASSERT_EQ(a.size(), size_t(kDays * kBarsPerDay));
        ASSERT_EQ(d.size(), a.size());
        ASSERT_EQ(x.size(), a.size());
        double fast = 0, slow = 0, slope = 0;
        int daysWithCrossings = 0;
        double sumW = 0, sumR = 0, sumWW = 0, sumRR = 0, sumWR = 0;
        int n = 0;
        double peak = 0;
        for (int day = 0; day < kDays; ++day) {
            int crossings = 0;
            for (int k = 0; k < kBarsPerDay; ++k) {
                const size_t i = size_t(day * kBarsPerDay + k);
                ASSERT_TRUE(SameDate(a[i], x[i]));
                const double w = (a[i].close - d[i].close) * p.scale;
                peak = std::max(peak, std::max(a[i].close, d[i].close) * p.scale);
                // Both averages start at the first w, so the oscillator starts at 0.
                if (i == 0) fast = slow = w;
                fast += 0.1 * (w - fast);
                slow += 0.05 * (w - slow);
                const double next = fast - slow;
                // A crossing counts when the oscillator reaches 75 or above from below, or -75 or
                // below from above. Day 0 is left out to let the averages settle.
                if (day > 0 && ((slope < 75 && next >= 75) || (slope > -75 && next <= -75))) ++crossings;
                slope = next;
                // Within the day: breadth against the index's move since the open.
                const double r = x[i].close / x[size_t(day * kBarsPerDay)].open - 1.0;
                const double wd = w - (a[size_t(day * kBarsPerDay)].open - d[size_t(day * kBarsPerDay)].open) * p.scale;
                sumW += wd, sumR += r, sumWW += wd * wd, sumRR += r * r, sumWR += wd * r, ++n;
            }
            daysWithCrossings += crossings > 0;
        }
        EXPECT_GT(peak, 1000.0);  // in the thousands
        // Pearson correlation from the running sums; it must exceed 0.5.
        const double corr =
            (n * sumWR - sumW * sumR) / std::sqrt((n * sumWW - sumW * sumW) * (n * sumRR - sumR * sumR));
        EXPECT_GT(corr, 0.5);
        // At least half the days must see the oscillator cross one of the levels.
        EXPECT_GE(daysWithCrossings, kDays / 2);
    }
}
