// Live trades of the breadth-model client: the main symbol's bars and the rolls
// it drives, the advance and decline updates and the models, the spread
// statistics, the session gate, the new-bar test, and the updates that must not
// reach the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "breadth_feed_fixture.h"
#include "breadth_history.h"
#include "breadth_model.h"
#include "breadth_outputs.h"
#include "history_block.h"
#include "command_codes.h"
#include "limit_alarms.h"
#include "live_trades.h"
#include "presets.h"
#include "signal_engine.h"
#include "qorr_api.h"
#include "log_folder.h"

namespace {

constexpr int kBars = 64;
constexpr int n = kBars - 1;

// Records loaded for `preset`: the intraday records' newest bar ends at
// hour:minute on 3 March 2026, the daily records' newest bar is that day's 16:00.
struct Live : BreadthFeedFixture {
    const BreadthPreset* preset;

    explicit Live(int interval = 5, int presetNumber = 1, int hour = 10, int minute = 35)
        : BreadthFeedFixture(kBars, interval, presetNumber) {
        feed.live.sessionDay = 3;
        feed.live.sessionMonth = 3;
        feed.live.sessionYear = 2026;
        preset = FindPreset(presetNumber);
        const char* symbols[kBarRecordCount] = {preset->symbol,  preset->symbol,  preset->advance,
                                                preset->decline, preset->advance, preset->decline};
        const double closes[kBarRecordCount] = {400, 400, 1500, 1000, 1500, 1000};
        for (int k = 0; k < kBarRecordCount; ++k) {
            BarRecord& r = records.bar[k];
            std::snprintf(r.symbol, sizeof r.symbol, "%s", symbols[k]);
            const bool isDaily = k == 1 || k == 4 || k == 5;
            r.interval = isDaily ? 390 : interval;
            for (int i = 0; i < kBars; ++i) {
                const int back = n - i;
                r.close[i] = r.open[i] = closes[k] + (i % 7) * (k == 3 || k == 5 ? -3 : 3);
                r.high[i] = r.close[i] + 1;
                r.low[i] = r.close[i] - 1;
                r.volume[i] = isDaily ? 50 : 5;
                if (isDaily) {
                    r.year[i] = 2026;
                    r.month[i] = back == 0 ? 3 : 2;
                    r.day[i] = back == 0 ? 3 : 1 + i % 28;
                    r.hour[i] = 16;
                    r.minute[i] = 0;
                } else {
                    const int end = hour * 60 + minute - back * interval;
                    r.year[i] = 2026;
                    r.month[i] = 3;
                    r.day[i] = 3;
                    r.hour[i] = end / 60;
                    r.minute[i] = end % 60;
                }
            }
        }
        FillModelsAfterLoad(&feed);
        MarkInterestSet(&feed);
    }

    int Trade(const char* symbol, int h, int m, int s, double close, int volume = 0) {
        UpdateRecord u{};
        u.hour = uint8_t(h);
        u.minute = uint8_t(m);
        u.second = uint8_t(s);
        u.close = close;
        u.volume = volume;
        return ApplyTradeUpdate(&feed, symbol, &u);
    }
    int Main(int h, int m, int s, double close, int volume = 0) {
        return Trade(preset->symbol, h, m, s, close, volume);
    }
    int Advance(int h, int m, int s, double value) { return Trade(preset->advance, h, m, s, value); }
    int Decline(int h, int m, int s, double value) { return Trade(preset->decline, h, m, s, value); }
};

void ExpectTime(const BarRecord& r, int i, int hour, int minute, int day) {
    EXPECT_EQ(r.hour[i], hour);
    EXPECT_EQ(r.minute[i], minute);
    EXPECT_EQ(r.day[i], day);
}

// The full pass leaves nothing to change: running it again gives the same values.
void ExpectFullPassRan(ModelRecord* m, const EngineSettings& settings) {
    std::vector<double> value(m->value.get(), m->value + m->barCount), slope(m->slope.get(), m->slope + m->barCount);
    ComputeBreadthModel(m, settings);
    for (int i = 0; i < m->barCount; ++i) {
        ASSERT_EQ(m->value[i], value[i]) << i;
        ASSERT_EQ(m->slope[i], slope[i]) << i;
    }
}

// --- The main symbol -------------------------------------------------------------

TEST(BreadthLive, Interval5TradesFillTheBarThenRollTheMainTheInternalsAndModel1) {
    Live live(5);
    EXPECT_EQ(live.Main(10, 34, 55, 401, 500), 0);
    EXPECT_EQ(live.bar(0).close[n], 401);
    EXPECT_EQ(live.bar(0).high[n], 401);
    EXPECT_EQ(live.bar(0).volume[n], 5 + 5.0);
    ExpectTime(live.bar(0), n, 10, 35, 3);
    EXPECT_EQ(live.bar(1).close[n], 401) << "the daily bar follows every trade";

    const double advanceClose = live.bar(2).close[n], declineClose = live.bar(3).close[n];
    const double modelA = live.model(0).inputA[n], dailyA = live.model(1).inputA[n];
    const std::vector<double> inputA(live.model(0).inputA.get(), live.model(0).inputA.get() + kBars),
        inputB(live.model(0).inputB.get(), live.model(0).inputB.get() + kBars);
    EXPECT_EQ(live.Main(10, 35, 5, 402, 300), 1);
    // Record 0 starts the bar ending 10:40.
    EXPECT_EQ(live.bar(0).close[n - 1], 401);
    EXPECT_EQ(live.bar(0).close[n], 402);
    EXPECT_EQ(live.bar(0).open[n], 402);
    EXPECT_EQ(live.bar(0).volume[n], 3.0);
    ExpectTime(live.bar(0), n, 10, 40, 3);
    EXPECT_EQ(live.bar(0).second[n], 5);
    // Records 2 and 3 open at their last close, with the new bar's time.
    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        const double last = k == 2 ? advanceClose : declineClose;
        EXPECT_EQ(live.bar(k).close[n - 1], last);
        EXPECT_EQ(live.bar(k).open[n], last);
        EXPECT_EQ(live.bar(k).close[n], last);
        EXPECT_EQ(live.bar(k).volume[n], 0.0);
        ExpectTime(live.bar(k), n, 10, 40, 3);
    }
    // Model 1 rolled with them and carries the new bar's time; model 2 did not.
    EXPECT_EQ(live.model(0).inputA[n - 1], modelA);
    EXPECT_EQ(live.model(0).inputA[n], advanceClose);
    EXPECT_EQ(live.model(0).inputB[n], declineClose);
    for (int i = 0; i < n; ++i) {  // both inputs shift by exactly one bar
        ASSERT_EQ(live.model(0).inputA[i], inputA[i + 1]) << i;
        ASSERT_EQ(live.model(0).inputB[i], inputB[i + 1]) << i;
    }
    EXPECT_EQ(live.model(0).hour[n], 10);
    EXPECT_EQ(live.model(0).minute[n], 40);
    EXPECT_EQ(live.model(0).minute[n - 1], 35);
    EXPECT_EQ(live.model(1).inputA[n], dailyA);
    EXPECT_EQ(live.bar(1).day[n], 3) << "the daily record rolls only on a later date";
    ExpectFullPassRan(&live.records.model[0], live.feed.model);
    ExpectFullPassRan(&live.records.model[1], live.feed.model);

    // The next trading day rolls the daily records and model 2 as well.
    live.feed.live.sessionDay = 4;
    EXPECT_EQ(live.Main(10, 36, 0, 403, 100), 1);
    ExpectTime(live.bar(1), n, 10, 40, 4);
    EXPECT_EQ(live.bar(1).close[n - 1], 402);
    for (int k : {4, 5}) ExpectTime(live.bar(k), n, 10, 40, 4);
    EXPECT_EQ(live.model(1).day[n], 4);
    EXPECT_EQ(live.model(1).day[n - 1], 3);
}

TEST(BreadthLive, TradesWidenTheNewestBarBothWays) {
    Live live(5);
    const double open = live.bar(0).open[n];
    live.Main(10, 34, 0, 405);
    live.Main(10, 34, 10, 395);  // falling: the low follows, the high stays
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(live.bar(k).high[n], 405);
        EXPECT_EQ(live.bar(k).low[n], 395);
        EXPECT_EQ(live.bar(k).close[n], 395);
    }
    live.Main(10, 34, 20, 398);  // inside the range: only the close moves
    EXPECT_EQ(live.bar(0).high[n], 405);
    EXPECT_EQ(live.bar(0).low[n], 395);
    EXPECT_EQ(live.bar(0).close[n], 398);
    EXPECT_EQ(live.bar(0).open[n], open);
}

TEST(BreadthLive, ALateTradeNeverStartsABar) {
    Live live(5);
    EXPECT_EQ(live.Main(10, 27, 0, 399), 0);  // bar end 10:30, before the newest
    ExpectTime(live.bar(0), n, 10, 35, 3);
    EXPECT_EQ(live.bar(0).close[n], 399);
    EXPECT_EQ(live.Main(10, 34, 59, 398), 0);
    ExpectTime(live.bar(2), n, 10, 35, 3);
    // An earlier date with a greater day is not later either.
    live.feed.live.sessionMonth = 2;
    live.feed.live.sessionDay = 28;
    EXPECT_EQ(live.Main(11, 0, 0, 397), 0);
    ExpectTime(live.bar(0), n, 10, 35, 3);
}

TEST(BreadthLive, Interval30StartsANewBarOnAStrictlyLaterBarEnd) {
    Live live(30, 1, 10, 30);
    EXPECT_EQ(live.Main(11, 5, 0, 401), 1);  // ends 11:30: same minute as 10:30, one hour later
    ExpectTime(live.bar(0), n, 11, 30, 3);
    ExpectTime(live.bar(0), n - 1, 10, 30, 3);
}

TEST(BreadthLive, NewBarTest) {
    struct Case {
        const char* name;
        int interval;
        int newestMonth, newestDay, newestHour, newestMinute;
        int month, day, hour, minute;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"30: 11:30 after 10:30", 30, 3, 3, 10, 30, 3, 3, 11, 30, true},
        {"30: 11:00 after 10:30", 30, 3, 3, 10, 30, 3, 3, 11, 0, true},
        {"30: same bar", 30, 3, 3, 10, 30, 3, 3, 10, 30, false},
        {"30: earlier", 30, 3, 3, 10, 30, 3, 3, 10, 0, false},
        {"5: next bar", 5, 3, 3, 10, 35, 3, 3, 10, 40, true},
        {"1: next minute", 1, 3, 3, 10, 32, 3, 3, 10, 33, true},
        {"1: later hour, smaller minute", 1, 3, 3, 10, 10, 3, 3, 11, 5, true},
        {"60: next hour", 60, 3, 3, 10, 0, 3, 3, 11, 0, true},
        {"60: same hour", 60, 3, 3, 10, 0, 3, 3, 10, 0, false},
        // The history's 240-minute bars start 9:30 and 12:00 and end 13:00 and 16:00.
        {"240: the afternoon bar", 240, 3, 3, 13, 0, 3, 3, 16, 0, true},
        {"240: same bar", 240, 3, 3, 13, 0, 3, 3, 15, 0, false},
        {"240: next day", 240, 3, 3, 14, 0, 3, 4, 13, 0, true},
        {"daily: same day", 390, 3, 3, 16, 0, 3, 3, 10, 40, false},
        {"daily: next day", 390, 3, 3, 16, 0, 3, 4, 10, 40, true},
        {"daily: earlier date, greater day", 390, 2, 1, 16, 0, 1, 31, 16, 0, false},
        {"5: next month, smaller day", 5, 2, 28, 10, 35, 3, 1, 10, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarRecord r;
        ASSERT_TRUE(AllocBarRecord(4, &r));
        r.interval = c.interval;
        BarTime newest;
        newest.year = 2026, newest.month = c.newestMonth, newest.day = c.newestDay;
        newest.hour = c.newestHour, newest.minute = c.newestMinute;
        SetBarTime(r, 3, newest);
        BarTime stamp = newest;
        stamp.month = c.month, stamp.day = c.day, stamp.hour = c.hour, stamp.minute = c.minute;
        EXPECT_EQ(IsNewBar(r, stamp) != NewBarKind::kNone, c.expected);
        EXPECT_EQ(r.minute[3], c.newestMinute) << "the test only answers";
    }
}

TEST(BreadthLive, MainVolumeFollowsSnapshotsAndAtInterval1OnlyTheWorkingRecord) {
    Live one(1, 1, 10, 32);
    one.Main(10, 31, 20, 401, 1234);
    EXPECT_EQ(one.bar(0).volume[n], 12.34);
    one.Main(10, 31, 30, 401, 2000);
    EXPECT_EQ(one.bar(0).volume[n], 20.0) << "replaced, not added";
    EXPECT_EQ(one.bar(1).volume[n], 50.0) << "the daily record's volume does not follow";

    Live five(5);
    struct Step {
        int s, volume;
        double bar, daily;
    };
    for (const Step& step : {Step{40, 400, 9, 54}, Step{50, 800, 13, 58}, Step{0, 100, 14, 59}}) {
        five.Main(10, step.s == 0 ? 32 : 31, step.s, 401, step.volume);
        EXPECT_EQ(five.bar(0).volume[n], step.bar) << step.s;
        EXPECT_EQ(five.bar(1).volume[n], step.daily) << step.s;
    }
}

// --- Advance and decline -----------------------------------------------------------

TEST(BreadthLive, InternalsAreScaledByThePresetAndMoveBothModels) {
    struct Case {
        int preset;
        double advance, decline;
    };
    for (const Case& c : {Case{4, 1500, 1000}, Case{1, 300, 200}}) {
        SCOPED_TRACE(c.preset);
        Live live(5, c.preset);
        EXPECT_EQ(live.Advance(10, 31, 10, 300), 0);
        EXPECT_EQ(live.Decline(10, 31, 10, 200), 0);
        for (int k : {2, 4}) EXPECT_EQ(live.bar(k).close[n], c.advance) << k;
        for (int k : {3, 5}) EXPECT_EQ(live.bar(k).close[n], c.decline) << k;
        for (int m : {0, 1}) {
            EXPECT_EQ(live.model(m).inputA[n], c.advance) << m;
            EXPECT_EQ(live.model(m).inputB[n], c.decline) << m;
            EXPECT_EQ(live.model(m).weight[n], c.advance - c.decline) << "the newest-bar pass ran";
        }
        EXPECT_EQ(live.feed.live.lastAdvance, int(c.advance));
        EXPECT_EQ(live.feed.live.lastDecline, int(c.decline));
        EXPECT_EQ(live.feed.live.lastAdvanceTime, 10 * 3600 + 31 * 60 + 10);
        EXPECT_EQ(live.notifier.Count(CMD_STRIP_MODEL), 2);
        EXPECT_TRUE(live.notifier.AllSentWithTheLockFree());
        for (const auto& s : live.notifier.sent) EXPECT_EQ(s.target, CommandTarget::kStrip);
    }
}

TEST(BreadthLive, AnInternalsValueForALaterBarWaitsAndOpensThatBar) {
    Live live(5);
    const double finalValue = live.bar(2).close[n];
    EXPECT_EQ(live.Advance(10, 36, 0, 1600), 0);  // ends 10:40; the newest bar ends 10:35
    EXPECT_EQ(live.bar(2).close[n], finalValue) << "the finished bar keeps its final value";
    ExpectTime(live.bar(2), n, 10, 35, 3);
    EXPECT_EQ(live.model(0).inputA[n], finalValue);
    EXPECT_EQ(live.bar(4).close[n], 1600) << "the same day's daily bar takes it";
    EXPECT_EQ(live.Advance(10, 41, 0, 1700), 0);  // a later bar still: replaces the one held

    // The main symbol rolls into the bar ending 10:40: it opens at its last close,
    // the value for 10:45 still waits.
    EXPECT_EQ(live.Main(10, 36, 10, 401), 1);
    EXPECT_EQ(live.bar(2).close[n - 1], finalValue);
    EXPECT_EQ(live.bar(2).open[n], finalValue);
    ExpectTime(live.bar(2), n, 10, 40, 3);
    EXPECT_EQ(live.Main(10, 40, 0, 402), 1);
    EXPECT_EQ(live.bar(2).open[n], 1700);
    EXPECT_EQ(live.bar(2).close[n], 1700);
    EXPECT_EQ(live.model(0).inputA[n], 1700);
    ExpectTime(live.bar(2), n, 10, 45, 3);
    EXPECT_EQ(live.Main(10, 45, 0, 403), 1);
    EXPECT_EQ(live.bar(2).open[n], 1700) << "used once";

    // A value for the current bar goes straight in.
    EXPECT_EQ(live.Advance(10, 46, 0, 1750), 0);
    EXPECT_EQ(live.bar(2).close[n], 1750);
}

TEST(BreadthLive, AnInternalsValueForAnEarlierBarDoesNotMoveTheNewestBarBack) {
    Live live(5);
    EXPECT_EQ(live.Main(10, 35, 5, 402), 1);  // the bar ending 10:40
    EXPECT_EQ(live.Advance(10, 34, 58, 1510), 0);
    EXPECT_EQ(live.bar(2).close[n], 1510);
    ExpectTime(live.bar(2), n, 10, 40, 3);
    EXPECT_EQ(live.Advance(10, 35, 10, 1520), 0);
    EXPECT_EQ(live.bar(2).close[n], 1520) << "not held: it is the current bar's";
    EXPECT_EQ(live.model(0).inputA[n], 1520);
}

// Model 1 holds a bar of its own once a value stamped for that bar came: not
// at the roll, not with a late value of the bar before; a value that came early
// for the bar and opened it counts.
TEST(BreadthLive, TheModelHoldsTheNewBarOnceAValueStampedForItCame) {
    Live live(5);
    EXPECT_EQ(live.model(0).ownInput[n], 1) << "loaded history";
    EXPECT_EQ(live.Main(10, 35, 5, 402), 1);  // the bar ending 10:40
    EXPECT_EQ(live.model(0).ownInput[n], 0);
    EXPECT_EQ(live.model(0).ownInput[n - 1], 1);
    EXPECT_EQ(live.model(0).minute[n], 40) << "the roll keeps the new bar's time";
    live.Advance(10, 34, 58, 1510);  // late: the bar before's
    EXPECT_EQ(live.model(0).ownInput[n], 0);
    live.Decline(10, 35, 10, 990);
    EXPECT_EQ(live.model(0).ownInput[n], 1);

    live.Advance(10, 41, 0, 1700);  // early for the bar ending 10:45: held
    EXPECT_EQ(live.Main(10, 40, 0, 403), 1);
    EXPECT_EQ(live.model(0).ownInput[n], 1);
    EXPECT_EQ(live.model(0).ownInput[n - 1], 1);
}

// A failed advance request leaves records 2 and 4 empty: its values are held,
// nothing is written, so the models keep their times (no 0/0/0 date), no model
// pass runs on them and the strip is not told.
TEST(BreadthLive, AnEmptyInternalsRecordLeavesTheModelsAlone) {
    Live live(5);
    for (int k : {2, 4}) ClearBarRecord(&live.records.bar[k]);
    FillModelsAfterLoad(&live.feed);  // the times come from the decline records
    const double weight = live.model(0).weight[n];
    live.notifier.sent.clear();
    EXPECT_EQ(live.Advance(10, 31, 10, 1600), 0);
    for (int m : {0, 1}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(live.model(m).day[n], 3);
        EXPECT_EQ(live.model(m).year[n], 2026);
        EXPECT_EQ(live.model(m).inputA[n], 0.0);
    }
    EXPECT_EQ(live.model(0).minute[n], 35);
    EXPECT_EQ(live.model(0).weight[n], weight);
    EXPECT_EQ(live.notifier.Count(CMD_STRIP_MODEL), 0);
    EXPECT_EQ(live.feed.live.lastAdvance, 1600) << "the value still counts for the spread";

    // The roll moves the decline record's real date into the model.
    EXPECT_EQ(live.Main(10, 35, 5, 402), 1);
    ExpectTime(live.bar(0), n, 10, 40, 3);
    EXPECT_EQ(live.model(0).day[n - 1], 3);
    EXPECT_EQ(live.model(0).year[n - 1], 2026);
    EXPECT_EQ(live.model(0).minute[n - 1], 35);

    // A decline value still moves both models and tells the strip.
    EXPECT_EQ(live.Decline(10, 36, 0, 990), 0);
    EXPECT_EQ(live.model(0).inputB[n], 990);
    EXPECT_EQ(live.model(1).inputB[n], 990);
    EXPECT_EQ(live.notifier.Count(CMD_STRIP_MODEL), 1);
}

// Every array of the model as a load with a set missing leaves it: zero.
bool ModelIsBlank(const ModelRecord& m) {
    for (int i = 0; i < m.barCount; ++i) {
        for (const HeapArray<double>* a : {&m.inputA, &m.inputB, &m.weight, &m.value, &m.fastAverage,
                                           &m.slowAverage, &m.slope}) {
            if ((*a)[i] != 0.0) return false;
        }
        for (const HeapArray<int32_t>* a : {&m.hour, &m.minute, &m.second, &m.day, &m.month, &m.year}) {
            if ((*a)[i] != 0) return false;
        }
        for (const HeapArray<uint8_t>* a : {&m.position, &m.trendState, &m.valueTurn, &m.slopeTurn, &m.ownInput}) {
            if ((*a)[i] != 0) return false;
        }
    }
    return true;
}

// A load that found the advancing (declining) set unknown: the set there
// keeps taking its updates and rolls with the main symbol, but no model input,
// pass or strip notice comes of them: the missing set would be read as 0.
TEST(BreadthLive, WithASetMissingNoUpdateComputesTheModel) {
    const struct {
        const char* name;
        int missing;  // record at the working interval whose request failed (its daily twin failed too)
    } cases[] = {{"advancing set missing", 2}, {"declining set missing", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Live live(5);
        RecordSetStep steps[kMaxRecordSetSteps];
        const int count = PlanRecordSetRequests(live.preset->symbol, 5, 1, false, steps);
        bool loaded[kMaxRecordSetSteps] = {};
        for (int k = 0; k < count; ++k)
            loaded[k] = steps[k].recordIndex != c.missing && steps[k].recordIndex != c.missing + 2;
        ASSERT_TRUE(FinishRecordSetLoad(&live.feed, steps, loaded, count, true).inputsMissing);
        ASSERT_EQ(live.feed.adLoaded.load(), 0);
        ASSERT_TRUE(ModelIsBlank(live.model(0)) && ModelIsBlank(live.model(1)));
        live.notifier.sent.clear();

        const int there = c.missing == 2 ? 3 : 2;
        auto trade = [&](int h, int m, int s, double value) {
            return there == 2 ? live.Advance(h, m, s, value) : live.Decline(h, m, s, value);
        };
        EXPECT_EQ(trade(10, 31, 10, 990), 0);
        EXPECT_EQ(live.bar(there).close[n], 990) << "the set that is there takes its update";
        EXPECT_EQ(live.bar(there + 2).close[n], 990);
        EXPECT_EQ(live.Main(10, 35, 5, 402), 1);  // the bar ending 10:40 rolls every record
        ExpectTime(live.bar(there), n, 10, 40, 3);
        EXPECT_EQ(trade(10, 36, 0, 980), 0);
        EXPECT_EQ(live.bar(there).close[n], 980);
        live.feed.live.sessionDay = 4;  // the next day rolls the daily records as well
        EXPECT_EQ(live.Main(10, 36, 0, 403), 1);
        ExpectTime(live.bar(there + 2), n, 10, 40, 4);

        for (int m : {0, 1}) EXPECT_TRUE(ModelIsBlank(live.model(m))) << "model " << m;
        EXPECT_EQ(live.notifier.Count(CMD_STRIP_MODEL), 0);
    }
}

TEST(BreadthLive, SpreadStatisticsScript) {
    Live live(5);
    EXPECT_EQ(live.feed.live.spreadFlag, 0);
    live.Main(9, 31, 0, 401);  // the first 9:31 update starts the day's statistics
    EXPECT_EQ(live.feed.live.spreadFlag, 1);
    live.Advance(9, 40, 10, 1500);
    EXPECT_EQ(live.feed.live.spread.day.maximum, 0) << "no decline value yet";
    live.Decline(9, 40, 10, 1000);
    for (const SpreadPair& p :
         {live.feed.live.spread.early, live.feed.live.spread.morning, live.feed.live.spread.day}) {
        EXPECT_EQ(p.maximum, 500);
        EXPECT_EQ(p.minimum, 500);
    }
    live.Advance(10, 30, 0, 1400);  // times differ until the decline comes
    EXPECT_EQ(live.feed.live.spread.day.minimum, 500);
    live.Decline(10, 30, 0, 1000);
    const SpreadStatistics& s = live.feed.live.spread;
    EXPECT_EQ(s.early.maximum, 500);
    EXPECT_EQ(s.early.minimum, 500);
    EXPECT_EQ(s.morning.maximum, 500);
    EXPECT_EQ(s.morning.minimum, 400);
    EXPECT_EQ(s.day.maximum, 500);
    EXPECT_EQ(s.day.minimum, 400);
    live.Advance(12, 0, 0, 900);
    live.Decline(12, 0, 0, 1000);
    EXPECT_EQ(s.day.minimum, -100);
    EXPECT_EQ(s.morning.minimum, 400);

    // The same day's date notice keeps them; the next day's starts afresh, and
    // that day's 9:31 update begins its own statistics.
    auto notice = [&](int day) {
        DateNotice d{};
        d.day = uint8_t(day), d.month = 3, d.year = 2026;
        HandleBarDataEvent(&live.feed, QORR_BD_DATENOTICE, &d);
    };
    notice(3);
    EXPECT_EQ(live.feed.live.spreadFlag, 1);
    EXPECT_EQ(s.day.minimum, -100);
    notice(4);
    EXPECT_EQ(live.feed.live.spreadFlag, 0);
    EXPECT_EQ(s.day.maximum, 0);
    EXPECT_EQ(s.early.minimum, 0);
    EXPECT_EQ(live.feed.live.lastAdvance, 0);
    live.Main(9, 31, 0, 401);
    EXPECT_EQ(live.feed.live.spreadFlag, 1);
    live.Advance(9, 33, 0, 1300);
    live.Decline(9, 33, 0, 1000);
    EXPECT_EQ(s.early.maximum, 300);
    EXPECT_EQ(s.early.minimum, 300);
    EXPECT_EQ(s.day.maximum, 300);

    // The windows on the update's own minute: 9:31-9:45 early and morning,
    // 9:46-11:00 morning, the day pair always.
    struct Window {
        int hour, minute;
        bool early, morning;
    };
    for (const Window& w : {Window{9, 30, false, false}, Window{9, 31, true, true}, Window{9, 45, true, true},
                            Window{9, 46, false, true}, Window{11, 0, false, true}, Window{11, 1, false, false}}) {
        SCOPED_TRACE(std::to_string(w.hour) + ":" + std::to_string(w.minute));
        SpreadStatistics one;
        UpdateSpreadStatistics(&one, 250, w.hour * 60 + w.minute);
        EXPECT_EQ(one.early.maximum, w.early ? 250 : 0);
        EXPECT_EQ(one.early.minimum, w.early ? 250 : 0);
        EXPECT_EQ(one.morning.maximum, w.morning ? 250 : 0);
        EXPECT_EQ(one.morning.minimum, w.morning ? 250 : 0);
        EXPECT_EQ(one.day.maximum, 250);
        EXPECT_EQ(one.day.minimum, 250);
    }

    // A maximum of 0 takes the next difference whatever it is.
    SpreadStatistics fresh;
    UpdateSpreadStatistics(&fresh, -20, 12 * 60);
    EXPECT_EQ(fresh.day.maximum, -20);
    EXPECT_EQ(fresh.day.minimum, -20);

    // Started at 10:00: no 9:31 update, no statistics that day.
    Live late(5);
    late.Advance(10, 30, 0, 1400);
    late.Decline(10, 30, 0, 1000);
    EXPECT_EQ(late.feed.live.spread.day.maximum, 0);
}

// --- Session, clock and dropped updates -------------------------------------------

TEST(BreadthLive, SessionGateOnTheBarEnd) {
    struct Case {
        int interval, hour, minute;
        bool in;
    };
    const std::vector<Case> cases = {
        {5, 9, 35, true},  {5, 9, 34, false},   {5, 9, 30, false}, {5, 10, 0, true},  {5, 15, 59, true},
        {5, 16, 0, true},  {5, 16, 5, false},   {1, 9, 31, true},  {1, 9, 30, false}, {30, 9, 59, false},
        {30, 10, 0, true}, {30, 16, 30, false}, {0, 9, 31, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInTradingSession(c.hour, c.minute, c.interval), c.in)
            << c.interval << " " << c.hour << ":" << c.minute;
    }
}

TEST(BreadthLive, DroppedAndIgnoredUpdatesChangeNothing) {
    Live live(5);
    const double close = live.bar(0).close[n];
    EXPECT_EQ(live.Main(9, 30, 59, 1), -1);
    EXPECT_EQ(live.Main(9, 0, 0, 1), -1);
    EXPECT_EQ(live.Main(16, 1, 0, 1), -1);  // ends 16:05
    EXPECT_EQ(live.Trade("IBM", 10, 31, 0, 1), 0);
    EXPECT_EQ(live.Trade(std::string(40, 'S').c_str(), 10, 31, 0, 1), 0);
    live.feed.session.connected = 0;
    EXPECT_EQ(live.Main(10, 31, 0, 1), 0);
    live.feed.session.connected = 1;
    live.feed.session.interest = 0;
    EXPECT_EQ(live.Main(10, 31, 0, 1), 0);
    EXPECT_EQ(live.Advance(10, 31, 0, 1), 0);
    EXPECT_EQ(live.bar(0).close[n], close);
    EXPECT_EQ(live.bar(2).close[n], 1500 + (n % 7) * 3);
    EXPECT_EQ(live.feed.live.lastAdvance, 0);
}

TEST(BreadthLive, TheMainSymbolKeepsTheClockAndTellsTheStripAt930) {
    Live live(5);
    live.Main(10, 0, 0, 401);
    EXPECT_EQ(live.feed.live.clockHour, 10);
    EXPECT_EQ(live.feed.live.clockSecond, 0);
    live.Main(10, 0, 0, 401);
    EXPECT_EQ(live.feed.live.clockSecond, 10);
    live.Main(10, 0, 20, 401);
    EXPECT_EQ(live.feed.live.clockSecond, 30);
    EXPECT_EQ(live.feed.live.clockMinuteOfDay, 600);
    live.feed.live.stalenessCount = 4;
    live.Advance(10, 1, 0, 1500);
    EXPECT_EQ(live.feed.live.stalenessCount, 4) << "only the main symbol keeps the clock";
    EXPECT_EQ(live.feed.live.clockMinute, 0);

    EXPECT_EQ(live.Main(9, 30, 0, 401), -1);
    EXPECT_EQ(live.feed.live.stalenessCount, 0);
    ASSERT_EQ(live.notifier.Count(CMD_STRIP_TIME), 1);
    EXPECT_TRUE(live.notifier.AllSentWithTheLockFree());
}

TEST(BreadthLive, ALoadThatBeginsDuringTheStripSendStopsTheOldUpdate) {
    Live live(5);
    live.notifier.onSend = [&](int command) {
        if (command != CMD_STRIP_MODEL) return;
        // The user-interface thread drops the interest and reloads the records.
        StreamSymbols symbols;
        BeginKillInterestFull(&live.feed, &symbols);
        EndKillInterestFull(&live.feed);
        std::lock_guard<std::mutex> hold(live.feed.recordLock);
        ReallocBreadthRecords(&live.records, kBars, true);
    };
    live.Advance(10, 31, 0, 1600);
    EXPECT_EQ(live.notifier.Count(CMD_STRIP_MODEL), 1);
    EXPECT_EQ(live.feed.live.lastAdvance, 0);
    EXPECT_EQ(live.feed.live.lastAdvanceTime, 0);
    for (int k = 0; k < kBarRecordCount; ++k) EXPECT_EQ(live.bar(k).close[n], 0.0) << k;
}

// --- Which updates the main window hears of -----------------------------------------------

// Limits 500 above and below model 0's newest weight (preset 1: the weight is
// advance - decline), watched by the feed.
struct Watched : Live {
    RecordedOutputs out;
    BreadthLimitAlarms alarms{out};
    double weight = 0;

    Watched() : Live(5, 1) {
        Advance(10, 31, 0, 1500);
        Decline(10, 31, 0, 1000);
        feed.adLoaded = 1;
        weight = model(0).inputA[n] - model(0).inputB[n];
        alarms.WatchFor(&feed);
        for (int slot : {kLimitUp, kLimitDown}) {
            alarms.limits().limits[slot].level = weight + (slot == kLimitUp ? 500 : -500);
            alarms.limits().limits[slot].use = 1;
        }
        alarms.ResetLimits();
    }
};

TEST(BreadthLive, WhileAShowingIsPendingOnlyUpdatesThatMayFireALimitOrStepTheSignalsAreTold) {
    Watched w;
    w.feed.chartRefreshWanted = false;
    w.feed.modelNoticeWanted = false;
    // No check has said which model is shown yet: each update is worth one.
    EXPECT_TRUE(BarNoticeDue(&w.feed));
    ASSERT_TRUE(w.alarms.CheckShownModel(w.feed, 0));
    EXPECT_EQ(w.out.alerts, 0);
    EXPECT_FALSE(BarNoticeDue(&w.feed));

    struct Step {
        const char* what;
        double advance, decline;  // the newest update of each
        bool due;
    };
    const Step steps[] = {
        {"a move inside the limits", 1499, 1000, false},
        {"up to the up limit", 2000, 1000, true},
        {"past the down limit", 1500, 1500, true},
        {"back inside", 1510, 1000, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(w.Advance(10, 31, 5, s.advance), 0);
        EXPECT_EQ(w.Decline(10, 31, 5, s.decline), 0);
        EXPECT_EQ(BarNoticeDue(&w.feed), s.due);
    }
    // A limit once fired no longer needs a notice; the reset asks for them again.
    w.Advance(10, 31, 6, 2100);
    EXPECT_TRUE(BarNoticeDue(&w.feed));
    w.alarms.CheckShownModel(w.feed, 0);
    EXPECT_EQ(w.out.alerts, 1);
    EXPECT_FALSE(BarNoticeDue(&w.feed));
    w.alarms.ResetLimits();
    EXPECT_TRUE(BarNoticeDue(&w.feed));
    // A level typed in the dialog counts from its OK on.
    w.alarms.limits().limits[kLimitUp].level = 1e9;
    w.alarms.LimitsEdited();
    EXPECT_FALSE(BarNoticeDue(&w.feed));
    // The live signal step runs on the feed thread and needs no notice; a
    // showing wanted takes every update.
    w.feed.signalStepWanted = true;
    EXPECT_FALSE(BarNoticeDue(&w.feed));
    w.feed.signalStepWanted = false;
    for (std::atomic<bool>* wanted : {&w.feed.chartRefreshWanted, &w.feed.modelNoticeWanted}) {
        *wanted = true;
        EXPECT_TRUE(BarNoticeDue(&w.feed));
        *wanted = false;
    }
    // Before the advance and decline sets are loaded no check fires.
    w.alarms.limits().limits[kLimitUp].level = -1e9;
    w.alarms.LimitsEdited();
    EXPECT_TRUE(BarNoticeDue(&w.feed));
    w.feed.adLoaded = 0;
    EXPECT_FALSE(BarNoticeDue(&w.feed));
}

// The feed thread applies updates and asks whether each is due while the
// user-interface thread checks and resets the limits, which refreshes the
// feed's copy of them (ThreadSanitizer checks that both keep to the lock).
TEST(BreadthLive, TheFeedThreadReadsTheLimitsCopyWhileTheyAreCheckedAndReset) {
    Watched w;
    w.feed.chartRefreshWanted = false;
    w.feed.modelNoticeWanted = false;
    std::atomic<bool> done{false};
    std::thread feedThread([&] {
        for (int k = 0; k < 400; ++k) {
            w.Advance(10, 31, k % 60, k % 2 == 0 ? 1500 : 2100);
            BarNoticeDue(&w.feed);
        }
        done = true;
    });
    int checks = 0;
    while (!done.load()) {
        w.alarms.CheckShownModel(w.feed, 0);
        if (++checks % 8 == 0) w.alarms.ResetLimits();
    }
    feedThread.join();
    // The copy ends as the limits do: the last update stands past the up limit.
    w.alarms.ResetLimits();
    EXPECT_TRUE(BarNoticeDue(&w.feed));
    w.alarms.CheckShownModel(w.feed, 0);
    EXPECT_FALSE(BarNoticeDue(&w.feed));
}

// --- A load rebuilding the records -----------------------------------------------------

// Loaded at 30 minutes, newest bar ending 13:00, with the back signals run: the
// live step speaks to `out`, as the feed thread takes it after an update.
struct Stepped : Live {
    RecordedOutputs out;
    SignalEngine engine;

    Stepped() : Live(30, 1, 13, 0) {
        engine.out.SendTo(out);
        engine.backSignalsRan = 1;
        // Model 1's newest bar turns up against a falling trend: a step that
        // reads it raises the early alarm, with a sound.
        records.model[0].trendState[n - 1] = kTurnDown;
        records.model[0].valueTurn[n] = kTurnUp;
    }
    void Step() {
        DeferredOutputs::Said said = engine.out.Take(feed.recordLock, [&] { StepFeedSignals(feed, &records, engine); });
        engine.out.HandOn(said);
    }
    // The advancing issues jump within the newest bar: the weight and the
    // value rise, so the turn up stands.
    void AdvanceJumps() { EXPECT_EQ(Advance(12, 45, 0, 1e6), 0); }
    bool Said() const { return !out.lines.empty() || !out.sounds.empty() || !out.positions.empty(); }
};

// A symbol change keeps the advancing and declining sets and their interest:
// their updates go on while records 0 and 1 are cleared and loaded again. Until
// the models are filled from the new records no update computes a model value
// or steps the signals, so no alarm comes from the half-loaded records.
TEST(BreadthLive, NoSignalStepOrModelPassWhileALoadRebuildsTheRecords) {
    {
        SCOPED_TRACE("no load: the same update raises the early alarm");
        Stepped s;
        s.AdvanceJumps();
        s.Step();
        ASSERT_FALSE(s.out.lines.empty());
        EXPECT_NE(s.out.lines[0].find("EARLY ENTER LONG"), std::string::npos) << s.out.lines[0];
        EXPECT_FALSE(s.out.sounds.empty());
        EXPECT_EQ(s.records.signal.closeCopy[n], s.bar(0).close[n]);
    }
    Stepped s;
    const double weightBefore = s.model(0).weight[n];
    const double valueBefore = s.model(0).value[n];
    // The new symbol's up limit lies below the weight: the first check on a
    // model of the new symbol's load fires it.
    RecordedOutputs limitOut;
    BreadthLimitAlarms alarms{limitOut};
    alarms.limits().limits[kLimitUp].level = weightBefore - 1;
    alarms.limits().limits[kLimitUp].use = 1;
    alarms.limits().limits[kLimitDown].level = -1e9;
    alarms.ResetLimits();
    // The window's thread, as a symbol change begins.
    BeginRecordLoad(&s.feed);
    {
        std::lock_guard<std::mutex> hold(s.feed.recordLock);
        ClearBarRecord(&s.records.bar[0]);
        ClearSignalRecord(&s.records.signal);
    }
    // Record 0's block is in, record 1 is still loading.
    Block qqq("QQQ", "30");
    for (int k = 0; k < 7; ++k) qqq.Add(9 + (30 + 30 * k) / 60, (30 + 30 * k) % 60, 600 + k);
    ASSERT_TRUE(BeginHistoryRequest(&s.feed, "QQQ", 30, 0));
    ASSERT_EQ(HandleBarDataEvent(&s.feed, QORR_BD_BARDATAINFO, qqq.get()).disposition, BarDataDisposition::kKept);
    ASSERT_TRUE(LoadDeliveredBlock(&s.feed, 0));
    TakeDeliveredBlock(&s.feed);
    ASSERT_EQ(s.bar(0).hour[n], 13);
    ASSERT_EQ(s.bar(0).minute[n], 0);
    ASSERT_TRUE(BeginHistoryRequest(&s.feed, "QQQ", 390, 1));

    s.AdvanceJumps();
    s.Step();
    EXPECT_FALSE(s.Said()) << (s.out.lines.empty() ? "" : s.out.lines[0]);
    EXPECT_EQ(s.records.signal.closeCopy[n], 0.0) << "no step wrote the cleared signal record";
    EXPECT_EQ(s.records.signal.position, kFlat);
    EXPECT_EQ(s.bar(2).close[n], 1e6) << "the advancing bars go on";
    EXPECT_EQ(s.model(0).weight[n], weightBefore);
    EXPECT_EQ(s.model(0).value[n], valueBefore);
    EXPECT_EQ(s.model(0).inputA[n], 1500 + (n % 7) * 3) << "the model's inputs wait for the refill";
    EXPECT_FALSE(alarms.CheckShownModel(s.feed, 0)) << "no limit fires on the symbol's model before";
    EXPECT_EQ(limitOut.alerts, 0);
    s.feed.chartRefreshWanted = false;
    s.feed.modelNoticeWanted = false;
    EXPECT_FALSE(BarNoticeDue(&s.feed)) << "no limit check is due either";

    // The daily set is in: the models are filled from the records as they
    // stand, and the live step goes on from there.
    Block daily("QQQ", "D");
    for (int day = 1; day <= 3; ++day) daily.Add(0, 0, 600 + day, day);
    ASSERT_EQ(HandleBarDataEvent(&s.feed, QORR_BD_BARDATAINFO, daily.get()).disposition, BarDataDisposition::kKept);
    ASSERT_TRUE(LoadDeliveredBlock(&s.feed, 1));
    TakeDeliveredBlock(&s.feed);
    RecordSetStep steps[kMaxRecordSetSteps];
    const int count = PlanRecordSetRequests("QQQ", 30, 1, true, steps);
    const bool loaded[kMaxRecordSetSteps] = {true, true};
    ASSERT_EQ(count, 2);
    FinishRecordSetLoad(&s.feed, steps, loaded, count, false);
    EXPECT_EQ(s.model(0).inputA[n], 1e6);
    EXPECT_EQ(s.model(0).weight[n], 1e6 - s.model(0).inputB[n]);
    EXPECT_EQ(s.Decline(12, 45, 5, 990), 0);
    EXPECT_EQ(s.model(0).inputB[n], 990) << "the live model pass runs again";
    s.Step();
    EXPECT_EQ(s.records.signal.closeCopy[n], 606) << "the step reads the new symbol's bar";
    EXPECT_FALSE(s.out.positions.empty());
    EXPECT_TRUE(BarNoticeDue(&s.feed));
    EXPECT_TRUE(alarms.CheckShownModel(s.feed, 0));
    EXPECT_EQ(limitOut.alerts, 1);
}

// A symbol change clears the main record before its request names the new
// symbol: a late trade of the old one still finds it and starts a bar there.
// The advancing and declining records hold that bar already and stay as they
// are; a record never rolls into a bar it holds.
TEST(BreadthLive, ARecordThatHoldsTheNewBarIsNotRolledIntoItAgain) {
    Live live(30, 1, 13, 0);
    BeginRecordLoad(&live.feed);
    {
        std::lock_guard<std::mutex> hold(live.feed.recordLock);
        ClearBarRecord(&live.records.bar[0]);
    }
    const double closeBefore[2] = {live.bar(2).close[n], live.bar(3).close[n]};
    EXPECT_EQ(live.Main(12, 50, 0, 402), 1);
    ExpectTime(live.bar(0), n, 13, 0, 3);
    for (int k : {2, 3}) {
        SCOPED_TRACE(k);
        ExpectTime(live.bar(k), n, 13, 0, 3);
        ExpectTime(live.bar(k), n - 1, 12, 30, 3);
        EXPECT_EQ(live.bar(k).close[n], closeBefore[k - 2]);
    }
    // The next bar rolls them all.
    EXPECT_EQ(live.Main(13, 5, 0, 403), 1);
    for (int k : {0, 2, 3}) {
        SCOPED_TRACE(k);
        ExpectTime(live.bar(k), n, 13, 30, 3);
        ExpectTime(live.bar(k), n - 1, 13, 0, 3);
    }
}

// --- Trace lines -------------------------------------------------------------------

TEST(BreadthLive, TracingWritesTheLiveLinesIntoTheIntervalsFile) {
    TempLogFolder folder("pvlk_veltr_trace");
    std::filesystem::create_directories(folder.dir / "Debugging");
    DebugLogState log;
    folder.Attach(&log, [] { return LocalDateTime{2026, 3, 3, 10, 35, 1}; });
    ConfigureBreadthDebugLog(&log, 5);

    Live live(5);
    live.feed.debugLog = &log;
    live.Main(10, 34, 55, 401);  // tracing off: nothing
    EXPECT_TRUE(std::filesystem::is_empty(folder.dir / "Debugging"));
    log.tracing = 1;
    SetDebugLogSubject(&log, "anything", 5);  // the symbol does not name the file
    live.Main(10, 35, 5, 402);
    live.Main(16, 1, 0, 403);

    EXPECT_EQ(folder.Lines("VELTR_5.txt"), (std::vector<std::string>{
                                               "RAWU|10:35:05|10:40|SPY|402.00|",
                                               "ROLL|10:35:05|10:40|SPY|402.00|1500|1000|",
                                               "UPDT|10:35:05|10:40|SPY|402.00|1500|1000|",
                                               "RAWU|16:01:00|16:05|SPY|403.00|",
                                               "03/03/2026|10:35:01|INVT|16:05|",
                                           }));
}

}  // namespace
