// The statistics strip's figures, clock colours, scalers and button tables.
#include <gtest/gtest.h>

#include "chart_record.h"
#include "strip_values.h"

namespace {

// The EXPECT reports a failed allocation without stopping the test. Copying is deleted because
// ChartRecord itself cannot be copied.
struct TestRecord {
    ChartRecord r;
    explicit TestRecord(int n) { EXPECT_TRUE(AllocChartRecord(n, &r)); }
    TestRecord(const TestRecord&) = delete;
    TestRecord& operator=(const TestRecord&) = delete;
};

}  // namespace

// The arguments are the record, the day's first bar, the volume accumulated before the newest bar,
// and the clock's hour, minute and second. Prices get four decimals and volumes get thousands
// separators.
TEST(StripFigures, NewestBar) {
    TestRecord t(5);
    const double closes[] = {99.0, 100.0, 100.5, 101.25, 101.0};
    for (int i = 0; i < 5; ++i) t.r.close[i] = closes[i];
    t.r.volume[4] = 12345.9;
    // Working from the newest bar: the bar net change is 101.0 - 101.25 = -0.25. The daily change
    // is 101.0 - close[1] (100.0) = +1.0, and 1.0 / 100.0 gives +1.00 %.
    StripFigures f = FormatStripFigures(t.r, 2, 1000000.7, 9, 5, 7);
    EXPECT_STREQ(f.lastPrice, "101.0000");
    EXPECT_STREQ(f.clock, "09:05:07");
    EXPECT_STREQ(f.barVolume, "12,345");
    EXPECT_STREQ(f.accVolume, "1,012,345");  // 1,000,000 + 12,345.9 truncated
    EXPECT_TRUE(f.hasBarNetChange);
    EXPECT_STREQ(f.barNetChange, "-0.2500");
    ASSERT_TRUE(f.hasDaily);
    EXPECT_STREQ(f.dailyNetChange, "+1.0000");  // against the close before the day (bar 1)
    EXPECT_STREQ(f.percent, "+1.00 %");

    // With the newest close at 99.0, the daily change becomes 99 - 100 = -1, or -1.00 %.
    t.r.close[4] = 99.0;
    f = FormatStripFigures(t.r, 2, 0, 9, 5, 7);
    EXPECT_STREQ(f.dailyNetChange, "-1.0000");
    EXPECT_STREQ(f.percent, "-1.00 %");
    // The close before the day's first bar is 0: the percentage is 0.
    t.r.close[1] = 0.0;
    f = FormatStripFigures(t.r, 2, 0, 9, 5, 7);
    EXPECT_STREQ(f.percent, "+0.00 %");
    // The day starts at bar 0, or beyond the record: no daily figures.
    EXPECT_FALSE(FormatStripFigures(t.r, 0, 0, 9, 5, 7).hasDaily);
    EXPECT_FALSE(FormatStripFigures(t.r, 5, 0, 9, 5, 7).hasDaily);
    // One bar held: no bar net change to read.
    TestRecord one(1);
    one.r.close[0] = 5;
    f = FormatStripFigures(one.r, 0, 0, 9, 5, 7);
    EXPECT_STREQ(f.lastPrice, "5.0000");
    EXPECT_FALSE(f.hasBarNetChange);
    // Volumes beyond 32 bits are held to the int range.
    t.r.volume[4] = 1e15;
    EXPECT_STREQ(FormatStripFigures(t.r, 2, 1e15, 9, 5, 7).accVolume, "2,147,483,647");
}

// The background depends on the minute of the day and the staleness count, and the text is always
// white. Minute 571 (09:31) and 958 (15:58) show the fresh colour below staleness 3 and the stale
// colour from 3 on. From minute 959 (15:59) on, the field's own colour is used whatever the
// staleness.
TEST(StripClock, ColoursAndStaleness) {
    const uint32_t field = 0x00444444;
    struct Case {
        int minute, staleness;
        uint32_t back;
    } cases[] = {
        {9 * 60 + 31, 0, kClockFreshColor},
        {958, 2, kClockFreshColor},
        {958, 3, kClockStaleColor},
        {959, 0, field},
        {959, 50, field},
        {1200, 3, field},
    };
    for (const Case& c : cases) {
        const FieldColors colors = ClockFieldColors(c.minute, c.staleness, field);
        EXPECT_EQ(colors.back, c.back) << c.minute << " " << c.staleness;
        EXPECT_EQ(colors.text, 0x00FFFFFFu);
    }
    // 30 seconds without an update before 15:59: the third tick turns it red.
    int32_t count = 0;
    // Each tick before minute 959 raises the count, and only the tick that brings it to 3 returns
    // true.
    EXPECT_FALSE(StaleClockTick(600, &count));
    EXPECT_FALSE(StaleClockTick(600, &count));
    EXPECT_TRUE(StaleClockTick(600, &count));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(StaleClockTick(959, &count));  // after 15:59 the tick does nothing
    EXPECT_EQ(count, 3);
}

// Values run from 0 to 1 and are clamped at both ends. Page steps move 0.1, so 0.5 becomes 0.4 and
// 0.95 becomes 1.0. Both thumb codes take thumb / 100, so 37 gives 0.37. The end codes give 0 or
// 1, and code 8 leaves the value as it is.
TEST(StripScalers, Steps) {
    struct Case {
        float value;
        int code, thumb;
        float expected;
    } cases[] = {
        {0.99f, kScrollLineRight, 0, 1.0f},     {1.0f, kScrollLineRight, 0, 1.0f},
        {0.005f, kScrollLineLeft, 0, 0.0f},     {0.5f, kScrollPageLeft, 0, 0.4f},
        {0.95f, kScrollPageRight, 0, 1.0f},     {0.5f, kScrollThumbTrack, 37, 0.37f},
        {0.5f, kScrollThumbPosition, 80, 0.8f}, {0.5f, kScrollLeftEnd, 0, 0.0f},
        {0.5f, kScrollRightEnd, 0, 1.0f},       {0.5f, 8, 0, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(StepScaler(c.value, c.code, c.thumb), c.expected) << c.value << " " << c.code;
    }
    // ScalerPosition maps 0 to 1 onto 0 to 100, clamped. Stepping 0.99 right must give 100, not 99
    // from a float just under 1.
    EXPECT_EQ(ScalerPosition(0.7f), 70);
    EXPECT_EQ(ScalerPosition(StepScaler(0.99f, kScrollLineRight, 0)), 100);
    EXPECT_EQ(ScalerPosition(-1.0f), 0);
    EXPECT_EQ(ScalerPosition(5.0f), 100);
}

// Past the table, IntervalOfButton gives 0, and ButtonOfInterval and ButtonOfMode give -1 for
// values that have no button. A filter button without a command yields 0.
TEST(StripButtons, Tables) {
    EXPECT_EQ(IntervalOfButton(0), 1);
    EXPECT_EQ(IntervalOfButton(4), 5);
    EXPECT_EQ(IntervalOfButton(6), 15);
    EXPECT_EQ(IntervalOfButton(11), 10000);
    EXPECT_EQ(IntervalOfButton(12), 0);
    EXPECT_EQ(ButtonOfInterval(1000), 10);
    EXPECT_EQ(ButtonOfInterval(7), -1);
    EXPECT_EQ(ButtonOfMode(4), 2);
    EXPECT_EQ(ButtonOfMode(3), -1);
    EXPECT_EQ(ModeButtonCommand(ButtonOfMode(5)), 40051);
    EXPECT_EQ(ModeButtonCommand(0), 40022);
    EXPECT_EQ(FilterButtonCommand(1), 40083);
    EXPECT_EQ(FilterButtonCommand(2), 40082);
    EXPECT_EQ(FilterButtonCommand(3), 0);
}
