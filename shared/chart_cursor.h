// The chart window's pointer and keyboard state, without the platform: which
// bar lies under an x, where the crosshair snaps to, the crosshair and
// trend-line gestures of the mouse buttons, and the keyboard bar cursor.
#pragma once

#include <cstdint>

#include "chart_geometry.h"

// Rounds half down: t = v truncated toward zero; t + 1 when v - t > 0.5.
// Held to the int range (NaN gives 0).
int32_t RoundHalfDown(float v);

// What the slot arithmetic needs besides the geometry of the last repaint.
struct SlotView {
    int clientWidth = 0;  // read afresh
    int axisWidth = 0;    // of the last repaint
    int barsShown = 0;
    int lastBarShown = 0;
    int rightMargin = 0;
    int barCount = 0;  // N
};

// Slot under x: R(L + 1 - (P - x) / s) with P = client width - axis width and
// s = P / bars shown (f32); the last bar shown when there is no plot to
// divide by.
int32_t SlotUnderX(const SlotView& v, int x);
// The x at which the price pane draws the slot under x:
// trunc((n - last visible + shown) x p + (1 - p)).
int32_t SnapToSlotGrid(const SlotView& v, const ChartGeometry& g, int x);
// Bar index from a grid x: R(L + 1 - (P - x) / s + right margin); from a raw
// x: R(L + 1 - (P - x) / s) + right margin. Both held to 0 .. N - 1 (0 for a
// record without bars).
int32_t BarFromGridX(const SlotView& v, int x);
int32_t BarFromRawX(const SlotView& v, int x);

// --- Mouse gestures ------------------------------------------------------------

// The trend-line operations the mouse calls. The trend-line code implements
// them; the defaults do nothing and refuse to begin a line.
class TrendlineGestures {
public:
    virtual ~TrendlineGestures() = default;
    // A new line anchored at x, y on bar b; false when none can be added.
    virtual bool Begin(int /*x*/, int /*y*/, int /*bar*/) { return false; }
    // Move the loose end of the line being drawn (drag), or finish it.
    virtual void End(int /*x*/, int /*y*/, int /*bar*/) {}
    // Drop the line being drawn.
    virtual void EraseLast() {}
};

struct ChartMouseState {
    bool crosshairOn = false;
    int32_t crosshairX = -1;  // on the slot grid while moving; -1 when none
    int32_t crosshairY = -1;
    bool drawingTrendline = false;
};

// Each returns true when the whole window must be repainted.
// Right button down at x, y: the crosshair comes on at once over the bar under
// the pointer (on the slot grid), so nothing of an earlier position shows.
bool MouseRightDown(ChartMouseState* m, const SlotView& v, const ChartGeometry& g, int x, int y);
// What differs in the programs' mouse handling.
struct ChartMouseRules {
    // A move with the crosshair off keeps the raw position, so the crosshair
    // can come on where the pointer is.
    bool trackWithCrosshairOff = false;
    // The loose end of a line being drawn follows the raw x, not the grid x.
    bool rawTrendlineEnd = false;
};
// Move with the crosshair on: it follows the pointer on the slot grid; a line
// being drawn follows it too.
bool MouseMove(ChartMouseState* m, const SlotView& v, const ChartGeometry& g, int x, int y, bool trendlineMode,
               TrendlineGestures* t, const ChartMouseRules& rules = ChartMouseRules());
// Left button down with the crosshair on: in trend-line mode a line begins at
// the raw position (drawing only when it was accepted). No repaint.
bool MouseLeftDown(ChartMouseState* m, const SlotView& v, int x, int y, bool trendlineMode, TrendlineGestures* t);
// Left button up: a line being drawn ends at the raw position; repaint in
// trend-line mode.
bool MouseLeftUp(ChartMouseState* m, const SlotView& v, int x, int y, bool trendlineMode, TrendlineGestures* t);
// Right button up, or the pointer over the caption or border: a line being
// drawn is dropped, the crosshair goes.
bool MouseCrosshairEnd(ChartMouseState* m, bool trendlineMode, TrendlineGestures* t);

// --- Keyboard bar cursor ----------------------------------------------------------

struct BarCursorStep {
    bool moved = false;
    int32_t unmark = -1;  // bar to draw plainly again
    int32_t mark = -1;    // bar to draw with the cursor pen
};
// One bar left or right within the visible bars of the last repaint; outside
// them nothing changes. Updates the cursor and marked bars.
BarCursorStep StepBarCursor(ChartGeometry* g, bool right);
