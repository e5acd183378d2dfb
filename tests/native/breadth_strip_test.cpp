// The breadth-model strip's figures: the model fields with CM and TTXSlope,
// the newest bar's figures with the daily record's day start and the acc
// volume truncated once, the spread fields, the clock's grey after the close
// and the interval and model buttons.
#include <gtest/gtest.h>

#include <string>

#include "breadth_records.h"
#include "breadth_strip.h"
#include "command_codes.h"

// The model figures come from the newest bar, index 2. The expected values follow from it: weight
// 1850.4 - 620.0 = 1230.4, shown without decimals as the signal weight, and change of slope 50 -
// 80 = -30. TTXSlope 1.67 is 50 / 30, the bars until the slope reaches zero at the current change.
TEST(BreadthStripModel, SlopeChangeAndBarsToZero) {
    ModelRecord m;
    ASSERT_TRUE(AllocModelRecord(3, &m));
    m.inputA[2] = 1850.4;
    m.inputB[2] = 620.0;
    m.slope[1] = 80;
    m.slope[2] = 50;
    m.value[2] = -1234.567;
    ModelFigures f = FormatModelFigures(m);
    ASSERT_TRUE(f.hasBars);
    EXPECT_STREQ(f.signalWeight, "1230");
    EXPECT_DOUBLE_EQ(f.weight, 1230.4);
    EXPECT_STREQ(f.slope, "50.00");
    EXPECT_STREQ(f.changeOfSlope, "-30.00");
    EXPECT_STREQ(f.value, "-1234.57");
    EXPECT_STREQ(f.ttxSlope, "1.67");

    struct Case {
        double slope, before;
        const char* ttx;
    };
    // TTXSlope is blank unless the slope and its change have opposite signs. For -20 after -60 the
    // change is +40, giving 20 / 40 = 0.50. It is also blank for a zero slope or a zero change.
    for (const Case& c :
         {Case{50, 40, " "}, Case{-20, -60, "0.50"}, Case{-20, 10, " "}, Case{0, 5, " "}, Case{7, 7, " "}}) {
        char out[32];
        FormatTtxSlope(c.slope, c.before, out, sizeof out);
        EXPECT_STREQ(out, c.ttx) << c.slope << " after " << c.before;
    }

    // With a single bar there is no bar before, so the change is empty and TTXSlope is blank.
    ModelRecord one;
    ASSERT_TRUE(AllocModelRecord(1, &one));
    f = FormatModelFigures(one);
    EXPECT_STREQ(f.changeOfSlope, "");
    EXPECT_STREQ(f.ttxSlope, " ");
    // A default record holds no bars, and hasBars reports it.
    EXPECT_FALSE(FormatModelFigures(ModelRecord{}).hasBars);
}

// Four closes are used. Bar net change is 103 - 104 against the bar before, and the daily net
// change compares with bar 0 or bar N-2, depending on the record.
TEST(BreadthStripBar, AccVolumeIsTruncatedOnceAndTheDailyRecordComparesWithTheBarBefore) {
    BarRecord r;
    ASSERT_TRUE(AllocBarRecord(4, &r));
    const double closes[] = {100, 101, 104, 103};
    for (int i = 0; i < 4; ++i) r.close[i] = closes[i];
    r.volume[3] = 0.6;
    // The last three arguments make the clock text, 10:05:07.
    StripFigures f = FormatBreadthBarFigures(r, false, 1, 1000.6, 10, 5, 7);
    EXPECT_STREQ(f.accVolume, "1,001");  // 1000.6 + 0.6, truncated once
    EXPECT_STREQ(f.clock, "10:05:07");
    EXPECT_STREQ(f.barNetChange, "-1.0000");
    EXPECT_STREQ(f.dailyNetChange, "+3.0000");  // against bar 0
    // Passing true selects the daily record, whose day start is the bar before the newest.
    f = FormatBreadthBarFigures(r, true, 1, 0, 10, 5, 7);
    EXPECT_TRUE(f.hasDaily);
    EXPECT_STREQ(f.dailyNetChange, "-1.0000");  // against bar N-2
    // -1 / 104 x 100 = -0.9615, shown to two places with a spaced percent sign.
    EXPECT_STREQ(f.percent, "-0.96 %");
}

// The six spread fields hold early, morning and day in that order, each as its positive value then
// its negative value.
TEST(BreadthStripFields, SpreadClockAndButtons) {
    SpreadStatistics s;
    s.early = {120, -40};
    s.morning = {300, -90};
    s.day = {310, -250};
    const SpreadFields f = FormatSpreadFields(s);
    const char* expected[6] = {"120", "-40", "300", "-90", "310", "-250"};
    for (int k = 0; k < 6; ++k) EXPECT_STREQ(f.text[k], expected[k]);

    // At 958 the clock's back colour depends on the second argument: fresh at 0, stale at 3.
    EXPECT_EQ(BreadthClockColors(958, 0).back, kClockFreshColor);
    EXPECT_EQ(BreadthClockColors(958, 3).back, kClockStaleColor);
    // At 959 the back turns grey, while the text colour stays kClockTextColor.
    EXPECT_EQ(BreadthClockColors(959, 0).back, 0x00A0A0A0u);
    EXPECT_EQ(BreadthClockColors(959, 0).text, kClockTextColor);

    EXPECT_EQ(IntervalButtonOf(5), kButton5M);
    EXPECT_EQ(IntervalButtonOf(30), kButton30M);
    EXPECT_EQ(IntervalButtonOf(15), -1);  // neither button set
    EXPECT_EQ(IntervalOfIntervalButton(kButton30M), 30);
    // A button that is not an interval button maps to interval 0.
    EXPECT_EQ(IntervalOfIntervalButton(1), 0);
    EXPECT_EQ(ModelButtonOf(4001), kButtonPrimary);
    EXPECT_EQ(ModelButtonOf(4002), kButtonSecondary);
    EXPECT_EQ(ModelButtonCommand(kButtonSecondary), CMD_SHOW_SECONDARY);
    // A button that is not a model button gives command 0.
    EXPECT_EQ(ModelButtonCommand(3), 0);

    IntervalButtonPoster poster;
    // The poster gives 11010 to 11013 once each, in order, and 0 after that.
    for (int code : {11010, 11011, 11012, 11013, 0, 0}) EXPECT_EQ(poster.Next(), code);
}
