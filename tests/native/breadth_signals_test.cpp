// Signal engine and alarm lines on a hand-built history of 60 bars: 13 half-hour
// bars a day (10:00 .. 16:00) from 10 March 2025, open 100 + i, close 100.5 + i,
// model 1 with weight 100 and a value built from per-bar steps (the slope of a
// bar is its step).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "alarm_lines.h"
#include "breadth_outputs.h"
#include "breadth_records.h"
#include "signal_engine.h"

namespace {

// Bar count and capacity of every record the fixture allocates. At 13 bars a day, bar 59 falls on
// 14 March at 13:30: 59 / 13 = 4 days on, 59 % 13 = slot 7, so 10 + 7 / 2 = 13 h and 30 min. Bar
// 58 is 13:00, which is why the live lines below carry those two times.
constexpr int N = 60;

// Records every line, sound, sound flag, timer and reported position the engine sends. Clear
// empties all five so a later step in the same test is checked on its own output.
struct Outputs : RecordedOutputs {
    void Clear() {
        lines.clear();
        sounds.clear();
        soundFlags.clear();
        timers.clear();
        positions.clear();
    }
};

// Holds the bar record, model 1 (the signal model), model 2 (left as allocated unless
// MoveWithDailyTrend fills it as a daily model), the signal record, an engine and the recorder the
// engine writes to. Every test builds a fresh one because the engine and signal record keep state
// between calls.
struct History {
    BarRecord bar;
    ModelRecord m1, m2;
    SignalRecord sig;
    SignalEngine engine;
    Outputs out;

    // signalBars gives the signal record a capacity other than N;
    // RecordsOfAnotherCapacityAreNotStepped checks that a mismatch with the 60-bar records leaves
    // every step undone.
    explicit History(uint8_t mode, int signalBars = N) {
        AllocBarRecord(N, &bar);
        AllocModelRecord(N, &m1);
        AllocModelRecord(N, &m2);
        AllocSignalRecord(signalBars, 1000, &sig);
        for (int i = 0; i < N; ++i) {
            // k is the half-hour slot within the day: slot 0 is 10:00 and slot 12 is 16:00, and
            // every 13 bars move the day on by one.
            int k = i % 13;
            SetTime(i, 10 + i / 13, 10 + k / 2, (k % 2) * 30);
            // These prices make every expected line traceable: bar 30 opens at 130, bar 40 closes
            // at 140.50, and bar 59 opens at 159 and closes at 159.50.
            bar.open[i] = 100.0 + i;
            bar.close[i] = 100.5 + i;
            // The weight shown as "Sig Weight" is inputA less inputB, here 1100 - 1000 = 100.
            // Tests that need another weight set inputA to 1000 plus that weight.
            m1.inputA[i] = 1100.0;
            m1.inputB[i] = 1000.0;
            m1.ownInput[i] = 1;  // loaded history: every bar holds its own inputs
        }
        // The mode decides which alarms show lines and play sounds, and which replay
        // GenerateBackSignalsOfMode runs.
        engine.signalMode = mode;
        // Routes the engine's lines, sounds, timers and positions into out, so every assertion
        // reads this recorder.
        engine.out.SendTo(out);
    }
    // Copying is deleted, so each History is built in place where a test uses it.
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    // Writes one time into both the bar record and model 1 so they agree on every bar.
    // ModelBehindNewestBar breaks that agreement on the newest bar, and the engine's behaviour
    // differs between the two cases.
    void SetTime(int i, int day, int hour, int minute) {
        bar.year[i] = m1.year[i] = 2025;
        bar.month[i] = m1.month[i] = 3;
        bar.day[i] = m1.day[i] = day;
        bar.hour[i] = m1.hour[i] = hour;
        bar.minute[i] = m1.minute[i] = minute;
    }
    // Value steps: +up to bar `turnAt` - 1, then -down; trend 1 before the turn
    // bar and 2 from it, value turn 2 on it (turnAt >= N: no turn).
    void RiseThenFall(int turnAt, double up = 10.0, double down = 10.0) {
        // Bar 0 keeps its allocated value as the base, and each later value is the one before plus
        // the step. For turnAt 40 the value climbs by 10 up to bar 39 and falls by 10 from bar 40
        // on, with valueTurn set on bar 40 only. turnAt N leaves every bar rising with trend 1.
        for (int i = 1; i < N; ++i) {
            double step = i < turnAt ? up : -down;
            m1.slope[i] = step;
            m1.value[i] = m1.value[i - 1] + step;
            m1.trendState[i] = i < turnAt ? kTurnUp : kTurnDown;
            m1.valueTurn[i] = i == turnAt ? kTurnDown : 0;
        }
    }
    // Rebuilds one bar's value from the bar before; later bars keep their old values. Tests
    // therefore change steps only on the newest bars, or in rising bar order.
    void SetStep(int i, double step) {
        m1.slope[i] = step;
        m1.value[i] = m1.value[i - 1] + step;
    }
    // The live path has rolled bar 0 but the advance instrument has not traded
    // in the new bar yet: model 1's newest bar still carries the old time.
    void ModelBehindNewestBar() { m1.minute[N - 1] = bar.minute[N - 1] + 1; }
};

}  // namespace

// --- signal engine ----------------------------------------------------------

TEST(SignalEngine, BackReplayEntersExitsEarlyAndReversesOnTheSlopeChange) {
    // Entry and slope-change lines carry the time of the bar before the one acted on: bar 30's
    // entry reads 11:30 and bar 41's 10:30. The early line reads bar 40's 10:30 in slope-change
    // mode but bar 39's 10:00 in threshold mode. It shows bar 40's close of 140.50 and bar 39's
    // slope of 10. Slope-change mode shows no entry line.
    struct Case {
        uint8_t mode;
        std::vector<std::string> lines;
    } cases[] = {
        {kSlopeChangeMode,
         {"03-13-2025  10:30\tEARLY NEG SLOPE CHG\t140.50  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow",
          "03-13-2025  10:30\tNEG SLOPE CHANGE\t141.00  Sig Weight: 100 \tSlope: -10 ", " ",
          "**End Of BackSig Generation**", " "}},
        {kThresholdMode,
         {"03-12-2025  11:30\tENTER LONG\t130.00  Sig Weight: 100 \tSlope: 10 ",
          "03-13-2025  10:00\tEARLY ENTER SHORT\t140.50  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow",
          "03-13-2025  10:30\tENTER SHORT\t141.00  Sig Weight: 100 \tSlope: -10 ", " ", "**End Of BackSig Generation**",
          " "}},
    };
    for (const Case& c : cases) {
        // A fresh history per case, since the replay leaves position and alarm bytes in the signal
        // record.
        History h(c.mode);
        // The turn falls on bar 40 (13 March 10:30): the value rises by 10 up to bar 39 and falls
        // by 10 after.
        h.RiseThenFall(40);
        // The last flag turns the alarm lines on; BackReplayWithoutShow passes 0 there and gets
        // only the end lines.
        GenerateBackSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, 1, h.engine);

        EXPECT_EQ(h.out.lines, c.lines);
        EXPECT_TRUE(h.out.sounds.empty());  // the replay never plays
        // Long at the open of bar 30; the early alarm on the turn bar 40 closes
        // at its open; the slope change at 41 lets the short entry through.
        EXPECT_EQ(h.sig.signal[30], kLong);
        EXPECT_EQ(h.sig.entryPrice[30], 130.0);
        EXPECT_EQ(h.sig.entryHour[30], 12);  // bar 30 ends 12:00
        EXPECT_EQ(h.sig.entryMinute[30], 0);
        // The exit price is bar 40's open, 140, while the early line shows its close, 140.50.
        EXPECT_EQ(h.sig.exitMark[40], kExitMark);
        EXPECT_EQ(h.sig.exitPrice[40], 140.0);
        EXPECT_EQ(h.sig.exitMinute[40], 30);
        EXPECT_EQ(h.sig.signal[41], kShort);
        EXPECT_EQ(h.sig.entryPrice[41], 141.0);
        for (int i = 30; i < N; ++i) {
            // The expected run: long on bars 30 to 39, flat on the early-alarm bar 40, short from
            // bar 41 to the end.
            uint8_t expected = i < 40 ? kLong : (i == 40 ? kFlat : kShort);
            EXPECT_EQ(h.m1.position[i], expected) << "bar " << i;
        }
        // No position is written before the entry bar.
        EXPECT_EQ(h.m1.position[29], 0);
        EXPECT_EQ(h.sig.position, kShort);
        // The entry byte is still raised after the replay; SecondReplayStartsFlat relies on that.
        EXPECT_EQ(h.sig.entryAlarm, 1);
        EXPECT_EQ(h.sig.slopeChangePending, 0);
    }
}

TEST(SignalEngine, BackReplayWithoutShowChangesTheSameStateAndWritesNoAlarm) {
    // Two identical histories that differ only in the show flag, so any difference in state would
    // come from showing.
    History shown(kThresholdMode), silent(kThresholdMode);
    shown.RiseThenFall(40);
    silent.RiseThenFall(40);
    GenerateBackSignals(&shown.bar, &shown.m1, &shown.m2, &shown.sig, 1, 1, shown.engine);
    GenerateBackSignals(&silent.bar, &silent.m1, &silent.m2, &silent.sig, 1, 0, silent.engine);
    // With showing off, only the blank line, end marker and blank line are written.
    EXPECT_EQ(silent.out.lines, (std::vector<std::string>{" ", "**End Of BackSig Generation**", " "}));
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(silent.m1.position[i], shown.m1.position[i]) << "bar " << i;
        EXPECT_EQ(silent.sig.signal[i], shown.sig.signal[i]) << "bar " << i;
        EXPECT_EQ(silent.sig.exitMark[i], shown.sig.exitMark[i]) << "bar " << i;
    }
    EXPECT_EQ(silent.sig.position, shown.sig.position);
    EXPECT_EQ(silent.sig.entryAlarm, shown.sig.entryAlarm);
    EXPECT_EQ(silent.sig.earlyAlarm, shown.sig.earlyAlarm);
    EXPECT_EQ(silent.sig.exitAlarm, shown.sig.exitAlarm);
}

TEST(SignalEngine, SecondReplayStartsFlatWithTheAlarmBytesOfTheFirst) {
    History h(kThresholdMode);
    h.RiseThenFall(40);
    GenerateBackSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, 1, h.engine);
    ASSERT_EQ(h.sig.entryAlarm, 1);
    // Cleared so that only the second replay's lines are checked.
    h.out.Clear();
    GenerateBackSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, 1, h.engine);
    // The entry at bar 30 is taken again, but its alarm is still marked raised.
    EXPECT_EQ(h.sig.signal[30], kLong);
    EXPECT_EQ(h.m1.position[30], kLong);
    // The first line is the early alarm, not ENTER LONG. The long is entered again, but its line
    // is held back because entryAlarm is still 1 from the first replay.
    EXPECT_EQ(h.out.lines.front(),
              "03-13-2025  10:00\tEARLY ENTER SHORT\t140.50  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow");
}

TEST(SignalEngine, LiveStopAndReverseAtTheOpenOfTheNextBar) {
    // Both modes reach the same state; they differ only in what is shown and played.
    struct Case {
        uint8_t mode;
        std::vector<std::string> lines;
        std::vector<std::string> sounds;
    } cases[] = {
        {kSlopeChangeMode, {}, {}},  // exit and entry are silent in this mode
        {kThresholdMode,
         {"03-14-2025  13:00\tENTER SHORT SIGNAL\t159.00  Sig Weight: 100 \tSlope: -10 "},
         {"Alert1.wav"}},
    };
    for (const Case& c : cases) {
        History h(c.mode);
        h.RiseThenFall(58);  // the value turned down on the bar before the newest
        // With model 1's newest bar behind, the turn on bar 58 is read as the just-completed
        // bar's, so the stop fires on this step.
        h.ModelBehindNewestBar();
        h.sig.position = kLong;
        // The long is already reported, so threshold mode writes no "Last RT Trade" line before
        // the entry line.
        h.engine.lastReportedPosition = kLong;
        h.engine.backSignalsRan = 1;
        // completedBar marks this step as the close of a bar; OpenBarUpdateDoesNotStop shows that
        // nothing stops without it.
        h.engine.completedBar = 1;
        StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);

        const int i = N - 1;
        // The stop and the reverse both use bar 59's open, 159, while closeCopy keeps its close,
        // 159.50.
        EXPECT_EQ(h.sig.exitMark[i], kExitMark);
        EXPECT_EQ(h.sig.exitPrice[i], 159.0);
        EXPECT_EQ(h.sig.signal[i], kShort);
        EXPECT_EQ(h.sig.entryPrice[i], 159.0);
        EXPECT_EQ(h.sig.closeCopy[i], 159.5);
        EXPECT_EQ(h.sig.position, kShort);
        EXPECT_EQ(h.m1.position[i], kShort);
        EXPECT_EQ(h.sig.exitAlarm, 0);  // cleared again by the entry
        EXPECT_EQ(h.sig.entryAlarm, 1);
        EXPECT_EQ(h.out.lines, c.lines);
        EXPECT_EQ(h.out.sounds, c.sounds);
        // Only the final short is sent; no flat between the exit and the entry is reported.
        EXPECT_EQ(h.out.positions, std::vector<int>{kShort});
    }
}

TEST(SignalEngine, OpenBarUpdateDoesNotStop) {
    History h(kSlopeChangeMode);
    h.RiseThenFall(58);
    h.ModelBehindNewestBar();
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);  // completed-bar flag clear
    // This is the same turn as in the stop test, but on an open-bar update: the long stays and no
    // exit is marked.
    EXPECT_EQ(h.sig.position, kLong);
    EXPECT_EQ(h.sig.exitMark[N - 1], 0);
    EXPECT_EQ(h.m1.position[N - 1], kLong);
}

TEST(SignalEngine, EarlyAlarmClosesThePositionAndBlocksEntriesUntilASlopeChange) {
    History h(kSlopeChangeMode);
    h.RiseThenFall(59);  // the newest bar, already in the model, turns down
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    // No ModelBehindNewestBar here, so model 1 already holds bar 59 and its turn counts on this
    // open-bar step.
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    const int i = N - 1;
    // The early line uses bar 59's time (13:30), its close (159.50) and its slope (-10).
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{
                  "03-14-2025  13:30\tEARLY NEG SLOPE CHG\t159.50  Sig Weight: 100 \tSlope: -10 \tSCP: VeryLow"});
    EXPECT_EQ(h.out.sounds, std::vector<std::string>{"Alert1.wav"});
    // The sound arms one stop timer with 30000.
    EXPECT_EQ(h.out.timers, (std::vector<std::pair<int, unsigned>>{{2, 30000u}}));
    // The early alarm closes the long by itself, with no completed bar needed.
    EXPECT_EQ(h.sig.exitPrice[i], 159.0);  // at the open, not at the alarm's close
    EXPECT_EQ(h.sig.exitMark[i], kExitMark);
    EXPECT_EQ(h.sig.position, kFlat);
    EXPECT_EQ(h.m1.position[i], kFlat);
    EXPECT_EQ(h.sig.earlyAlarm, 1);

    // The bar closes without the turn; the next completed bar enters nothing.
    h.out.Clear();
    // RiseThenFall(N) takes the turn back out, so every bar rises again.
    h.RiseThenFall(N);
    h.engine.completedBar = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    // Even on a completed bar with the trend up, no long is entered, because the raised early byte
    // blocks entries.
    EXPECT_EQ(h.sig.signal[i], 0);
    EXPECT_EQ(h.sig.position, kFlat);
    EXPECT_TRUE(h.out.lines.empty());

    // A confirmed turn on the bar before: the slope-change alarm clears the early
    // flag and the short entry follows at the open.
    h.RiseThenFall(58);
    h.ModelBehindNewestBar();
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    // The line carries bar 58's time (13:00), bar 59's open (159) and the slope of -10.
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{"03-14-2025  13:00\tNEG SLOPE CHANGE\t159.00  Sig Weight: 100 \tSlope: -10 "});
    EXPECT_EQ(h.sig.signal[i], kShort);
    EXPECT_EQ(h.sig.position, kShort);
    EXPECT_EQ(h.sig.earlyAlarm, 0);
    EXPECT_EQ(h.sig.slopeChangePending, 0);  // the entry cleared it
}

TEST(SignalEngine, EarlyAlarmWaitsUntilTheModelHoldsTheNewestBar) {
    History h(kSlopeChangeMode);
    h.RiseThenFall(59);
    // Bar 59's turn is not yet in the model, so no early alarm fires and the long stays.
    h.ModelBehindNewestBar();
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    EXPECT_EQ(h.sig.position, kLong);
    EXPECT_EQ(h.sig.earlyAlarm, 0);
    EXPECT_TRUE(h.out.lines.empty());
}

// At a roll the model takes the new bar's time while its inputs are still those
// of the bar before: the early alarm waits for the new bar's first value.
TEST(SignalEngine, EarlyAlarmWaitsAfterARollUntilTheNewBarHasAValue) {
    History h(kThresholdMode);
    h.RiseThenFall(N - 1);  // the newest bar turns against the trend
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    h.engine.lastReportedPosition = kLong;
    h.m1.ownInput[N - 1] = 0;  // rolled: same time as the bar, no value of its own
    h.engine.completedBar = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    // Cleared again so the next call is an open-bar update.
    h.engine.completedBar = 0;
    EXPECT_EQ(h.sig.position, kLong);
    EXPECT_EQ(h.sig.earlyAlarm, 0);
    EXPECT_TRUE(h.out.lines.empty());

    h.m1.ownInput[N - 1] = 1;  // the first advance value of the new bar
    // The same bar now has its own value. The early alarm fires on the open-bar step with
    // threshold mode's wording and closes the long.
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{
                  "03-14-2025  13:30\tEARLY ENTER SHORT\t159.50  Sig Weight: 100 \tSlope: -10 \tSCP: VeryLow"});
    EXPECT_EQ(h.sig.position, kFlat);
}

TEST(SignalEngine, PendingCheckReleasesTheEntryOnceTheTrendHeld) {
    History h(kThresholdMode);
    h.RiseThenFall(N);  // trend 1 on the last three bars
    h.sig.slopeChangePending = 1;
    h.sig.earlyAlarm = 1;
    h.engine.backSignalsRan = 1;
    h.engine.completedBar = 1;
    h.engine.lastReportedPosition = kFlat;
    // Pending and early are both raised. A completed bar with trend 1 held releases the entry
    // anyway and clears pending.
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    EXPECT_EQ(h.sig.slopeChangePending, 0);
    EXPECT_EQ(h.sig.signal[N - 1], kLong);
    // The entry is at bar 59's open (159); the line shows bar 58's time (13:00) and a slope of 10.
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{"03-14-2025  13:00\tENTER LONG SIGNAL\t159.00  Sig Weight: 100 \tSlope: 10 "});

    // A flat value on the bar before enters nothing.
    History still(kSlopeChangeMode);
    still.RiseThenFall(N);
    // Only bar 58 is rebuilt: its value equals bar 57's, while bar 59 keeps its old value and
    // slope.
    still.SetStep(N - 2, 0.0);
    still.engine.backSignalsRan = 1;
    still.engine.completedBar = 1;
    // The exit byte is cleared because the trend held on the two bars before, even though no entry
    // follows.
    still.sig.exitAlarm = 1;
    StepLiveSignals(&still.bar, &still.m1, &still.m2, &still.sig, still.engine);
    EXPECT_EQ(still.sig.position, kFlat);
    EXPECT_EQ(still.sig.signal[N - 1], 0);
    EXPECT_EQ(still.sig.exitAlarm, 0);  // the trend held on the two bars before
}

TEST(SignalEngine, CompressNeedsAMoveBeyondTheBand) {
    // Every step sets bar 59's move and runs one open-bar step on the same history, so
    // compressActive carries from one step to the next.
    struct Step {
        double move;
        uint8_t active;
    } steps[] = {
        {75.0, 0}, {-75.0, 0}, {75.5, 1}, {75.0, 1}, {-80.0, 1}, {74.9, 0}, {-75.5, 1}, {-74.9, 0},
    };
    // Traced through the steps: 75 either way stays off, and 75.5 raises it. 75 and -80 then keep
    // it raised, 74.9 clears it, -75.5 raises it again and -74.9 clears it. Raising needs a move
    // of more than 75 either way; holding needs at least 75.
    History h(kSlopeChangeMode);
    h.RiseThenFall(N);
    // An open long is set. The flat history below stays off even with a move of 200.
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    for (const Step& s : steps) {
        h.SetStep(N - 1, s.move);
        StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
        EXPECT_EQ(h.sig.compressActive, s.active) << s.move;
        // The model's compress byte on bar 59 follows the active flag at every step.
        EXPECT_EQ(h.m1.compress[N - 1], s.active) << s.move;
    }
    // Flat: no compress.
    History flat(kSlopeChangeMode);
    flat.RiseThenFall(N);
    flat.engine.backSignalsRan = 1;
    flat.SetStep(N - 1, 200.0);
    StepLiveSignals(&flat.bar, &flat.m1, &flat.m2, &flat.sig, flat.engine);
    EXPECT_EQ(flat.sig.compressActive, 0);
}

TEST(SignalEngine, ReplayMarksOnlyTheFirstBarOfACompressStretch) {
    History h(kSlopeChangeMode);
    h.RiseThenFall(N);
    // Bar 35 jumps by 80 and every later bar goes back to 10, rebuilt in rising order so the
    // values stay consistent.
    h.SetStep(35, 80.0);
    for (int i = 36; i < N; ++i) h.SetStep(i, 10.0);
    GenerateBackSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, 1, h.engine);
    // Only bar 35 is marked; bars 36 onward get 0 although compress stays active.
    for (int i = 30; i < N; ++i) EXPECT_EQ(h.m1.compress[i], i == 35 ? 1 : 0) << "bar " << i;
    EXPECT_EQ(h.sig.compressActive, 1);  // the band does not clear it in the replay
}

TEST(SignalEngine, NothingLiveBeforeTheBackReplayRan) {
    History h(kThresholdMode);
    h.RiseThenFall(58);
    h.ModelBehindNewestBar();
    h.sig.position = kLong;
    h.engine.completedBar = 1;
    // backSignalsRan is left at 0, so the live step does nothing: no stop, no close copy, no model
    // position, no output.
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    EXPECT_EQ(h.sig.position, kLong);
    EXPECT_EQ(h.sig.closeCopy[N - 1], 0.0);
    EXPECT_EQ(h.m1.position[N - 1], 0);
    EXPECT_TRUE(h.out.lines.empty());
    EXPECT_TRUE(h.out.sounds.empty());
    EXPECT_TRUE(h.out.positions.empty());
}

TEST(SignalEngine, LastRealTimeTradeIsAnnouncedOnceInThresholdMode) {
    History h(kThresholdMode);
    h.RiseThenFall(N);
    h.sig.position = kLong;
    h.engine.backSignalsRan = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    // The second identical step writes no line, because the reported position was stored on the
    // first.
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    EXPECT_EQ(h.out.lines, std::vector<std::string>{"Last RT Trade = LONG"});
    EXPECT_EQ(h.engine.lastReportedPosition, kLong);

    History s(kSlopeChangeMode);
    s.RiseThenFall(N);
    s.sig.position = kShort;
    s.engine.backSignalsRan = 1;
    // Slope-change mode stores the reported position too, but writes no line.
    StepLiveSignals(&s.bar, &s.m1, &s.m2, &s.sig, s.engine);
    EXPECT_TRUE(s.out.lines.empty());
    EXPECT_EQ(s.engine.lastReportedPosition, kShort);
}

TEST(SignalEngine, RecordsOfAnotherCapacityAreNotStepped) {
    // The signal record has 61 bars against 60-bar bar and model records.
    History h(kThresholdMode, N + 1);
    h.RiseThenFall(40);
    h.engine.backSignalsRan = 1;
    h.engine.completedBar = 1;
    StepLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, h.engine);
    GenerateBackSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, 1, h.engine);
    // Neither the live step nor the replay touched the records: the position stays flat, bar 45
    // has no position, and only the three end lines are written.
    EXPECT_EQ(h.sig.position, kFlat);
    EXPECT_EQ(h.m1.position[45], 0);
    EXPECT_EQ(h.out.lines.size(), 3u);  // only the end lines of the replay
}

// --- alarm lines and sounds -------------------------------------------------

TEST(AlarmLines, LiveSlopeChangeOnTheFirstBarOfADayShowsThePreviousBarTime) {
    History h(kSlopeChangeMode);
    // Every bar rises by 12, so the line shows a slope of 12.
    h.RiseThenFall(N, 12.0);
    // Bar 58 becomes 14 March 16:00 and bar 59 becomes 15 March 10:00, the first bar of a new day.
    h.SetTime(N - 2, 14, 16, 0);
    h.SetTime(N - 1, 15, 10, 0);
    RaiseLiveAlarm(kAlarmSlopeChange, &h.sig, &h.bar, &h.m1, &h.m2, 123.456, h.engine);
    // The line takes its date from bar 59 and its time, 16:00, from bar 58. The price 123.456 is
    // shown with two decimals as 123.46.
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{"03-15-2025  16:00\tPOS SLOPE CHANGE\t123.46  Sig Weight: 100 \tSlope: 12 "});
    EXPECT_EQ(h.out.sounds, std::vector<std::string>{"Alert1.wav"});
}

TEST(AlarmLines, WhatEachCodeShowsAndPlaysByMode) {
    struct Case {
        uint8_t mode;
        uint8_t code;
        uint8_t position;
        const char* line;   // nullptr: no line
        const char* sound;  // nullptr: no sound
    } cases[] = {
        {kSlopeChangeMode, kAlarmSlopeChange, kFlat,
         "03-14-2025  13:00\tNEG SLOPE CHANGE\t12.50  Sig Weight: 100 \tSlope: -10 ", "Alert1.wav"},
        {kThresholdMode, kAlarmSlopeChange, kFlat, nullptr, nullptr},
        {kSlopeChangeMode, kAlarmEnter, kLong, nullptr, nullptr},
        {kThresholdMode, kAlarmEnter, kLong,
         "03-14-2025  13:00\tENTER LONG SIGNAL\t12.50  Sig Weight: 100 \tSlope: -10 ", "Alert1.wav"},
        {kSlopeChangeMode, kAlarmExit, kLong, nullptr, nullptr},
        {kThresholdMode, kAlarmExit, kLong, nullptr, nullptr},
        {kSlopeChangeMode, kAlarmSpread, kFlat, nullptr, nullptr},
        {kThresholdMode, kAlarmSpread, kFlat, "03-14-2025  13:30\tSPREAD ALARM\t12.50", "Alert2.wav"},
        {kThresholdMode, kAlarmCompress, kFlat, "03-14-2025  13:30\tCOMPRESS ALARM\t12.50", "Alert3.wav"},
        {kSlopeChangeMode, kAlarmEarly, kShort,
         "03-14-2025  13:30\tEARLY POS SLOPE CHG\t12.50  Sig Weight: 100 \tSlope: -10 \tSCP: VeryLow", "Alert1.wav"},
        {kSlopeChangeMode, kAlarmEarly, kFlat,
         "03-14-2025  13:30\tEARLY SLOPE CHG\t12.50  Sig Weight: 100 \tSlope: -10 \tSCP: VeryLow", "Alert1.wav"},
        {kThresholdMode, kAlarmEarly, kLong,
         "03-14-2025  13:30\tEARLY ENTER SHORT\t12.50  Sig Weight: 100 \tSlope: -10 \tSCP: VeryLow", "Alert2.wav"},
        {kThresholdMode, kAlarmThresholdMove, kFlat, nullptr, nullptr},
        {kThresholdMode, 0, kFlat, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        History h(c.mode);
        // Bar 59 carries a slope of -10. Slope-change and entry lines show 13:00 (bar 58); spread,
        // compress and early lines show 13:30 (bar 59).
        h.RiseThenFall(50);
        // The position picks the early wording: POS when short, plain when flat, and ENTER SHORT
        // with Alert2 when long in threshold mode.
        h.sig.position = c.position;
        RaiseLiveAlarm(c.code, &h.sig, &h.bar, &h.m1, &h.m2, 12.5, h.engine);
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " code " << int(c.code));
        if (c.line) {
            EXPECT_EQ(h.out.lines, std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(h.out.lines.empty());
        }
        if (c.sound) {
            EXPECT_EQ(h.out.sounds, std::vector<std::string>{c.sound});
            // Every played sound uses the same four flags together and arms exactly one timer.
            EXPECT_EQ(h.out.soundFlags,
                      std::vector<unsigned>{kSoundFileName | kSoundAsync | kSoundNoDefault | kSoundLoop});
            EXPECT_EQ(h.out.timers.size(), 1u);
        } else {
            EXPECT_TRUE(h.out.sounds.empty());
            EXPECT_TRUE(h.out.timers.empty());
        }
    }
}

TEST(AlarmLines, EachCodeSetsAndClearsItsStateBytes) {
    // Bytes: pending, spread, compress, entry, exit, early, code-7 block.
    using Bytes = std::vector<int>;
    // Reads the seven alarm bytes in the order of the case vectors.
    auto bytes = [](const SignalRecord& s) {
        return Bytes{s.slopeChangePending, s.spreadAlarm, s.compressAlarm, s.entryAlarm,
                     s.exitAlarm,          s.earlyAlarm,  s.code7Block};
    };
    auto setAll = [](SignalRecord& s, uint8_t v) {
        s.slopeChangePending = s.spreadAlarm = s.compressAlarm = s.entryAlarm = v;
        s.exitAlarm = s.earlyAlarm = s.code7Block = v;
    };
    // fromSet is the result of a live raise starting from all ones; fromClear is the result of a
    // back raise starting from all zeros.
    struct Case {
        uint8_t code;
        Bytes fromSet, fromClear;
    } cases[] = {
        {1, {1, 1, 1, 0, 1, 0, 0}, {1, 0, 0, 0, 0, 0, 0}}, {2, {1, 1, 1, 1, 1, 1, 1}, {0, 1, 0, 0, 0, 0, 0}},
        {3, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 0, 0, 0, 0}}, {4, {0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0}},
        {5, {0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 1, 0, 0}}, {6, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 1, 0}},
        {7, {1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0}},
    };
    // Traced: a live code 4 leaves only the entry byte, code 5 only the exit byte, and code 1
    // clears the entry, early and code-7 bytes. Live codes 2, 3, 6 and 7 change nothing. Back
    // codes 1 to 6 each set one byte (pending, spread, compress, entry, exit, early), and back
    // code 7 sets none.
    for (const Case& c : cases) {
        for (uint8_t mode : {kSlopeChangeMode, kThresholdMode}) {
            History h(mode);
            setAll(h.sig, 1);
            RaiseLiveAlarm(c.code, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, h.engine);
            EXPECT_EQ(bytes(h.sig), c.fromSet) << "code " << int(c.code);
            setAll(h.sig, 0);
            // A back raise at bar 45 with its last flag 0; only the state bytes are checked here.
            RaiseBackAlarm(c.code, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, 45, 0, h.engine);
            EXPECT_EQ(bytes(h.sig), c.fromClear) << "code " << int(c.code);
        }
    }
}

TEST(AlarmLines, BackAlarmLinesUseTheBarsTheyName) {
    struct Case {
        uint8_t mode;
        uint8_t code;
        const char* line;
    } cases[] = {
        // Exit in slope-change mode names the slope change that closed the long.
        {kSlopeChangeMode, kAlarmExit, "03-13-2025  14:30\tNEG SLOPE CHANGE\t7.25  Sig Weight: 100 \tSlope: 10 "},
        {kSlopeChangeMode, kAlarmEarly,
         "03-13-2025  15:00\tEARLY NEG SLOPE CHG\t7.25  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow"},
        {kThresholdMode, kAlarmEarly,
         "03-13-2025  14:30\tEARLY ENTER SHORT\t7.25  Sig Weight: 100 \tSlope: 10 \tSCP: VeryLow"},
        {kThresholdMode, kAlarmCompress, "03-13-2025  15:00\tCOMPRESS ALARM\t7.25"},
        {kThresholdMode, kAlarmSpread, "03-13-2025  14:30\tSPREAD ALARM\t7.25"},
    };
    for (const Case& c : cases) {
        History h(c.mode);
        h.RiseThenFall(49);  // bar 49 (13 March 15:00) turns down
        // Bar 48 and the signal record are both long, so the exit and early alarms have a long to
        // name.
        h.m1.position[48] = kLong;
        h.sig.position = kLong;
        // The lines carry 14:30 (bar 48) or 15:00 (bar 49) as listed. Every slope reads 10, bar
        // 48's step, not bar 49's -10.
        RaiseBackAlarm(c.code, &h.sig, &h.bar, &h.m1, &h.m2, 7.25, 49, 1, h.engine);
        EXPECT_EQ(h.out.lines, std::vector<std::string>{c.line}) << int(c.code);
        // Back alarms play no sound.
        EXPECT_TRUE(h.out.sounds.empty());
    }
}

TEST(AlarmLines, ScpGradeByDistanceOfTheWeightFromTheCrossing) {
    struct Case {
        double slowAverage;  // of the bar before; 0: no crossing in the window
        double weight;
        const char* grade;
    } cases[] = {
        {0.0, 150, "SCP: VeryLow"}, {0.0, -150, "SCP: VeryLow"}, {0.0, 199.5, "SCP: VeryLow"},
        {0.0, 200, "SCP: Low"},     {0.0, 499, "SCP: Low"},      {0.0, 500, "SCP: High"},
        {0.0, 799, "SCP: High"},    {0.0, 800, "SCP: VeryHigh"}, {0.0, -5000, "SCP: VeryHigh"},
        {0.2, 700, "SCP: High"},  // crossing at 20: distance 680
        {0.2, 219, "SCP: VeryLow"},
    };
    // With no crossing, the distance is the weight's size: under 200 is VeryLow (199.5 too), 200
    // to 499 is Low, 500 to 799 is High, and 800 or more is VeryHigh, for either sign. With a
    // crossing at 20, weight 219 gives distance 199, which is VeryLow.
    for (const Case& c : cases) {
        History h(kSlopeChangeMode);
        // Sets only the slow average of bar 58 and the weight of bar 59; every other input stays
        // as the fixture built it.
        h.m1.slowAverage[N - 2] = c.slowAverage;
        h.m1.inputA[N - 1] = 1000.0 + c.weight;
        EXPECT_STREQ(ScpGradeText(&h.m1, N - 1, h.engine.settings), c.grade) << c.weight;
    }
}

// A slope or weight that rounds to zero from below reads 0, not -0; one that
// rounds away from zero keeps its sign.
TEST(AlarmLines, ValuesRoundingToZeroFromBelowReadZero) {
    // -0.4 and -0.5 read 0, and -0.6 reads -1. -1.5 reads -2 and 2.5 reads 2, so halves go to the
    // even neighbour.
    struct Case {
        double slope, weight;
        const char* texts;
    } cases[] = {
        {-0.4, -0.3, "Sig Weight: 0 \tSlope: 0 "},
        {-0.5, -0.0, "Sig Weight: 0 \tSlope: 0 "},
        {-0.6, -1.5, "Sig Weight: -2 \tSlope: -1 "},
        {0.4, 2.5, "Sig Weight: 2 \tSlope: 0 "},
    };
    for (const Case& c : cases) {
        History h(kSlopeChangeMode);
        h.m1.slope[N - 1] = c.slope;
        h.m1.inputA[N - 1] = 1000.0 + c.weight;
        RaiseLiveAlarm(kAlarmSlopeChange, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, h.engine);
        ASSERT_EQ(h.out.lines.size(), 1u);
        const std::string& line = h.out.lines[0];
        // Only the tail from "Sig Weight" is compared; the time and price before it come from the
        // fixture.
        EXPECT_EQ(line.substr(line.find("Sig Weight")), c.texts) << c.slope;
    }
}

TEST(AlarmLines, HugeNumbersAreCutAtTheLineBuffer) {
    History h(kThresholdMode);
    // A weight of about 1e37, a slope of -1e200 and a price of 1e250 together are far longer than
    // the line buffer.
    h.m1.inputA[N - 1] = 1e37;
    h.m1.slope[N - 1] = -1e200;
    RaiseLiveAlarm(kAlarmEarly, &h.sig, &h.bar, &h.m1, &h.m2, 1e250, h.engine);
    ASSERT_EQ(h.out.lines.size(), 1u);
    // The line is cut to one character short of kLineBufferSize.
    EXPECT_EQ(h.out.lines[0].size(), kLineBufferSize - 1);
    // The first 35 characters (date, time and early wording) survive the cut.
    EXPECT_EQ(h.out.lines[0].compare(0, 35, "03-14-2025  13:30\tEARLY ENTER SHORT"), 0);
}

TEST(AlarmLines, EverySoundCallRearmsTheStopTimer) {
    struct Case {
        int kind;
        const char* call;  // nullptr: no sound call
    } cases[] = {
        {0, "stop"},       {1, "Alert1.wav"}, {2, "Alert2.wav"}, {3, "Alert3.wav"},
        {4, "Alert1.wav"}, {5, "Alert1.wav"}, {6, nullptr},      {-1, nullptr},
    };
    for (const Case& c : cases) {
        // A bare recorder is enough, since PlayAlertSound takes only the kind and the outputs.
        Outputs out;
        // Kind 0 sends "stop", kinds 1 to 3 send their own files, and kinds 4 and 5 fall back to
        // Alert1. Kinds 6 and -1 send no sound call.
        PlayAlertSound(c.kind, out);
        if (c.call) {
            EXPECT_EQ(out.sounds, std::vector<std::string>{c.call}) << c.kind;
        } else {
            EXPECT_TRUE(out.sounds.empty()) << c.kind;
        }
        // Every kind, even one with no sound call, arms the stop timer with 30000.
        EXPECT_EQ(out.timers, (std::vector<std::pair<int, unsigned>>{{kTimerAlertStop, 30000u}}));
    }
    // Two alarms: the second sound replaces the first and re-arms the stop.
    History h(kSlopeChangeMode);
    RaiseLiveAlarm(kAlarmSlopeChange, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, h.engine);
    RaiseLiveAlarm(kAlarmEarly, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, h.engine);
    EXPECT_EQ(h.out.sounds.size(), 2u);
    EXPECT_EQ(h.out.timers.size(), 2u);
}

// --- threshold variant ------------------------------------------------------

namespace {

// A value rising by 10 a bar and moving by `move` on the newest one, while
// model 2, as a daily model, gives days 10 to 14 March the trend state `daily`.
void MoveWithDailyTrend(History& h, double move, uint8_t daily) {
    // The value rises by 10 a bar, and then the newest bar's step is replaced by move.
    h.RiseThenFall(N, 10.0);
    h.SetStep(N - 1, move);
    // Model 2 entries 2 to 6 become days 10 to 14 March (8 + j), each with trend state daily.
    // Entries 0 and 1 stay as allocated.
    for (int j = 2; j <= 6; ++j) {
        h.m2.year[j] = 2025;
        h.m2.month[j] = 3;
        h.m2.day[j] = 8 + j;
        h.m2.trendState[j] = daily;
    }
}

}  // namespace

TEST(ThresholdSignals, EntryNeedsAChangeBeyondTheSpreadThresholdAndAgreement) {
    struct Case {
        double change;  // V[i-1] - V[i-2]
        uint8_t agreement;
        uint8_t entered;
    } cases[] = {
        {80, 1, kLong},   {80, 0, kFlat},  {75, 1, kFlat},  {75.5, 1, kLong},
        {-80, 1, kShort}, {-75, 1, kFlat}, {-80, 0, kFlat}, {10, 1, kFlat},
    };
    for (const Case& c : cases) {
        History h(kThresholdMode);
        h.RiseThenFall(N, 10.0);
        // Bar 58's step sets the change the rule reads. Bar 59 is rebuilt afterwards with a step
        // of 10 so its value follows.
        h.SetStep(N - 2, c.change);
        h.SetStep(N - 1, 10.0);
        h.m1.agreement[N - 2] = c.agreement;
        h.engine.completedBar = 1;
        // The 1 is the raise flag; completedBar lets the entry happen on this step.
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        // Traced: 80 or 75.5 with agreement enters long, and -80 with agreement enters short. 75,
        // -75, 10, or any change without agreement on bar 58, stays flat. Entry needs more than 75
        // and agreement.
        EXPECT_EQ(h.sig.signal[N - 1], c.entered) << c.change << " agreement " << int(c.agreement);
        EXPECT_EQ(h.sig.position, c.entered) << c.change;
        EXPECT_EQ(h.m1.position[N - 1], c.entered) << c.change;
        if (c.entered != kFlat) EXPECT_EQ(h.sig.entryPrice[N - 1], 159.0);
    }
    // The slope-change rules enter on any change.
    History s(kThresholdMode);
    s.RiseThenFall(N, 10.0);
    s.engine.completedBar = 1;
    // The same history under RunLiveSignals enters long, since a change of 10 is enough for the
    // slope-change rules.
    RunLiveSignals(&s.bar, &s.m1, &s.m2, &s.sig, 1, s.engine);
    EXPECT_EQ(s.sig.position, kLong);
}

TEST(ThresholdSignals, ThresholdMoveWithTheDailyTrendRaisesCodeSevenOnceUntilItsBlockClears) {
    struct Case {
        double move;  // dV of the newest bar
        uint8_t daily;
        uint8_t position;
        uint8_t raised;
    } cases[] = {
        {80, kTurnUp, kFlat, 1}, {80, kTurnDown, kFlat, 0}, {-80, kTurnDown, kFlat, 1}, {-80, kTurnUp, kFlat, 0},
        {75, kTurnUp, kFlat, 0}, {80, 0, kFlat, 0},         {80, kTurnUp, kLong, 0},
    };
    // Traced: with no position, a move beyond 75 in the direction of the daily trend raises code
    // 7. A move against the trend, a move of exactly 75, a daily state of 0, or an open long
    // raises nothing.
    for (const Case& c : cases) {
        History h(kThresholdMode);
        MoveWithDailyTrend(h, c.move, c.daily);
        h.sig.position = c.position;
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        EXPECT_EQ(h.sig.code7Block, c.raised) << c.move << " daily " << int(c.daily);
        EXPECT_EQ(h.sig.compressActive, 0);  // no compress step in this variant
        EXPECT_TRUE(h.out.sounds.empty());   // code 7 shows and plays nothing
    }
    // Raised, it stays blocked over further moves; an exit clears the block and
    // the next move raises it again.
    History h(kThresholdMode);
    MoveWithDailyTrend(h, 90, kTurnUp);
    RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
    ASSERT_EQ(h.sig.code7Block, 1);
    // The exit clears the block, so the same move then raises it again.
    RaiseLiveAlarm(kAlarmExit, &h.sig, &h.bar, &h.m1, &h.m2, 1.0, h.engine);
    EXPECT_EQ(h.sig.code7Block, 0);
    RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
    EXPECT_EQ(h.sig.code7Block, 1);
    // Without raise nothing is raised.
    History quiet(kThresholdMode);
    MoveWithDailyTrend(quiet, 90, kTurnUp);
    // The raise flag is 0 here.
    RunLiveSignalsThreshold(&quiet.bar, &quiet.m1, &quiet.m2, &quiet.sig, 0, quiet.engine);
    EXPECT_EQ(quiet.sig.code7Block, 0);
}

TEST(ThresholdSignals, LiveVariantAnnouncesEveryChangeOfItsOwnPositionInBothModes) {
    // Both modes run the threshold variant, which reports through lastReportedThresholdPosition
    // rather than lastReportedPosition.
    for (uint8_t mode : {kSlopeChangeMode, kThresholdMode}) {
        History h(mode);
        h.RiseThenFall(N, 10.0);
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        // The first call reports the flat start as NEUTRAL; the repeat writes nothing.
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        // Each position set directly between calls differs from the last reported one, so each
        // brings one line.
        h.sig.position = kShort;
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        h.sig.position = kFlat;
        RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        EXPECT_EQ(h.out.lines, (std::vector<std::string>{"Last RT Trade = NEUTRAL", "Last RT Trade = SHORT",
                                                         "Last RT Trade = NEUTRAL"}))
            << int(mode);
        EXPECT_EQ(h.engine.lastReportedThresholdPosition, kFlat);
        EXPECT_EQ(h.engine.lastReportedPosition, kNoReportedPosition);  // the slope-change step's own
    }
}

TEST(ThresholdSignals, EarlyAlarmClosesNoPosition) {
    History h(kThresholdMode);
    h.RiseThenFall(59, 10.0, 200.0);  // the newest bar turns down by 200
    h.sig.position = kLong;
    h.engine.lastReportedThresholdPosition = kLong;
    // lastReportedThresholdPosition is already long, so no report line joins the early line.
    RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
    EXPECT_EQ(h.sig.earlyAlarm, 1);
    EXPECT_EQ(h.out.lines,
              std::vector<std::string>{
                  "03-14-2025  13:30\tEARLY ENTER SHORT\t159.50  Sig Weight: 100 \tSlope: -200 \tSCP: VeryLow"});
    // Unlike the slope-change step, the threshold variant leaves the long open and marks no exit,
    // even on a move of 200.
    EXPECT_EQ(h.sig.position, kLong);
    EXPECT_EQ(h.sig.exitMark[N - 1], 0);
    EXPECT_EQ(h.m1.position[N - 1], kLong);
    EXPECT_EQ(h.sig.compressActive, 0);
}

TEST(ThresholdSignals, RaisedExitAlarmLetsTheSlopeChangeThroughOnceTheTrendChanged) {
    struct Case {
        bool threshold;
        uint8_t trendThreeBack;  // trend state at i-3 (i-2 holds 1)
        uint8_t raised;
    } cases[] = {{true, kTurnDown, 1}, {true, kTurnUp, 0}, {false, kTurnDown, 0}};
    for (const Case& c : cases) {
        History h(kSlopeChangeMode);
        h.RiseThenFall(58);  // turn 2 on the bar before the newest
        h.ModelBehindNewestBar();
        // Bar 56 is i - 3 for i = 59. kTurnDown there means the trend changed between bar 56 and
        // bar 57, which holds 1.
        h.m1.trendState[N - 4] = c.trendThreeBack;
        h.sig.exitAlarm = 1;
        h.engine.completedBar = 1;
        // Both reported positions are flat, so no report line joins the expected lines.
        h.engine.lastReportedPosition = h.engine.lastReportedThresholdPosition = kFlat;
        if (c.threshold) {
            RunLiveSignalsThreshold(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        } else {
            RunLiveSignals(&h.bar, &h.m1, &h.m2, &h.sig, 1, h.engine);
        }
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " trend " << int(c.trendThreeBack));
        // Traced: only the threshold variant with the trend changed raises pending, clears the
        // exit byte and writes the slope-change line.
        EXPECT_EQ(h.sig.slopeChangePending, c.raised);
        if (c.raised) {
            EXPECT_EQ(h.sig.exitAlarm, 0);
            EXPECT_EQ(h.out.lines, std::vector<std::string>{
                                       "03-14-2025  13:00\tNEG SLOPE CHANGE\t159.00  Sig Weight: 100 \tSlope: -10 "});
        } else {
            EXPECT_TRUE(h.out.lines.empty());
        }
        if (c.threshold) EXPECT_EQ(h.sig.position, kFlat);  // a change of 10 is no threshold entry
    }
}

TEST(ThresholdSignals, BackReplayReversesAtTheStopAndTheModeCommandPicksTheVariant) {
    // These are the same lines as the slope-change replay of a turn at bar 40, but with slopes of
    // 80.
    const std::vector<std::string> lines = {
        "03-12-2025  11:30\tENTER LONG\t130.00  Sig Weight: 100 \tSlope: 80 ",
        "03-13-2025  10:00\tEARLY ENTER SHORT\t140.50  Sig Weight: 100 \tSlope: 80 \tSCP: VeryLow",
        "03-13-2025  10:30\tENTER SHORT\t141.00  Sig Weight: 100 \tSlope: -80 ",
        " ",
        "**End Of BackSig Generation**",
        " ",
    };
    History a(kThresholdMode), b(kThresholdMode);
    for (History* h : {&a, &b}) {
        h->RiseThenFall(40, 80.0, 80.0);
        // Agreement on every bar lets the change of 80 pass the threshold rule.
        for (int i = 0; i < N; ++i) h->m1.agreement[i] = 1;
    }
    GenerateBackSignalsThreshold(&a.bar, &a.m1, &a.m2, &a.sig, 1, 1, a.engine);
    // a runs the threshold replay directly and b goes through the mode command; both must give the
    // same lines and state.
    GenerateBackSignalsOfMode(&b.bar, &b.m1, &b.m2, &b.sig, 1, 1, b.engine);
    for (History* h : {&a, &b}) {
        EXPECT_EQ(h->out.lines, lines);
        EXPECT_TRUE(h->out.sounds.empty());
        EXPECT_EQ(h->sig.signal[30], kLong);
        // The early alarm on bar 40 keeps the long; the stop on 41 reverses.
        for (int i = 30; i < N; ++i) EXPECT_EQ(h->m1.position[i], i <= 40 ? kLong : kShort) << "bar " << i;
        // No exit is marked on the early-alarm bar. The exit comes on bar 41 at its open, 141.
        EXPECT_EQ(h->sig.exitMark[40], 0);
        EXPECT_EQ(h->sig.exitMark[41], kExitMark);
        EXPECT_EQ(h->sig.exitPrice[41], 141.0);
        EXPECT_EQ(h->sig.signal[41], kShort);
    }
    // In slope-change mode the command runs the slope-change replay: the early
    // alarm closes the long on bar 40.
    History s(kSlopeChangeMode);
    // The same steps of 80, without agreement, in slope-change mode.
    s.RiseThenFall(40, 80.0, 80.0);
    GenerateBackSignalsOfMode(&s.bar, &s.m1, &s.m2, &s.sig, 1, 1, s.engine);
    EXPECT_EQ(s.m1.position[40], kFlat);
    EXPECT_EQ(s.sig.exitMark[40], kExitMark);
}
