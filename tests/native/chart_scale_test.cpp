// Price scale, axes, separators and flow-pane scales of the chart window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart_axes.h"
#include "chart_record.h"
#include "flow_scale.h"
#include "price_scale.h"

namespace {

struct TestRecord {
    ChartRecord r;
    explicit TestRecord(int n) { EXPECT_TRUE(AllocChartRecord(n, &r)); }
    TestRecord(const TestRecord&) = delete;
    TestRecord& operator=(const TestRecord&) = delete;
    void Bar(int i, double high, double low, double close) {
        r.high[i] = high;
        r.low[i] = low;
        r.close[i] = close;
        r.open[i] = close;
        r.volume[i] = 100;
    }
    void Time(int i, int year, int month, int day, int hour, int minute) {
        r.year[i] = year;
        r.month[i] = month;
        r.day[i] = day;
        r.hour[i] = hour;
        r.minute[i] = minute;
    }
    // Consecutive bars `step` minutes apart from h:m on one day.
    void Minutes(int from, int count, int day, int h, int m, int step) {
        for (int k = 0; k < count; ++k) {
            const int t = h * 60 + m + k * step;
            Time(from + k, 2024, 3, day, t / 60, t % 60);
        }
    }
};

std::vector<std::string> Texts(const std::vector<TimeLabel>& labels) {
    std::vector<std::string> out;
    for (const TimeLabel& l : labels) out.push_back(l.text);
    return out;
}

}  // namespace

// --- Price scale ----------------------------------------------------------------

TEST(PriceScale, PixelsPerBarAndCloseMark) {
    EXPECT_EQ(PixelsPerBar(900, 100, 400), 2.0f);
    EXPECT_FALSE(CloseMarkShown(PixelsPerBar(900, 100, 400)));  // 800 px for 400 bars
    EXPECT_TRUE(CloseMarkShown(PixelsPerBar(901, 100, 400)));   // 801 px
    // No plot or no bars: no scale instead of a division by zero or a negative step.
    EXPECT_EQ(PixelsPerBar(100, 100, 400), 0.0f);
    EXPECT_EQ(PixelsPerBar(60, 100, 400), 0.0f);
    EXPECT_EQ(PixelsPerBar(900, 100, 0), 0.0f);
}

TEST(PriceScale, VisibleBars) {
    struct Case {
        int lastShown, shown;
        float p;
        int n, first, last;
    } cases[] = {
        {2499, 400, 2.0f, 2500, 2100, 2499},  // the newest bars
        {99, 400, 2.0f, 2500, 0, 399},        // scrolled to the start: bars 0 .. shown-1
        {1000, 400, 0.0f, 2500, 1000, 1000},  // no plot: only the last bar shown
        {99, 400, 2.0f, 100, 0, 99},          // more bars shown than held: never past N-1
        {5000, 400, 2.0f, 2500, 2100, 2499},  // last bar shown past the data
    };
    for (const Case& c : cases) {
        const VisibleBars v = ComputeVisibleBars(c.lastShown, c.shown, c.p, c.n);
        EXPECT_EQ(v.first, c.first) << c.lastShown << " " << c.shown << " " << c.n;
        EXPECT_EQ(v.last, c.last) << c.lastShown << " " << c.shown << " " << c.n;
    }
    EXPECT_TRUE(ComputeVisibleBars(10, 0, 0.0f, 2500).empty());
    EXPECT_TRUE(ComputeVisibleBars(10, 400, 2.0f, 0).empty());
}

TEST(PriceScale, RangeAndPixelsPerPrice) {
    TestRecord t(10);
    for (int i = 0; i < 10; ++i) t.Bar(i, 100 + i, 90 + i, 95 + i);
    t.r.high[3] = 0;  // zero prices are not part of the range
    t.r.low[0] = 0;
    PriceRange range = ComputePriceRange(t.r.high, t.r.low, VisibleBars{0, 9});
    EXPECT_EQ(range.top, 109.0f);
    EXPECT_EQ(range.bottom, 91.0f);
    EXPECT_FLOAT_EQ(PixelsPerPrice(range.top, range.bottom, 639, 0.7f), 639 * 0.7f / 18);

    // All bars equal: one unit per pixel. All zero: the search values stay.
    EXPECT_EQ(PixelsPerPrice(5.0f, 5.0f, 639, 0.7f), 1.0f);
    TestRecord zero(5);
    range = ComputePriceRange(zero.r.high, zero.r.low, VisibleBars{0, 4});
    EXPECT_EQ(range.top, -999999.0f);
    EXPECT_EQ(range.bottom, 9999999.0f);
    // A price scaler of 0 puts every price on one row without dividing by zero.
    EXPECT_EQ(PixelsPerPrice(110.0f, 100.0f, 639, 0.0f), 0.0f);
}

TEST(PriceScale, RowsAndColumns) {
    const float u = PixelsPerPrice(110.0f, 100.0f, 639, 0.7f);
    // The top price on the top margin row, the bottom price scaler x plot below it.
    EXPECT_NEAR(PriceRowExact(110.0, 100.0f, u, 639, 14.0f, 0.7f), 14.0, 1e-3);
    EXPECT_NEAR(PriceRowExact(100.0, 100.0f, u, 639, 14.0f, 0.7f), 14.0 + 639 * 0.7, 1e-3);
    // Infinite or NaN prices become far-off pixels instead of an overflowing conversion.
    EXPECT_EQ(PriceRow(std::numeric_limits<double>::infinity(), 100.0f, u, 639, 14.0f, 0.7f), -kPixelLimit);
    EXPECT_EQ(PriceRow(std::nan(""), 100.0f, u, 639, 14.0f, 0.7f), -kPixelLimit);
    EXPECT_EQ(ClampToInt32(1e300), std::numeric_limits<int32_t>::max());

    // Column of the newest bar at the right edge of the plot; a right margin
    // moves every bar that many bar widths left.
    EXPECT_EQ(BarColumn(2499, 2499, 400, 2.0f, 0), 799.0f);
    EXPECT_EQ(BarColumn(2499, 2499, 400, 2.0f, 10), 779.0f);
    EXPECT_EQ(BarColumn(2100, 2499, 400, 2.0f, 0), 1.0f);
    // The pane's walk, one bar width before the first visible bar.
    EXPECT_EQ(PaneWalkStart(VisibleBars{2100, 2499}, 400, 2.0f, 0) + 2.0f, BarColumn(2100, 2499, 400, 2.0f, 0));
    EXPECT_EQ(PaneWalkStart(VisibleBars{0, 99}, 400, 2.0f, 0) + 2.0f, BarColumn(0, 99, 400, 2.0f, 0));
}

TEST(PriceScale, BarPenByFlow) {
    struct Case {
        bool flip;
        double s30, s31;
        BarPen pen;
    } cases[] = {
        {false, 9, 1, BarPen::Price},   {true, 5, 5, BarPen::Price},  {true, 0, 0, BarPen::Price},
        {true, 0, 2, BarPen::FlowDown}, {true, 3, 1, BarPen::FlowUp},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseBarPen(c.flip, c.s30, c.s31), c.pen) << c.s30 << " " << c.s31;
    TestRecord t(4);
    Series(t.r.series[1], kSeriesTrailing0)[2] = 7;
    EXPECT_EQ(ChooseBarPenAt(t.r, 1, true, 2), BarPen::FlowUp);
    EXPECT_EQ(ChooseBarPenAt(t.r, 0, true, 2), BarPen::Price);
    EXPECT_EQ(ChooseBarPenAt(t.r, 3, true, 2), BarPen::Price);  // no such filter
    EXPECT_EQ(ChooseBarPenAt(t.r, 1, true, 4), BarPen::Price);  // no such bar
}

// --- Price ticks and labels ---------------------------------------------------------

TEST(PriceAxis, LabelsAtThreePlotHeights) {
    struct Case {
        int plot;
        std::vector<std::string> texts;
    } cases[] = {
        {639,
         {"  101.00", "  102.00", "  103.00", "  104.00", "  105.00", "  106.00", "  107.00", "  108.00", "  109.00",
          "  110.00"}},
        {90, {"  101.00", "  103.00", "  105.00", "  107.00", "  109.00", "  111.00"}},  // every second step
        {40, {"  101.00", "  105.00", "  109.00"}},                                      // every fourth step
    };
    for (const Case& c : cases) {
        const float u = PixelsPerPrice(110.0f, 100.0f, c.plot, 0.7f);
        std::vector<std::string> texts;
        for (const PriceLabel& l : PriceAxisLabels(110.0f, 100.0f, c.plot, u, 14, 0.7f, true)) {
            texts.push_back(l.text);
            EXPECT_GE(l.textY, 3);
            const float row = static_cast<float>(PriceRowExact(std::atof(l.text), 100.0f, u, c.plot, 14, 0.7f));
            EXPECT_EQ(l.textY, ClampPixel(row - 4.0f));
            EXPECT_EQ(l.tickY, ClampPixel(row));
        }
        EXPECT_EQ(texts, c.texts) << c.plot;
    }
    EXPECT_EQ(std::string(PriceAxisLabels(110.0f, 100.0f, 639, 44.0f, 14, 0.7f, false).at(0).text), "101");
}

TEST(PriceAxis, TickRows) {
    const float u = PixelsPerPrice(110.0f, 100.0f, 639, 0.7f);
    const std::vector<int> rows = PriceTickRows(110.0f, 100.0f, 639, u, 14, 0.7f);
    ASSERT_EQ(rows.size(), 10u);  // 101 .. 110; 111 lies above the window
    EXPECT_EQ(rows.front(), PriceRow(101.0, 100.0f, u, 639, 14.0f, 0.7f));
    EXPECT_NEAR(rows.back(), 14, 1);
}

TEST(PriceAxis, TickWalksAlwaysEnd) {
    const float inf = std::numeric_limits<float>::infinity();
    // Equal prices and no prices at all: nothing.
    EXPECT_TRUE(PriceTickRows(5.0f, 5.0f, 639, 1.0f, 14, 0.7f).empty());
    EXPECT_TRUE(PriceAxisLabels(-999999.0f, 9999999.0f, 639, 1.0f, 14, 0.7f, true).empty());
    // An infinite price: the step would be infinite and never pass top + step.
    EXPECT_TRUE(PriceTickRows(inf, 100.0f, 639, 0.0f, 14, 0.7f).empty());
    EXPECT_TRUE(PriceAxisLabels(100.0f, -inf, 639, 0.0f, 14, 0.7f, true).empty());
    // A range too small for the step at this price: adding the step no longer
    // moves a float near 1e7; the walk stops instead of looping.
    const float top = 10000001.0f;
    const float bottom = 10000000.0f;
    const float u = PixelsPerPrice(top, bottom, 639, 0.7f);
    EXPECT_LE(PriceTickRows(top, bottom, 639, u, 14, 0.7f).size(), 1u);
    EXPECT_LE(PriceAxisLabels(top, bottom, 639, u, 14, 0.7f, true).size(), 1u);
}

TEST(PriceAxis, PriceAtRow) {
    ChartGeometry g;
    g.topPrice = 110.0f;
    g.bottomPrice = 100.0f;
    g.topMargin = 14.0f;
    EXPECT_FLOAT_EQ(PriceAtRow(g, 639, 0.7f, 14), 110.0f);
    EXPECT_NEAR(PriceAtRow(g, 639, 0.7f, 14 + 447), 100.0f + 10.0f * (0.3f / 447.3f), 1e-3);
    EXPECT_EQ(PriceAtRow(g, 0, 0.7f, 300), 110.0f);  // no pane: no division
    EXPECT_EQ(PriceAtRow(g, 639, 0.0f, 300), 110.0f);
}

// --- Time axis ---------------------------------------------------------------------

TEST(TimeAxis, OneMinuteLabelsEveryThirtyBarsFromTheFirstHour) {
    TestRecord t(200);
    t.Minutes(0, 200, 4, 9, 31, 1);  // 09:31 .. 12:50
    const float p = PixelsPerBar(900, 100, 200);
    const std::vector<TimeLabel> labels = TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 199}, 200, p, 0, "1");
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"10:00", "10:30", "11:00", "11:30", "12:00", "12:30"}));
    // Bar 29 (10:00): the walk's column starts at p for bar 1.
    EXPECT_EQ(labels[0].tickX, static_cast<int>(p + 28 * p));
    EXPECT_EQ(labels[0].textX, labels[0].tickX + 1);
}

TEST(TimeAxis, OneMinuteAfterTheClose) {
    TestRecord t(120);
    t.Minutes(0, 45, 4, 15, 31, 1);  // 15:31 .. 16:15
    t.Minutes(45, 75, 5, 9, 31, 1);  // next day 09:31 ..
    const float p = 4.0f;
    const std::vector<TimeLabel> labels = TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 119}, 120, p, 0, "1");
    // 16:00, then 15 bars on the 16:15 bar reads "09:30", then every 30 bars.
    EXPECT_EQ(Texts(labels), (std::vector<std::string>{"16:00", "09:30", "10:00", "10:30"}));
    EXPECT_EQ(labels[1].textX, labels[1].tickX + 2);
    // Labels left of the window are walked but not drawn.
    EXPECT_EQ(Texts(TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 119}, 120, p, 40, "1")),
              (std::vector<std::string>{"09:30", "10:00", "10:30"}));
}

TEST(TimeAxis, WeeklyMonthNamesByBarsShown) {
    TestRecord t(140);
    for (int i = 0; i < 140; ++i) t.Time(i, 2020 + i / 48, 1 + (i / 4) % 12, 1, 16, 0);
    struct Case {
        int shown;
        const char* text;
        int offset;
    } cases[] = {{80, "Feb", 2}, {81, "Fe", 1}, {126, "Fe", 1}, {127, "F", 1}};
    for (const Case& c : cases) {
        const std::vector<TimeLabel> labels = TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, c.shown - 1}, c.shown, 5.0f, 0, "W");
        ASSERT_FALSE(labels.empty());
        EXPECT_STREQ(labels[0].text, c.text) << c.shown;  // bar 4, the first new month
        EXPECT_EQ(labels[0].tickX, ClampPixel(5.0f + 3 * 5.0f));
        EXPECT_EQ(labels[0].textX, labels[0].tickX + c.offset);
    }
    // Daily bars always show three letters at column + 4; a month outside
    // 1 .. 12 gets its tick without text.
    t.r.month[8] = 13;
    const std::vector<TimeLabel> daily = TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 11}, 12, 5.0f, 0, "D");
    ASSERT_EQ(daily.size(), 3u);
    EXPECT_STREQ(daily[0].text, "Feb");
    EXPECT_EQ(daily[0].textX, daily[0].tickX + 4);
    EXPECT_STREQ(daily[1].text, "");
    EXPECT_STREQ(daily[2].text, "Mar");
}

TEST(TimeAxis, FiveMinuteDatesWithTheTickOneBarLeft) {
    TestRecord t(100);
    t.Minutes(0, 50, 4, 11, 55, 5);
    t.Minutes(50, 50, 5, 9, 35, 5);
    const std::vector<TimeLabel> labels = TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 99}, 100, 8.0f, 0, "5");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_STREQ(labels[0].text, "03/05/2024");
    const float col = 8.0f + 49 * 8.0f;  // bar 50
    EXPECT_EQ(labels[0].textX, ClampPixel(col + 1));
    EXPECT_EQ(labels[0].tickX, ClampPixel(col) - 8);
}

// Measured labels never run into each other: each kept label starts at least
// two blanks after the text before it, and every label left out was crowded
// by a kept one (nothing is dropped that had room).
TEST(TimeAxis, CrowdedLabelsAreLeftOut) {
    // Axis-font-like widths: 6 px a character, 3 px a blank.
    const AxisTextWidth width = [](const char* text) {
        int w = 0;
        for (const char* c = text; *c != '\0'; ++c) w += *c == ' ' ? 3 : 6;
        return w;
    };
    const int gap = 2 * width(" ");
    struct Case {
        const char* name;
        const char* interval;
        int bars;
        int step;  // minutes a bar
        int clientWidth;
        size_t minKept;
        bool crowded;    // some labels must go
        bool afterClose;  // 15:31 .. 16:00, then the next session from 09:31
    } cases[] = {
        {"15 M dates over 48 days", "15", 1250, 15, 900, 5, true, false},
        {"1 M, 1250 bars", "1", 1250, 1, 900, 5, true, false},
        {"5 M in a narrow window", "5", 400, 5, 300, 2, true, false},
        {"16:00 then the next session", "1", 120, 1, 340, 2, true, true},
        {"15 M with room", "15", 130, 15, 900, 4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRecord t(c.bars);
        // Sessions 09:30 .. 16:00 (bar-end times), one trading day after another.
        const int perDay = 390 / c.step;
        for (int i = 0; i < c.bars; ++i) {
            const int day = i / perDay;
            const int end = 9 * 60 + 30 + (i % perDay + 1) * c.step;
            t.Time(i, 2026, 10 + day / 28, 1 + day % 28, end / 60, end % 60);
        }
        if (c.afterClose) {
            t.Minutes(0, 30, 4, 15, 31, 1);
            t.Minutes(30, 90, 5, 9, 31, 1);
        }
        const VisibleBars all{0, c.bars - 1};
        const float p = PixelsPerBar(c.clientWidth, 100, c.bars);
        const std::vector<TimeLabel> unmeasured = TimeAxisLabels(BarSeriesOf(t.r), all, c.bars, p, 0, c.interval);
        const std::vector<TimeLabel> kept =
            TimeAxisLabels(BarSeriesOf(t.r), all, c.bars, p, 0, c.interval, TimeAxisStyle(), width);
        ASSERT_GE(kept.size(), c.minKept);
        EXPECT_STREQ(kept[0].text, unmeasured[0].text);
        EXPECT_EQ(kept.size() < unmeasured.size(), c.crowded) << kept.size() << " of " << unmeasured.size();
        for (size_t k = 1; k < kept.size(); ++k) {
            const int end = kept[k - 1].textX + width(kept[k - 1].text);
            EXPECT_GE(std::min(kept[k].tickX, kept[k].textX), end + gap)
                << kept[k - 1].text << " then " << kept[k].text;
        }
        // Every label left out starts within the gap after a kept text.
        size_t next = 0;
        int lastEnd = -1000000;
        for (const TimeLabel& l : unmeasured) {
            if (next < kept.size() && kept[next].tickX == l.tickX && std::string(kept[next].text) == l.text) {
                lastEnd = kept[next].textX + width(kept[next].text);
                ++next;
                continue;
            }
            EXPECT_LT(std::min(l.tickX, l.textX), lastEnd + gap) << l.text << " had room";
        }
        EXPECT_EQ(next, kept.size());
    }
    // After the close the walk jumps 15 bars: "16:00" stays, the next
    // session's label that would touch it goes.
    TestRecord t(120);
    t.Minutes(0, 30, 4, 15, 31, 1);
    t.Minutes(30, 90, 5, 9, 31, 1);
    const float p = PixelsPerBar(340, 100, 120);
    const std::vector<std::string> texts = Texts(TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 119}, 120, p, 0, "1"));
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "16:00");
    EXPECT_EQ(texts[1], "09:45");
    const std::vector<std::string> keptTexts =
        Texts(TimeAxisLabels(BarSeriesOf(t.r), VisibleBars{0, 119}, 120, p, 0, "1", TimeAxisStyle(), width));
    ASSERT_GE(keptTexts.size(), 2u);
    EXPECT_EQ(keptTexts[0], "16:00");
    EXPECT_EQ(keptTexts[1], "10:15");
}

// --- Separators -----------------------------------------------------------------------

TEST(Separators, MarkTheLastBarOfEachDay) {
    TestRecord t(100);
    t.Minutes(0, 50, 4, 11, 55, 5);
    t.Minutes(50, 50, 5, 9, 35, 5);
    for (int i = 0; i < 100; ++i) t.Bar(i, 105, 101, 103);
    ChartGeometry g;
    g.lastVisible = 99;
    g.pixelsPerBar = 8.0f;
    g.bottomPrice = 100.0f;
    g.topMargin = 14.0f;
    g.plotHeight = 639;
    g.pixelsPerPrice = PixelsPerPrice(110.0f, 100.0f, 639, 0.7f);
    std::vector<SeparatorMark> marks = SeparatorMarks(BarSeriesOf(t.r), g, 0, 99, 100, 0, 0.7f, "5");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].x, ClampPixel(BarColumn(49, 99, 100, 8.0f, 0)));
    EXPECT_EQ(marks[0].upperEnd, GeometryPriceRow(g, 105, 0.7f) - 2);
    EXPECT_EQ(marks[0].lowerStart, GeometryPriceRow(g, 101, 0.7f) + 2);
    EXPECT_EQ(marks[0].bottom, 639 + 14);
    // Hourly bars separate months, daily and weekly bars years; a day change
    // alone marks nothing there.
    EXPECT_TRUE(SeparatorMarks(BarSeriesOf(t.r), g, 0, 99, 100, 0, 0.7f, "60").empty());
    EXPECT_TRUE(SeparatorMarks(BarSeriesOf(t.r), g, 0, 99, 100, 0, 0.7f, "D").empty());
    // A right margin pushing the bar left of the window hides its separator.
    EXPECT_TRUE(SeparatorMarks(BarSeriesOf(t.r), g, 0, 99, 100, 60, 0.7f, "5").empty());
    // A range past the record stops at its end.
    EXPECT_EQ(SeparatorMarks(BarSeriesOf(t.r), g, 0, 5000, 100, 0, 0.7f, "5").size(), 1u);
}

// --- Flow panes --------------------------------------------------------------------------

TEST(FlowScale, SeriesOfEachDisplayMode) {
    struct Case {
        int mode;
        bool flipRemoved;
        int base;
    } cases[] = {{1, false, 0}, {1, true, 25}, {2, true, 10}, {2, false, 10}, {3, true, 5},
                 {4, true, 15}, {5, true, 20}, {0, true, -1}, {6, false, -1}};
    TestRecord t(4);
    for (const Case& c : cases) {
        EXPECT_EQ(FlowGroupBase(c.mode, c.flipRemoved), c.base) << c.mode;
        FlowSeries s;
        EXPECT_EQ(SelectFlowSeries(t.r, c.mode, c.flipRemoved, 2, &s), c.base >= 0);
        if (c.base < 0) continue;
        EXPECT_EQ(s.main, Series(t.r.series[2], c.base));
        EXPECT_EQ(s.a, Series(t.r.series[2], c.base + 1));
        EXPECT_EQ(s.up, Series(t.r.series[2], c.base + 3));
        EXPECT_EQ(s.down, Series(t.r.series[2], c.base + 4));
    }
    FlowSeries s;
    EXPECT_FALSE(SelectFlowSeries(t.r, 2, false, 3, &s));
}

TEST(FlowScale, BarsBelowTheCutOff) {
    const double up[] = {30000, 1000, 0};
    const double down[] = {20000, 0, 500};
    const int h = 639;
    const FlowBarsScale s = ComputeFlowBarsScale(up, down, VisibleBars{0, 2}, 50000, h, 0.1f);
    EXPECT_EQ(s.maximum, 30000.0f);
    EXPECT_NEAR(s.band, h * 0.1, 1e-3);
    const FlowBarLine tallest = UpFlowBar(s, 10.0f, 30000, 50000, h);
    EXPECT_FALSE(tallest.capped);
    EXPECT_EQ(tallest.from, ClampPixel(h - 1 - static_cast<double>(s.band)));
    EXPECT_EQ(tallest.to, ClampPixel(h - 2.0 * s.band));  // the top of its band
    const FlowBarLine d = DownFlowBar(s, 10.0f, 20000, 50000, h, 14);
    EXPECT_EQ(d.from, 14 + h - 1);
    EXPECT_EQ(d.to, ClampPixel(14 + h - 20000.0 * s.pixelsPerUnit));
    EXPECT_FALSE(d.capped);

    ChartGeometry g;
    g.topMargin = 14.0f;  // the price pane's
    FillFlowGeometry(s, h, 2.0f, &g);
    EXPECT_EQ(g.flowPaneHeight, h);
    EXPECT_EQ(g.flowMax, 30000.0f);
    EXPECT_EQ(g.flowPixelsPerBar, 2.0f);
    EXPECT_FLOAT_EQ(g.flowPerPixel, 30000.0f / h);
    // The newest bars redraw on that scale until one outgrows it.
    EXPECT_FALSE(NewestFlowOutgrewScale(g, 30000, 100));
    EXPECT_TRUE(NewestFlowOutgrewScale(g, 100, 30001));
    EXPECT_EQ(NewestUpFlowBar(g, 10.0f, 30000).to, tallest.to);
    EXPECT_EQ(NewestDownFlowBar(g, 10.0f, 20000).to, d.to);
}

TEST(FlowScale, CappedBarsCarryADot) {
    const double up[] = {80000, 50000, 49999};
    const double down[] = {0, 0, 70000};
    const int h = 639;
    const FlowBarsScale s = ComputeFlowBarsScale(up, down, VisibleBars{0, 2}, 50000, h, 0.1f);
    EXPECT_EQ(s.maximum, 50000.0f);
    for (double v : {80000.0, 50000.0}) {
        const FlowBarLine l = UpFlowBar(s, 20.5f, v, 50000, h);
        EXPECT_TRUE(l.capped) << v;
        EXPECT_EQ(l.to, ClampPixel(h - 2.0 * s.band));  // exactly a band high
        EXPECT_EQ(l.dotTop, l.to + 2);
        EXPECT_EQ(l.dotBottom, l.to + 4);
        EXPECT_EQ(l.dotLeft, 18);
        EXPECT_EQ(l.dotRight, 22);
    }
    EXPECT_FALSE(UpFlowBar(s, 20.5f, 49999, 50000, h).capped);
    const FlowBarLine d = DownFlowBar(s, 20.0f, 70000, 50000, h, 14);
    EXPECT_TRUE(d.capped);
    EXPECT_EQ(d.to, ClampPixel(14 + h - static_cast<double>(s.band)));
}

TEST(FlowScale, AllZeroGivesStubsOnTheBaseLines) {
    const double zero[] = {0, 0, 0};
    const int h = 639;
    const FlowBarsScale s = ComputeFlowBarsScale(zero, zero, VisibleBars{0, 2}, 50000, h, 0.1f);
    EXPECT_EQ(s.maximum, -100000000.0f);
    EXPECT_LT(s.pixelsPerUnit, 0.0f);
    EXPECT_NEAR(s.band, h * 0.1, 1e-2);
    const FlowBarLine u = UpFlowBar(s, 5.0f, 0, 50000, h);
    EXPECT_LE(std::abs(u.to - u.from), 1);
    const FlowBarLine d = DownFlowBar(s, 5.0f, 0, 50000, h, 14);
    EXPECT_LE(std::abs(d.to - d.from), 1);
    // A volume scaler of 0 flattens the bands instead of dividing by zero.
    const double up[] = {100};
    EXPECT_EQ(ComputeFlowBarsScale(up, up, VisibleBars{0, 0}, 50000, h, 0.0f).band, 0.0f);
}

TEST(FlowScale, SumbrookLineScale) {
    const int h = 639;
    const double line[] = {0, -50, 150, 0, 100};
    const CurveScale c = ComputeCurveScale(line, VisibleBars{0, 4}, h, 0.7f);
    EXPECT_EQ(c.max, 150.0);
    EXPECT_EQ(c.min, -50.0);
    // The maximum on the top of the price band, the minimum on its bottom.
    EXPECT_NEAR(CurveRow(c, 150, h, 14, 0.7f), 14, 1);
    EXPECT_NEAR(CurveRow(c, -50, h, 14, 0.7f), 14 + h * 0.7, 1);

    const int bottomRow = ClampPixel(14 + h * 0.7);
    // All zero: k = 1 and the line lies on the bottom row of the band.
    const double zero[] = {0, 0, 0};
    const CurveScale z = ComputeCurveScale(zero, VisibleBars{0, 2}, h, 0.7f);
    EXPECT_EQ(z.k, 1.0f);
    EXPECT_NEAR(CurveRow(z, 0, h, 14, 0.7f), bottomRow, 1);
    // Constant and not 0: flat in the band instead of a division by zero.
    const double flat[] = {42, 42, 0, 42};
    const CurveScale f = ComputeCurveScale(flat, VisibleBars{0, 3}, h, 0.7f);
    EXPECT_EQ(f.k, 0.0f);
    EXPECT_NEAR(CurveRow(f, 42, h, 14, 0.7f), bottomRow, 1);
    EXPECT_NEAR(CurveRow(f, 0, h, 14, 0.7f), bottomRow, 1);
}
