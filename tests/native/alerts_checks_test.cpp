// Spike, limit and clock checks of the trade-flow client: which level fires and
// when, which counters a display mode tests, the limits' fired state, the clock
// lag, the sounds the handlers play, and the sends made with the lock let go.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "recording_notifier.h"
#include "alerts.h"
#include "command_codes.h"
#include "live_update.h"

namespace {

// Records the sounds and front requests that the alert handlers make, in order, so a test can
// check what played, from which path and whether it loops.
class RecordingSounds : public AlertSound, public AlertFront {
public:
    struct Call {
        std::string what;  // "play", "stop", "front"
        std::string path;
        bool loop;
    };
    void Play(const char* path, unsigned flags) override {
        // Every play must carry the wave-file flags; only the loop bit may differ between records.
        EXPECT_EQ(flags & kWaveFileSoundFlags, kWaveFileSoundFlags);
        calls.push_back({"play", path, (flags & kSoundLoop) != 0});
    }
    void Stop() override { calls.push_back({"stop", "", false}); }
    void BringToFront() override { calls.push_back({"front", "", false}); }
    std::vector<Call> calls;
};

// Fills the parts of an alarm record that a check reads: the sound path, the level and whether its
// sound is on.
void SetLevel(AlarmRecord* r, double level, bool use = true, const char* path = "x.wav") {
    std::snprintf(r->path, sizeof r->path, "%s", path);
    r->level = level;
    r->use = use ? 1 : 0;
}

struct Fixture {
    TradeflowFeed feed;
    RecordingNotifier notifier{feed};
    TradeflowAlerts alerts;
    Fixture() {
        feed.notifier = &notifier;
        std::snprintf(feed.live.interestSymbol, sizeof feed.live.interestSymbol, "SPY");
    }
    // Runs one spike check inside a record section, as the feed does, and returns the slot that
    // fired or -1.
    int Check(int minute, int hour, int side, double value) {
        RecordSection section(feed);
        return CheckSpikeLevel(section, alerts, minute, hour, side, value, "SPY");
    }
};

}  // namespace

// --- CheckSpikeLevel -------------------------------------------------------------------------

TEST(SpikeLevels, EachLiveLevelSoundsOncePerBarAndAHigherOneStillSounds) {
    Fixture f;
    // Slots 0 to 3 are the buy levels and slots 4 to 7 the sell levels, each group rising in
    // level.
    for (int k = 0; k < 4; ++k) SetLevel(&f.alerts.spikes[k], 100.0 * (k + 1));     // buy 100..400
    for (int k = 0; k < 4; ++k) SetLevel(&f.alerts.spikes[4 + k], 10.0 * (k + 1));  // sell 10..40

    struct Step {
        int minute, hour, side;
        double value;
        int fired;  // slot, -1 none
    };
    // The highest live level at or below the value fires unless it already sounded in this bar,
    // and lower levels are not tried then. So 260 gives -1 although level 100 has not sounded,
    // while a later 150 finds level 100 first.
    const Step steps[] = {
        {32, 10, kSideBuy, 99, -1},   // below every level
        {32, 10, kSideBuy, 250, 1},   // buy level 2
        {32, 10, kSideBuy, 260, -1},  // level 2 already sounded in this bar
        {32, 10, kSideBuy, 450, 3},   // a higher level later in the same bar
        {32, 10, kSideBuy, 500, -1},  // nothing more in that bar
        {32, 10, kSideBuy, 150, 0},   // buy level 1 never sounded in this bar
        {32, 10, kSideSell, 25, 5},   // the sell side keeps its own bars
        {33, 10, kSideBuy, 500, 3},   // a new bar: level 4 again
        {32, 11, kSideBuy, 500, 3},   // same minute, other hour: another bar
        {33, 10, kSideSell, 0, -1},   // 0 never fires
        {33, 10, 3, 1e9, -1},         // no such side
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.hour) + ":" + std::to_string(s.minute) + " side " + std::to_string(s.side) +
                     " value " + std::to_string(s.value));
        // Exactly one send is expected per fired step and none otherwise, counted from the list's
        // size before the check.
        const size_t before = f.notifier.sent.size();
        EXPECT_EQ(f.Check(s.minute, s.hour, s.side, s.value), s.fired);
        EXPECT_EQ(f.notifier.sent.size() - before, s.fired >= 0 ? 1u : 0u);
        if (s.fired >= 0) {
            EXPECT_EQ(f.alerts.spikeSlot, s.fired);
            // A fired record keeps the bar's minute in word1 and its hour in word2; that stamp is
            // what marks it as sounded for that bar.
            EXPECT_EQ(f.alerts.spikes[s.fired].word1, s.minute);
            EXPECT_EQ(f.alerts.spikes[s.fired].word2, s.hour);
        }
    }
    // Every send is a spike alert to the main window, made after the record lock was let go.
    for (const auto& s : f.notifier.sent) {
        EXPECT_EQ(s.command, CMD_SPIKE_ALERT);
        EXPECT_EQ(s.target, CommandTarget::kMainWindow);
        EXPECT_TRUE(s.lockFree);
    }
}

TEST(SpikeLevels, ADeadOrZeroLevelDoesNotHideALowerLiveOne) {
    Fixture f;
    SetLevel(&f.alerts.spikes[0], 100);
    SetLevel(&f.alerts.spikes[1], 200, /*use=*/false);
    SetLevel(&f.alerts.spikes[2], 0);
    SetLevel(&f.alerts.spikes[3], 1000);
    // Level 200 is off, level 0 never counts and 1000 lies above the value, so 500 fires the live
    // 100 at slot 0.
    EXPECT_EQ(f.Check(31, 9, kSideBuy, 500), 0);
    EXPECT_STREQ(f.alerts.alertSubject, "Buy Spike");
    EXPECT_STREQ(f.alerts.alertText, "A 500 share Buy spike was recorded in SPY ");
    // A sell level equal to the value fires, here at slot 4 + 1.
    SetLevel(&f.alerts.spikes[4 + 1], 50);
    EXPECT_EQ(f.Check(31, 9, kSideSell, 50), 5);
    EXPECT_STREQ(f.alerts.alertSubject, "Sell Spike");
}

TEST(SpikeLevels, DisplayModeFlipSettingAndFilterChooseTheCounters) {
    ChartRecord chart;
    ASSERT_TRUE(AllocChartRecord(5, &chart));
    // Counters are set only at index 4, the newest of the five bars, and that is where both checks
    // below read them.
    const int n = 4;
    for (int f = 0; f < kTradeFilters; ++f) {
        // Each chart value encodes its filter and series index, e.g. filter 0, series 3 holds
        // 1003.3, so an expected value shows which series was read.
        for (int k = 0; k < kSeriesF64Count; ++k) chart.series[f].f64[k][n] = 1000 * (f + 1) + k + 0.3;
    }
    UpdateRecord totals{};
    for (int f = 0; f < kTradeFilters; ++f) {
        for (int g = 0; g < kFlowGroups; ++g) {
            // Bar totals encode filter and group the same way, e.g. filter 1, group 2 gives 221 as
            // the buy count and 222 as the sell count.
            FlowB(totals.flow[f], g) = 100 * (f + 1) + 10 * g + 1;
            FlowC(totals.flow[f], g) = 100 * (f + 1) + 10 * g + 2;
        }
    }
    struct Row {
        int mode;
        bool flipRemoved;
        int filter;
        bool checks;
        double chartBuy, chartSell;
        double totalsBuy, totalsSell;
    };
    // Chart values are expected at float precision, as the float literals show.
    const float s3 = 1003.3f, s4 = 1004.3f;
    // Mode 1 reads series 3 and 4 and group 0, or, with flip trades removed, series 28 and 29 and
    // group 4. Mode 2 reads series 13 and 14 and group 2, and mode 4 reads series 18 and 19 and
    // group 3. Modes 3 and 5 are checked with zero values, and a filter outside 0 to 2 is not
    // checked at all.
    const Row rows[] = {
        {1, false, 0, true, s3, s4, 101, 102},
        {1, true, 0, true, 1028.3f, 1029.3f, 141, 142},
        {2, false, 1, true, 2013.3f, 2014.3f, 221, 222},
        {2, true, 1, true, 2013.3f, 2014.3f, 221, 222},  // the flip setting is mode 1's only
        {4, false, 2, true, 3018.3f, 3019.3f, 331, 332},
        {3, false, 0, true, 0, 0, 0, 0},
        {5, false, 0, true, 0, 0, 0, 0},
        {2, false, 3, false, 0, 0, 0, 0},
        {2, false, -1, false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("mode " + std::to_string(r.mode) + " filter " + std::to_string(r.filter));
        SpikeChoice c;
        c.displayMode = r.mode;
        c.flipTradesRemoved = r.flipRemoved;
        c.tradeFilter = r.filter;
        // Starting both at -1 shows that zeros are written to the outputs even when the check does
        // not apply.
        double buy = -1, sell = -1;
        EXPECT_EQ(SpikeValuesOnChart(&chart, c, &buy, &sell), r.checks);
        EXPECT_EQ(buy, r.chartBuy);
        EXPECT_EQ(sell, r.chartSell);
        EXPECT_EQ(SpikeValuesOnBarTotals(&totals, c, &buy, &sell), r.checks);
        EXPECT_EQ(buy, r.totalsBuy);
        EXPECT_EQ(sell, r.totalsSell);
    }
}

TEST(SpikeLevels, LiveUpdatesAtIntervalOneAlertUnderThePreviousUpdatesBarEnd) {
    Fixture f;
    ChartRecord chart;
    ASSERT_TRUE(AllocChartRecord(30, &chart));
    for (int i = 0; i < 30; ++i) {
        chart.day[i] = 3;
        chart.month[i] = 3;
        chart.year[i] = 2026;
        chart.close[i] = 100;
    }
    // The newest chart bar is stamped 10:32, the same as the bar end set in the live state below.
    chart.hour[29] = 10;
    chart.minute[29] = 32;
    f.feed.interval = 1;
    f.feed.session.connected = 1;
    f.feed.history.targetRecord = &chart;
    ASSERT_TRUE(SetSymbolInterest(&f.feed, "SPY"));
    f.feed.live.sessionDay = 3;
    f.feed.live.sessionMonth = 3;
    f.feed.live.sessionYear = 2026;
    f.feed.live.barEndHour = 10;  // an update of the bar ending 10:32 was applied
    f.feed.live.barEndMinute = 32;
    TradeflowAlertChecks checks(&f.alerts);
    // Mode 1 with flip trades kept and filter 0 reads flow group 0, which is the group the updates
    // below set.
    f.feed.spikeChoice = SpikeChoice{1, false, 0};
    f.feed.alerts = &checks;
    SetLevel(&f.alerts.spikes[0], 100);  // buy 1
    SetLevel(&f.alerts.spikes[4], 50);   // sell 1
    // A send lets the lock go: the main window reads the slot as the handler does.
    std::vector<int> played;
    // The lock_guard here needs the lock to be free at the moment of the send; played then holds
    // spikeSlot as it stood at each send.
    f.notifier.onSend = [&](int command) {
        if (command == CMD_SPIKE_ALERT) {
            std::lock_guard<std::mutex> lock(f.feed.recordLock);
            played.push_back(f.alerts.spikeSlot);
        }
    };

    auto apply = [&](int h, int m, int s, int buy, int sell) {
        UpdateRecord u{};
        u.hour = uint8_t(h);
        u.minute = uint8_t(m);
        u.second = uint8_t(s);
        u.close = u.high = u.low = u.open = 100;
        FlowB(u.flow[0], 0) = buy;
        FlowC(u.flow[0], 0) = sell;
        return ApplyTradeUpdate(&f.feed, "SPY", &u);
    };
    apply(10, 31, 10, 150, 60);  // sell first, then buy
    // Buy 150 passes level 100 and sell 60 passes level 50, so the sell slot 4 is recorded ahead
    // of the buy slot 0.
    EXPECT_EQ(played, (std::vector<int>{4, 0}));
    apply(10, 31, 20, 160, 70);  // the same bar: nothing again
    EXPECT_EQ(played.size(), 2u);
    apply(10, 32, 0, 170, 0);  // first update of the next bar: still the previous stamp
    EXPECT_EQ(played.size(), 2u);
    // The second update of the 10:32 bar is checked under the new stamp, so buy 180 sounds level
    // 100 again; a sell of 0 never fires.
    apply(10, 32, 10, 180, 0);
    EXPECT_EQ(played, (std::vector<int>{4, 0, 0}));
    for (const auto& s : f.notifier.sent) {
        if (s.command == CMD_SPIKE_ALERT) {
            EXPECT_TRUE(s.lockFree);
        }
    }
}

// --- Limits ------------------------------------------------------------------------------------

TEST(Limits, ACrossingFiresOnceUntilResetAndADeadLimitIsStillMarkedFired) {
    Fixture f;
    SetLevel(&f.alerts.limits[kLimitUp], 101.5);
    SetLevel(&f.alerts.limits[kLimitDown], 99.0, /*use=*/false);
    auto check = [&](double price) {
        RecordSection section(f.feed);
        CheckLimitAlarms(section, f.alerts, price);
    };
    check(100);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 0);
    // Reaching the level exactly counts as a crossing.
    check(101.5);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 1);
    EXPECT_EQ(f.alerts.limitSlot, kLimitUp);
    // Once fired, the up limit stays quiet however far the price goes.
    check(102);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 1);
    check(98);  // the down limit is crossed silently...
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 1);
    // A word1 of 1 is the limit's fired mark, and it is set even with the limit's sound off.
    EXPECT_EQ(f.alerts.limits[kLimitDown].word1, 1);
    f.alerts.limits[kLimitDown].use = 1;  // ...so turning its sound on later sounds nothing
    check(97);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 1);
    // Resetting clears the fired marks, so 97, below the down level of 99, now sounds it.
    ResetLimits(&f.alerts);
    check(97);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 2);
    EXPECT_EQ(f.alerts.limitSlot, kLimitDown);
    // A level of 0 is off.
    NoLimitsFile(&f.alerts);
    ResetLimits(&f.alerts);
    // With the levels cleared, neither a price of 0 nor a very high one fires.
    check(0);
    check(1e9);
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 2);
    for (const auto& s : f.notifier.sent) EXPECT_TRUE(s.lockFree);
}

TEST(Limits, MarkedFiredLimitsStaySilentUntilReset) {
    Fixture f;
    SetLevel(&f.alerts.limits[kLimitUp], 10);
    // Marking every limit fired before any check keeps a crossing at 11 over the level of 10
    // silent.
    MarkLimitsFired(&f.alerts);
    {
        RecordSection section(f.feed);
        CheckLimitAlarms(section, f.alerts, 11);
    }
    EXPECT_EQ(f.notifier.Count(CMD_LIMIT_ALERT), 0);
}

// --- Clock -------------------------------------------------------------------------------------

TEST(ClockAlert, LagBeyondTheThresholdSoundsOncePerNewestBarMinute) {
    TradeflowAlerts a;
    a.clock.email = 1;  // "Check Timer"
    a.clock.use = 1;
    // A word1 of -1 matches no bar minute, so the first lagging bar can fire.
    a.clock.word1 = -1;
    // The threshold is 3 minutes, and estOffset adds 3 hours to the local clock before it is
    // compared with the newest bar.
    a.clockMinutes = 3;
    a.estOffset = 3;
    auto at = [](int h, int m, int s) {
        LocalDateTime t;
        t.year = 2026;
        t.month = 3;
        t.day = 3;
        t.hour = h;
        t.minute = m;
        t.second = s;
        return t;
    };
    EXPECT_FALSE(CheckClockSynch(&a, 10, 0, at(7, 2, 59)));  // 10:02: within 3 minutes
    EXPECT_FALSE(CheckClockSynch(&a, 10, 0, at(7, 3, 0)));   // exactly 3: not beyond
    EXPECT_TRUE(CheckClockSynch(&a, 10, 0, at(7, 4, 0)));    // 10:04
    // word1 keeps the minute of the newest bar that fired, here 0, and that blocks a second sound
    // for the same bar.
    EXPECT_EQ(a.clock.word1, 0);
    EXPECT_FALSE(CheckClockSynch(&a, 10, 0, at(7, 5, 0)));   // same newest bar: once
    EXPECT_TRUE(CheckClockSynch(&a, 10, 1, at(7, 9, 0)));    // the next bar lags too
    // The lag is measured both ways: a bar at 10:30 against a clock at 10:00 is 30 minutes off.
    EXPECT_TRUE(CheckClockSynch(&a, 10, 30, at(7, 0, 0)));   // a bar ahead of the clock counts too
    EXPECT_FALSE(CheckClockSynch(&a, 16, 0, at(7, 0, 0)));   // from 16:00 on: nothing
    EXPECT_TRUE(CheckClockSynch(&a, 15, 59, at(22, 0, 0)));  // 22 + 3 wraps to 1:00 of the next day
    a.clock.email = 0;
    EXPECT_FALSE(CheckClockSynch(&a, 10, 2, at(9, 0, 0)));  // check off
    a.clock.email = 1;
    a.clock.use = 0;
    EXPECT_FALSE(CheckClockSynch(&a, 10, 3, at(9, 0, 0)));  // fires silently...
    EXPECT_EQ(a.clock.word1, 3);                            // ...and is remembered
}

TEST(ClockAlert, RunsOnTheNewestBarWithTheInjectedClockAndPlaysTheClockSound) {
    TradeflowFeed feed;
    TradeflowAlerts a;
    ChartRecord chart;
    ASSERT_TRUE(AllocChartRecord(10, &chart));
    chart.hour[9] = 10;
    chart.minute[9] = 0;
    a.clock.email = 1;
    a.clock.use = 1;
    a.clock.loop = 1;
    a.clock.word1 = -1;
    std::snprintf(a.clock.path, sizeof a.clock.path, "clock.wav");
    // The injected clock takes the place of the system time, so the outcome does not depend on
    // when the test runs.
    feed.localClock = [] {
        LocalDateTime t;
        t.year = 2026;
        t.month = 1;
        t.day = 5;
        t.hour = 7;
        t.minute = 4;
        return t;
    };
    RecordingSounds out;
    EXPECT_TRUE(RunClockCheck(feed, a, &chart, out));
    // The second run finds the same newest bar already fired and plays nothing.
    EXPECT_FALSE(RunClockCheck(feed, a, &chart, out));
    ASSERT_EQ(out.calls.size(), 1u);
    EXPECT_EQ(out.calls[0].what, "play");
    EXPECT_EQ(out.calls[0].path, "clock.wav");
    EXPECT_TRUE(out.calls[0].loop);
}

// --- Sounds ------------------------------------------------------------------------------------

TEST(AlertSounds, PlayTheRecordWhenLiveThenBringTheWindowToTheFront) {
    TradeflowFeed feed;
    TradeflowAlerts a;
    SetLevel(&a.spikes[6], 5, true, "spike7.wav");
    a.spikes[6].loop = 1;
    SetLevel(&a.limits[kLimitDown], 5, true, "down.wav");
    // spikeToFront makes a spike sound bring the window forward after it plays; the limit sound
    // below does not.
    a.spikeToFront = 1;
    RecordingSounds out;
    PlaySpikeSound(feed, a, 6, out, out);
    PlayLimitSound(feed, a, kLimitDown, out, out);
    // With its sound off, a limit record plays nothing.
    a.limits[kLimitDown].use = 0;
    PlayLimitSound(feed, a, kLimitDown, out, out);
    PlaySpikeSound(feed, a, 8, out, out);  // no such slot
    // A negative limit slot is ignored as well.
    PlayLimitSound(feed, a, -1, out, out);
    ASSERT_EQ(out.calls.size(), 3u);
    EXPECT_EQ(out.calls[0].what, "play");
    EXPECT_EQ(out.calls[0].path, "spike7.wav");
    EXPECT_TRUE(out.calls[0].loop);
    EXPECT_EQ(out.calls[1].what, "front");
    EXPECT_EQ(out.calls[2].what, "play");
    EXPECT_EQ(out.calls[2].path, "down.wav");
    EXPECT_FALSE(out.calls[2].loop);
}

TEST(AlertSounds, TheProgramsAlarmsUseTheirOutput) {
    RecordingSounds out;
    TradeflowFeed feed;
    TradeflowAlarms alarms(feed, out, out);
    alarms.ZeroAlarmRecords();
    {
        // The alarm records are shared under the feed's record lock, so they are set while it is
        // held.
        std::lock_guard<std::mutex> lock(feed.recordLock);
        SetLevel(&alarms.alerts().limits[kLimitUp], 1, true, "up.wav");
        alarms.alerts().limitSlot = kLimitUp;
    }
    alarms.PlayLastLimitAlert();
    alarms.StopSounds();
    // An empty test path plays nothing; a named one plays once, without looping.
    alarms.PlayTestSound("");
    alarms.PlayTestSound("t.wav");
    ASSERT_EQ(out.calls.size(), 3u);
    EXPECT_EQ(out.calls[0].path, "up.wav");
    EXPECT_EQ(out.calls[1].what, "stop");
    EXPECT_EQ(out.calls[2].path, "t.wav");
    EXPECT_FALSE(out.calls[2].loop);
}

TEST(AlarmRecords, RestoringEditableFieldsKeepsTheRunTimeWords) {
    AlarmRecord saved{};
    SetLevel(&saved, 100, true, "a.wav");
    saved.word1 = 0;
    AlarmRecord now = saved;
    SetLevel(&now, 7, false, "b.wav");
    now.loop = 1;
    now.email = 1;
    now.word1 = 31;  // fired while the dialog was open
    now.word2 = 10;
    // The path, level, use, loop and email come back from the saved copy. word1 and word2, the
    // fired stamp, keep the values set while the dialog was open.
    RestoreEditableFields(&now, saved);
    EXPECT_STREQ(now.path, "a.wav");
    EXPECT_EQ(now.level, 100);
    EXPECT_EQ(now.use, 1);
    EXPECT_EQ(now.loop, 0);
    EXPECT_EQ(now.email, 0);
    EXPECT_EQ(now.word1, 31);
    EXPECT_EQ(now.word2, 10);
}
