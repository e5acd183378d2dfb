#include "chart_paint.h"

#include <cstring>

#include "chart_axes.h"
#include "data_box.h"
#include "gdi_objects.h"

namespace {

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

bool NewestInView(const ChartPaintInputs& in) {
    const ChartRecord* r = in.panes.record;
    return r != nullptr && r->barCount > 0 && in.lastBarShown == r->barCount - 1;
}

void Text(HDC dc, int x, int y, const char* text) { TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text))); }

}  // namespace

SlotView ChartSlotView(const ChartPaintInputs& in, const ChartWindowState& w, int clientWidth) {
    SlotView v;
    v.clientWidth = clientWidth;
    v.axisWidth = w.axisWidth;
    v.barsShown = in.panes.barsShown;
    v.lastBarShown = in.lastBarShown;
    v.rightMargin = in.panes.rightMargin;
    v.barCount = in.panes.record != nullptr ? in.panes.record->barCount : 0;
    return v;
}

void PaintChartInto(HDC dc, int width, int height, const ChartPaintInputs& in, ChartWindowState* w, ChartGeometry* g) {
    const ChartPaneContext& c = in.panes;
    w->chart = RECT{0, 0, width, height};
    {
        // No background brush on the window: the repaint covers every pixel.
        const COLORREF back = c.settings != nullptr ? c.settings->graphBackColor : RGB(0, 0, 0);
        GdiPen pen(CreateCountedPen(PS_SOLID, 1, back));
        GdiBrush brush(CreateCountedBrush(back));
        SelectedObject selectedPen(dc, pen.get());
        SelectedObject selectedBrush(dc, brush.get());
        Rectangle(dc, 0, 0, width, height);
    }
    if (!in.chartLoaded || c.record == nullptr || c.settings == nullptr || c.palette == nullptr) return;

    w->axisWidth = kChartAxisWidth;
    w->topMargin = kChartTopMargin;
    w->paneHeight = height - 2 * kChartTopMargin;
    const int axis = w->axisWidth;
    const int margin = w->topMargin;
    const int pane = w->paneHeight;

    // The flow bars go first so that the price bars are drawn over them.
    if (in.upDownBars && !in.burstsOn && in.streamingInterest) {
        DrawUpDownBars(c, in.lastBarShown, width, pane, axis, margin, g, dc);
    }
    DrawPricePane(c, in.lastBarShown, width, pane, axis, margin, g, in.gridOn, in.separatorsOn, dc);
    if (in.burstsOn && in.overlays != nullptr) {
        in.overlays->DrawBurstPane(c, in.lastBarShown, width, pane, axis, margin, *g, dc);
    }
    if (in.streamingInterest) DrawModeCurves(c, in.lastBarShown, width, pane, axis, margin, dc);
    if (in.overlays != nullptr) {
        in.overlays->DrawTrendlines(dc, *g, w->chart);
        in.overlays->DrawFlatTrendlines(dc, *g, w->chart);
    }
    if (w->mouse.crosshairOn) DrawCrosshairAndDataBox(dc, in, w, *g);
}

void RepaintChart(HWND window, OffscreenBitmap* back, const ChartPaintInputs& in, ChartWindowState* w,
                  ChartGeometry* g) {
    RECT client{};
    GetClientRect(window, &client);
    if (BeginOffscreenDraw(back) == nullptr) return;
    PaintChartInto(back->memoryDc, client.right, client.bottom, in, w, g);
    EndOffscreenDraw(back);
    BlitOffscreen(back);
}

void DrawCrosshairAndDataBox(HDC dc, const ChartPaintInputs& in, ChartWindowState* w, const ChartGeometry& g) {
    const ChartPaneContext& c = in.panes;
    if (c.record == nullptr || c.settings == nullptr || c.palette == nullptr) return;
    const TradeflowSettings& s = *c.settings;
    const int width = w->chart.right;
    const int height = w->chart.bottom;
    ChartMouseState& m = w->mouse;
    {
        SelectedObject pen(dc, c.palette->crosshairPen.get());
        Line(dc, m.crosshairX, 0, m.crosshairX, height);
        Line(dc, 0, m.crosshairY, width, m.crosshairY);
    }

    const int f = s.dataBoxFontSize;
    const bool flat = s.dataBoxFlat != 0;
    const DataBoxRect box = ComputeDataBoxRect(flat, s.displayMode, in.interval, f, width, height, m.crosshairY);
    {
        GdiPen fillPen(CreateCountedPen(PS_SOLID, 1, s.graphBackColor));
        GdiBrush fillBrush(CreateCountedBrush(s.dataBoxBackColor));
        GdiPen framePen(CreateCountedPen(PS_SOLID, 1, s.dataBoxForeColor));
        SelectedObject selectedBrush(dc, fillBrush.get());
        {
            SelectedObject selectedPen(dc, fillPen.get());
            Rectangle(dc, 0, box.top, box.width, box.top + box.height);
        }
        SelectedObject selectedPen(dc, framePen.get());
        MoveToEx(dc, 0, box.top, nullptr);
        LineTo(dc, box.width, box.top);
        LineTo(dc, box.width, box.top + box.height);
        LineTo(dc, 0, box.top + box.height);
        LineTo(dc, 0, box.top);
    }

    DataBoxOptions o;
    o.displayMode = s.displayMode;
    o.flipTradesRemoved = c.flipTradesRemoved;
    o.tradeFilter = s.tradeFilter;
    o.burstsOn = in.burstsOn;
    o.level = PriceAtRow(g, w->paneHeight, s.priceScaler, m.crosshairY);
    const SlotView view = ChartSlotView(in, *w, width);
    m.crosshairX = SnapToSlotGrid(view, g, m.crosshairX);
    const int bar = BarFromGridX(view, m.crosshairX);
    DataBoxLine lines[kDataBoxMaxLines];
    const int n = BuildDataBoxLines(*c.record, bar, o, lines);

    SelectedObject font(dc, in.dataBoxFont);
    SetTextColor(dc, s.dataBoxTextColor);
    SetBkColor(dc, s.dataBoxBackColor);
    if (flat) {
        char text[kDataBoxFlatChars + 1];
        FormatDataBoxFlat(lines, n, text, sizeof text);
        Text(dc, 5, box.top + 3, text);
        return;
    }
    int rows[kDataBoxMaxLines] = {};
    DataBoxLineRows(lines, n, box.top, f, rows);
    for (int k = 0; k < n; ++k) {
        if (lines[k].label[0] == '\0') {
            Text(dc, 5, rows[k], lines[k].value);  // the date line
            continue;
        }
        Text(dc, 5, rows[k], lines[k].label);
        Text(dc, 6 * f + 5, rows[k], lines[k].value);
    }
}

void RefreshNewestOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, ChartGeometry* g) {
    // Nothing before the first repaint of a loaded chart, and nothing while
    // the user looks at older bars.
    if (!in.chartLoaded || w.axisWidth == 0 || !NewestInView(in)) return;
    if (in.upDownBars && !in.burstsOn && in.streamingInterest) {
        UpdateNewestUpDownBar(in.panes, g, w.chart.right, w.paneHeight, w.axisWidth, w.topMargin, dc);
    }
    UpdateNewestPriceBar(in.panes, g, w.axisWidth, dc);
    DrawNewestOverlaySegment(in.panes, *g, false, dc);
}

void EraseOverlayOnWindow(HDC dc, const ChartPaintInputs& in, const ChartGeometry& g) {
    if (!NewestInView(in)) return;
    DrawNewestOverlaySegment(in.panes, g, true, dc);
}

void ToggleGridOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, const ChartGeometry& g) {
    if (!in.chartLoaded) return;
    DrawPriceTicks(in.panes, g.topPrice, g.bottomPrice, static_cast<float>(g.plotHeight), g.pixelsPerPrice,
                   w.chart.right, w.axisWidth, w.topMargin, dc);
}
