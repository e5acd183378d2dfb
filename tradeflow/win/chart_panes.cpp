/*
 * Adapts the trade-flow pane context to the shared price pane and draws the up/down flow bars and
 * the Sumbrook curve with GDI. Each price-pane entry builds a TradeflowPricePane on the stack and
 * hands it to the shared overload of the same name. That object copies scalers, colours and pen
 * handles from settings and palette into a PricePaneContext, with FlowBarPens supplying each bar's
 * pen. The flow functions pick their series with SelectFlowSeries, scale them over the visible
 * bars, and batch line segments per pen into few GDI calls. DrawUpDownBars stores its scale in the
 * geometry, which UpdateNewestUpDownBar later reuses without recomputing.
 */
#include "chart_panes.h"

#include <cstring>
#include <vector>

#include "chart_axes.h"
#include "chart_cursor.h"
#include "flow_scale.h"
#include "gdi_objects.h"

namespace {

bool Usable(const ChartPaneContext& c) {
    // Needs record, settings, palette, the high series and at least one bar. Most entries return
    // without drawing when it fails.
    return c.record != nullptr && c.settings != nullptr && c.palette != nullptr && c.record->high != nullptr &&
           c.record->barCount > 0;
}

HPEN BarPenHandle(const ChartPalette& p, BarPen pen) {
    switch (pen) {
    case BarPen::FlowUp:
        return p.flowUpPen.get();
    case BarPen::FlowDown:
        return p.flowDownPen.get();
    case BarPen::Price:
        // Price breaks out to the shared return, so any value other than the two flow pens gets
        // the price-bar pen.
        break;
    }
    return p.priceBarPen.get();
}

}  // namespace

HPEN FlowBarPens::PenFor(int bar) const {
    const TradeflowSettings& s = *c_.settings;
    // Dereferences settings, palette and record unchecked; the constructor installs this source
    // only when all three are set.
    return BarPenHandle(*c_.palette, ChooseBarPenAt(*c_.record, s.tradeFilter, s.flipColors != 0, bar));
}

TradeflowPricePane::TradeflowPricePane(const ChartPaneContext& c) : pens(c) {
    PricePaneContext& p = context;
    // Each part is filled only when its pointer is set, so a partial context still gives a
    // PricePaneContext with the remaining defaults.
    if (c.record != nullptr) {
        p.bars = BarSeriesOf(*c.record);
        p.movingAverage = c.record->movingAverage;
    }
    p.movingAverageOverlay = c.movingAverageOverlay;
    p.barsShown = c.barsShown;
    p.rightMargin = c.rightMargin;
    p.intervalCode = c.intervalCode;
    p.axisFont = c.axisFont;
    p.axisFontHeight = kAxisFontHeight;
    p.state = c.state;
    if (c.settings != nullptr) {
        TradeflowSettings& s = *c.settings;
        p.movingAverageLength = s.movingAverageLength;
        p.priceScaler = s.priceScaler;
        p.volumeOnPriceOn = s.volumeOnPriceOn != 0;
        p.absolutePricing = s.absolutePricing != 0;
        // A pointer, not a copy, so the shared pane can write back the bins it counts under
        // absolute pricing.
        p.volumeOnPriceBins = &s.volumeOnPriceBins;
        p.backgroundColour = s.graphBackColor;
        p.legendTextColour = s.legendTextColor;
        p.timeTextColour = s.timeTextColor;
    }
    if (c.palette != nullptr) {
        const ChartPalette& pal = *c.palette;
        p.pens.priceBar = pal.priceBarPen.get();
        p.pens.close = pal.closePen.get();
        p.pens.movingAverage = pal.movingAveragePen.get();
        p.pens.background = pal.backgroundPen.get();
        p.pens.timeAxis = pal.gridPen.get();
        p.pens.gridLine = pal.gridLinePen.get();
        p.pens.separator = pal.separatorPen.get();
        p.pens.volumeOnPrice = pal.volumeOnPricePen.get();
        p.pens.cursor = pal.cursorPen.get();
    }
    // Left unset otherwise, because PenFor would dereference the missing pointers.
    if (c.record != nullptr && c.settings != nullptr && c.palette != nullptr) p.barPens = &pens;
}

// --- Price pane ---------------------------------------------------------------------

void DrawPricePane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc) {
    if (!Usable(c)) return;
    const TradeflowPricePane pane(c);
    DrawPricePane(pane.context, lastBarShown, clientWidth, plotHeight, axisWidth, topMargin, g, gridOn, separatorsOn,
                  dc);
}

void DrawPriceTicks(const ChartPaneContext& c, const ChartGeometry& g, int clientWidth, int axisWidth, int topMargin,
                    HDC dc) {
    // Ticks need no bars, only colours, pens and the last draw's price range from g, so Usable is
    // not required here.
    if (c.settings == nullptr || c.palette == nullptr) return;
    const TradeflowPricePane pane(c);
    DrawPriceTicks(pane.context, g.topPrice, g.bottomPrice, static_cast<float>(g.plotHeight), g.pixelsPerPrice,
                   clientWidth, axisWidth, topMargin, dc);
}

void UpdateNewestPriceBar(const ChartPaneContext& c, ChartGeometry* g, HDC dc) {
    if (!Usable(c)) return;
    const TradeflowPricePane pane(c);
    UpdateNewestPriceBar(pane.context, g, dc);
}

void MoveBarCursor(const ChartPaneContext& c, ChartGeometry* g, bool right, HDC dc) {
    if (!Usable(c)) return;
    const TradeflowPricePane pane(c);
    MoveBarCursor(pane.context, g, right, dc);
}

void DrawNewestOverlaySegment(const ChartPaneContext& c, const ChartGeometry& g, bool erase, HDC dc) {
    if (!Usable(c)) return;
    const TradeflowPricePane pane(c);
    DrawNewestOverlaySegment(pane.context, g, erase, dc);
}

// --- Flow panes -------------------------------------------------------------------------

namespace {

// Draws a capped bar's dot with the bar's pen and the DC's current brush.
void Dot(HDC dc, HPEN pen, const FlowBarLine& l) {
    // The previous pen is reselected when this goes out of scope.
    SelectedObject selected(dc, pen);
    Ellipse(dc, l.dotLeft, l.dotTop, l.dotRight, l.dotBottom);
}

}  // namespace

void DrawUpDownBars(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                    int topMargin, ChartGeometry* g, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const ChartRecord& r = *c.record;
    const TradeflowSettings& s = *c.settings;
    FlowSeries fs;
    if (!SelectFlowSeries(r, s.displayMode, c.flipTradesRemoved, s.tradeFilter, &fs)) return;
    const float p = PixelsPerBar(clientWidth, axisWidth, c.barsShown);
    const VisibleBars bars = ComputeVisibleBars(lastBarShown, c.barsShown, p, r.barCount);
    const double cutoff = s.chartSpikeCutoff;
    const FlowBarsScale scale = ComputeFlowBarsScale(fs.up, fs.down, bars, cutoff, plotHeight, s.volumeScaler);
    const HPEN upPen = c.palette->upPen.get();
    const HPEN downPen = c.palette->downPen.get();
    Segments ups;
    Segments downs;
    // x is advanced before each bar, so the first visible bar lands one bar width past the start.
    float x = PaneWalkStart(bars, c.barsShown, p, c.rightMargin);
    for (int i = bars.first; i <= bars.last; ++i) {
        x += p;
        // Written as a negated test so a NaN column is skipped too, along with columns left of the
        // plot.
        if (!(x >= 0.0f)) continue;
        // Up and down bars lie in separate bands, so each set can go in one
        // call; a dot keeps its place in the order of drawing.
        const FlowBarLine up = UpFlowBar(scale, x, fs.up[i], cutoff, plotHeight);
        ups.Add(up.x, up.from, up.x, up.to);
        if (up.capped) {
            ups.Flush(dc, upPen);
            downs.Flush(dc, downPen);
            Dot(dc, upPen, up);
        }
        const FlowBarLine down = DownFlowBar(scale, x, fs.down[i], cutoff, plotHeight, topMargin);
        downs.Add(down.x, down.from, down.x, down.to);
        if (down.capped) {
            ups.Flush(dc, upPen);
            downs.Flush(dc, downPen);
            Dot(dc, downPen, down);
        }
    }
    // Draws whatever is still batched after the last visible bar.
    ups.Flush(dc, upPen);
    downs.Flush(dc, downPen);
    // Stores the scale and bar width in g for UpdateNewestUpDownBar.
    FillFlowGeometry(scale, plotHeight, p, g);
}

void UpdateNewestUpDownBar(const ChartPaneContext& c, ChartGeometry* g, int clientWidth, int plotHeight, int axisWidth,
                           int topMargin, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const ChartRecord& r = *c.record;
    FlowSeries fs;
    if (!SelectFlowSeries(r, c.settings->displayMode, c.flipTradesRemoved, c.settings->tradeFilter, &fs)) return;
    // Usable guarantees barCount > 0, so n, the newest index, is at least 0.
    const int n = r.barCount - 1;
    if (NewestFlowOutgrewScale(*g, fs.up[n], fs.down[n])) {
        // Drawn over the old bars; the next full repaint replaces them.
        DrawUpDownBars(c, n, clientWidth, plotHeight, axisWidth, topMargin, g, dc);
        return;
    }
    // The column comes from the last full draw's lastVisible and pixelsPerBar, not from the
    // current width.
    const float x = BarColumn(n, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin);
    // A negative or NaN column means the newest bar is off the plot, so nothing is drawn.
    if (!(x >= 0.0f)) return;
    const FlowBarLine up = NewestUpFlowBar(*g, x, fs.up[n]);
    const FlowBarLine down = NewestDownFlowBar(*g, x, fs.down[n]);
    {
        // The braces put the up pen's selection back before the down pen is selected; the second
        // selection is undone at return.
        SelectedObject pen(dc, c.palette->upPen.get());
        DrawLine(dc, up.x, up.from, up.x, up.to);
    }
    SelectedObject pen(dc, c.palette->downPen.get());
    DrawLine(dc, down.x, down.from, down.x, down.to);
}

void DrawModeCurves(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                    int topMargin, HDC dc) {
    if (!Usable(c) || !c.settings->sumbrookLineOn) return;
    const ChartRecord& r = *c.record;
    const float scaler = c.settings->priceScaler;
    FlowSeries fs;
    if (!SelectFlowSeries(r, c.settings->displayMode, c.flipTradesRemoved, c.settings->tradeFilter, &fs)) return;
    const float p = PixelsPerBar(clientWidth, axisWidth, c.barsShown);
    const VisibleBars bars = ComputeVisibleBars(lastBarShown, c.barsShown, p, r.barCount);
    const CurveScale scale = ComputeCurveScale(fs.main, bars, plotHeight, scaler);
    Segments s;
    float x = PaneWalkStart(bars, c.barsShown, p, c.rightMargin);
    // Starts from the bar just left of the view, so the first visible segment joins in from
    // off-screen. When first is 0 the 0 is never drawn, because of the i >= 1 test.
    int previousRow = bars.first >= 1 ? CurveRow(scale, fs.main[bars.first - 1], plotHeight, topMargin, scaler) : 0;
    for (int i = bars.first; i <= bars.last; ++i) {
        x += p;
        const int row = CurveRow(scale, fs.main[i], plotHeight, topMargin, scaler);
        // Bar 0 has no predecessor. Off-plot columns draw nothing but still update previousRow, so
        // the next segment starts at the right height.
        if (i >= 1 && x >= 0.0f) {
            const int xi = ClampPixel(x);
            // Each segment runs from one bar width left of this column to it, joining the previous
            // bar's row to this one.
            s.Add(ClampPixel(static_cast<float>(xi) - p), previousRow, xi, row);
        }
        previousRow = row;
    }
    // The whole curve goes out in one call with the Sumbrook pen.
    s.Flush(dc, c.palette->sumbrookPen.get());
}
