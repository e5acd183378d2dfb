/*
 * Picks a display mode's up, down and line series from a trade filter's block and turns the
 * visible values into pixel scales and line endpoints for the flow bands and the Sumbrook line.
 * ComputeFlowBarsScale derives a maximum, pixels per unit and band height. UpFlowBar and
 * DownFlowBar turn one value into a vertical line on that scale. FillFlowGeometry copies the scale
 * into ChartGeometry, and the Newest* functions reuse that recorded scale to extend the pane until
 * NewestFlowOutgrewScale asks for a full redraw.
 */
#include "flow_scale.h"

#include <cmath>

#include "chart_record.h"

int FlowGroupBase(int displayMode, bool flipTradesRemoved) {
    switch (displayMode) {
    case 1:
        return flipTradesRemoved ? 25 : 0;
    case 2:
        return 10;
    case 3:
        return 5;
    case 4:
        return 15;
    case 5:
        return 20;  // never filled: the mode shows zeros
    default:
        return -1;
    }
}

// The output is reset first, so every false return leaves all four pointers null; a block with
// fewer bars than the record is refused.
bool SelectFlowSeries(const ChartRecord& r, int displayMode, bool flipTradesRemoved, int tradeFilter, FlowSeries* out) {
    *out = FlowSeries{};
    const int base = FlowGroupBase(displayMode, flipTradesRemoved);
    if (base < 0 || tradeFilter < 0 || tradeFilter >= kTradeFilters) return false;
    const SeriesBlock& b = r.series[tradeFilter];
    if (b.barCount < r.barCount) return false;
    FlowSeries s;
    s.main = Series(b, base + kSeriesMain);
    s.a = Series(b, base + kSeriesA);
    s.up = Series(b, base + kSeriesB);
    s.down = Series(b, base + kSeriesC);
    if (s.main == nullptr || s.a == nullptr || s.up == nullptr || s.down == nullptr) return false;
    *out = s;
    return true;
}

FlowBarsScale ComputeFlowBarsScale(const double* up, const double* down, VisibleBars bars, double cutoff,
                                   int paneHeight, float volumeScaler) {
    FlowBarsScale s;
    // Zero values are skipped, so a bar without flow never sets a maximum; with either array null
    // both maxima keep kNoFlowMaximum.
    if (up != nullptr && down != nullptr) {
        for (int i = bars.first; i <= bars.last; ++i) {
            if (up[i] != 0.0 && up[i] > s.maxUp) s.maxUp = up[i];
            if (down[i] != 0.0 && down[i] > s.maxDown) s.maxDown = down[i];
        }
    }
    const double greater = s.maxUp > s.maxDown ? s.maxUp : s.maxDown;
    s.maximum = static_cast<float>(cutoff < greater ? cutoff : greater);
    // Example: H 100, scaler 0.5, M 200 gives w = 100 / 2 / 200 = 0.25 and B = 50. The negated
    // test also sends NaN and non-positive scalers to 0.
    if (s.maximum == 0.0f) {
        s.pixelsPerUnit = 1.0f;
    } else if (!(volumeScaler > 0.0f)) {
        s.pixelsPerUnit = 0.0f;
    } else {
        s.pixelsPerUnit = static_cast<float>(paneHeight) / (1.0f / volumeScaler) / s.maximum;
    }
    s.band = s.pixelsPerUnit * s.maximum;
    return s;
}

namespace {

// The dot is four pixels wide, centred on x, and spans rows top + 2 to top + 4.
void SetDot(FlowBarLine* l, float x, int top) {
    l->capped = true;
    l->dotLeft = ClampPixel(x - 2.0f);
    l->dotRight = ClampPixel(x + 2.0f);
    l->dotTop = top + 2;
    l->dotBottom = top + 4;
}

}  // namespace

// With H 100, B 50, w 0.25, a value of 100 under the cut-off runs from row 49 up to row 25; a
// capped value reaches row 0, the top of the up band.
FlowBarLine UpFlowBar(const FlowBarsScale& s, float x, double value, double cutoff, int paneHeight) {
    const double h = paneHeight;
    const double b = s.band;
    FlowBarLine l;
    l.x = ClampPixel(x);
    l.from = ClampPixel(h - 1.0 - b);
    if (value < cutoff) {
        l.to = ClampPixel(h - b - value * static_cast<double>(s.pixelsPerUnit));
    } else {
        l.to = ClampPixel(h - 2.0 * b);
        SetDot(&l, x, l.to);
    }
    return l;
}

// Down bars grow from the bottom row of the pane, offset by the top margin; a capped bar rises
// exactly one band.
FlowBarLine DownFlowBar(const FlowBarsScale& s, float x, double value, double cutoff, int paneHeight, int topMargin) {
    const double base = static_cast<double>(topMargin) + paneHeight;
    FlowBarLine l;
    l.x = ClampPixel(x);
    l.from = ClampPixel(base - 1.0);
    if (value < cutoff) {
        l.to = ClampPixel(base - value * static_cast<double>(s.pixelsPerUnit));
    } else {
        l.to = ClampPixel(base - static_cast<double>(s.band));
        SetDot(&l, x, l.to);
    }
    return l;
}

void FillFlowGeometry(const FlowBarsScale& s, int paneHeight, float pixelsPerBar, ChartGeometry* g) {
    g->flowPaneHeight = paneHeight;
    g->flowMax = s.maximum;
    g->pixelsPerFlow = s.pixelsPerUnit;
    g->flowPixelsPerBar = pixelsPerBar;
    // A zero height gives 0 rather than dividing by zero.
    g->flowPerPixel = paneHeight != 0 ? s.maximum / static_cast<float>(paneHeight) : 0.0f;
}

bool NewestFlowOutgrewScale(const ChartGeometry& g, double up, double down) {
    return static_cast<double>(g.flowMax) < down || static_cast<double>(g.flowMax) < up;
}

FlowBarLine NewestUpFlowBar(const ChartGeometry& g, float x, double value) {
    const double h = g.flowPaneHeight;
    // The band is rebuilt as M x w, which matches FlowBarsScale::band from the last full scale.
    const double b = static_cast<double>(g.flowMax * g.pixelsPerFlow);
    FlowBarLine l;
    l.x = ClampPixel(x);
    l.from = ClampPixel(h - 1.0 - b);
    l.to = ClampPixel(h - b - value * static_cast<double>(g.pixelsPerFlow));
    return l;
}

FlowBarLine NewestDownFlowBar(const ChartGeometry& g, float x, double value) {
    const double base = static_cast<double>(g.topMargin) + g.flowPaneHeight;
    FlowBarLine l;
    l.x = ClampPixel(x);
    l.from = ClampPixel(base - 1.0);
    l.to = ClampPixel(base - value * static_cast<double>(g.pixelsPerFlow));
    return l;
}

CurveScale ComputeCurveScale(const double* s, VisibleBars bars, int paneHeight, float scaler) {
    CurveScale c;
    if (s != nullptr) {
        for (int i = bars.first; i <= bars.last; ++i) {
            const double v = s[i];
            if (v == 0.0) continue;
            // The zero tests on max and min let the first non-zero value set both.
            if (v > c.max || c.max == 0.0) c.max = v;
            if (v < c.min || c.min == 0.0) c.min = v;
        }
    }
    if (c.max == 0.0) {
        c.k = 1.0f;
    } else if (c.max == c.min || !(scaler > 0.0f)) {
        c.k = 0.0f;  // a constant line lies on the bottom row of the price band
    } else {
        c.k =
            static_cast<float>(static_cast<double>(static_cast<float>(paneHeight) / (1.0f / scaler)) / (c.max - c.min));
    }
    return c;
}

// Example: min 10, max 30, H 200, scaler 0.5 gives k = 100 / 20 = 5; v = 30 lands on row T and v =
// 10 on row T + 100.
int CurveRow(const CurveScale& c, double v, int paneHeight, int topMargin, float scaler) {
    const double h = paneHeight;
    return ClampPixel(h - (v - c.min) * static_cast<double>(c.k) + topMargin - (h - h * static_cast<double>(scaler)));
}

BarPen ChooseBarPen(bool flipColors, double series30, double series31) {
    if (!flipColors) return BarPen::Price;
    if (series30 == 0.0 && series31 == 0.0) return BarPen::Price;
    // Only a strict difference picks a flow pen; ties fall through to the price pen.
    if (series30 > series31) return BarPen::FlowUp;
    if (series31 > series30) return BarPen::FlowDown;
    return BarPen::Price;
}

BarPen ChooseBarPenAt(const ChartRecord& record, int tradeFilter, bool flipColors, int i) {
    if (!flipColors || tradeFilter < 0 || tradeFilter >= kTradeFilters) return BarPen::Price;
    const SeriesBlock& b = record.series[tradeFilter];
    const double* s30 = Series(b, kSeriesTrailing0);
    const double* s31 = Series(b, kSeriesTrailing1);
    // Both the series and the bar index must lie inside the filter's block.
    if (s30 == nullptr || s31 == nullptr || i < 0 || i >= b.barCount) return BarPen::Price;
    return ChooseBarPen(true, s30[i], s31[i]);
}
