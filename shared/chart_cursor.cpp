/*
 * Maps mouse columns onto bar slots and bars, and keeps the crosshair and trendline state in
 * ChartMouseState. SlotPosition turns a column into a fractional slot counted from the last shown
 * bar, and RoundHalfDown rounds it. The snap and bar helpers turn that slot into a grid column or
 * into a bar held inside the record. Right-down must turn the crosshair on before moves and left
 * clicks act. Left-down begins a trendline, moves and left-up end it, and ending the crosshair
 * erases an unfinished one.
 */
#include "chart_cursor.h"

#include <cmath>
#include <limits>

namespace {

// Saturates rather than overflowing: NaN gives 0, and values outside int32 give its minimum or
// maximum.
int32_t TruncToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// L + 1 - (P - x) / s in f32; false when there is no plot to divide by.
bool SlotPosition(const SlotView& v, int x, float* out) {
    const float plot = static_cast<float>(v.clientWidth - v.axisWidth);
    if (v.barsShown < 1) return false;
    const float s = plot / static_cast<float>(v.barsShown);
    if (s == 0.0f) return false;
    *out = static_cast<float>(v.lastBarShown) + 1.0f - (plot - static_cast<float>(x)) / s;
    return true;
}

int32_t HoldBar(long long b, int barCount) {
    if (b >= barCount) b = static_cast<long long>(barCount) - 1;
    if (b < 0) b = 0;
    return static_cast<int32_t>(b);
}

}  // namespace

// Rounds up only past one half: 2.5 gives 2, 2.6 gives 3, and -1.2 gives -1.
int32_t RoundHalfDown(float v) {
    const int32_t t = TruncToInt(v);
    // Returning early keeps t + 1 from overflowing.
    if (t == std::numeric_limits<int32_t>::max()) return t;
    return (static_cast<double>(v) - t > 0.5) ? t + 1 : t;
}

int32_t SlotUnderX(const SlotView& v, int x) {
    float pos = 0.0f;
    if (!SlotPosition(v, x, &pos)) return v.lastBarShown;
    return RoundHalfDown(pos);
}

int32_t SnapToSlotGrid(const SlotView& v, const ChartGeometry& g, int x) {
    const long long n = SlotUnderX(v, x);
    // Slot 496 with lastVisible 500, barsShown 400 and 2 pixels per bar: 396 x 2 - 1 = 791.
    const float slots = static_cast<float>(n - g.lastVisible + v.barsShown);
    return TruncToInt(slots * g.pixelsPerBar + (1.0f - g.pixelsPerBar));
}

int32_t BarFromGridX(const SlotView& v, int x) {
    float pos = 0.0f;
    long long b = v.lastBarShown;
    // The grid path adds the right margin before rounding; the raw path adds it after rounding.
    if (SlotPosition(v, x, &pos)) b = RoundHalfDown(pos + static_cast<float>(v.rightMargin));
    return HoldBar(b, v.barCount);
}

int32_t BarFromRawX(const SlotView& v, int x) {
    float pos = 0.0f;
    long long b = v.lastBarShown;
    if (SlotPosition(v, x, &pos)) b = RoundHalfDown(pos);
    return HoldBar(b + v.rightMargin, v.barCount);
}

bool MouseRightDown(ChartMouseState* m, const SlotView& v, const ChartGeometry& g, int x, int y) {
    if (m->crosshairOn) return false;
    m->crosshairOn = true;
    m->crosshairX = SnapToSlotGrid(v, g, x);
    m->crosshairY = y;
    return true;
}

bool MouseMove(ChartMouseState* m, const SlotView& v, const ChartGeometry& g, int x, int y, bool trendlineMode,
               TrendlineGestures* t, const ChartMouseRules& rules) {
    if (!m->crosshairOn) {
        if (rules.trackWithCrosshairOff) {
            m->crosshairX = x;
            m->crosshairY = y;
        }
        return false;
    }
    m->crosshairY = y;
    m->crosshairX = SnapToSlotGrid(v, g, x);
    const int32_t b = BarFromGridX(v, m->crosshairX);
    if (trendlineMode && m->drawingTrendline && t != nullptr) t->End(rules.rawTrendlineEnd ? x : m->crosshairX, y, b);
    return true;
}

bool MouseLeftDown(ChartMouseState* m, const SlotView& v, int x, int y, bool trendlineMode, TrendlineGestures* t) {
    if (!m->crosshairOn) return false;
    m->crosshairX = x;
    m->crosshairY = y;
    const int32_t b = BarFromRawX(v, x);
    if (trendlineMode && t != nullptr) m->drawingTrendline = t->Begin(x, y, b);
    // Always returns false, even when a trendline begins.
    return false;
}

bool MouseLeftUp(ChartMouseState* m, const SlotView& v, int x, int y, bool trendlineMode, TrendlineGestures* t) {
    int32_t b = 0;
    if (m->drawingTrendline) {
        m->crosshairX = x;
        m->crosshairY = y;
        b = BarFromRawX(v, x);
    }
    // The crosshair follows the release only while a trendline is being drawn.
    if (!trendlineMode) return false;
    if (m->drawingTrendline) {
        if (t != nullptr) t->End(x, y, b);
        m->drawingTrendline = false;
    }
    return true;
}

bool MouseCrosshairEnd(ChartMouseState* m, bool trendlineMode, TrendlineGestures* t) {
    if (trendlineMode && m->drawingTrendline) {
        if (t != nullptr) t->EraseLast();
        m->drawingTrendline = false;
    }
    // A value of -1 marks the crosshair as absent.
    m->crosshairX = -1;
    m->crosshairY = -1;
    m->crosshairOn = false;
    return true;
}

BarCursorStep StepBarCursor(ChartGeometry* g, bool right) {
    BarCursorStep s;
    const long long next = static_cast<long long>(g->cursorBar) + (right ? 1 : -1);
    // The cursor stays within firstVisible to lastVisible; at an edge the returned step is left at
    // its defaults.
    if (right ? next > g->lastVisible : next < g->firstVisible) return s;
    g->cursorBar = static_cast<int32_t>(next);
    s.moved = true;
    // The previously marked bar is reported so the caller can unmark it.
    s.unmark = g->markedBar;
    g->markedBar = g->cursorBar;
    s.mark = g->markedBar;
    return s;
}
