// The breadth-model chart's arithmetic: the model panes' symmetric scales with
// one zero row, the value dots' colouring runs, grids and arrows; the price
// pane's swing markers and second overlay line; the volume pane and its newest
// bar; the time axis of this client; and that none of it divides by zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "breadth_records.h"
#include "chart_axes.h"
#include "breadth_chart_panes.h"

namespace {

constexpr int kH = 600;  // plot height
constexpr int kM = 14;   // top margin
constexpr float kS = 0.85f;

// A model record of n bars whose every bar lies after the first model bar.
class Model {
public:
    explicit Model(int n) { EXPECT_TRUE(AllocModelRecord(n, &m)); }
    ModelRecord m;
};

std::vector<std::string> Texts(const std::vector<TimeLabel>& labels) {
    std::vector<std::string> out;
    for (const TimeLabel& l : labels) out.push_back(l.text);
    return out;
}

}  // namespace

TEST(ModelScale, TheRangeIsSymmetricAroundZeroAndBothLinesShareTheirZeroRow) {
    struct Case {
        std::vector<double> values;
        float max, min, scale;
    };
    const Case cases[] = {
        {{0, 10, 40, 0}, 40.0f, -40.0f, kH / (1 / kS) / 80.0f},
        {{-60, 40}, 60.0f, -60.0f, kH / (1 / kS) / 120.0f},
        {{0, 25, 0}, 25.0f, 25.0f, 1.0f},  // one nonzero value: a range of 0
        {{0, 0, 0}, 9999999.0f, 9999999.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const VisibleBars bars{0, int(c.values.size()) - 1};
        const ModelLineScale s = ComputeModelLineScale(c.values.data(), 0, bars, kH, kS);
        EXPECT_EQ(s.maximum, c.max);
        EXPECT_EQ(s.minimum, c.min);
        EXPECT_FLOAT_EQ(s.scale, c.scale);
    }
    // The value scale starts at bar 1: bar 0's 500 does not count.
    const double value[] = {500, 30, -10};
    EXPECT_EQ(ComputeModelLineScale(value, 1, VisibleBars{0, 2}, kH, kS).maximum, 30.0f);

    // The maximum on the top margin, the minimum the scaler's share below, and
    // 0 in the middle of both scales.
    const double slope[] = {3, -7, 2};
    const double big[] = {0, 900, -2000};
    const ModelLineScale a = ComputeModelLineScale(slope, 0, VisibleBars{0, 2}, kH, kS);
    const ModelLineScale b = ComputeModelLineScale(big, 1, VisibleBars{0, 2}, kH, kS);
    EXPECT_NEAR(ModelRow(a, 7, kH, kM, kS), kM, 1);
    EXPECT_NEAR(ModelRow(b, -2000, kH, kM, kS), kM + int(kH * kS), 1);
    EXPECT_EQ(ModelRow(a, 0, kH, kM, kS), ModelRow(b, 0, kH, kM, kS));
}

TEST(ModelPanes, ValueDotsFollowTheColouringRunsOfTheShownModel) {
    // Bars S+1 onwards: the value moves by dv; turn marks a value turn.
    struct Bar {
        double dv;
        uint8_t turn;
        double weight;
        uint8_t agreement;
        uint8_t position;
    };
    const std::vector<Bar> script = {
        {5, 0, 1200, 1, kFlat},    // run starts up: W = 1200 is not beyond the limit
        {3, 0, 1201, 1, kFlat},    // still up: beyond the limit
        {-4, 1, 0, 1, kFlat},      // the value turns: the run ends, position flat
        {-0.5, 0, 0, 1, kShort},   // |dv| < 1 starts nothing: short and falling
        {-3, 0, -1300, 1, kFlat},  // a run down beyond the down limit
        {-2, 0, 0, 0, kFlat},      // no agreement in threshold mode: grey, the run ends
    };
    const int s = kFirstModelBar;
    Model model(s + 1 + int(script.size()));
    ModelRecord& m = model.m;
    for (int i = 0; i <= s; ++i) m.value[i] = 100;
    for (size_t k = 0; k < script.size(); ++k) {
        const int i = s + 1 + int(k);
        m.value[i] = m.value[i - 1] + script[k].dv;
        m.valueTurn[i] = script[k].turn;
        m.weight[i] = script[k].weight;
        m.agreement[i] = script[k].agreement;
        m.position[i] = script[k].position;
        m.slope[i] = double(k) - 2.0;
    }
    ModelPaneSettings set;
    set.barsShown = m.barCount;
    const ModelPanes p = ComputeModelPanes(m, true, m.barCount - 1, set.barsShown * 4 + 100, kH, 100, kM, set);
    ASSERT_EQ(p.points.size(), script.size());
    const std::vector<DotColor> expected = {DotColor::kRising,  DotColor::kSigThresUp,   DotColor::kFlat,
                                            DotColor::kFalling, DotColor::kSigThresDown, DotColor::kGrey};
    for (size_t k = 0; k < script.size(); ++k) EXPECT_EQ(p.points[k].dot, expected[k]) << "bar " << k;
    EXPECT_EQ(p.points[2].valueArrow, 1);
    // The first point draws no line; the others join their predecessor.
    EXPECT_FALSE(p.points[0].joinPrevious);
    EXPECT_TRUE(p.points[1].joinPrevious);
    EXPECT_EQ(p.points[1].x - p.points[0].x, 4);

    // The daily model: a run starts only on a move of more than 75.
    for (size_t k = 0; k < script.size(); ++k) m.agreement[s + 1 + int(k)] = 0;  // not read for model 2
    m.value[s + 1] = m.value[s] + 80;
    for (size_t k = 1; k < script.size(); ++k) m.value[s + 1 + k] = m.value[s + k] + 1;
    m.position[s + 4] = kFlat;
    const ModelPanes daily = ComputeModelPanes(m, false, m.barCount - 1, set.barsShown * 4 + 100, kH, 100, kM, set);
    EXPECT_EQ(daily.points[0].dot, DotColor::kRising);
    EXPECT_EQ(daily.points[2].dot, DotColor::kFlat);  // the turn ended it; +1 starts nothing

    // Out on compress: a run ends on a move below 10 (model 1) and follows the
    // move's direction while it lasts.
    set.outOnCompress = true;
    set.signalMode = kSlopeChangeMode;
    for (int i = s + 1; i < m.barCount; ++i) m.value[i] = m.value[i - 1] + (i == s + 2 ? -20 : (i == s + 3 ? 5 : 12));
    const ModelPanes compress = ComputeModelPanes(m, true, m.barCount - 1, set.barsShown * 4 + 100, kH, 100, kM, set);
    EXPECT_EQ(compress.points[0].dot, DotColor::kRising);
    EXPECT_EQ(compress.points[1].dot, DotColor::kFalling);
    EXPECT_EQ(compress.points[2].dot, DotColor::kFlat);

    set.spreadColorsOn = false;
    EXPECT_EQ(ComputeModelPanes(m, true, m.barCount - 1, 500, kH, 100, kM, set).points[0].dot, DotColor::kSlowLine);
}

TEST(ModelPanes, GridsCompressRingsAndArrows) {
    Model model(kFirstModelBar + 4);
    ModelRecord& m = model.m;
    const int last = m.barCount - 1;
    m.slope[last] = 200;
    m.slope[last - 1] = -30;
    m.value[last] = 2500;
    m.value[last - 1] = -1000;
    m.largeMoveSlope[last] = 2;
    m.compress[last] = 1;
    m.position[last] = kShort;
    ModelPaneSettings set;
    set.barsShown = 4;
    set.fastGridOn = true;
    set.slowGridOn = true;
    const ModelPanes p = ComputeModelPanes(m, true, last, 500, kH, 100, kM, set);
    // Slope -200 .. 200: all seven levels inside; value -2500 .. 2500 without
    // its 0, which the slope grid drew.
    EXPECT_EQ(p.slopeGridRows.size(), 7u);
    EXPECT_EQ(p.slopeGridRows[0], ModelRow(p.slope, 0, kH, kM, kS));
    EXPECT_EQ(p.valueGridRows.size(), 6u);
    set.fastGridOn = false;
    EXPECT_EQ(ComputeModelPanes(m, true, last, 500, kH, 100, kM, set).valueGridRows.size(), 7u);
    ASSERT_FALSE(p.points.empty());
    const ModelPanePoint& pt = p.points.back();
    EXPECT_TRUE(pt.compress);
    EXPECT_EQ(pt.compressColor, CompressColor::kShort);
    EXPECT_EQ(pt.slopeArrow, 2);

    PaneLine a[3];
    ASSERT_TRUE(ArrowLines(50, 100, 2, kSlopeArrowTip, kSlopeArrowTail, kSlopeArrowWing, a));
    EXPECT_EQ(a[0].y0, 92);
    EXPECT_EQ(a[0].y1, 85);
    EXPECT_EQ(a[1].x1, 45);
    EXPECT_EQ(a[2].y1, 88);
    ASSERT_TRUE(ArrowLines(50, 100, 1, kValueArrowTip, kValueArrowTail, kValueArrowWing, a));
    EXPECT_EQ(a[0].y0, 103);
    EXPECT_EQ(a[0].y1, 110);
    EXPECT_EQ(a[2].x1, 55);
    EXPECT_EQ(a[2].y1, 107);
    EXPECT_FALSE(ArrowLines(50, 100, 0, 3, 10, 7, a));
}

TEST(ModelPanes, PaintingNeverDividesByZero) {
    Model model(kFirstModelBar + 10);  // every value 0
    ModelPaneSettings set;
    struct Case {
        int width, shown;
    };
    for (const Case& c : {Case{500, 0}, Case{80, 120}, Case{100, 120}, Case{500, 120}}) {
        set.barsShown = c.shown;
        const ModelPanes p = ComputeModelPanes(model.m, true, model.m.barCount - 1, c.width, kH, 100, kM, set);
        EXPECT_TRUE(std::isfinite(p.slope.scale) && std::isfinite(p.value.scale));
        for (const ModelPanePoint& pt : p.points) EXPECT_EQ(pt.slopeY, pt.valueY);
    }
    set.barsShown = 0;
    EXPECT_TRUE(ComputeModelPanes(model.m, true, 5, 500, kH, 100, kM, set).points.empty());
    // No plot height and a scaler of 0.
    set.barsShown = 20;
    set.priceScaler = 0.0f;
    EXPECT_TRUE(std::isfinite(ComputeModelPanes(model.m, true, 40, 500, 0, 100, kM, set).slope.scale));
}

// What a live refresh does with the model panes, over panes built by hand:
// only a change of the newest point alone is drawn as a segment; any change of
// a scale, a grid, the bars shown or an earlier point repaints everything.
TEST(ModelPanes, ComparingWithTheDrawnPanesPicksTheRedraw) {
    ModelPanes drawn;
    drawn.slope = ModelLineScale{120.0f, -120.0f, 2.5f};
    drawn.value = ModelLineScale{1900.0f, -1900.0f, 0.15f};
    drawn.bars = VisibleBars{40, 42};
    drawn.pixelsPerBar = 7.0f;
    drawn.slopeGridRows = {100, 300};
    drawn.valueGridRows = {50, 550};
    for (int k = 0; k < 3; ++k) {
        ModelPanePoint p;
        p.bar = 40 + k;
        p.x = 700 + 7 * k;
        p.slopeY = 300 - 10 * k;
        p.valueY = 310 + 5 * k;
        p.joinPrevious = k > 0;
        drawn.points.push_back(p);
    }
    const struct {
        const char* what;
        void (*change)(ModelPanes*);
        ModelPanesChange expected;
    } cases[] = {
        {"the same panes", [](ModelPanes*) {}, ModelPanesChange::kNone},
        {"the newest value moved", [](ModelPanes* p) { p->points.back().valueY += 3; }, ModelPanesChange::kNewestPoint},
        {"the newest slope moved", [](ModelPanes* p) { p->points.back().slopeY -= 1; }, ModelPanesChange::kNewestPoint},
        {"the newest dot's colour", [](ModelPanes* p) { p->points.back().dot = DotColor::kRising; },
         ModelPanesChange::kNewestPoint},
        {"the newest arrow", [](ModelPanes* p) { p->points.back().valueArrow = 2; }, ModelPanesChange::kNewestPoint},
        {"the newest ring", [](ModelPanes* p) { p->points.back().compress = true; }, ModelPanesChange::kNewestPoint},
        {"the newest column", [](ModelPanes* p) { p->points.back().x += 1; }, ModelPanesChange::kMore},
        {"the newest bar", [](ModelPanes* p) { p->points.back().bar += 1; }, ModelPanesChange::kMore},
        {"an earlier point", [](ModelPanes* p) { p->points[1].valueY += 1; }, ModelPanesChange::kMore},
        {"the first point", [](ModelPanes* p) { p->points[0].slopeArrow = 1; }, ModelPanesChange::kMore},
        {"a point more", [](ModelPanes* p) { p->points.push_back(p->points.back()); }, ModelPanesChange::kMore},
        {"the slope scale", [](ModelPanes* p) { p->slope.scale = 2.4f; }, ModelPanesChange::kMore},
        {"the value scale", [](ModelPanes* p) { p->value.maximum = 2000.0f; }, ModelPanesChange::kMore},
        {"the first bar shown", [](ModelPanes* p) { p->bars.first = 39; }, ModelPanesChange::kMore},
        {"the last bar shown", [](ModelPanes* p) { p->bars.last = 43; }, ModelPanesChange::kMore},
        {"the bar width", [](ModelPanes* p) { p->pixelsPerBar = 7.5f; }, ModelPanesChange::kMore},
        {"the slope grid", [](ModelPanes* p) { p->slopeGridRows.pop_back(); }, ModelPanesChange::kMore},
        {"the value grid", [](ModelPanes* p) { p->valueGridRows[0] = 51; }, ModelPanesChange::kMore},
    };
    for (const auto& c : cases) {
        ModelPanes now = drawn;
        c.change(&now);
        EXPECT_EQ(CompareModelPanes(drawn, now), c.expected) << c.what;
    }
    // Without points there is nothing of a newest point to redraw.
    ModelPanes empty;
    EXPECT_EQ(CompareModelPanes(empty, empty), ModelPanesChange::kNone);
}

TEST(PricePaneOverlays, SwingMarkersAndTheSecondOverlayLine) {
    PaneLine l[2];
    // Marker A = 1 and B = 1 on one bar: both Vs above the high, 8 and 3 rows up.
    ASSERT_EQ(SwingMarkerLines(1, 1, 40, 200, 260, l), 2);
    EXPECT_EQ(l[0].y0, 192);
    EXPECT_EQ(l[0].x1, 33);
    EXPECT_EQ(l[0].y1, 188);
    EXPECT_EQ(l[1].x1, 47);
    ASSERT_EQ(SwingMarkerLines(1, 2, 40, 200, 260, l), 2);
    EXPECT_EQ(l[0].y0, 197);
    EXPECT_EQ(l[0].y1, 193);
    ASSERT_EQ(SwingMarkerLines(2, 1, 40, 200, 260, l), 2);
    EXPECT_EQ(l[1].y0, 268);
    EXPECT_EQ(l[1].y1, 272);
    EXPECT_EQ(SwingMarkerLines(3, 1, 40, 200, 260, l), 0);

    PaneLine s;
    EXPECT_FALSE(OverlayLine2Segment(25, 25, 40.7f, 2.5f, 10, 12, &s));
    ASSERT_TRUE(OverlayLine2Segment(26, 25, 40.7f, 2.5f, 10, 12, &s));
    EXPECT_EQ(s.x0, 37);  // trunc(40 - 2.5)
    EXPECT_EQ(s.x1, 40);
    EXPECT_EQ(s.y0, 10);
    EXPECT_EQ(s.y1, 12);
    EXPECT_EQ(BreadthPriceLabelOffset(14), 7);
}

TEST(VolumePane, ScaleLinesAndTheNewestBar) {
    std::vector<double> volume(10, 0.0);
    ChartGeometry g;
    // All volumes 0: the maximum keeps its start value, every bar a stub.
    std::vector<PaneLine> lines = ComputeVolumePane(volume.data(), 10, 9, 120, kH, 100, kM, 10, 0, 0.25f, 14, &g);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(g.volumeMax, -999999.0f);
    EXPECT_LT(g.pixelsPerVolume, 0.0f);
    EXPECT_EQ(lines[0].y0, kH + kM - 2);
    EXPECT_EQ(lines[0].y1, kH + kM - 1);

    volume[9] = 400;
    volume[8] = 200;
    lines = ComputeVolumePane(volume.data(), 10, 9, 120, kH, 100, kM, 10, 0, 0.25f, 14, &g);
    EXPECT_EQ(g.volumeMax, 400.0f);
    EXPECT_FLOAT_EQ(g.pixelsPerVolume, kH * 0.25f / 400.0f);
    EXPECT_EQ(g.volumePaneHeight, kH);
    EXPECT_FLOAT_EQ(g.volumePerPixel, 400.0f / kH);
    EXPECT_EQ(lines[9].y1, kH - 150 + kM - 1);
    EXPECT_EQ(lines[8].y1, kH - 75 + kM - 1);

    // The newest bar on the last repaint's geometry: one row lower at its start.
    g.lastVisible = 9;
    g.pixelsPerBar = 2.0f;
    g.topMargin = kM;
    PaneLine line;
    volume[9] = 300;
    ASSERT_EQ(NewestVolumeBar(volume.data(), 10, g, 10, 0, &line), NewestVolumeStep::kLine);
    EXPECT_EQ(line.x0, 19);
    EXPECT_EQ(line.y0, kH + kM - 1);
    EXPECT_EQ(line.y1, 500);  // trunc(600 - 300 x 0.375 + 14 - 1)
    volume[9] = 401;          // outgrew the scale: the whole pane again
    EXPECT_EQ(NewestVolumeBar(volume.data(), 10, g, 10, 0, &line), NewestVolumeStep::kRedrawPane);
    EXPECT_EQ(NewestVolumeBar(volume.data(), 0, g, 10, 0, &line), NewestVolumeStep::kNothing);
    EXPECT_FALSE(NewestVolumeRedrawOn(true, false, false));
    EXPECT_TRUE(NewestVolumeRedrawOn(true, true, false));

    // A window no wider than the axis and no bars shown: nothing, no division.
    EXPECT_TRUE(ComputeVolumePane(volume.data(), 10, 9, 100, kH, 100, kM, 10, 0, 0.25f, 14, &g).size() <= 10u);
    EXPECT_TRUE(ComputeVolumePane(volume.data(), 10, 9, 500, kH, 100, kM, 0, 0, 0.25f, 14, &g).empty());
}

TEST(BreadthTimeAxis, EveryThirtiethBarThenTheNewestTimeAndDatesWithoutTheYearAtThirty) {
    const int n = 100;
    std::vector<int32_t> hour(n), minute(n), day(n), month(n, 3), year(n, 2024);
    for (int i = 0; i < n; ++i) {
        const int t = 9 * 60 + 41 + i;  // no whole hour at the start
        hour[i] = t / 60;
        minute[i] = t % 60;
        day[i] = i < 60 ? 4 : 5;
    }
    BarSeries r;
    r.hour = hour.data();
    r.minute = minute.data();
    r.day = day.data();
    r.month = month.data();
    r.year = year.data();
    r.count = n;
    const float p = 5.0f;
    const std::vector<TimeLabel> clock = TimeAxisLabels(r, VisibleBars{0, 79}, 80, p, 0, "1", kBreadthTimeAxisStyle);
    // From bar 1 (09:42) every 30th bar, then the newest bar (99) past bar 79.
    EXPECT_EQ(Texts(clock), (std::vector<std::string>{"09:42", "10:12", "10:42", "11:20"}));
    EXPECT_EQ(clock[0].tickX, 5);
    EXPECT_EQ(clock[0].textX, 6);
    EXPECT_EQ(clock.back().tickX, ClampPixel(p + 79 * p));
    // The trade-flow client's rule on the same bars starts at the first whole hour.
    EXPECT_EQ(Texts(TimeAxisLabels(r, VisibleBars{0, 79}, 80, p, 0, "1")),
              (std::vector<std::string>{"10:00", "10:30", "11:00"}));

    EXPECT_EQ(Texts(TimeAxisLabels(r, VisibleBars{0, 99}, 100, p, 0, "30", kBreadthTimeAxisStyle)),
              (std::vector<std::string>{"03/05"}));

    // Measured, a crowded pair at the end keeps the newest bar's time and drops
    // the label before it, whatever the bar count; the other labels keep room.
    const AxisTextWidth width = [](const char* text) { return 6 * int(std::strlen(text)); };
    for (int shown = 50; shown <= 79; ++shown) {
        SCOPED_TRACE(shown);
        const std::vector<TimeLabel> all = TimeAxisLabels(r, VisibleBars{0, shown}, shown + 1, p, 0, "1",
                                                          kBreadthTimeAxisStyle);
        const std::vector<TimeLabel> kept = TimeAxisLabels(r, VisibleBars{0, shown}, shown + 1, p, 0, "1",
                                                           kBreadthTimeAxisStyle, width);
        ASSERT_FALSE(kept.empty());
        EXPECT_STREQ(kept.back().text, "11:20");
        EXPECT_EQ(kept.back().tickX, all.back().tickX);
        for (size_t k = 1; k < kept.size(); ++k)
            EXPECT_GE(std::min(kept[k].tickX, kept[k].textX), kept[k - 1].textX + width(kept[k - 1].text) + 12);
        EXPECT_EQ(Texts(kept).front(), "09:42");
    }
    EXPECT_EQ(Texts(TimeAxisLabels(r, VisibleBars{0, 99}, 100, p, 0, "5", kBreadthTimeAxisStyle)),
              (std::vector<std::string>{"03/05/2024"}));
}
