/*
 * Draws the chart window from one ChartPaintInputs snapshot, either as a full repaint or as small
 * incremental commands on the window's DC. The full repaint first fills the whole surface with the
 * background. For a loaded chart it then lays out the panes and draws, in order, the flow bars,
 * the price pane, the burst pane, the Sumbrook curve and the trend lines, recording the chart
 * rectangle and pane sizes in w and the scale in g. The incremental commands reuse the w and g
 * that the last full repaint left, so they only make sense after one has run. Each
 * ChartPaintContent method calls Inputs() once and forwards to the matching free function.
 */
#include "chart_paint.h"

#include <cstdio>
#include <cstring>

#include "chart_axes.h"
#include "data_box.h"
#include "data_box_text.h"
#include "gdi_objects.h"

namespace {

bool NewestInView(const ChartPaintInputs& in) {
    const ChartRecord* r = in.panes.record;
    // The barCount > 0 test keeps an empty record from matching a lastBarShown of -1. For example,
    // with 500 bars this is true only when lastBarShown is 499.
    return r != nullptr && r->barCount > 0 && in.lastBarShown == r->barCount - 1;
}

}  // namespace

SlotView ChartSlotView(const ChartPaintInputs& in, const ChartWindowState& w, int clientWidth) {
    SlotView v;
    v.clientWidth = clientWidth;
    v.axisWidth = w.axisWidth;
    v.barsShown = in.panes.barsShown;
    v.lastBarShown = in.lastBarShown;
    v.rightMargin = in.panes.rightMargin;
    // With no record the mouse sees zero bars instead of reading through a null pointer.
    v.barCount = in.panes.record != nullptr ? in.panes.record->barCount : 0;
    return v;
}

bool PaintPanesInto(HDC dc, int width, int height, const ChartPaintInputs& in, ChartWindowState* w, ChartGeometry* g) {
    const ChartPaneContext& c = in.panes;
    // This is set before the loaded test, so even an empty chart records its size.
    w->chart = RECT{0, 0, width, height};
    {
        // No background brush on the window: the repaint covers every pixel.
        const COLORREF back = c.settings != nullptr ? c.settings->graphBackColor : RGB(0, 0, 0);
        // Pen and brush share one colour, so Rectangle's outline is background as well. The braces
        // undo both selections before the pen and brush are deleted, and before any pane draws.
        GdiPen pen(CreateCountedPen(PS_SOLID, 1, back));
        GdiBrush brush(CreateCountedBrush(back));
        SelectedObject selectedPen(dc, pen.get());
        SelectedObject selectedBrush(dc, brush.get());
        Rectangle(dc, 0, 0, width, height);
    }
    if (!in.chartLoaded || c.record == nullptr || c.settings == nullptr || c.palette == nullptr) return false;

    // This must come first: the three reads below take the sizes it writes into w.
    LayOutChartPanes(w, height);
    const int axis = w->axisWidth;
    const int margin = w->topMargin;
    const int pane = w->paneHeight;

    // The flow bars go first so that the price bars are drawn over them.
    if (in.upDownBars && !in.burstsOn && in.streamingInterest) {
        // This is the same condition RefreshNewestOnWindow uses, so incremental updates only touch
        // bars that a repaint drew.
        DrawUpDownBars(c, in.lastBarShown, width, pane, axis, margin, g, dc);
    }
    DrawPricePane(c, in.lastBarShown, width, pane, axis, margin, g, in.gridOn, in.separatorsOn, dc);
    if (in.burstsOn && in.overlays != nullptr) {
        in.overlays->DrawBurstPane(c, in.lastBarShown, width, pane, axis, margin, *g, dc);
    }
    if (in.streamingInterest) DrawModeCurves(c, in.lastBarShown, width, pane, axis, margin, dc);
    if (in.overlays != nullptr) {
        // Trend lines come last so they lie over every pane. They read the g the passes above
        // filled.
        in.overlays->DrawTrendlines(c, dc, *g, w->chart);
        in.overlays->DrawFlatTrendlines(c, dc, *g, w->chart);
    }
    return true;
}

bool BuildDataBox(const ChartPaintInputs& in, int bar, int y, const ChartWindowState& w, const ChartGeometry& g,
                  DataBoxText* out) {
    const ChartPaneContext& c = in.panes;
    if (c.record == nullptr || c.settings == nullptr || c.palette == nullptr) return false;
    const TradeflowSettings& s = *c.settings;
    const int f = s.dataBoxFontSize;
    const bool flat = s.dataBoxFlat != 0;
    const DataBoxRect box = ComputeDataBoxRect(flat, s.displayMode, in.interval, f, w.chart.right, w.chart.bottom, y);
    // The width argument grows with the font size; a size of 10 gives 6 * 10 + 5 = 65.
    SetDataBoxFrame(s, box, flat, in.dataBoxFont, 6 * f + 5, out);

    DataBoxOptions o;
    o.displayMode = s.displayMode;
    o.flipTradesRemoved = c.flipTradesRemoved;
    o.tradeFilter = s.tradeFilter;
    o.burstsOn = in.burstsOn;
    // Converts crosshair row y to a price with the last repaint's geometry and the settings' price
    // scaler.
    o.level = PriceAtRow(g, w.paneHeight, s.priceScaler, y);
    DataBoxLine lines[kDataBoxMaxLines];
    // BuildDataBoxLines fills the fixed buffer and returns how many lines it wrote, which
    // FillDataBoxText then lays out.
    FillDataBoxText(lines, BuildDataBoxLines(*c.record, bar, o, lines), f, out);
    return true;
}

void RefreshNewestOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, ChartGeometry* g) {
    // Nothing before the first repaint of a loaded chart, and nothing while
    // the user looks at older bars.
    if (!in.chartLoaded || w.axisWidth == 0 || !NewestInView(in)) return;
    if (in.upDownBars && !in.burstsOn && in.streamingInterest) {
        UpdateNewestUpDownBar(in.panes, g, w.chart.right, w.paneHeight, w.axisWidth, w.topMargin, dc);
    }
    UpdateNewestPriceBar(in.panes, g, dc);
    // false means draw the segment; EraseOverlayOnWindow passes true for the same segment.
    DrawNewestOverlaySegment(in.panes, *g, false, dc);
}

void EraseOverlayOnWindow(HDC dc, const ChartPaintInputs& in, const ChartGeometry& g) {
    if (!NewestInView(in)) return;
    DrawNewestOverlaySegment(in.panes, g, true, dc);
}

void ToggleGridOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, const ChartGeometry& g) {
    if (!in.chartLoaded) return;
    // This uses the last repaint's scale in g, so the ticks line up with the drawn prices even if
    // bars arrived since.
    DrawPriceTicks(in.panes, g, w.chart.right, w.axisWidth, w.topMargin, dc);
}

bool ChartPaintContent::PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) {
    return PaintPanesInto(dc, width, height, Inputs(), w, g);
}

SlotView ChartPaintContent::Slots(const ChartWindowState& w, int clientWidth) {
    return ChartSlotView(Inputs(), w, clientWidth);
}

bool ChartPaintContent::DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) {
    return BuildDataBox(Inputs(), bar, y, w, g, out);
}

HPEN ChartPaintContent::CrosshairPen() {
    const TradeflowPalette* p = Inputs().panes.palette;
    // A null pen when no palette is loaded.
    return p != nullptr ? p->crosshairPen.get() : nullptr;
}

void ChartPaintContent::RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) {
    RefreshNewestOnWindow(dc, Inputs(), w, g);
}

void ChartPaintContent::EraseOverlay(HDC dc, const ChartGeometry& g) { EraseOverlayOnWindow(dc, Inputs(), g); }

void ChartPaintContent::ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) {
    ToggleGridOnWindow(dc, Inputs(), w, g);
}

void ChartPaintContent::MoveBarCursor(HDC dc, ChartGeometry* g, bool right) {
    // The inputs are kept in a local for the whole call. The leading :: picks the free function
    // over this member of the same name.
    const ChartPaintInputs in = Inputs();
    ::MoveBarCursor(in.panes, g, right, dc);
}
