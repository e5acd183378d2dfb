/*
 * Draws trend lines from the trendline table. DrawTrendlines paints each entry into the back
 * buffer in copy mode, while the erase and drag functions update the table first and then draw the
 * rubber band on the window in XOR mode. PenScope sets and restores the pen and mix for each call.
 */
#include "trendline_draw.h"

namespace {

// Selects the pen and the mix mode for one scope and puts both back.
class PenScope {
public:
    PenScope(HDC dc, HPEN pen, int mix) : dc_(dc) {
        // A null pen keeps the DC's current pen, and no pen is put back for it.
        previousPen_ = pen != nullptr ? SelectObject(dc, pen) : nullptr;
        previousMix_ = SetROP2(dc, mix);
    }
    ~PenScope() {
        // SetROP2 gives 0 on failure, so a mix that was never set is not restored.
        if (previousMix_ != 0) SetROP2(dc_, previousMix_);
        if (previousPen_ != nullptr && previousPen_ != HGDI_ERROR) SelectObject(dc_, previousPen_);
    }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previousPen_;
    int previousMix_;
};

void Line(HDC dc, const TrendlineSegment& s) {
    MoveToEx(dc, s.x1, s.y1, nullptr);
    LineTo(dc, s.x2, s.y2);
}

}  // namespace

void DrawTrendlines(HDC dc, const TrendlineEntry* table, const TrendlineGeometry& g, int barCount,
                    const RECT& clientRect, HPEN trendlinePen) {
    if (dc == nullptr || table == nullptr || TrendlineLastIndex(table) < 0) return;
    TrendlineSegment segments[kTrendlineCount];
    const int n = TrendlineSegments(table, g, barCount, clientRect.right, segments);
    PenScope scope(dc, trendlinePen, R2_COPYPEN);
    for (int k = 0; k < n; ++k) Line(dc, segments[k]);
}

void EraseLastTrendline(HDC windowDC, TrendlineEntry* table, TrendlineDrag* drag, HPEN trendlinePen) {
    TrendlineSegment band;
    // The table is updated even with no window DC; the band is drawn only when the table reports
    // one.
    if (!EraseLastTrendlineEntry(table, drag, &band) || windowDC == nullptr) return;
    PenScope scope(windowDC, trendlinePen, R2_XORPEN);
    Line(windowDC, band);
}

void DragTrendlineEnd(HDC windowDC, TrendlineEntry* table, int x, int y, HPEN trendlinePen) {
    TrendlineSegment old, now;
    const bool hadBand = MoveTrendlineLooseEnd(table, x, y, &old, &now);
    if (windowDC == nullptr || TrendlineLastIndex(table) < 0) return;
    PenScope scope(windowDC, trendlinePen, R2_XORPEN);
    if (hadBand) Line(windowDC, old);
    Line(windowDC, now);
}
