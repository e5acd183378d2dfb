// Calendar arithmetic and the strict date-time parser of the simulated market.
#include <gtest/gtest.h>

#include "sim_time.h"

namespace {

// The same table drives DaysFromCivil, WeekdayFromDays, IsTradingDay and CivilFromDays. Day 0 is
// 1970-01-01, a Thursday (4), so 1969-12-31 is day -1, a Wednesday (3). For example, 2000-02-29 is
// 10957 days to 2000-01-01, plus 31 + 28, giving 11016.
TEST(SimTime, KnownDatesAndWeekdays) {
    struct Case {
        int y, m, d;
        int64_t days;
        int weekday;  // 0 = Sunday
    };
    // The dates cover both sides of day 0, centuries with and without a leap day, and one Saturday
    // (1600-01-01) and one Sunday (2400-12-31). 2026-03-11 (day 20523) is a Wednesday, so
    // 2026-03-14, three days later, is a Saturday.
    const Case cases[] = {
        {1970, 1, 1, 0, 4},      {1969, 12, 31, -1, 3},   {2000, 2, 29, 11016, 2},  {2024, 2, 29, 19782, 4},
        {1900, 3, 1, -25508, 4}, {2100, 3, 1, 47541, 1},  {1600, 1, 1, -135140, 6}, {2400, 12, 31, 157419, 0},
        {2026, 3, 11, 20523, 3}, {2026, 3, 14, 20526, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days);
        EXPECT_EQ(WeekdayFromDays(c.days), c.weekday);
        // A trading day is expected for weekdays 1 to 5, Monday to Friday, and for no other day.
        EXPECT_EQ(IsTradingDay(c.days), c.weekday >= 1 && c.weekday <= 5);
        // The outputs start at 0, which no case uses, so an output that CivilFromDays leaves
        // unwritten fails the comparison.
        int y = 0, m = 0, d = 0;
        CivilFromDays(c.days, &y, &m, &d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
    // Leap rules: 1900 and 2100 have no 29 February, 2000 has.
    EXPECT_EQ(DaysFromCivil(1900, 3, 1) - DaysFromCivil(1900, 2, 28), 1);
    EXPECT_EQ(DaysFromCivil(2100, 3, 1) - DaysFromCivil(2100, 2, 28), 1);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1) - DaysFromCivil(2000, 2, 28), 2);
}

// Every day within 300000 of day 0 must round-trip through CivilFromDays and DaysFromCivil. Each
// step must also advance the weekday by exactly one, modulo 7. prevWeekday is seeded from the day
// before the loop's first.
TEST(SimTime, RoundTripsOverCenturies) {
    int prevWeekday = WeekdayFromDays(-300001);
    for (int64_t days = -300000; days <= 300000; days += 1) {
        int y = 0, m = 0, d = 0;
        CivilFromDays(days, &y, &m, &d);
        ASSERT_EQ(DaysFromCivil(y, m, d), days);
        const int wd = WeekdayFromDays(days);
        // This holds for negative day numbers only if WeekdayFromDays stays within 0 to 6 there.
        ASSERT_EQ(wd, (prevWeekday + 1) % 7);
        prevWeekday = wd;
    }
    // -1 and -86401 lie before the midnight of an earlier day, so FromSeconds has to round down,
    // not toward zero. -1 becomes 1969-12-31 23:59:59, as checked below.
    const int64_t seconds[] = {0, -1, 86399, 86400, -86401, 1773221425, -4102444800};
    for (int64_t s : seconds) EXPECT_EQ(ToSeconds(FromSeconds(s)), s) << s;
    const SimDateTime t = FromSeconds(-1);
    EXPECT_EQ(t.year, 1969);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.second, 59);
}

// Exact two-digit fields, a four-digit year and one space between date and time are required, and
// the seconds are optional: "2000-02-29 00:00" reads as second 0.
TEST(SimTime, ParseGoodAndBad) {
    struct Good {
        const char* text;
        SimDateTime t;
    };
    const Good good[] = {
        {"2026-03-11 09:30:00", {2026, 3, 11, 9, 30, 0}},
        {"2024-02-29 23:59:59", {2024, 2, 29, 23, 59, 59}},
        {"2000-02-29 00:00", {2000, 2, 29, 0, 0, 0}},
        {"0001-01-01 00:00:00", {1, 1, 1, 0, 0, 0}},
    };
    for (const Good& g : good) {
        SimDateTime t;
        ASSERT_TRUE(ParseSimDateTime(g.text, &t)) << g.text;
        EXPECT_EQ(t.year, g.t.year) << g.text;
        EXPECT_EQ(t.month, g.t.month) << g.text;
        EXPECT_EQ(t.day, g.t.day) << g.text;
        EXPECT_EQ(t.hour, g.t.hour) << g.text;
        EXPECT_EQ(t.minute, g.t.minute) << g.text;
        EXPECT_EQ(t.second, g.t.second) << g.text;
    }
    // Rejected are a missing time, short or long fields, other separators, spaces at either end,
    // trailing characters, signs, 29 February outside a leap year, month, day, hour, minute or
    // second out of range, and year 0.
    const char* bad[] = {
        "",
        "2026-03-11",
        "2026-3-11 09:30",
        "2026-03-11T09:30:00",
        "2026-03-11 09:30:00 ",
        " 2026-03-11 09:30",
        "2026-03-11  9:30",
        "2026-03-11 09:30:0",
        "2026-03-11 09:30:00x",
        "2026-03-11 09:30:000",
        "+026-03-11 09:30",
        "2026-03-11 09:3a",
        "2026-03-11 09-30",
        "2026/03/11 09:30",
        "2026-02-29 10:00",
        "2100-02-29 10:00",
        "2026-13-01 10:00",
        "2026-00-10 10:00",
        "2026-04-31 10:00",
        "2026-03-00 10:00",
        "2026-03-11 24:00",
        "2026-03-11 23:60",
        "2026-03-11 23:59:60",
        "0000-01-01 00:00",
        "2026-03-11 -1:30",
        "2026-03-11 09:30:-1",
    };
    for (const char* text : bad) {
        // The output is preset to 9s so the checks below can see that a failed parse leaves it
        // unchanged.
        SimDateTime t{1999, 9, 9, 9, 9, 9};
        EXPECT_FALSE(ParseSimDateTime(text, &t)) << '"' << text << '"';
        EXPECT_EQ(t.year, 1999) << "changed by a failed parse: " << text;
        EXPECT_EQ(t.second, 9) << "changed by a failed parse: " << text;
    }
    SimDateTime t;
    // A null text or a null output is refused with false.
    EXPECT_FALSE(ParseSimDateTime(nullptr, &t));
    EXPECT_FALSE(ParseSimDateTime("2026-03-11 09:30", nullptr));
}

}  // namespace
