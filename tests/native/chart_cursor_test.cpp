// Bar under the pointer, crosshair and trend-line gestures, keyboard bar cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_cursor.h"
#include "price_scale.h"

namespace {

// 953 x 667 client, axis 100, 400 bars shown of 2500, newest at the right edge.
SlotView View(int lastShown = 2499, int rightMargin = 0) {
    SlotView v;
    v.clientWidth = 953;
    v.axisWidth = 100;
    v.barsShown = 400;
    v.lastBarShown = lastShown;
    v.rightMargin = rightMargin;
    v.barCount = 2500;
    return v;
}

ChartGeometry Geometry(const SlotView& v) {
    ChartGeometry g;
    g.pixelsPerBar = PixelsPerBar(v.clientWidth, v.axisWidth, v.barsShown);
    const VisibleBars bars = ComputeVisibleBars(v.lastBarShown, v.barsShown, g.pixelsPerBar, v.barCount);
    g.firstVisible = bars.first;
    g.lastVisible = bars.last;
    g.cursorBar = g.markedBar = bars.last;
    return g;
}

struct FakeGestures : TrendlineGestures {
    bool accept = true;
    std::vector<std::string> calls;
    bool Begin(int x, int y, int bar) override {
        calls.push_back("begin " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(bar));
        return accept;
    }
    void End(int x, int y, int bar) override {
        calls.push_back("end " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(bar));
    }
    void EraseLast() override { calls.push_back("erase"); }
};

}  // namespace

TEST(ChartCursor, RoundHalfDown) {
    EXPECT_EQ(RoundHalfDown(2.5f), 2);
    EXPECT_EQ(RoundHalfDown(2.51f), 3);
    EXPECT_EQ(RoundHalfDown(-1.7f), -1);
    EXPECT_EQ(RoundHalfDown(3e9f), 2147483647);
    EXPECT_EQ(RoundHalfDown(-3e9f), -2147483647 - 1);
}

TEST(ChartCursor, BarUnderThePointer) {
    const SlotView v = View();
    const ChartGeometry g = Geometry(v);
    // The newest bar's column (x = 851) is its own slot; the grid puts it there.
    const int newestX = static_cast<int>(BarColumn(2499, 2499, 400, g.pixelsPerBar, 0));
    EXPECT_EQ(SlotUnderX(v, newestX), 2499);
    EXPECT_EQ(SnapToSlotGrid(v, g, newestX), newestX);
    EXPECT_EQ(SnapToSlotGrid(v, g, newestX - 1), newestX);
    EXPECT_EQ(BarFromGridX(v, newestX), 2499);
    // Right of the newest bar (empty margin places or the axis strip): still the newest bar.
    EXPECT_EQ(BarFromGridX(v, 940), 2499);
    EXPECT_EQ(BarFromRawX(v, 940), 2499);
    // Scrolled to the start, left of bar 0: bar 0.
    const SlotView start = View(399);
    EXPECT_EQ(BarFromRawX(start, -50), 0);
    EXPECT_EQ(BarFromGridX(start, 1), 0);
    // A right margin: the grid bar counts it inside the rounding, the raw bar after it.
    const SlotView margin = View(2000, 10);
    EXPECT_EQ(BarFromRawX(margin, newestX), 2010);
    EXPECT_EQ(BarFromGridX(margin, newestX), 2010);
    // No plot to divide by, and no bars at all.
    SlotView narrow = View();
    narrow.clientWidth = 100;
    EXPECT_EQ(SlotUnderX(narrow, 50), 2499);
    EXPECT_EQ(BarFromRawX(narrow, 50), 2499);
    SlotView none = View();
    none.barsShown = 0;
    none.barCount = 0;
    EXPECT_EQ(BarFromGridX(none, 50), 0);
}

TEST(ChartCursor, CrosshairGestures) {
    const SlotView v = View();
    const ChartGeometry g = Geometry(v);
    ChartMouseState m;
    FakeGestures t;
    // A move without the crosshair does nothing; the right button turns it on
    // at once over the bar under the pointer, and a second press moves nothing.
    EXPECT_FALSE(MouseMove(&m, v, g, 300, 200, true, &t));
    EXPECT_TRUE(MouseRightDown(&m, v, g, 300, 200));
    EXPECT_TRUE(m.crosshairOn);
    EXPECT_EQ(m.crosshairX, SnapToSlotGrid(v, g, 300));
    EXPECT_EQ(BarFromGridX(v, m.crosshairX), BarFromRawX(v, 300));
    EXPECT_EQ(m.crosshairY, 200);
    EXPECT_FALSE(MouseRightDown(&m, v, g, 10, 10));
    EXPECT_EQ(m.crosshairX, SnapToSlotGrid(v, g, 300));
    EXPECT_TRUE(MouseMove(&m, v, g, 301, 200, true, &t));
    EXPECT_EQ(m.crosshairX, SnapToSlotGrid(v, g, 301));
    EXPECT_EQ(m.crosshairY, 200);
    EXPECT_TRUE(t.calls.empty());

    // Left button in trend-line mode: the line begins at the raw position,
    // follows the moves and ends at the button-up.
    EXPECT_FALSE(MouseLeftDown(&m, v, 301, 210, true, &t));
    EXPECT_TRUE(m.drawingTrendline);
    EXPECT_EQ(m.crosshairX, 301);
    EXPECT_TRUE(MouseMove(&m, v, g, 500, 100, true, &t));
    EXPECT_TRUE(MouseLeftUp(&m, v, 503, 99, true, &t));
    EXPECT_FALSE(m.drawingTrendline);
    ASSERT_EQ(t.calls.size(), 3u);
    EXPECT_EQ(t.calls[0], "begin 301,210 " + std::to_string(BarFromRawX(v, 301)));
    const int gx = SnapToSlotGrid(v, g, 500);
    EXPECT_EQ(t.calls[1], "end " + std::to_string(gx) + ",100 " + std::to_string(BarFromGridX(v, gx)));
    EXPECT_EQ(t.calls[2], "end 503,99 " + std::to_string(BarFromRawX(v, 503)));

    // Releasing the right button while drawing drops the line and the crosshair.
    MouseLeftDown(&m, v, 301, 210, true, &t);
    EXPECT_TRUE(MouseCrosshairEnd(&m, true, &t));
    EXPECT_EQ(t.calls.back(), "erase");
    EXPECT_FALSE(m.crosshairOn);
    EXPECT_FALSE(m.drawingTrendline);
    EXPECT_EQ(m.crosshairX, -1);
    EXPECT_EQ(m.crosshairY, -1);
    // The caption-bar move repaints even without a crosshair.
    EXPECT_TRUE(MouseCrosshairEnd(&m, true, &t));
}

// The breadth client's rules: the raw position is kept while the crosshair is
// off, and the loose end of a line follows the raw x while the crosshair
// still sits on the grid.
TEST(ChartCursor, RawPositionRules) {
    const SlotView v = View();
    const ChartGeometry g = Geometry(v);
    ChartMouseRules rules;
    rules.trackWithCrosshairOff = true;
    rules.rawTrendlineEnd = true;
    ChartMouseState m;
    FakeGestures t;
    EXPECT_FALSE(MouseMove(&m, v, g, 303, 201, true, &t, rules));
    EXPECT_EQ(m.crosshairX, 303);
    EXPECT_EQ(m.crosshairY, 201);
    MouseRightDown(&m, v, g, 303, 201);
    MouseLeftDown(&m, v, 303, 201, true, &t);
    ASSERT_TRUE(m.drawingTrendline);
    int raw = 497;
    while (SnapToSlotGrid(v, g, raw) == raw) ++raw;  // a column between two slots
    const int gx = SnapToSlotGrid(v, g, raw);
    ASSERT_NE(gx, raw);
    EXPECT_TRUE(MouseMove(&m, v, g, raw, 120, true, &t, rules));
    EXPECT_EQ(m.crosshairX, gx);
    EXPECT_EQ(t.calls.back(), "end " + std::to_string(raw) + ",120 " + std::to_string(BarFromGridX(v, gx)));
}

TEST(ChartCursor, RefusedOrNoTrendline) {
    const SlotView v = View();
    const ChartGeometry g = Geometry(v);
    ChartMouseState m;
    FakeGestures t;
    t.accept = false;  // a full table: no drawing mode
    MouseRightDown(&m, v, g, 300, 300);
    MouseLeftDown(&m, v, 300, 300, true, &t);
    EXPECT_FALSE(m.drawingTrendline);
    MouseMove(&m, v, g, 400, 300, true, &t);
    EXPECT_EQ(t.calls.size(), 1u);
    // Out of trend-line mode nothing is begun and the button-up does not repaint.
    FakeGestures off;
    MouseLeftDown(&m, v, 300, 300, false, &off);
    EXPECT_FALSE(MouseLeftUp(&m, v, 300, 300, false, &off));
    EXPECT_TRUE(off.calls.empty());
    // Without the crosshair the left button does nothing.
    ChartMouseState idle;
    EXPECT_FALSE(MouseLeftDown(&idle, v, 10, 10, true, &t));
    EXPECT_EQ(idle.crosshairX, -1);
}

TEST(ChartCursor, KeyboardBarCursor) {
    ChartGeometry g;
    g.firstVisible = 10;
    g.lastVisible = 12;
    g.cursorBar = g.markedBar = 12;
    EXPECT_FALSE(StepBarCursor(&g, true).moved);  // right of the last visible bar
    EXPECT_EQ(g.cursorBar, 12);
    BarCursorStep s = StepBarCursor(&g, false);
    EXPECT_TRUE(s.moved);
    EXPECT_EQ(s.unmark, 12);
    EXPECT_EQ(s.mark, 11);
    EXPECT_EQ(g.markedBar, 11);
    StepBarCursor(&g, false);
    s = StepBarCursor(&g, false);  // left of the first visible bar
    EXPECT_FALSE(s.moved);
    EXPECT_EQ(g.cursorBar, 10);
    EXPECT_EQ(g.markedBar, 10);
}
