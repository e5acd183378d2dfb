// Live update decoding: the interval-5 snapshot script, the one-minute way, the
// session gate, the clock, the new-bar test, the limit gate, and the updates that
// must not reach the chart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "log_folder.h"
#include "recording_notifier.h"
#include "debug_log.h"
#include "command_codes.h"
#include "history_loading.h"
#include "live_update.h"

namespace {

// Records the checks; the spike checks raise an alert, as a live level would.
class RecordingAlerts : public AlertChecks {
public:
    // The recorded price is what the limit-gate test compares. The send lets each test check that
    // the alert travels through the notifier as a lock-free send.
    void CheckLimitAlarms(RecordSection& section, double price) override {
        limits.push_back(price);
        section.Send(CommandTarget::kMainWindow, CMD_LIMIT_ALERT);
    }
    // Reads column 3 of filter 0 at the newest bar, which is the B total in the chart, so
    // interval-1 tests can see which buy value the check saw. SwitchingNotifier reacts to this
    // spike send.
    void CheckSpikesOnChart(RecordSection& section, ChartRecord* chart) override {
        chartBuys.push_back(chart->series[0].f64[3][chart->barCount - 1]);
        section.Send(CommandTarget::kMainWindow, CMD_SPIKE_ALERT);
    }
    // Used on the interval-5 path: it records the running B of filter 0 in the bar totals, not in
    // the chart.
    void CheckSpikesOnBarTotals(RecordSection& section, const BarTotals* totals) override {
        totalsBuys.push_back(FlowB(totals->flow[0], 0));
        section.Send(CommandTarget::kMainWindow, CMD_SPIKE_ALERT);
    }
    std::vector<double> limits;
    std::vector<double> chartBuys;
    std::vector<int> totalsBuys;
};

// Brace rows in the tests follow this order: time, then close, high, low, open, then volume and
// the B and C flows.
struct Trade {
    int h, m, s;
    double close, high, low, open;
    int volume, b, c;
};

// Filter f gets B and C multiplied by f + 1, so the filters can be told apart. For example, b = 5
// gives 15 in filter 2. The main value is 1000 + b and trailing[0] is b. Every filter shares the
// prices and volume.
UpdateRecord MakeUpdate(const Trade& t) {
    UpdateRecord u{};
    u.hour = uint8_t(t.h);
    u.minute = uint8_t(t.m);
    u.second = uint8_t(t.s);
    u.close = t.close;
    u.high = t.high;
    u.low = t.low;
    u.open = t.open;
    u.volume = t.volume;
    for (int f = 0; f < kTradeFilters; ++f) {
        FlowValue(u.flow[f], 0) = 1000.0 + t.b;
        FlowB(u.flow[f], 0) = t.b * (f + 1);
        FlowC(u.flow[f], 0) = t.c * (f + 1);
        u.flow[f].trailing[0] = t.b;
    }
    return u;
}

// A loaded chart of 30 bars whose newest bar ends at hour:minute on 3 March 2026,
// with the interest set in "ABC".
struct Live {
    TradeflowFeed feed;
    ChartRecord chart;
    RecordingNotifier notifier{feed};
    RecordingAlerts alerts;
    // Index of the newest of the 30 bars. The bar before it, n - 1, carries the baseline main
    // line.
    int n = 29;
    // The session date matches every bar's date, so no update here counts as a new day. connected
    // must be 1 and targetRecord set, or ApplyTradeUpdate applies nothing.
    Live(int interval, int hour, int minute) {
        EXPECT_TRUE(AllocChartRecord(30, &chart));
        feed.interval = interval;
        feed.session.connected = 1;
        feed.notifier = &notifier;
        feed.alerts = &alerts;
        feed.history.targetRecord = &chart;
        EXPECT_TRUE(SetSymbolInterest(&feed, "ABC"));
        feed.live.sessionDay = 3;
        feed.live.sessionMonth = 3;
        feed.live.sessionYear = 2026;
        for (int i = 0; i < 30; ++i) {
            chart.day[i] = 3;
            chart.month[i] = 3;
            chart.year[i] = 2026;
            chart.close[i] = 100;
        }
        // Only the newest bar gets a time and prices. The older bars keep just their date and a
        // close of 100.
        chart.hour[n] = hour;
        chart.minute[n] = minute;
        chart.high[n] = 101;
        chart.low[n] = 99;
        chart.open[n] = 99.5;
        chart.series[0].f64[0][n - 1] = 500;  // main line of the bar before
    }
    // Returns what ApplyTradeUpdate returns. The tests read 1 as a new bar started and 0
    // otherwise.
    int Apply(const Trade& t, const char* symbol = "ABC") {
        const UpdateRecord u = MakeUpdate(t);
        return ApplyTradeUpdate(&feed, symbol, &u);
    }
};

// --- Interval 5: one-minute snapshots build the bar ------------------------------

TEST(LiveUpdate, Interval5SnapshotsAddUpToTheBarAndAMissingSecond50LosesItsMinute) {
    // totalB and totalC are the expected running sums in barTotals, and volume is the expected
    // chart volume, which is the update volume divided by 100. rolled is the expected return
    // value.
    struct Row {
        Trade trade;
        int totalB, totalC;
        double volume;
        int rolled;
    };
    const std::vector<Row> script = {
        {{10, 31, 50, 100.2, 100.5, 99.8, 100.0, 500, 50, 20}, 50, 20, 5, 0},
        {{10, 32, 0, 100.3, 100.6, 99.9, 100.0, 100, 10, 0}, 60, 20, 6, 0},
        {{10, 32, 10, 100.4, 102.0, 99.9, 100.0, 300, 30, 5}, 80, 25, 8, 0},
        {{10, 32, 40, 100.1, 100.6, 98.5, 100.0, 700, 70, 15}, 120, 35, 12, 0},
        // no 10:32:50: minute 32 is lost from the bar; a close of 0 moves no price
        {{10, 33, 0, 0, 0, 0, 0, 200, 20, 10}, 70, 30, 7, 0},
        {{10, 33, 50, 100.6, 100.7, 100.0, 100.0, 600, 60, 30}, 110, 50, 11, 0},
        {{10, 34, 40, 100.7, 100.8, 100.1, 100.0, 400, 40, 10}, 150, 60, 15, 0},
        {{10, 34, 50, 100.8, 100.9, 100.2, 100.0, 800, 80, 20}, 190, 70, 19, 0},  // closing snapshot
        {{10, 35, 0, 101.0, 101.5, 100.9, 100.95, 300, 30, 10}, 30, 10, 3, 1},    // bar ending 10:40
    };
    // The newest bar ends at 10:35, so the updates from 10:31 to 10:34 belong to it and 10:35:00
    // starts the bar ending at 10:40. The sums show that a second-50 snapshot fixes its minute.
    // For example, 10:32:10 replaces the 10 of 10:32:00 with 30 (50 + 30 = 80) instead of adding
    // to it.
    Live live(5, 10, 35);
    const int n = live.n;
    for (const Row& row : script) {
        SCOPED_TRACE(std::to_string(row.trade.m) + ":" + std::to_string(row.trade.s));
        // Only the 10:35:00 row rolls. Every earlier row stays inside the bar ending 10:35.
        EXPECT_EQ(live.Apply(row.trade), row.rolled);
        const FlowBlock& totals = live.feed.live.barTotals.flow[0];
        EXPECT_EQ(FlowB(totals, 0), row.totalB);
        EXPECT_EQ(FlowC(totals, 0), row.totalC);
        EXPECT_EQ(live.chart.volume[n], row.volume);
        for (int f = 0; f < kTradeFilters; ++f) {
            // Columns 3 and 4 of each filter's series hold the B and C sums with the same f + 1
            // scaling that MakeUpdate applies.
            EXPECT_EQ(live.chart.series[f].f64[3][n], row.totalB * (f + 1));
            EXPECT_EQ(live.chart.series[f].f64[4][n], row.totalC * (f + 1));
        }
        // The main line is the previous bar's 500 plus B − C. For example, the first row gives 500
        // + (50 − 20) = 530.
        EXPECT_EQ(live.chart.series[0].f64[0][n], live.chart.series[0].f64[0][n - 1] + (row.totalB - row.totalC));
    }
    // The closed bar: flows of minutes 31, 33 and 34, the prices of the whole bar.
    EXPECT_EQ(live.chart.volume[n - 1], 19);
    // After the roll the closed bar sits at n - 1. Its B of 190 is 50 + 60 + 80, the closing
    // snapshots of minutes 31, 33 and 34.
    EXPECT_EQ(live.chart.series[0].f64[3][n - 1], 190);
    // 190 − 70 = 120 added to the previous bar's 500.
    EXPECT_EQ(live.chart.series[0].f64[0][n - 1], 500 + 120);
    EXPECT_EQ(live.chart.close[n - 1], 100.8);
    // High 102.0 and low 98.5 come from minute 32, whose flows were lost. Prices still cover the
    // whole bar.
    EXPECT_EQ(live.chart.high[n - 1], 102.0);
    EXPECT_EQ(live.chart.low[n - 1], 98.5);
    // The open is never taken from a snapshot here; the loaded open of 99.5 stays.
    EXPECT_EQ(live.chart.open[n - 1], 99.5);
    EXPECT_EQ(live.chart.minute[n - 1], 35);
    // The new bar.
    EXPECT_EQ(live.chart.close[n], 101.0);
    EXPECT_EQ(live.chart.high[n], 101.5);
    EXPECT_EQ(live.chart.low[n], 100.9);
    EXPECT_EQ(live.chart.open[n], 100.95);
    EXPECT_EQ(live.chart.hour[n], 10);
    // The new bar end is 10:35 plus the interval of 5.
    EXPECT_EQ(live.chart.minute[n], 40);
    EXPECT_EQ(live.chart.second[n], 0);
    EXPECT_EQ(live.chart.day[n], 3);
    EXPECT_EQ(live.feed.live.barEndHour, 10);
    EXPECT_EQ(live.feed.live.barEndMinute, 40);
    // Spike checks at each second-50 update, on the running sums.
    EXPECT_EQ(live.alerts.totalsBuys, (std::vector<int>{50, 110, 190}));
    EXPECT_TRUE(live.alerts.chartBuys.empty());
    // Every send made while applying must be lock-free.
    for (const auto& s : live.notifier.sent) EXPECT_TRUE(s.lockFree) << s.command;
}

// previous holds the last non-closing update. Its minute is the bar end, 35, not the update's own
// minute of 34.
TEST(LiveUpdate, ClosingSnapshotClearsThePreviousUpdateAndMarksTheBarClosed) {
    Live live(5, 10, 35);
    live.Apply({10, 34, 40, 100.7, 100.8, 100.1, 100.0, 400, 40, 10});
    EXPECT_EQ(live.feed.live.previous.volume, 400);
    EXPECT_EQ(live.feed.live.previous.minute, 35) << "kept with its bar end";
    live.Apply({10, 34, 50, 100.8, 100.9, 100.2, 100.0, 800, 80, 20});
    // The 10:34:50 closing snapshot empties previous and sets barClosed and second50.
    EXPECT_EQ(live.feed.live.previous.volume, 0);
    EXPECT_EQ(live.feed.live.barClosed, 1);
    EXPECT_EQ(live.feed.live.second50, 1);
    // Already closed and not a new day: the second store keeps the totals' own value.
    live.Apply({10, 39, 50, 100.8, 100.9, 100.2, 100.0, 800, 80, 20});
    // The main line equals the totals' value instead of the previous bar plus B − C.
    EXPECT_EQ(live.chart.series[0].f64[0][live.n], FlowValue(live.feed.live.barTotals.flow[0], 0));
}

// --- Interval 1: each update is the whole bar so far -----------------------------

TEST(LiveUpdate, Interval1ReplacesTheNewestBarAndEachMinuteStartsANewOne) {
    // The newest bar ends at 10:32, so 10:31 updates fall inside it.
    Live live(1, 10, 32);
    const int n = live.n;
    EXPECT_EQ(live.Apply({10, 31, 20, 100.25, 100.5, 100.0, 100.1, 1234, 5, 2}), 0);
    EXPECT_EQ(live.chart.close[n], 100.25);
    EXPECT_EQ(live.chart.high[n], 100.5);
    EXPECT_EQ(live.chart.low[n], 100.0);
    EXPECT_EQ(live.chart.open[n], 100.1);
    // A volume of 1234 is stored as 12.34.
    EXPECT_EQ(live.chart.volume[n], 12.34);
    EXPECT_EQ(live.chart.series[0].f64[0][n], 1005.0);  // the update's own main line
    // Filter 2's B is 5 × 3 from MakeUpdate's scaling.
    EXPECT_EQ(live.chart.series[2].f64[3][n], 15.0);
    // Column 30 carries trailing[0] of the update, which is b.
    EXPECT_EQ(live.chart.series[0].f64[30][n], 5.0);

    EXPECT_EQ(live.Apply({10, 31, 30, 100.5, 100.6, 100.0, 100.1, 2000, 8, 3}), 0);
    EXPECT_EQ(live.chart.volume[n], 20.0);  // replaced, not added
    EXPECT_EQ(live.chart.series[0].f64[3][n], 8.0);
    // With a close of 0, neither volume nor flows change.
    EXPECT_EQ(live.Apply({10, 31, 40, 0, 0, 0, 0, 9999, 99, 9}), 0);  // close 0: nothing
    EXPECT_EQ(live.chart.volume[n], 20.0);
    EXPECT_EQ(live.chart.series[0].f64[3][n], 8.0);

    // 10:32:00 falls past the 10:32 bar end, so a bar ending 10:33 is started and the old one
    // keeps its last volume of 20.
    EXPECT_EQ(live.Apply({10, 32, 0, 100.7, 100.7, 100.7, 100.7, 100, 1, 0}), 1);
    EXPECT_EQ(live.chart.minute[n], 33);
    EXPECT_EQ(live.chart.volume[n - 1], 20.0);
    EXPECT_EQ(live.chart.close[n], 100.7);
    // One chart spike check per applied update, reading the newest bar's B: 5, then 8, then 1. The
    // close-0 update raises none.
    EXPECT_EQ(live.alerts.chartBuys, (std::vector<double>{5, 8, 1}));
    for (const auto& s : live.notifier.sent) EXPECT_TRUE(s.lockFree);
}

// Interval 1000 is the daily case: while the session date equals the bar date, an update keeps the
// bar's 16:00 stamp.
TEST(LiveUpdate, DailyBarsRollOnlyWithTheDateAndCarryTheArithmeticBarEnd) {
    Live live(1000, 16, 0);
    const int n = live.n;
    EXPECT_EQ(live.Apply({9, 31, 50, 100.5, 100.5, 100.5, 100.5, 100, 1, 0}), 0);
    EXPECT_EQ(live.chart.hour[n], 16);
    EXPECT_EQ(live.feed.live.barClosed, 0) << "no closing snapshot for daily bars";
    // Moving the session date forward is what makes the next update start a new bar.
    live.feed.live.sessionDay = 4;
    EXPECT_EQ(live.Apply({9, 31, 0, 101, 101, 101, 101, 100, 1, 0}), 1);
    EXPECT_EQ(live.chart.day[n], 4);
    // The new bar gets hour 1 and minute 40 as its stamp, not the 9:31 time of the update.
    EXPECT_EQ(live.chart.hour[n], 1);
    EXPECT_EQ(live.chart.minute[n], 40);
}

// --- Session gate -----------------------------------------------------------------------

TEST(LiveUpdate, OnlyUpdatesFrom931To1558ApplyAnd1600SendsTheLastSnapshotOncePerDay) {
    // An update applies only between 9:31 and 15:58. An update at 16:00 sends CMD_LAST_JPG, and
    // others in the same 16:00–16:01 stretch do not. The final 16:00:10 row shows a second send
    // after updates were applied inside the session.
    Live live(5, 10, 35);
    const int n = live.n;
    struct Case {
        int h, m, s;
        bool applied;
        int lastJpgSoFar;
    };
    const std::vector<Case> cases = {
        {9, 30, 50, false, 0}, {15, 59, 10, false, 0}, {16, 0, 0, false, 1},  {16, 0, 30, false, 1},
        {16, 1, 0, false, 1},  {9, 31, 0, true, 1},    {15, 58, 50, true, 1}, {16, 0, 10, false, 2},
    };
    int volume = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s));
        const double before = live.chart.volume[n];
        volume += 100;
        live.Apply({c.h, c.m, c.s, 100, 100, 100, 100, volume, 1, 0});
        EXPECT_EQ(live.chart.volume[n] != before, c.applied);
        EXPECT_EQ(live.notifier.Count(CMD_LAST_JPG), c.lastJpgSoFar);
    }
    for (const auto& s : live.notifier.sent) {
        if (s.command != CMD_LAST_JPG) continue;
        EXPECT_EQ(s.target, CommandTarget::kMainWindow);
        EXPECT_TRUE(s.lockFree);
    }
}

// --- Clock -----------------------------------------------------------------------------

TEST(LiveUpdate, ClockAddsTenSecondsExceptForTheFirstOfASecondZeroRow) {
    // secondZeroBefore and secondZeroAfter are the secondZero flag before and after the call. The
    // clock fields are the expected shown time.
    struct Case {
        int interval, secondZeroBefore, h, m, s;
        int clockH, clockM, clockS, secondZeroAfter;
    };
    // At interval 5, a non-zero second adds ten and clears the flag. 10:59:50 carries to 11:00:00.
    // Interval 1000 acts like 5 on a first second-0 update.
    const std::vector<Case> cases = {
        {1, 0, 10, 0, 0, 10, 0, 10, 0},  // interval 1 always adds
        {1, 1, 10, 0, 0, 10, 0, 10, 1},  // and leaves the flag alone
        {5, 0, 10, 0, 0, 10, 0, 0, 1},   // first second-0 update shows its own time
        {5, 1, 10, 0, 0, 10, 0, 10, 1},  // a second one in a row adds ten
        {5, 1, 10, 0, 20, 10, 0, 30, 0}, {5, 0, 10, 59, 50, 11, 0, 0, 0}, {1000, 0, 9, 31, 0, 9, 31, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        LiveUpdateState live;
        live.secondZero = c.secondZeroBefore;
        live.stalenessCount = 7;
        SetClockFromUpdate(&live, c.interval, c.h, c.m, c.s);
        EXPECT_EQ(live.clockHour, c.clockH);
        EXPECT_EQ(live.clockMinute, c.clockM);
        EXPECT_EQ(live.clockSecond, c.clockS);
        EXPECT_EQ(live.clockMinuteOfDay, c.clockH * 60 + c.clockM);
        EXPECT_EQ(live.secondZero, c.secondZeroAfter);
        // Each call resets the staleness count, here from 7 to 0.
        EXPECT_EQ(live.stalenessCount, 0);
    }
    // Set by every update of the symbol, also outside the session.
    Live live(5, 10, 35);
    live.Apply({9, 0, 0, 100, 100, 100, 100, 100, 1, 0});
    EXPECT_EQ(live.feed.live.clockHour, 9);
    EXPECT_EQ(live.feed.live.clockMinute, 0);
    live.Apply({9, 0, 0, 100, 100, 100, 100, 100, 1, 0});
    // The second 9:00:00 in a row has the flag set by the first, so ten seconds are added.
    EXPECT_EQ(live.feed.live.clockSecond, 10);
}

// --- New bar -------------------------------------------------------------------------------

TEST(LiveUpdate, NewBarByLaterBucketOrLaterDate) {
    // The newest bar's date and bucket are compared with the stamp. newDay is the expected flag
    // set by CheckNewBar.
    struct Case {
        const char* name;
        int interval;
        int newestYear, newestMonth, newestDay, newestHour, newestMinute;
        int year, month, day, hour, minute;
        bool expected, newDay;
    };
    // "Earlier date, greater day" shows that the full date is compared, not the day field alone.
    // The weekly cases show that 30 Dec 2024 and 3 Jan 2025 fall in one week.
    const std::vector<Case> cases = {
        {"year greater", 5, 2024, 12, 31, 10, 35, 2025, 1, 1, 10, 35, true, true},
        {"same date and bucket", 5, 2024, 12, 31, 10, 35, 2024, 12, 31, 10, 35, false, false},
        {"later bucket", 5, 2024, 12, 31, 10, 35, 2024, 12, 31, 10, 40, true, false},
        {"earlier bucket", 5, 2024, 12, 31, 10, 35, 2024, 12, 31, 10, 30, false, false},
        {"earlier date, greater day", 5, 2025, 2, 1, 10, 35, 2025, 1, 31, 10, 35, false, false},
        {"next day", 5, 2025, 2, 1, 10, 35, 2025, 2, 2, 10, 35, true, true},
        {"next month, smaller day", 5, 2025, 2, 28, 10, 35, 2025, 3, 1, 10, 35, true, true},
        // The history's 240-minute bars start 9:30 and 12:00 and end 13:00 and 16:00.
        {"240 the afternoon bar", 240, 2025, 2, 3, 13, 0, 2025, 2, 3, 16, 0, true, false},
        {"240 same bar", 240, 2025, 2, 3, 13, 0, 2025, 2, 3, 15, 0, false, false},
        {"240 next day", 240, 2025, 2, 3, 14, 0, 2025, 2, 4, 13, 0, true, true},
        {"daily same date", 1000, 2025, 2, 3, 16, 0, 2025, 2, 3, 1, 40, false, false},
        {"daily next date", 1000, 2025, 2, 3, 16, 0, 2025, 2, 4, 1, 40, true, true},
        // Weekly bars are dated by the week's Monday: one bar per week.
        {"weekly later day of the week", 10000, 2025, 2, 3, 9, 30, 2025, 2, 7, 8, 40, false, false},
        {"weekly next Monday", 10000, 2025, 2, 3, 9, 30, 2025, 2, 10, 8, 40, true, true},
        {"weekly week across the new year", 10000, 2024, 12, 30, 9, 30, 2025, 1, 3, 8, 40, false, false},
        {"weekly first week of the year", 10000, 2024, 12, 30, 9, 30, 2025, 1, 6, 8, 40, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Live live(c.interval, c.newestHour, c.newestMinute);
        live.chart.year[live.n] = c.newestYear;
        live.chart.month[live.n] = c.newestMonth;
        live.chart.day[live.n] = c.newestDay;
        // Both new-bar calls run here with recordLock held by the caller.
        std::lock_guard<std::mutex> hold(live.feed.recordLock);
        BarTime stamp;
        stamp.year = c.year, stamp.month = c.month, stamp.day = c.day, stamp.hour = c.hour, stamp.minute = c.minute;
        EXPECT_EQ(IsNewBar(live.feed, stamp) != NewBarKind::kNone, c.expected);
        // IsNewBar only answers. CheckNewBar also sets newDay and barClosed, but only when the
        // date moves on.
        EXPECT_EQ(live.feed.live.newDay, 0) << "the test only answers";
        EXPECT_EQ(CheckNewBar(live.feed, stamp), c.expected);
        EXPECT_EQ(live.feed.live.newDay, c.newDay ? 1 : 0);
        EXPECT_EQ(live.feed.live.barClosed, c.newDay ? 1 : 0);
    }
}

// --- Limit gate ---------------------------------------------------------------------------

TEST(LiveUpdate, LimitCheckRunsOnlyForMovesBelow0485PercentAndNeverFirst) {
    // Every close is stored in lastPrice whether or not the check runs, so each move is measured
    // against the close before it. Exactly 0.485 % fails, so the bound is strict.
    Live live(1, 10, 32);
    for (double close : {10000.0, 10000.0, 10048.5, 10096.5, 10200.0})
        live.Apply({10, 31, 20, close, close, close, close, 1, 0, 0});
    // 10000: first, never; 10000: equal; 10048.5: exactly 0.485 %, no;
    // 10096.5: 0.478 % of 10048.5; 10200: 1 %, no.
    EXPECT_EQ(live.alerts.limits, (std::vector<double>{10000.0, 10096.5}));
    EXPECT_EQ(live.feed.live.lastPrice, 10200.0);

    // A history request starts the gate again: its first update never passes.
    ASSERT_TRUE(BeginHistoryRequest(&live.feed, "ABC", "1", &live.chart));
    live.alerts.limits.clear();
    live.Apply({10, 31, 30, 10200.0, 10200.0, 10200.0, 10200.0, 1, 0, 0});
    EXPECT_TRUE(live.alerts.limits.empty());
    for (const auto& s : live.notifier.sent) EXPECT_TRUE(s.lockFree);
}

// --- Updates that must not reach the chart ------------------------------------------------

TEST(LiveUpdate, OnlyTheSymbolOfTheInterestIsApplied) {
    Live live(5, 10, 35);
    const int n = live.n;
    const Trade trade{10, 31, 20, 100.5, 100.5, 100.5, 100.5, 700, 7, 0};
    // Only an exact match passes. "AB" is refused although it is a prefix, and a null symbol is
    // refused too.
    EXPECT_EQ(live.Apply(trade, "ABD"), 0);
    EXPECT_EQ(live.Apply(trade, "AB"), 0);
    EXPECT_EQ(live.Apply(trade, nullptr), 0);
    EXPECT_EQ(live.chart.volume[n], 0.0);
    // Unlike an update outside the session, a refused symbol does not even set the clock.
    EXPECT_EQ(live.feed.live.clockHour, 0);

    EXPECT_EQ(live.Apply(trade, "ABC"), 0);
    EXPECT_EQ(live.chart.volume[n], 7.0);

    // After the interest is dropped, the interest reads 0 and "ABC" updates are ignored.
    DropSymbolInterest(&live.feed);
    EXPECT_EQ(live.feed.session.interest.load(), 0);
    live.Apply({10, 31, 30, 100.5, 100.5, 100.5, 100.5, 900, 7, 0}, "ABC");
    EXPECT_EQ(live.chart.volume[n], 7.0);

    // A 32-character symbol is refused and leaves the interest at 0.
    EXPECT_FALSE(SetSymbolInterest(&live.feed, std::string(32, 'Z').c_str()));
    EXPECT_EQ(live.feed.session.interest.load(), 0);
}

// The user-interface thread switches the chart to another symbol while the
// update waits in a send (an alert): the old symbol's update must not be written
// into the freshly cleared record, nor into the new request's live state.
class SwitchingNotifier : public FeedNotifier {
public:
    // Does its work on the first spike send only: drops the interest, clears the record under
    // recordLock, then starts an "XYZ" request and interest. Because Send locks the non-recursive
    // recordLock, the update must not hold that lock while it sends.
    SwitchingNotifier(TradeflowFeed& feed, ChartRecord& chart) : feed_(feed), chart_(chart) {}
    void Send(CommandTarget, int command) override {
        if (command != CMD_SPIKE_ALERT || switched) return;
        switched = true;
        DropSymbolInterest(&feed_);
        {
            std::lock_guard<std::mutex> hold(feed_.recordLock);
            ClearChartRecord(&chart_);
        }
        EXPECT_TRUE(BeginHistoryRequest(&feed_, "XYZ", "5", &chart_));
        EXPECT_TRUE(SetSymbolInterest(&feed_, "XYZ"));
    }
    // Status text is not needed here.
    void SetStatusText(const char*) override {}
    bool switched = false;

private:
    TradeflowFeed& feed_;
    ChartRecord& chart_;
};

// Interval 5 at second 50 reaches the totals spike check. Interval 1 reaches the chart spike
// check. Each case switches symbols at a different point.
TEST(LiveUpdate, ASymbolSwitchDuringASendStopsTheOldUpdate) {
    struct Case {
        int interval;
        Trade trade;  // raises a spike check
    };
    for (const Case& c : {Case{5, {10, 34, 50, 100.8, 100.9, 100.2, 100.0, 800, 80, 20}},
                          Case{1, {10, 31, 20, 100.25, 100.5, 100.0, 100.1, 1234, 5, 2}}}) {
        SCOPED_TRACE(c.interval);
        Live live(c.interval, 10, c.interval == 5 ? 35 : 32);
        SwitchingNotifier switching(live.feed, live.chart);
        live.feed.notifier = &switching;
        live.feed.live.lastPrice = 100.0;  // the limit gate would pass
        live.Apply(c.trade);
        ASSERT_TRUE(switching.switched);
        const int n = live.n;
        for (int t = 0; t < kTradeFilters; ++t) {
            // Columns 0, 3, 4 and 30 of every filter must stay as ClearChartRecord left them.
            for (int k : {0, 3, 4, 30}) EXPECT_EQ(live.chart.series[t].f64[k][n], 0.0) << t << "/" << k;
        }
        EXPECT_EQ(live.chart.volume[n], 0.0);
        EXPECT_EQ(live.chart.close[n], 0.0);
        EXPECT_EQ(live.feed.live.previous.volume, 0) << "the new request starts from a clean bar";
        EXPECT_EQ(live.feed.live.second50, 0);
        // lastPrice back at 0 and no limit checks: the old update stopped before the gate and left
        // no state for the new request.
        EXPECT_EQ(live.feed.live.lastPrice, 0.0);
        EXPECT_TRUE(live.alerts.limits.empty());

        // The new symbol's updates apply as usual.
        live.chart.hour[n] = 10;
        live.chart.minute[n] = 35;
        live.chart.year[n] = 2026;
        live.chart.month[n] = 3;
        live.chart.day[n] = 3;
        live.Apply({10, 31, 20, 50.5, 50.5, 50.5, 50.5, 700, 7, 0}, "XYZ");
        EXPECT_EQ(live.chart.close[n], 50.5);
        // Points the feed back at live's notifier. `switching`, declared after `live`, is
        // destroyed first at the end of the iteration.
        live.feed.notifier = &live.notifier;
    }
}

TEST(LiveUpdate, NothingIsAppliedWhileNotConnectedOrWithoutARecord) {
    Live live(5, 10, 35);
    // With connected at 0 the update is dropped.
    live.feed.session.connected = 0;
    EXPECT_EQ(live.Apply({10, 31, 20, 100.5, 100.5, 100.5, 100.5, 700, 7, 0}), 0);
    EXPECT_EQ(live.chart.volume[live.n], 0.0);
    live.feed.session.connected = 1;
    // A null target record is also answered with 0 and writes nothing.
    live.feed.history.targetRecord = nullptr;
    EXPECT_EQ(live.Apply({10, 31, 20, 100.5, 100.5, 100.5, 100.5, 700, 7, 0}), 0);
}

TEST(LiveUpdate, IntervalZeroIsAppliedAsOneMinute) {
    Live live(0, 10, 32);
    EXPECT_EQ(live.Apply({10, 31, 20, 100.5, 100.5, 100.5, 100.5, 700, 7, 0}), 0);
    EXPECT_EQ(live.chart.volume[live.n], 7.0);
    // 10:32:00 rolls to a bar ending at 10:33, as at interval 1.
    EXPECT_EQ(live.Apply({10, 32, 0, 100.5, 100.5, 100.5, 100.5, 700, 7, 0}), 1);
    EXPECT_EQ(live.chart.minute[live.n], 33);
}

TEST(LiveUpdate, QuotesKeepTheirTimeMovedToTheBarEnd) {
    // A 15-minute bar ending at 10:35. The quotes go only to the live state, never to the chart.
    Live live(15, 10, 35);
    const UpdateRecord q = MakeUpdate({10, 37, 20, 1, 1, 1, 1, 1, 1, 1});
    StoreQuote(&live.feed, &q);
    StoreBboQuote(&live.feed, &q);
    EXPECT_EQ(live.feed.live.quote.hour, 10);
    // Minute 37 is moved to 45, the end of its 15-minute bucket. Hour and second stay as given.
    EXPECT_EQ(live.feed.live.quote.minute, 45);
    EXPECT_EQ(live.feed.live.quote.second, 20);
    EXPECT_EQ(live.feed.live.bboQuote.minute, 45);
    EXPECT_EQ(live.chart.volume[live.n], 0.0);
}

// --- Trace lines -----------------------------------------------------------------------------

TEST(LiveUpdate, TracingWritesOneLinePerStepWithItsFields) {
    // The log files are written under the Debugging folder, which must exist first.
    TempLogFolder folder("pvlk_live_trace");
    std::filesystem::create_directories(folder.dir / "Debugging");
    DebugLogState log;
    // Fixes the log clock, so each line starts with the same 20 characters "03/03/2026|10:35:01|".
    folder.Attach(&log, [] { return LocalDateTime{2026, 3, 3, 10, 35, 1}; });
    log.tracing = 1;
    SetDebugLogSubject(&log, "ABC", 5);

    Live live(5, 10, 35);
    live.feed.debugLog = &log;
    live.Apply({10, 34, 50, 100.8, 100.9, 100.2, 100.0, 800, 80, 20});
    live.Apply({10, 35, 0, 101.0, 101.5, 100.9, 100.95, 300, 30, 10});

    // The file is named from the subject and interval set above.
    const std::vector<std::string> lines = folder.Lines("ABC_5.txt");
    // The closing snapshot and the rolling update give four step lines between them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "03/03/2026|10:35:01|SET51 10:34:50 | 10:35:50 | 100.80  8 | 0 | 1080 , 60 | 80 | 20 |");
    // Offset 20 skips the date and time prefix, so substr picks out the six-character step tag.
    EXPECT_EQ(lines[1].substr(20, 6), "SET52 ");
    EXPECT_EQ(lines[2].substr(20, 6), "ROLL1 ");
    EXPECT_EQ(lines[3].substr(20, 6), "SET00 ");
}

}  // namespace
