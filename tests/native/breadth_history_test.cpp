// History requests of the breadth-model client: the record sets of a symbol and
// its preset, the copy of a delivered block into a BarRecord (scaling, bar
// ends, close times), the handshake that keeps only the answer to the waiting
// request, and the state a new request starts from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "breadth_feed_fixture.h"
#include "breadth_history.h"
#include "command_codes.h"
#include "history_block.h"
#include "live_trades.h"
#include "presets.h"
#include "qorr_api.h"

namespace {

// Exercises the breadth feed's history path through a fixture that owns one feed and its records,
// where every record holds kBars bars with the newest at index kBars - 1. A load is planned per
// record set with PlanRecordSetRequests, begun with BeginHistoryRequest, answered by a block
// passed to HandleBarDataEvent, copied with LoadDeliveredBlock and handed back with
// TakeDeliveredBlock. The load-order tests replay whole record-set loads through
// FinishRecordSetLoad and MarkInterestSet, then use Aligned to check that every record and model
// shares bar times. Other cases cover the keep-or-release choice, error and date events, interval
// defaults and dropping interest.
constexpr int kBars = 64;

struct Fixture : BreadthFeedFixture {
    // Defaults to a 5-minute working interval and preset 1; kBars fixes how many bars each record
    // holds, so the newest is always at kBars - 1.
    explicit Fixture(int workingInterval = 5, int preset = 1) : BreadthFeedFixture(kBars, workingInterval, preset) {}
    BarDataDisposition Deliver(Block& block) {
        // Delivers the block as an info event, the same path the feed's bar-data thread takes, and
        // returns only whether the block was kept, released or absent.
        return HandleBarDataEvent(&feed, QORR_BD_BARDATAINFO, block.get()).disposition;
    }
    // One request of `symbol` into record `index`, answered by `block` and copied.
    void Load(const char* symbol, int interval, int index, Block& block) {
        // ASSERT failures here leave only this helper, not the calling test, so loops that call
        // Load check HasFatalFailure afterwards.
        ASSERT_TRUE(BeginHistoryRequest(&feed, symbol, interval, index));
        ASSERT_EQ(Deliver(block), BarDataDisposition::kKept);
        ASSERT_TRUE(LoadDeliveredBlock(&feed, index));
        // The kept block stays with the feed after the copy; taking it must give back the very
        // pointer that was delivered, which also shows LoadDeliveredBlock did not release it.
        EXPECT_EQ(TakeDeliveredBlock(&feed), block.get());
    }
};

// --- The record sets of a symbol ---------------------------------------------------

TEST(BreadthRequests, APresetLoadRequestsSixSetsAPlainSymbolChangeTwo) {
    // One planned step: the mark is checked for every step, while symbol and interval are compared
    // only when the expected symbol is non-null.
    struct Expected {
        char mark;
        const char* symbol;
        int interval;
        int index;
    };
    struct Case {
        const char* name;
        int preset;
        bool adLoaded;
        std::vector<Expected> steps;
    };
    // Record indexes 0 and 1 are the main symbol's working-interval and daily sets, 2 to 5 the
    // preset's instruments; -1 marks a step that carries only its mark and requests nothing.
    const std::vector<Case> cases = {
        {"preset 1",
         1,
         false,
         {{'-', "SPY", 5, 0},
          {'\\', "SPY", 390, 1},
          {'|', "$@IINA", 5, 2},
          {'/', "$@IIND", 5, 3},
          {'-', "$@IINA", 390, 4},
          {'\\', "$@IIND", 390, 5}}},
        {"sets still loaded", 1, true, {{'-', "SPY", 5, 0}, {'\\', "SPY", 390, 1}}},
        {"preset 9: texts only",
         9,
         false,
         {{'-', "SPY", 5, 0},
          {'\\', "SPY", 390, 1},
          {'|', nullptr, 0, -1},
          {'/', nullptr, 0, -1},
          {'-', nullptr, 0, -1},
          {'\\', nullptr, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordSetStep steps[kMaxRecordSetSteps];
        // The working interval 5 passes through to the intraday steps, while the daily steps ask
        // for interval 390.
        const int n = PlanRecordSetRequests("SPY", 5, c.preset, c.adLoaded, steps);
        ASSERT_EQ(n, int(c.steps.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(steps[i].mark, c.steps[i].mark) << i;
            EXPECT_EQ(steps[i].recordIndex, c.steps[i].index) << i;
            // Steps that request nothing have no symbol or interval worth comparing.
            if (c.steps[i].symbol == nullptr) continue;
            EXPECT_STREQ(steps[i].symbol, c.steps[i].symbol) << i;
            EXPECT_EQ(steps[i].interval, c.steps[i].interval) << i;
        }
    }
    // Preset 0 asks for the main symbol's two sets only, as preset 9 does.
    RecordSetStep steps[kMaxRecordSetSteps];
    // Preset 0 still yields six steps, but from index 2 on they carry recordIndex -1.
    ASSERT_EQ(PlanRecordSetRequests("QQQ", 30, 0, false, steps), 6);
    EXPECT_EQ(steps[1].recordIndex, 1);
    EXPECT_EQ(steps[2].recordIndex, -1);
    EXPECT_EQ(steps[5].recordIndex, -1);
    // The instruments follow the preset.
    ASSERT_EQ(PlanRecordSetRequests("QQQ", 30, 5, false, steps), 6);
    // Step 3 is the declining instrument of preset 5, and it takes the working interval given to
    // the plan, 30 here, not a fixed one.
    EXPECT_STREQ(steps[3].symbol, "$@IIFD");
    EXPECT_EQ(steps[3].interval, 30);
}

TEST(BreadthRequests, PresetTableAndScaleFactors) {
    // Labels and factors are indexed by preset minus one, so preset 4 reads label MDY and factor
    // 5.
    const char* labels[] = {"SPY", "QQQ", "IWM", "MDY", "QQQ-FM", "QQQ-QW", "SPY-NW", "QQQ-NW"};
    const double scales[] = {1, 1, 1, 5, 100, 20, 1, 1};
    for (int k = 1; k <= kPresetCount; ++k) {
        ASSERT_NE(FindPreset(k), nullptr);
        EXPECT_STREQ(FindPreset(k)->label, labels[k - 1]);
        EXPECT_EQ(PresetScaleFactor(k), scales[k - 1]);
    }
    // Presets 0 and 9 have no entry, and an unknown preset scales by 1.
    EXPECT_EQ(FindPreset(0), nullptr);
    EXPECT_EQ(FindPreset(9), nullptr);
    EXPECT_EQ(PresetScaleFactor(9), 1.0);
    EXPECT_EQ(ScaleFactorForSymbol(5, "$@IIFD"), 100.0);
    EXPECT_EQ(ScaleFactorForSymbol(5, "QQQ"), 1.0);
    // A symbol scales only under the preset that lists it: $@IIFD gets 100 under preset 5 but 1
    // under preset 4.
    EXPECT_EQ(ScaleFactorForSymbol(4, "$@IIFD"), 1.0) << "another preset's instrument";
}

TEST(BreadthRequests, TheRequestCarriesTheIntervalTextAndTheRecordsBarCount) {
    Fixture f(5);
    // These live values are set beforehand so the test can show that starting a request resets
    // them to zero.
    f.feed.live.spreadFlag = 1;
    f.feed.live.lastAdvance = 7;
    f.feed.live.spread.day.maximum = 9;
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "SPY", 5, 0));
    EXPECT_STREQ(f.feed.history.request.symbol, "SPY");
    EXPECT_STREQ(f.feed.history.request.interval, "5");
    // The request is marked waiting (1) and asks for exactly kBars bars, one per slot of the
    // record.
    EXPECT_EQ(f.feed.history.request.flags, 1u);
    EXPECT_EQ(f.feed.history.request.barCount, kBars);
    EXPECT_EQ(f.feed.history.waiting.load(), 1);
    EXPECT_EQ(f.feed.live.spreadFlag, 0);
    EXPECT_EQ(f.feed.live.lastAdvance, 0);
    EXPECT_EQ(f.feed.live.spread.day.maximum, 0);
    // The record takes the new symbol and interval at once, before any answer comes.
    EXPECT_STREQ(f.bar(0).symbol, "SPY");
    EXPECT_EQ(f.bar(0).interval, 5);

    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "SPY", 390, 1));
    // Both 390 and the larger 1000 become the daily text "D", while 5 is sent as its number.
    EXPECT_STREQ(f.feed.history.request.interval, "D");
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "SPY", 1000, 1));
    EXPECT_STREQ(f.feed.history.request.interval, "D");
}

TEST(BreadthRequests, ASymbolLongerThanTheRecordFieldIsRefusedNotCut) {
    Fixture f(5);
    // 27 characters are accepted and 28 refused, so a symbol is never cut short to fit.
    const std::string longest(27, 'X'), tooLong(28, 'Y');
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, longest.c_str(), 5, 0));
    EXPECT_EQ(std::string(f.bar(0).symbol), longest);
    const uint32_t generation = f.feed.history.generation;
    // Each refused call, whether for a long symbol, a null one or a record index of 6 or -1,
    // leaves the record, the request and the generation counter as they were.
    EXPECT_FALSE(BeginHistoryRequest(&f.feed, tooLong.c_str(), 5, 0));
    EXPECT_FALSE(BeginHistoryRequest(&f.feed, nullptr, 5, 0));
    EXPECT_FALSE(BeginHistoryRequest(&f.feed, "SPY", 5, 6));
    EXPECT_FALSE(BeginHistoryRequest(&f.feed, "SPY", 5, -1));
    EXPECT_EQ(std::string(f.bar(0).symbol), longest);
    EXPECT_EQ(f.feed.history.generation, generation);
    EXPECT_EQ(std::string(f.feed.history.request.symbol), longest);
}

// --- The copy into a BarRecord ------------------------------------------------------

TEST(BreadthLoad, InternalsOfScaledPresetsAreScaledTheMainSymbolIsNot) {
    struct Case {
        int preset;
        const char* symbol;
        int index;
        // storedClose is the close the record must hold for a delivered close of 12, so it gives
        // the expected factor, e.g. 1200 / 12 = 100 for $@IIFD under preset 5.
        double storedClose;
    };
    // The cases cover a scaled internal ($@IIFD, preset 5), the main symbol under that preset
    // (unscaled), an unscaled preset's internal, and preset 4's factor 5 (60 / 12).
    for (const Case& c :
         {Case{5, "$@IIFD", 3, 1200}, Case{5, "QQQ", 0, 12}, Case{1, "$@IIND", 3, 12}, Case{4, "$@IIYA", 2, 60}}) {
        SCOPED_TRACE(std::string(c.symbol) + " preset " + std::to_string(c.preset));
        Fixture f(5, c.preset);
        Block block(c.symbol, "5");
        block.Add(10, 0, 11);
        block.Add(10, 5, 12);
        f.Load(c.symbol, 5, c.index, block);
        const BarRecord& r = f.bar(c.index);
        const double factor = c.storedClose / 12;
        EXPECT_EQ(r.close[kBars - 1], c.storedClose);
        // Open, high and low follow the same factor; for a close of 12 the fixture's bar has open
        // 11.5, high 13 and low 11, so under factor 100 the open is stored as 1150.
        EXPECT_EQ(r.open[kBars - 1], 11.5 * factor);
        EXPECT_EQ(r.high[kBars - 1], 13 * factor);
        EXPECT_EQ(r.low[kBars - 1], 11 * factor);
        EXPECT_EQ(r.volume[kBars - 1], 123.45) << "volume is never scaled";
        EXPECT_EQ(r.loaded, 1);
    }
}

TEST(BreadthLoad, BarsMoveToTheirEndWithTheWorkingIntervalAndTheSessionStartsAt930) {
    Fixture f(5);
    Block block("SPY", "5");
    // With a 5-minute working interval each bar is stamped with its end, so a 9:25 start is stored
    // as 9:30 and a 15:55 start as 16:00.
    block.Add(9, 0, 100);  // bar 0: never read
    block.Add(9, 20, 101);
    block.Add(9, 25, 102);   // ends 9:30: stored
    block.Add(15, 55, 103);  // ends 16:00
    block.Add(16, 55, 104);  // ends 17:00: skipped
    // A bar with zero prices: it lands nowhere among the newest slots, which stay 103 and 102.
    HistoryBar& zero = block.Add(12, 0, 0);
    zero.open = zero.high = zero.low = 0;
    f.Load("SPY", 5, 0, block);
    const BarRecord& r = f.bar(0);
    const int n = kBars - 1;
    EXPECT_EQ(r.close[n], 103);
    EXPECT_EQ(r.hour[n], 16);
    EXPECT_EQ(r.minute[n], 0);
    EXPECT_EQ(r.close[n - 1], 102);
    EXPECT_EQ(r.hour[n - 1], 9);
    EXPECT_EQ(r.minute[n - 1], 30);
    // Only two bars fall inside the session, so the slot before them stays empty.
    EXPECT_EQ(r.close[n - 2], 0.0);
    // The change is close minus the previous stored close: 103 - 102 = 1 for the newest bar, and
    // 102 - 0 = 102 for the one before, because the slot before it is empty.
    EXPECT_EQ(r.change[n], 1.0);
    EXPECT_EQ(r.change[n - 1], 102.0);
    EXPECT_EQ(r.day[n], 3);
    EXPECT_EQ(r.year[n], 2026);

    // A daily block is re-stamped too, but its bars are stored at 16:00, all of them.
    Block daily("SPY", "D");
    daily.Add(0, 0, 1);
    daily.Add(0, 0, 2, 2);
    // A daily bar with zero close and high is still stored, and its 13:07 start is re-stamped to
    // 13:10, the end of the 5-minute bar that holds it.
    daily.Add(13, 7, 0, 3).high = 0;
    f.Load("SPY", 390, 1, daily);
    const BarRecord& d = f.bar(1);
    EXPECT_EQ(daily.bars[2].minute, 10) << "re-stamped with the working interval";
    // Daily bars are filed at 16:00 whatever time the block gives them.
    EXPECT_EQ(d.hour[n], 16);
    EXPECT_EQ(d.minute[n], 0);
    EXPECT_EQ(d.day[n], 3);
    EXPECT_EQ(d.day[n - 1], 2);
    EXPECT_EQ(d.close[n - 1], 2.0);
}

// Hourly (60) and daily (390, 1000) bars ending 16:15 become 16:00, while 5- and 30-minute bars
// and 15:15 ends stay; both marker arrays are zeroed wherever they are set.
TEST(BreadthLoad, NormalizeCloseTimesTurns1615Into1600ForHourlyAndDailyBars) {
    struct Case {
        int interval;
        int hour, minute;
        int expectedMinute;
    };
    const std::vector<Case> cases = {
        {60, 16, 15, 0}, {60, 15, 15, 15}, {390, 16, 15, 0}, {1000, 16, 15, 0}, {5, 16, 15, 15}, {30, 16, 15, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Fixture f;
        BarRecord& r = f.records.bar[0];
        r.hour[5] = c.hour;
        r.minute[5] = c.minute;
        r.markerA[5] = 1;
        r.markerB[7] = 2;
        // Returns true when the pass ran, even if no time needed changing.
        EXPECT_TRUE(NormalizeCloseTimes(f.feed, &r, c.interval));
        EXPECT_EQ(r.minute[5], c.expectedMinute);
        EXPECT_EQ(r.markerA[5], 0);
        EXPECT_EQ(r.markerB[7], 0);
    }
    // While the interest is being dropped, nothing changes.
    Fixture f;
    BarRecord& r = f.records.bar[0];
    r.hour[5] = 16;
    r.minute[5] = 15;
    r.markerA[5] = 1;
    // With busy set, the call returns false and leaves both times and markers untouched.
    f.feed.session.busy = 1;
    EXPECT_FALSE(NormalizeCloseTimes(f.feed, &r, 60));
    EXPECT_EQ(r.minute[5], 15);
    EXPECT_EQ(r.markerA[5], 1);
}

// The block's first bar is never copied, so a block with a single bar leaves every slot at zero,
// yet the record still counts as loaded.
TEST(BreadthLoad, AOneBarBlockStoresNothingYetMarksTheRecordLoaded) {
    Fixture f(5);
    Block block("SPY", "5");
    block.Add(15, 45, 100);
    f.Load("SPY", 5, 0, block);
    for (int j = 0; j < kBars; ++j) EXPECT_EQ(f.bar(0).close[j], 0.0) << j;
    EXPECT_EQ(f.bar(0).loaded, 1);
    // The clock still comes from the block: its newest bar starts 15:45.
    EXPECT_EQ(f.feed.live.clockHour, 15);
    // The clock minute is the end of the newest bar, 15:45 plus the 5-minute interval.
    EXPECT_EQ(f.feed.live.clockMinute, 50);
}

// The session date always comes from the block's date (4, 3, 2026 here); the clock follows the
// newest bar except when its hour is 0.
TEST(BreadthLoad, TheBlockSetsTheSessionDateAndTheClockUnlessItsNewestHourIs0) {
    struct Case {
        int hour, minute;
        int clockHour, clockMinute, clockSecond;
    };
    for (const Case& c : {Case{11, 10, 11, 22, 30}, Case{15, 30, 15, 35, 0}, Case{0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.hour);
        Fixture f(5);
        Block block("SPY", "5", 4, 3, 2026);
        block.Add(10, 0, 1);
        block.Add(c.hour, c.minute, 2);
        f.Load("SPY", 5, 0, block);
        EXPECT_EQ(f.feed.live.sessionDay, 4);
        EXPECT_EQ(f.feed.live.sessionYear, 2026);
        EXPECT_EQ(f.feed.live.clockHour, c.clockHour);
        EXPECT_EQ(f.feed.live.clockMinute, c.clockMinute);
        EXPECT_EQ(f.feed.live.clockSecond, c.clockSecond);
        // For the hour-0 case, the minute of the day is expected to be 959 rather than being
        // derived from the zeroed clock.
        EXPECT_EQ(f.feed.live.clockMinuteOfDay, c.hour == 0 ? 959 : c.clockHour * 60 + c.clockMinute);
    }
}

TEST(BreadthLoad, TheModelsFollowTheInternalsRecordsAfterTheLoad) {
    Fixture f(5);
    // Records 2 to 5 get mirrored sine waves around 1500 (even) and 1000 (odd), so the models' A
    // minus B differences are non-zero.
    for (int k = 2; k <= 5; ++k) {
        BarRecord& r = f.records.bar[k];
        for (int i = 0; i < kBars; ++i) {
            r.close[i] = (k % 2 == 0 ? 1500.0 : 1000.0) + 10 * std::sin(i * 0.3) * (k % 2 == 0 ? 1 : -1);
            r.hour[i] = k;  // B's times win
            r.day[i] = 1 + i % 28;
            r.month[i] = 3;
            r.year[i] = 2026;
        }
    }
    FillModelsAfterLoad(&f.feed);
    // Filling the models marks the advance and decline sets as loaded.
    EXPECT_EQ(f.feed.adLoaded.load(), 1);
    for (int m = 0; m < 2; ++m) {
        const ModelRecord& model = f.records.model[m];
        // Model m reads record 2 + 2m as input A and record 3 + 2m as input B, so model 0 uses
        // records 2 and 3 and model 1 uses records 4 and 5.
        EXPECT_EQ(model.inputA[10], f.bar(2 + 2 * m).close[10]);
        EXPECT_EQ(model.inputB[10], f.bar(3 + 2 * m).close[10]);
        // The model's hour is the B record's, 3 for model 0 and 5 for model 1, since each record's
        // hour is set to its index.
        EXPECT_EQ(model.hour[10], 3 + 2 * m);
        // The newest weight equals input A minus input B.
        EXPECT_EQ(model.weight[kBars - 1], model.inputA[kBars - 1] - model.inputB[kBars - 1]);
        EXPECT_NE(model.value[kBars - 1], 0.0) << "the full pass ran";
    }
}

// --- A bar's end during a load ---------------------------------------------------------

// A 30-minute block of `symbol`: 2 March's bars and 3 March's up to the one
// ending `lastEnd` (minute of the day), closes counting up from `base`.
void AddIntradayBars(Block& block, int lastEnd, double base) {
    // The closes keep counting across both days, so day 3's first bar continues where day 2 ended.
    double close = base;
    for (int day : {2, 3}) {
        const int last = day == 3 ? lastEnd : 16 * 60;
        // Each bar is added at its start, 30 minutes before its end: day 2 runs from the bar
        // ending 10:00 (start 9:30) to the one ending 16:00, 13 bars; with a lastEnd of 13:30, day
        // 3 adds 8 more.
        for (int end = 10 * 60; end <= last; end += 30) block.Add((end - 30) / 60, (end - 30) % 60, close++, day);
    }
}

// A daily block up to 3 March.
void AddDailyBars(Block& block, double base) {
    // 28 bars of month 2 with closes base + day, then the 2nd and 3rd of the block's own month at
    // base + 32 and base + 33.
    for (int day = 1; day <= 28; ++day) block.Add(0, 0, base + day, day, 2);
    for (int day = 2; day <= 3; ++day) block.Add(0, 0, base + 30 + day, day);
}

// A bar's date, and for a bar of the working interval its time: live updates
// stamp the newest daily bar with their own time.
std::string TimeText(const BarRecord& r, int i, bool daily = false) {
    char text[32];
    // Daily bars print 00:00, so a live update that stamps the newest daily bar with its own time
    // does not count as a difference.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", r.year[i], r.month[i], r.day[i], daily ? 0 : r.hour[i],
                  daily ? 0 : r.minute[i]);
    return text;
}

// Each group of records (the working interval's 0, 2, 3 and the daily 1, 4,
// 5) and the model that reads it hold the same bar times at every index, the
// newest at `newestEnd` (minute of 3 March) for the working interval, and no
// bar twice. Tells the first difference and returns false.
bool Aligned(const BreadthRecords& r, int newestEnd) {
    // Records 0, 2 and 3 form the working-interval group read by model 0; records 1, 4 and 5 form
    // the daily group read by model 1.
    const int n = kBars - 1;
    const int groups[2][3] = {{0, 2, 3}, {1, 4, 5}};
    for (int g = 0; g < 2; ++g) {
        const BarRecord& first = r.bar[groups[g][0]];
        const bool daily = g == 1;
        const ModelRecord& m = r.model[g];
        for (int i = 0; i < kBars; ++i) {
            for (int k : groups[g]) {
                // Every record in the group is compared with the group's first record at the same
                // index.
                if (TimeText(r.bar[k], i, daily) == TimeText(first, i, daily)) continue;
                ADD_FAILURE() << "record " << k << " bar " << i << ": " << TimeText(r.bar[k], i, daily) << " against "
                              << TimeText(first, i, daily);
                return false;
            }
            // A model bar must have the group's day, and for the working interval its minute of
            // the day too.
            if (m.day[i] != first.day[i] ||
                (!daily && m.hour[i] * 60 + m.minute[i] != first.hour[i] * 60 + first.minute[i])) {
                ADD_FAILURE() << "model " << g << " bar " << i << " is not the records' bar";
                return false;
            }
            // Empty slots, whose year is 0, are skipped; otherwise each bar's text must sort
            // strictly after the one before it, which rules out a repeated or reversed bar.
            if (i > 0 && first.year[i - 1] != 0 && !(TimeText(first, i - 1, daily) < TimeText(first, i, daily))) {
                ADD_FAILURE() << "group " << g << " bar " << i << " repeats or precedes the bar before it";
                return false;
            }
        }
    }
    // These last checks report through EXPECT and do not change the returned value.
    EXPECT_EQ(r.bar[0].hour[n] * 60 + r.bar[0].minute[n], newestEnd);
    EXPECT_EQ(r.bar[0].day[n], 3);
    EXPECT_EQ(r.bar[1].day[n], 3);
    return true;
}

// The sets of a load are answered one after another; the bar ending 14:00
// begins between two answers. Whichever set is the first answered after it,
// the records hold the same bar times, newest last, when the models read them,
// and the main symbol's next bars roll them together.
TEST(BreadthLoad, ABarsEndDuringALoadLeavesEveryRecordOnTheSameBars) {
    // symbolChange replays a load of QQQ first and then a SPY load that keeps the advance and
    // decline sets; firstAfter picks the first set whose block already holds the 14:00 bar.
    const struct {
        const char* name;
        bool symbolChange;  // the advancing and declining sets are kept from a load before
        int firstAfter;     // record of the first set answered after 13:30; -1: none
        bool advanceCame;   // symbol change: an advancing value of the next bar came during the load
    } cases[] = {
        {"main set answered after", false, 0, false},
        {"advancing set answered after", false, 2, false},
        {"declining set answered after", false, 3, false},
        {"none answered after", false, -1, false},
        {"symbol change, main set answered after", true, 0, true},
        {"symbol change, main set answered after, no value of the next bar came", true, 0, false},
        {"symbol change, none answered after", true, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(30);
        // The sets from the one of record `firstAfter` on are answered after 13:30.
        auto load = [&](const char* symbol, bool adLoaded, int firstAfter) {
            bool after = false;
            // Each load starts from BeginRecordLoad, the same as a real one.
            BeginRecordLoad(&f.feed);
            RecordSetStep steps[kMaxRecordSetSteps];
            const int count = PlanRecordSetRequests(symbol, 30, 1, adLoaded, steps);
            bool loaded[kMaxRecordSetSteps] = {};
            for (int k = 0; k < count; ++k) {
                const RecordSetStep& step = steps[k];
                // Once the set at firstAfter is reached, it and every later set are answered after
                // 13:30; with -1 none are.
                after = after || step.recordIndex == firstAfter;
                // Main intraday closes start at 400, and even and odd records at 1500 and 1000, so
                // records never hold the same closes.
                const double base = step.recordIndex == 0 ? 400 : step.recordIndex % 2 == 0 ? 1500 : 1000;
                Block block(step.symbol, step.interval == 390 ? "D" : "30");
                if (step.interval == 390) {
                    AddDailyBars(block, base);
                } else {
                    AddIntradayBars(block, after ? 14 * 60 : 13 * 60 + 30, base);
                }
                f.Load(step.symbol, step.interval, step.recordIndex, block);
                // Load's ASSERTs end only Load, so a fatal failure stops the lambda before the
                // next set is requested.
                if (::testing::Test::HasFatalFailure()) return;
                loaded[k] = true;
            }
            // The models are filled only when this load fetched the advance and decline sets, i.e.
            // when they were not already loaded.
            FinishRecordSetLoad(&f.feed, steps, loaded, count, !adLoaded);
            MarkInterestSet(&f.feed);
        };
        auto trade = [&](const char* symbol, int h, int m, double close) {
            UpdateRecord u{};
            u.hour = uint8_t(h);
            u.minute = uint8_t(m);
            u.close = close;
            return ApplyTradeUpdate(&f.feed, symbol, &u);
        };
        double advanceHeld = 0;
        if (c.symbolChange) {
            load("QQQ", false, -1);
            ASSERT_TRUE(Aligned(f.records, 13 * 60 + 30));
            // The symbol change: the advancing and declining sets and their
            // interest stay, and an advancing value of the next bar comes
            // during the load.
            {
                // The record lock is held while clearing, just as it would be with live updates
                // running at the same time.
                std::lock_guard<std::mutex> hold(f.feed.recordLock);
                ClearBarRecord(&f.records.bar[0]);
                ClearSignalRecord(&f.records.signal);
            }
            if (c.advanceCame) {
                advanceHeld = 1777;
                // An advancing value arriving at 13:31, within the bar ending 14:00, returns 0: no
                // new bar opens yet.
                EXPECT_EQ(trade("$@IINA", 13, 31, advanceHeld), 0);
            }
            load("SPY", true, c.firstAfter);
        } else {
            load("SPY", false, c.firstAfter);
        }
        // When any set is answered after 13:30, the newest bar must end 14:00 in every record;
        // otherwise it ends 13:30.
        const int newest = c.firstAfter >= 0 ? 14 * 60 : 13 * 60 + 30;
        if (!Aligned(f.records, newest)) continue;
        const int n = kBars - 1;
        if (advanceHeld != 0) {
            EXPECT_EQ(f.bar(2).close[n], advanceHeld) << "the new bar opens at the value that came for it";
            EXPECT_EQ(f.bar(3).close[n], f.bar(3).close[n - 1]) << "and at the last close without one";
            EXPECT_EQ(f.model(0).ownInput[n], 1);
        } else if (c.symbolChange && c.firstAfter == 0) {
            EXPECT_EQ(f.model(0).ownInput[n], 0) << "the new bar holds only the bar before's inputs";
            EXPECT_EQ(f.model(0).ownInput[n - 1], 1);
        } else if (c.firstAfter == 0 || c.firstAfter == -1) {
            EXPECT_EQ(f.model(0).ownInput[n], 1);
        } else {
            // When only an instrument set brings the 14:00 bar, the main record rolls forward too,
            // and its new bar opens at the previous close.
            EXPECT_EQ(f.bar(0).close[n], f.bar(0).close[n - 1]) << "the main bar opens at its last close";
        }

        // The main symbol's trades of the bar ending 14:00, then of the next.
        trade("SPY", 13, 45, 455);
        if (!Aligned(f.records, 14 * 60)) continue;
        // A 14:05 trade returns 1, opening the bar ending 14:30 in both groups.
        EXPECT_EQ(trade("SPY", 14, 5, 456), 1);
        if (!Aligned(f.records, 14 * 60 + 30)) continue;
        EXPECT_EQ(f.bar(0).close[n], 456);
    }
}

// What a load with a set missing leaves: the missing set has no symbol (no
// interest, no update reaches it), the models are filled only with every input
// in, and the advance and decline sets count as loaded only then.
TEST(BreadthLoad, AMissingSetLeavesNoSymbolAndNoModelOfIt) {
    const struct {
        const char* name;
        bool adLoadedBefore;
        std::vector<int> failed;  // record indexes whose request failed
        bool mainLoaded;
        bool inputsMissing;
    } cases[] = {
        {"everything in", false, {}, true, false},
        {"advancing input missing", false, {2}, true, true},
        {"daily declining input missing", false, {5}, true, true},
        {"main symbol missing", false, {0}, false, false},
        {"symbol change, inputs kept", true, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(5);
        // Model inputs are filled first, so an unfilled model would be left holding stale values
        // rather than zeros.
        f.LoadModelInputs();
        for (int k = 0; k < kBarRecordCount; ++k) {
            // Every record starts with a stale symbol OLDk and closes of 100 + k, so anything not
            // replaced shows through.
            std::snprintf(f.records.bar[k].symbol, sizeof f.records.bar[k].symbol, "OLD%d", k);
            for (int i = 0; i < kBars; ++i) f.records.bar[k].close[i] = 100.0 + k;
        }
        f.feed.adLoaded = c.adLoadedBefore ? 1 : 0;
        RecordSetStep steps[kMaxRecordSetSteps];
        const int n = PlanRecordSetRequests("SPY", 5, 1, c.adLoadedBefore, steps);
        bool loaded[kMaxRecordSetSteps] = {};
        for (int k = 0; k < n; ++k) {
            loaded[k] = true;
            // A step counts as loaded unless its record index is one of the failed ones.
            for (int index : c.failed) loaded[k] = loaded[k] && steps[k].recordIndex != index;
        }
        const RecordSetLoad load = FinishRecordSetLoad(&f.feed, steps, loaded, n, !c.adLoadedBefore);
        EXPECT_EQ(load.mainLoaded, c.mainLoaded);
        EXPECT_EQ(load.inputsMissing, c.inputsMissing);
        // The advance and decline sets count as loaded only when no input is missing; a failed
        // main set alone still sets them.
        EXPECT_EQ(f.feed.adLoaded.load(), c.inputsMissing ? 0 : 1);
        for (int k = 0; k < kBarRecordCount; ++k) {
            const bool failed = std::find(c.failed.begin(), c.failed.end(), k) != c.failed.end();
            // Exactly the failed records lose their symbol, so no interest or update can be routed
            // to them.
            EXPECT_EQ(std::string(f.bar(k).symbol).empty(), failed) << k;
        }
        const ModelRecord& m = f.model(0);
        if (c.inputsMissing) {
            // With an input missing the model is zeroed, not filled from partial inputs.
            EXPECT_EQ(m.inputA[kBars - 1], 0.0);
            EXPECT_EQ(m.weight[kBars - 1], 0.0);
        } else {
            EXPECT_EQ(m.inputA[kBars - 1], f.bar(2).close[kBars - 1]);
        }
    }
}

// --- Which blocks are kept -----------------------------------------------------------

TEST(BreadthHandshake, OnlyTheAnswerToTheWaitingRequestIsKept) {
    struct Case {
        const char* name;
        bool connected;
        const char* symbol;
        const char* code;
        BarDataDisposition expected;
    };
    const std::vector<Case> cases = {
        {"answer", true, "$@IINA", "5", BarDataDisposition::kKept},
        {"not connected", false, "$@IINA", "5", BarDataDisposition::kRelease},
        {"other symbol", true, "$@IIND", "5", BarDataDisposition::kRelease},
        {"other interval", true, "$@IINA", "D", BarDataDisposition::kRelease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(5);
        // The waiting request is for $@IINA at 5 minutes; only a block with that symbol and the
        // code "5" while connected is kept.
        ASSERT_TRUE(BeginHistoryRequest(&f.feed, "$@IINA", 5, 2));
        f.feed.session.connected = c.connected ? 1 : 0;
        Block block(c.symbol, c.code);
        block.Add(10, 0, 1);
        block.Add(10, 5, 2);
        EXPECT_EQ(f.Deliver(block), c.expected);
        const bool kept = c.expected == BarDataDisposition::kKept;
        // A kept block is re-stamped in place (10:05 becomes 10:10), while a released one keeps
        // its minute of 5.
        EXPECT_EQ(block.bars[1].minute, kept ? 10 : 5) << "a released block is not touched";
        EXPECT_EQ(f.feed.history.waiting.load(), kept ? 0 : 1);
        // Keeping the answer clears waiting and sets success; a released block changes neither.
        EXPECT_EQ(f.feed.history.success.load(), kept ? 1 : 0);
    }
}

TEST(BreadthHandshake, ALateAnswerNeverLandsInTheRecordOfALaterRequest) {
    Fixture f(5);
    // The advance request times out and is withdrawn; the decline request follows.
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "$@IINA", 5, 2));
    // Withdrawing the advance request makes its answer unwanted, so a late block of that symbol
    // cannot be kept by the request that follows.
    EXPECT_TRUE(WithdrawHistoryRequest(&f.feed));
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "$@IIND", 5, 3));
    Block late("$@IINA", "5");
    late.Add(10, 0, 1);
    late.Add(10, 5, 1700);
    // The late block matches no waiting request and is released; the decline request keeps waiting
    // and no block is held.
    EXPECT_EQ(f.Deliver(late), BarDataDisposition::kRelease);
    EXPECT_EQ(f.feed.history.waiting.load(), 1) << "the decline request still waits";
    EXPECT_EQ(TakeDeliveredBlock(&f.feed), nullptr);

    Block answer("$@IIND", "5");
    answer.Add(10, 0, 1);
    answer.Add(10, 5, 900);
    EXPECT_EQ(f.Deliver(answer), BarDataDisposition::kKept);
    Block duplicate("$@IIND", "5");
    duplicate.Add(10, 0, 1);
    // Once the answer has been kept, waiting is 0, so a second block of the same symbol is
    // released.
    EXPECT_EQ(f.Deliver(duplicate), BarDataDisposition::kRelease);
    ASSERT_TRUE(LoadDeliveredBlock(&f.feed, 3));
    EXPECT_EQ(f.bar(3).close[kBars - 1], 900);
    // Record 2 never receives the late advance close of 1700.
    EXPECT_EQ(f.bar(2).close[kBars - 1], 0.0);
    EXPECT_EQ(TakeDeliveredBlock(&f.feed), answer.get());
}

TEST(BreadthHandshake, ErrorCodesAnswerAWaitingRequestWithNothingReceived) {
    // Each of these codes ends the wait with no block: waiting and success both drop to 0, and
    // there is nothing to load.
    for (int code : {int(QORR_BD_SYMBOLERROR), -11, -5, -4, 115}) {
        SCOPED_TRACE(code);
        Fixture f(5);
        ASSERT_TRUE(BeginHistoryRequest(&f.feed, "SPY", 5, 0));
        EXPECT_EQ(HandleBarDataEvent(&f.feed, code, nullptr).disposition, BarDataDisposition::kNoBlock);
        EXPECT_EQ(f.feed.history.waiting.load(), 0);
        EXPECT_EQ(f.feed.history.success.load(), 0);
        EXPECT_FALSE(LoadDeliveredBlock(&f.feed, 0));
    }
}

TEST(BreadthHandshake, ADateNoticeSetsTheSessionDateAndAsksForABurstReloadOnlyWhenOn) {
    // Tried with bursts off and on: the date is set either way, and only burstsOn = 1 asks the
    // caller to reload bursts.
    for (uint8_t on : {0, 1}) {
        Fixture f(5);
        f.feed.burstsOn = on;
        DateNotice notice{};
        notice.day = 9;
        notice.month = 4;
        notice.year = 2026;
        const BarDataResult r = HandleBarDataEvent(&f.feed, QORR_BD_DATENOTICE, &notice);
        EXPECT_EQ(r.disposition, BarDataDisposition::kNoBlock);
        EXPECT_EQ(r.reloadBursts, on == 1);
        EXPECT_EQ(f.feed.live.sessionDay, 9);
        EXPECT_EQ(f.feed.live.sessionMonth, 4);
        EXPECT_EQ(f.feed.live.sessionYear, 2026);
        // The reload is only returned to the caller; the notifier receives nothing from this
        // event.
        EXPECT_TRUE(f.notifier.sent.empty()) << "nothing is sent from the bar-data thread";
    }
}

// --- A new symbol -----------------------------------------------------------------------

TEST(BreadthRequests, ANewSymbolNeverKeepsTheOldSymbolsBars) {
    Fixture f(5);
    Block spy("SPY", "5");
    spy.Add(10, 0, 1);
    spy.Add(10, 5, 400);
    f.Load("SPY", 5, 0, spy);
    ASSERT_EQ(f.bar(0).close[kBars - 1], 400);

    // The same symbol again keeps its bars until the answer replaces them.
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "SPY", 5, 0));
    // Beginning a request for the same symbol leaves the old bars until an answer replaces them.
    EXPECT_EQ(f.bar(0).close[kBars - 1], 400);
    // Another symbol whose request then fails: record 0 holds nothing under its name.
    ASSERT_TRUE(BeginHistoryRequest(&f.feed, "QQQ", 5, 0));
    HandleBarDataEvent(&f.feed, QORR_BD_SYMBOLERROR, nullptr);
    EXPECT_STREQ(f.bar(0).symbol, "QQQ");
    EXPECT_EQ(f.bar(0).close[kBars - 1], 0.0);
    EXPECT_EQ(f.bar(0).loaded, 0);

    // ClearMainRecords empties records 0 and 1 and their symbols; the others stay.
    Block qqq("QQQ", "5");
    qqq.Add(10, 0, 1);
    qqq.Add(10, 5, 300);
    f.Load("QQQ", 5, 0, qqq);
    Block daily("QQQ", "D");
    daily.Add(0, 0, 1);
    daily.Add(0, 0, 301);
    f.Load("QQQ", 390, 1, daily);
    Block advance("$@IINA", "5");
    advance.Add(10, 0, 1);
    advance.Add(10, 5, 1500);
    f.Load("$@IINA", 5, 2, advance);
    // Clears only the two main records (0 and 1), symbols included; record 2's instrument and its
    // bars stay.
    ClearMainRecords(&f.feed);
    for (int k : {0, 1}) {
        EXPECT_STREQ(f.bar(k).symbol, "") << k;
        EXPECT_EQ(f.bar(k).close[kBars - 1], 0.0) << k;
        EXPECT_EQ(f.bar(k).loaded, 0) << k;
    }
    EXPECT_STREQ(f.bar(2).symbol, "$@IINA");
    EXPECT_EQ(f.bar(2).close[kBars - 1], 1500);
}

TEST(BreadthRequests, WorkingIntervalsOutsideTheTableBecomeTheDefault) {
    struct Case {
        int given, kept;
    };
    // Values the table lacks (0, -5, 7, 400) become 30; 1, 5, 240, 390 and 1000 are kept as given.
    for (const Case& c : {Case{0, 30}, Case{-5, 30}, Case{7, 30}, Case{400, 30}, Case{1, 1}, Case{5, 5}, Case{240, 240},
                          Case{390, 390}, Case{1000, 1000}}) {
        SCOPED_TRACE(c.given);
        BreadthFeed feed;
        SetWorkingInterval(&feed, c.given);
        EXPECT_EQ(feed.workingInterval.load(), c.kept);
    }
}

TEST(BreadthInterest, DroppingAllInterestNamesTheThreeSymbolsAndClearsTheLoadedSets) {
    Fixture f(5);
    std::strcpy(f.records.bar[0].symbol, "SPY");
    std::strcpy(f.records.bar[1].symbol, "SPY");
    std::strcpy(f.records.bar[2].symbol, "$@IINA");
    std::strcpy(f.records.bar[3].symbol, "$@IIND");
    f.feed.adLoaded = 1;

    StreamSymbols symbols;
    // Without interest nothing is dropped and it returns false, yet busy is still set, so
    // EndKillInterestFull must follow either way.
    EXPECT_FALSE(BeginKillInterestFull(&f.feed, &symbols)) << "no interest set: nothing to drop";
    EXPECT_EQ(f.feed.session.busy.load(), 1);
    EndKillInterestFull(&f.feed);

    MarkInterestSet(&f.feed);
    ASSERT_TRUE(BeginKillInterestFull(&f.feed, &symbols));
    // The three symbols come from records 0, 2 and 3; the daily record 1 repeats record 0's symbol
    // and adds none.
    EXPECT_STREQ(symbols.symbol[0], "SPY");
    EXPECT_STREQ(symbols.symbol[1], "$@IINA");
    EXPECT_STREQ(symbols.symbol[2], "$@IIND");
    EXPECT_EQ(f.feed.session.busy.load(), 1);
    EndKillInterestFull(&f.feed);
    // Ending the drop clears interest, the loaded advance and decline sets and busy together.
    EXPECT_EQ(f.feed.session.interest.load(), 0);
    EXPECT_EQ(f.feed.adLoaded.load(), 0);
    EXPECT_EQ(f.feed.session.busy.load(), 0);

    char symbol[kBarSymbolSize];
    EXPECT_TRUE(RecordSymbol(&f.feed, 1, symbol, sizeof symbol));
    EXPECT_STREQ(symbol, "SPY");
    // Index 6 is refused, just as BeginHistoryRequest refused it.
    EXPECT_FALSE(RecordSymbol(&f.feed, 6, symbol, sizeof symbol));
}

}  // namespace
