#include "chart_panes.h"

#include <cstring>
#include <vector>

#include "chart_axes.h"
#include "chart_cursor.h"
#include "flow_scale.h"
#include "gdi_objects.h"

namespace {

// Line segments drawn in one PolyPolyline call. Each segment leaves out its
// end pixel, exactly as MoveToEx and LineTo would.
class Segments {
public:
    void Add(int x0, int y0, int x1, int y1) {
        points_.push_back(POINT{x0, y0});
        points_.push_back(POINT{x1, y1});
        counts_.push_back(2);
    }
    // Draws what was added with the pen (null: the DC's current pen) and
    // starts again.
    void Flush(HDC dc, HPEN pen) {
        if (!counts_.empty()) {
            SelectedObject selected(dc, pen);
            PolyPolyline(dc, points_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
        }
        points_.clear();
        counts_.clear();
    }

private:
    std::vector<POINT> points_;
    std::vector<DWORD> counts_;
};

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// Puts the DC's pen mode back at the end of a scope.
class PenMode {
public:
    PenMode(HDC dc, int mode) : dc_(dc), previous_(SetROP2(dc, mode)) {}
    ~PenMode() { SetROP2(dc_, previous_ != 0 ? previous_ : R2_COPYPEN); }
    PenMode(const PenMode&) = delete;
    PenMode& operator=(const PenMode&) = delete;

private:
    HDC dc_;
    int previous_;
};

HPEN BarPenHandle(const ChartPalette& p, BarPen pen) {
    switch (pen) {
    case BarPen::FlowUp:
        return p.flowUpPen.get();
    case BarPen::FlowDown:
        return p.flowDownPen.get();
    case BarPen::Price:
        break;
    }
    return p.priceBarPen.get();
}

bool Usable(const ChartPaneContext& c) {
    return c.record != nullptr && c.settings != nullptr && c.palette != nullptr && c.record->high != nullptr &&
           c.record->barCount > 0;
}

int Row(const ChartPaneContext& c, const ChartGeometry& g, double v) {
    return GeometryPriceRow(g, v, c.settings->priceScaler);
}

bool InRecord(const ChartRecord& r, int i) { return i >= 0 && i < r.barCount; }

// The moving-average segment ending at bar i, from the bar before it.
void AddOverlaySegment(const ChartPaneContext& c, const ChartGeometry& g, int i, float x, Segments* s) {
    const ChartRecord& r = *c.record;
    if (r.movingAverage == nullptr || i <= c.settings->movingAverageLength || !InRecord(r, i - 1)) return;
    s->Add(ClampPixel(x - g.pixelsPerBar), Row(c, g, r.movingAverage[i - 1]), ClampPixel(x),
           Row(c, g, r.movingAverage[i]));
}

}  // namespace

// --- Price pane ---------------------------------------------------------------------

void DrawPricePane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const ChartRecord& r = *c.record;
    TradeflowSettings& s = *c.settings;
    const ChartPalette& pal = *c.palette;
    const PriceScale ps =
        ComputePriceScale(BarSeriesOf(r), lastBarShown, c.barsShown, clientWidth, axisWidth, plotHeight, s.priceScaler);
    const float p = ps.pixelsPerBar;

    // The rows use a geometry of this pass; the record's own geometry is
    // filled after the axes, as the other panes expect.
    ChartGeometry pass = *g;
    FillPriceGeometry(ps, clientWidth, axisWidth, plotHeight, topMargin, &pass);

    if (!ps.bars.empty()) {
        Segments bars;
        Segments closes;
        Segments overlay;
        HPEN current = nullptr;
        const bool closeMarks = CloseMarkShown(p);
        float x = PaneWalkStart(ps.bars, c.barsShown, p, c.rightMargin);
        for (int i = ps.bars.first; i <= ps.bars.last; ++i) {
            x += p;
            if (!(x >= 0.0f)) continue;
            const HPEN pen = BarPenHandle(pal, ChooseBarPenAt(r, s.tradeFilter, s.flipColors != 0, i));
            if (pen != current) {
                bars.Flush(dc, current);  // keep the order of differently coloured bars
                current = pen;
            }
            const int xi = ClampPixel(x);
            bars.Add(xi, Row(c, pass, r.high[i]), xi, Row(c, pass, r.low[i]));
            if (closeMarks) {
                const int y = Row(c, pass, r.close[i]);
                closes.Add(xi, y, xi + 1, y);  // sets the single pixel (x, y)
            }
            if (c.movingAverageOverlay) AddOverlaySegment(c, pass, i, x, &overlay);
        }
        bars.Flush(dc, current);
        // Close marks only exist on bars wider than 2 pixels, whose columns
        // are distinct: drawing them after all bars changes no pixel.
        closes.Flush(dc, pal.closePen.get());
        overlay.Flush(dc, pal.movingAveragePen.get());
    }

    if (s.volumeOnPriceOn && c.state != nullptr) {
        BuildVolumeOnPrice(&c.state->profile, ps.bars.first, ps.bars.last, BarSeriesOf(r), s.absolutePricing != 0,
                           &s.volumeOnPriceBins);
        DrawVolumeOnPrice(c, ps.range.top, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice,
                          clientWidth, topMargin, dc);
    }
    DrawTimeAxis(c, ps.bars, clientWidth, plotHeight, axisWidth, topMargin, dc);
    DrawPriceAxis(c, ps.range.top, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice, clientWidth,
                  axisWidth, topMargin, true, dc);
    if (gridOn) {
        DrawPriceTicks(c, ps.range.top, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice, clientWidth,
                       axisWidth, topMargin, dc);
    }
    FillPriceGeometry(ps, clientWidth, axisWidth, plotHeight, topMargin, g);
    if (separatorsOn) {
        DrawSeparators(c, ps.bars.first, ps.bars.last, clientWidth, plotHeight, axisWidth, topMargin, *g, dc);
    }
}

void DrawSeparators(const ChartPaneContext& c, int first, int last, int /*clientWidth*/, int /*plotHeight*/,
                    int /*axisWidth*/, int /*topMargin*/, const ChartGeometry& g, HDC dc) {
    if (!Usable(c)) return;
    const std::vector<SeparatorMark> marks =
        SeparatorMarks(BarSeriesOf(*c.record), g, first, last, c.barsShown, c.rightMargin, c.settings->priceScaler, c.intervalCode);
    if (marks.empty()) return;
    // The gaps of a dashed or dotted separator show the chart background.
    SetBkColor(dc, c.settings->graphBackColor);
    SelectedObject font(dc, c.axisFont);
    Segments s;
    for (const SeparatorMark& m : marks) {
        s.Add(m.x, 0, m.x, m.upperEnd);
        s.Add(m.x, m.lowerStart, m.x, m.bottom);
    }
    s.Flush(dc, c.palette->separatorPen.get());
}

void DrawPriceTicks(const ChartPaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                    int clientWidth, int axisWidth, int topMargin, HDC dc) {
    if (c.settings == nullptr || c.palette == nullptr) return;
    const std::vector<int> rows =
        PriceTickRows(top, bottom, ClampPixel(plotHeight), pixelsPerPrice, topMargin, c.settings->priceScaler);
    if (rows.empty()) return;
    PenMode xorMode(dc, R2_XORPEN);
    SetBkColor(dc, c.settings->graphBackColor);
    SelectedObject font(dc, c.axisFont);
    Segments s;
    const int right = clientWidth - axisWidth + 15;
    for (int y : rows) s.Add(0, y, right, y);
    s.Flush(dc, c.palette->gridLinePen.get());
}

void DrawPriceAxis(const ChartPaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                   int clientWidth, int axisWidth, int topMargin, bool decimals, HDC dc) {
    if (c.settings == nullptr || c.palette == nullptr) return;
    const std::vector<PriceLabel> labels = PriceAxisLabels(top, bottom, ClampPixel(plotHeight), pixelsPerPrice,
                                                           topMargin, c.settings->priceScaler, decimals);
    if (labels.empty()) return;
    PenMode xorMode(dc, R2_XORPEN);
    SetBkColor(dc, c.settings->graphBackColor);
    SelectedObject font(dc, c.axisFont);
    SetTextColor(dc, c.settings->legendTextColor);
    const int plotRight = clientWidth - axisWidth;
    Segments ticks;
    for (const PriceLabel& l : labels) {
        TextOutA(dc, plotRight + 40, l.textY, l.text, static_cast<int>(std::strlen(l.text)));
        ticks.Add(plotRight + 15, l.tickY, plotRight + 35, l.tickY);
    }
    ticks.Flush(dc, c.palette->gridLinePen.get());
}

void DrawTimeAxis(const ChartPaneContext& c, VisibleBars bars, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc) {
    if (!Usable(c)) return;
    const int b = plotHeight + 2 * topMargin;  // the bottom of the client area
    const int h = kAxisFontHeight;
    const float p = PixelsPerBar(clientWidth, axisWidth, c.barsShown);
    const std::vector<TimeLabel> labels =
        TimeAxisLabels(BarSeriesOf(*c.record), bars, c.barsShown, p, c.rightMargin, c.intervalCode);
    SetBkColor(dc, c.settings->graphBackColor);
    SelectedObject font(dc, c.axisFont);
    SelectedObject pen(dc, c.palette->gridPen.get());
    Line(dc, 1, b - h - 2, clientWidth, b - h - 2);
    Line(dc, 1, b - 1, clientWidth, b - 1);
    SetTextColor(dc, c.settings->timeTextColor);
    // Tick, then text, label by label: a long text may reach the next tick.
    for (const TimeLabel& l : labels) {
        Line(dc, l.tickX, b - h - 2, l.tickX, b - 1);
        if (l.text[0] != '\0') TextOutA(dc, l.textX, b - h - 1, l.text, static_cast<int>(std::strlen(l.text)));
    }
}

void DrawVolumeOnPrice(const ChartPaneContext& c, float /*top*/, float bottom, float plotHeight, float pixelsPerPrice,
                       int clientWidth, int topMargin, HDC dc) {
    if (c.settings == nullptr || c.palette == nullptr || c.state == nullptr) return;
    const std::vector<ProfileLine> lines =
        VolumeProfileLines(c.state->profile, bottom, pixelsPerPrice, ClampPixel(plotHeight), topMargin,
                           c.settings->priceScaler, clientWidth);
    if (lines.empty()) return;
    Segments s;
    for (const ProfileLine& l : lines) s.Add(1, l.y, l.length, l.y);
    s.Flush(dc, c.palette->volumeOnPricePen.get());
}

// --- Newest bar and bar cursor --------------------------------------------------------

void UpdateNewestPriceBar(const ChartPaneContext& c, ChartGeometry* g, int axisWidth, HDC dc) {
    if (!Usable(c) || g == nullptr || c.state == nullptr) return;
    const ChartRecord& r = *c.record;
    TradeflowSettings& s = *c.settings;
    const int n = r.barCount - 1;
    const float x = BarColumn(n, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin);
    if (x >= 0.0f) {
        const int xi = ClampPixel(x);
        {
            SelectedObject erase(dc, c.palette->backgroundPen.get());
            Line(dc, xi, ClampPixel(c.state->newestExtentTop), xi, ClampPixel(c.state->newestExtentBottom));
        }
        const int high = Row(c, *g, r.high[n]);
        const int low = Row(c, *g, r.low[n]);
        c.state->newestExtentTop = static_cast<float>(high - 1);
        c.state->newestExtentBottom = static_cast<float>(low + 1);
        {
            SelectedObject pen(dc, BarPenHandle(*c.palette, ChooseBarPenAt(r, s.tradeFilter, s.flipColors != 0, n)));
            Line(dc, xi, high, xi, low);
        }
        if (CloseMarkShown(g->pixelsPerBar)) {
            SelectedObject pen(dc, c.palette->closePen.get());
            const int y = Row(c, *g, r.close[n]);
            Line(dc, xi, y, xi + 1, y);
        }
    }
    if (s.volumeOnPriceOn) {
        if (s.absolutePricing) {
            BuildVolumeOnPrice(&c.state->profile, g->firstVisible, g->lastVisible, BarSeriesOf(r), true,
                               &s.volumeOnPriceBins);
        } else {
            RefreshVolumeOnPrice(&c.state->profile, g->firstVisible, g->lastVisible, BarSeriesOf(r));
        }
        DrawVolumeOnPrice(c, g->topPrice, g->bottomPrice, static_cast<float>(g->plotHeight), g->pixelsPerPrice,
                          g->clientWidth, ClampPixel(g->topMargin), dc);
    }
    (void)axisWidth;
}

void MoveBarCursor(const ChartPaneContext& c, ChartGeometry* g, bool right, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const ChartRecord& r = *c.record;
    const BarCursorStep step = StepBarCursor(g, right);
    if (!step.moved) return;
    auto column = [&](int i) { return BarColumn(i, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin); };
    if (InRecord(r, step.unmark) && column(step.unmark) >= 0.0f) {
        const int xi = ClampPixel(column(step.unmark));
        {
            SelectedObject pen(dc, c.palette->priceBarPen.get());
            Line(dc, xi, Row(c, *g, r.high[step.unmark]), xi, Row(c, *g, r.low[step.unmark]));
        }
        if (CloseMarkShown(g->pixelsPerBar)) {
            SelectedObject pen(dc, c.palette->closePen.get());
            const int y = Row(c, *g, r.close[step.unmark]);
            Line(dc, xi, y, xi + 1, y);
        }
    }
    if (InRecord(r, step.mark) && column(step.mark) >= 0.0f) {
        const int xi = ClampPixel(column(step.mark));
        SelectedObject pen(dc, c.palette->cursorPen.get());
        Line(dc, xi, Row(c, *g, r.high[step.mark]), xi, Row(c, *g, r.low[step.mark]));
    }
}

void DrawNewestOverlaySegment(const ChartPaneContext& c, const ChartGeometry& g, bool erase, HDC dc) {
    if (!c.movingAverageOverlay || !Usable(c)) return;
    const int n = c.record->barCount - 1;
    const float x = BarColumn(n, g.lastVisible, c.barsShown, g.pixelsPerBar, c.rightMargin);
    if (!(x >= 0.0f)) return;
    Segments s;
    AddOverlaySegment(c, g, n, x, &s);
    s.Flush(dc, erase ? c.palette->backgroundPen.get() : c.palette->movingAveragePen.get());
}

// --- Flow panes -------------------------------------------------------------------------

namespace {

// Draws a capped bar's dot with the bar's pen and the DC's current brush.
void Dot(HDC dc, HPEN pen, const FlowBarLine& l) {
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
    float x = PaneWalkStart(bars, c.barsShown, p, c.rightMargin);
    for (int i = bars.first; i <= bars.last; ++i) {
        x += p;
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
    ups.Flush(dc, upPen);
    downs.Flush(dc, downPen);
    FillFlowGeometry(scale, plotHeight, p, g);
}

void UpdateNewestUpDownBar(const ChartPaneContext& c, ChartGeometry* g, int clientWidth, int plotHeight, int axisWidth,
                           int topMargin, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const ChartRecord& r = *c.record;
    FlowSeries fs;
    if (!SelectFlowSeries(r, c.settings->displayMode, c.flipTradesRemoved, c.settings->tradeFilter, &fs)) return;
    const int n = r.barCount - 1;
    if (NewestFlowOutgrewScale(*g, fs.up[n], fs.down[n])) {
        // Drawn over the old bars; the next full repaint replaces them.
        DrawUpDownBars(c, n, clientWidth, plotHeight, axisWidth, topMargin, g, dc);
        return;
    }
    const float x = BarColumn(n, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin);
    if (!(x >= 0.0f)) return;
    const FlowBarLine up = NewestUpFlowBar(*g, x, fs.up[n]);
    const FlowBarLine down = NewestDownFlowBar(*g, x, fs.down[n]);
    {
        SelectedObject pen(dc, c.palette->upPen.get());
        Line(dc, up.x, up.from, up.x, up.to);
    }
    SelectedObject pen(dc, c.palette->downPen.get());
    Line(dc, down.x, down.from, down.x, down.to);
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
    int previousRow = bars.first >= 1 ? CurveRow(scale, fs.main[bars.first - 1], plotHeight, topMargin, scaler) : 0;
    for (int i = bars.first; i <= bars.last; ++i) {
        x += p;
        const int row = CurveRow(scale, fs.main[i], plotHeight, topMargin, scaler);
        if (i >= 1 && x >= 0.0f) {
            const int xi = ClampPixel(x);
            s.Add(ClampPixel(static_cast<float>(xi) - p), previousRow, xi, row);
        }
        previousRow = row;
    }
    s.Flush(dc, c.palette->sumbrookPen.get());
}
