/*
 * Draws a chart's price pane into a DC: high-low bars with close marks, the moving-average
 * overlay, the volume-on-price profile, both axes, grid lines and session separators. Segments
 * collects two-point lines and draws each batch with one pen. DrawPricePane computes the price
 * scale, maps rows through a geometry of its own pass, walks the visible bars, draws the axes, and
 * then writes the geometry into the record. UpdateNewestPriceBar, MoveBarCursor and
 * DrawNewestOverlaySegment redraw single bars from that stored geometry, so they need a full
 * DrawPricePane before them. A clipping rectangle (within) lets a repaint skip bars and axes it
 * cannot reach.
 */
#include "price_pane.h"

#include <climits>
#include <cstring>
#include <vector>

#include "chart_axes.h"
#include "chart_cursor.h"
#include "gdi_objects.h"

// Each segment is stored as two points with a count of 2, the layout PolyPolyline takes.
void Segments::Add(int x0, int y0, int x1, int y1) {
    points_.push_back(POINT{x0, y0});
    points_.push_back(POINT{x1, y1});
    counts_.push_back(2);
}

namespace {

// A pen wider than one pixel: its lines are filled shapes.
int PenWidth(HDC dc, HPEN pen) {
    LOGPEN lp = {};
    HGDIOBJ p = pen != nullptr ? pen : GetCurrentObject(dc, OBJ_PEN);
    // When the object does not read back as a full LOGPEN, the width is taken as 1 and the pen
    // counts as thin.
    return GetObjectA(p, sizeof lp, &lp) == sizeof lp ? int(lp.lopnWidth.x) : 1;
}

bool IsWidePen(HDC dc, HPEN pen) { return PenWidth(dc, pen) > 1; }

}  // namespace

void Segments::Flush(HDC dc, HPEN pen) {
    // An empty batch draws nothing and selects no pen; the lists are cleared in every case, so the
    // next batch starts empty.
    if (!counts_.empty()) {
        SelectedObject selected(dc, pen);
        if (IsWidePen(dc, pen)) {
            // Wine joins the shapes of all lines of one wide-pen call into
            // one region, at a cost that grows with the square of their
            // number (50 ms for 400 bars at 1080 rows); line by line the
            // same pixels take a fraction of a millisecond.
            size_t at = 0;
            for (DWORD n : counts_) {
                Polyline(dc, points_.data() + at, static_cast<int>(n));
                // at advances by each segment's count, so every Polyline gets only its own points.
                at += n;
            }
        } else {
            PolyPolyline(dc, points_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
        }
    }
    points_.clear();
    counts_.clear();
}

// LineTo draws up to but not including the end point, so a segment one pixel long sets only its
// start pixel.
void DrawLine(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

namespace {

// No prices or no bars: every drawing function that checks this returns without drawing.
bool Usable(const PricePaneContext& c) { return HasPrices(c.bars) && c.bars.count > 0; }

int Row(const PricePaneContext& c, const ChartGeometry& g, double v) { return GeometryPriceRow(g, v, c.priceScaler); }

// A per-bar pen table, when given, colours each bar by its index; otherwise every bar uses the
// single price-bar pen.
HPEN BarPen(const PricePaneContext& c, int i) { return c.barPens != nullptr ? c.barPens->PenFor(i) : c.pens.priceBar; }

// The moving-average segment ending at bar i, from the bar before it.
void AddOverlaySegment(const PricePaneContext& c, const ChartGeometry& g, int i, float x, Segments* s) {
    // The average is skipped up to its length. With a length of 20, the first segment ends at bar
    // 21 and runs from bar 20, one bar's width to the left.
    if (c.movingAverage == nullptr || i <= c.movingAverageLength || !InSeries(c.bars, i - 1)) return;
    s->Add(ClampPixel(x - g.pixelsPerBar), Row(c, g, c.movingAverage[i - 1]), ClampPixel(x),
           Row(c, g, c.movingAverage[i]));
}

void DrawBarAt(const PricePaneContext& c, const ChartGeometry& g, int i, int xi, HPEN pen, HDC dc) {
    {
        // The bar's pen is deselected at the end of this block, before the close pen is selected.
        SelectedObject selected(dc, pen);
        DrawLine(dc, xi, Row(c, g, c.bars.high[i]), xi, Row(c, g, c.bars.low[i]));
    }
    if (CloseMarkShown(g.pixelsPerBar)) {
        SelectedObject selected(dc, c.pens.close);
        const int y = Row(c, g, c.bars.close[i]);
        DrawLine(dc, xi, y, xi + 1, y);
    }
}

}  // namespace

void DrawPricePane(const PricePaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc) {
    // Without bars or a geometry record, nothing is drawn and *g is left untouched.
    if (!Usable(c) || g == nullptr) return;
    const BarSeries& r = c.bars;
    const PriceScale ps =
        ComputePriceScale(r, lastBarShown, c.barsShown, clientWidth, axisWidth, plotHeight, c.priceScaler);
    const float p = ps.pixelsPerBar;

    // The rows use a geometry of this pass; the record's own geometry is
    // filled after the axes, as the other panes expect.
    ChartGeometry pass = *g;
    FillPriceGeometry(ps, clientWidth, axisWidth, plotHeight, topMargin, &pass);

    // Columns whose bars can reach the rectangle of a clipped repaint: a
    // bar's pen spreads its width around the column, the close mark one to
    // its right, the overlay segment reaches back one bar.
    int leftmost = INT_MIN;
    int rightmost = INT_MAX;
    if (c.within != nullptr) {
        // With a one-pixel pen, a repaint rectangle from column 100 to 200 walks bars from column
        // 97 up to 204 plus the bar width in whole pixels.
        const int reach = PenWidth(dc, c.pens.priceBar) + 2;
        leftmost = c.within->left - reach;
        rightmost = c.within->right + reach + ClampPixel(p) + 1;
    }
    // With no visible bars, no bars are walked, but the axes, grid and profile are still drawn.
    if (!ps.bars.empty()) {
        Segments bars;
        Segments closes;
        Segments overlay;
        HPEN current = nullptr;
        const bool closeMarks = CloseMarkShown(p);
        // The walk starts one step before the first bar's column, because x is advanced before
        // each bar is used.
        float x = PaneWalkStart(ps.bars, c.barsShown, p, c.rightMargin);
        for (int i = ps.bars.first; i <= ps.bars.last; ++i) {
            x += p;
            // Bars left of the plot, and a NaN column, are skipped while x still advances.
            if (!(x >= 0.0f)) continue;
            if (c.within != nullptr && (ClampPixel(x) < leftmost || ClampPixel(x) > rightmost)) continue;
            const HPEN pen = BarPen(c, i);
            if (pen != current) {
                // On the first bar, current is null and the batch is empty, so nothing is drawn in
                // a null pen.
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
        // The last batch is drawn in the pen of the last bar walked.
        bars.Flush(dc, current);
        // Close marks only exist on bars wider than 2 pixels, whose columns
        // are distinct: drawing them after all bars changes no pixel.
        closes.Flush(dc, c.pens.close);
        overlay.Flush(dc, c.pens.movingAverage);
    }

    if (c.volumeOnPriceOn && c.state != nullptr) {
        // Without a shared bin count the profile asks for 101 bins; the count BuildVolumeOnPrice
        // leaves is written back for the next pass.
        int32_t bins = c.volumeOnPriceBins != nullptr ? *c.volumeOnPriceBins : 101;
        BuildVolumeOnPrice(&c.state->profile, ps.bars.first, ps.bars.last, r, c.absolutePricing, &bins);
        if (c.volumeOnPriceBins != nullptr) *c.volumeOnPriceBins = bins;
        DrawVolumeOnPrice(c, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice, clientWidth, topMargin,
                          dc);
    }
    // The time axis' band starts axis font height + 2 rows above the bottom;
    // the price axis' ticks and labels start 15 columns right of the plot.
    const bool timeAxisReached =
        c.within == nullptr || c.within->bottom > plotHeight + 2 * topMargin - c.axisFontHeight - 2;
    // With clientWidth 800 and axisWidth 60, the price axis is drawn only when the repaint reaches
    // past column 755.
    const bool priceAxisReached = c.within == nullptr || c.within->right > clientWidth - axisWidth + 15;
    if (timeAxisReached) DrawTimeAxis(c, ps.bars, clientWidth, plotHeight, axisWidth, topMargin, dc);
    if (priceAxisReached) {
        DrawPriceAxis(c, ps.range.top, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice,
                      clientWidth, axisWidth, topMargin, true, dc);
    }
    if (gridOn) {
        DrawPriceTicks(c, ps.range.top, ps.range.bottom, static_cast<float>(plotHeight), ps.pixelsPerPrice, clientWidth,
                       axisWidth, topMargin, dc);
    }
    // Separators are placed from the record's geometry, so they come after it is filled.
    FillPriceGeometry(ps, clientWidth, axisWidth, plotHeight, topMargin, g);
    if (separatorsOn) DrawSeparators(c, ps.bars.first, ps.bars.last, *g, dc);
}

// Each mark is drawn as two vertical lines, from the top to upperEnd and from lowerStart to the
// bottom, leaving a gap between them.
void DrawSeparators(const PricePaneContext& c, int first, int last, const ChartGeometry& g, HDC dc) {
    if (!Usable(c)) return;
    const std::vector<SeparatorMark> marks =
        SeparatorMarks(c.bars, g, first, last, c.barsShown, c.rightMargin, c.priceScaler, c.intervalCode);
    if (marks.empty()) return;
    // The gaps of a dashed or dotted separator show the chart background.
    SetBkColor(dc, c.backgroundColour);
    SelectedObject font(dc, c.axisFont);
    Segments s;
    for (const SeparatorMark& m : marks) {
        s.Add(m.x, 0, m.x, m.upperEnd);
        s.Add(m.x, m.lowerStart, m.x, m.bottom);
    }
    s.Flush(dc, c.pens.separator);
}

void DrawPriceTicks(const PricePaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                    int clientWidth, int axisWidth, int topMargin, HDC dc) {
    const std::vector<int> rows =
        PriceTickRows(top, bottom, ClampPixel(plotHeight), pixelsPerPrice, topMargin, c.priceScaler);
    if (rows.empty()) return;
    // Grid lines are XORed with what lies under them, so they stay visible on both bars and
    // background.
    PenMode xorMode(dc, R2_XORPEN);
    SetBkColor(dc, c.backgroundColour);
    SelectedObject font(dc, c.axisFont);
    Segments s;
    // Each grid line runs from the left edge to 15 columns past the plot's right edge, e.g. column
    // 755 with clientWidth 800 and axisWidth 60.
    const int right = clientWidth - axisWidth + 15;
    for (int y : rows) s.Add(0, y, right, y);
    s.Flush(dc, c.pens.gridLine);
}

void DrawPriceAxis(const PricePaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                   int clientWidth, int axisWidth, int topMargin, bool decimals, HDC dc) {
    const std::vector<PriceLabel> labels = PriceAxisLabels(top, bottom, ClampPixel(plotHeight), pixelsPerPrice,
                                                           topMargin, c.priceScaler, decimals, c.priceLabelOffset);
    if (labels.empty()) return;
    PenMode xorMode(dc, R2_XORPEN);
    SetBkColor(dc, c.backgroundColour);
    SelectedObject font(dc, c.axisFont);
    SetTextColor(dc, c.legendTextColour);
    const int plotRight = clientWidth - axisWidth;
    Segments ticks;
    for (const PriceLabel& l : labels) {
        // Labels start 40 columns right of the plot and their ticks run from 15 to 35 columns
        // right of it, so text and tick do not overlap.
        TextOutA(dc, plotRight + 40, l.textY, l.text, static_cast<int>(std::strlen(l.text)));
        ticks.Add(plotRight + 15, l.tickY, plotRight + 35, l.tickY);
    }
    ticks.Flush(dc, c.pens.gridLine);
}

void DrawTimeAxis(const PricePaneContext& c, VisibleBars bars, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc) {
    if (!Usable(c)) return;
    // With h 14 and b 520, the band lines lie on rows 504 and 519, ticks join them, and text
    // starts on row 505.
    const int b = plotHeight + 2 * topMargin;  // the bottom of the client area
    const int h = c.axisFontHeight;
    // The bar spacing is worked out afresh from the widths and bars shown, not read from a
    // geometry.
    const float p = PixelsPerBar(clientWidth, axisWidth, c.barsShown);
    SetBkColor(dc, c.backgroundColour);
    SelectedObject font(dc, c.axisFont);
    // Labels are spaced by their widths in the axis font, so it is selected first.
    const AxisTextWidth width = [dc](const char* text) {
        SIZE size{};
        // A text whose extent cannot be measured counts as 0 wide.
        if (!GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size)) return 0;
        return static_cast<int>(size.cx);
    };
    const std::vector<TimeLabel> labels =
        TimeAxisLabels(c.bars, bars, c.barsShown, p, c.rightMargin, c.intervalCode, c.timeAxis, width);
    SelectedObject pen(dc, c.pens.timeAxis);
    DrawLine(dc, 1, b - h - 2, clientWidth, b - h - 2);
    DrawLine(dc, 1, b - 1, clientWidth, b - 1);
    SetTextColor(dc, c.timeTextColour);
    for (const TimeLabel& l : labels) {
        DrawLine(dc, l.tickX, b - h - 2, l.tickX, b - 1);
        if (l.text[0] != '\0') TextOutA(dc, l.textX, b - h - 1, l.text, static_cast<int>(std::strlen(l.text)));
    }
}

void DrawVolumeOnPrice(const PricePaneContext& c, float bottom, float plotHeight, float pixelsPerPrice, int clientWidth,
                       int topMargin, HDC dc) {
    if (c.state == nullptr) return;
    const std::vector<ProfileLine> lines = VolumeProfileLines(
        c.state->profile, bottom, pixelsPerPrice, ClampPixel(plotHeight), topMargin, c.priceScaler, clientWidth);
    if (lines.empty()) return;
    Segments s;
    // Each profile bin is a horizontal line from column 1 to its length, on its price row.
    for (const ProfileLine& l : lines) s.Add(1, l.y, l.length, l.y);
    s.Flush(dc, c.pens.volumeOnPrice);
}

void UpdateNewestPriceBar(const PricePaneContext& c, ChartGeometry* g, HDC dc) {
    if (!Usable(c) || g == nullptr || c.state == nullptr) return;
    const BarSeries& r = c.bars;
    const int n = r.count - 1;
    const float x = BarColumn(n, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin);
    if (x >= 0.0f) {
        const int xi = ClampPixel(x);
        {
            SelectedObject erase(dc, c.pens.background);
            DrawLine(dc, xi, ClampPixel(c.state->newestExtentTop), xi, ClampPixel(c.state->newestExtentBottom));
        }
        const int high = Row(c, *g, r.high[n]);
        const int low = Row(c, *g, r.low[n]);
        // The stored extent is one row beyond each end. Since LineTo leaves out the end row, the
        // next erase still covers the whole bar.
        c.state->newestExtentTop = static_cast<float>(high - 1);
        c.state->newestExtentBottom = static_cast<float>(low + 1);
        DrawBarAt(c, *g, n, xi, BarPen(c, n), dc);
    }
    if (c.volumeOnPriceOn) {
        // With absolute pricing the whole profile is rebuilt, and its bin count may change;
        // otherwise the existing profile is refreshed over the visible bars.
        if (c.absolutePricing) {
            int32_t bins = c.volumeOnPriceBins != nullptr ? *c.volumeOnPriceBins : 101;
            BuildVolumeOnPrice(&c.state->profile, g->firstVisible, g->lastVisible, r, true, &bins);
            if (c.volumeOnPriceBins != nullptr) *c.volumeOnPriceBins = bins;
        } else {
            RefreshVolumeOnPrice(&c.state->profile, g->firstVisible, g->lastVisible, r);
        }
        DrawVolumeOnPrice(c, g->bottomPrice, static_cast<float>(g->plotHeight), g->pixelsPerPrice, g->clientWidth,
                          ClampPixel(g->topMargin), dc);
    }
}

void MoveBarCursor(const PricePaneContext& c, ChartGeometry* g, bool right, HDC dc) {
    if (!Usable(c) || g == nullptr) return;
    const BarCursorStep step = StepBarCursor(g, right);
    if (!step.moved) return;
    auto column = [&](int i) { return BarColumn(i, g->lastVisible, c.barsShown, g->pixelsPerBar, c.rightMargin); };
    // Each step is drawn only for a bar inside the series whose column is on the plot; the
    // unmarked bar goes back to the plain price-bar pen.
    if (InSeries(c.bars, step.unmark) && column(step.unmark) >= 0.0f) {
        DrawBarAt(c, *g, step.unmark, ClampPixel(column(step.unmark)), c.pens.priceBar, dc);
    }
    if (InSeries(c.bars, step.mark) && column(step.mark) >= 0.0f) {
        const int xi = ClampPixel(column(step.mark));
        // The marked bar gets only its high-low line in the cursor pen, without a close mark.
        SelectedObject pen(dc, c.pens.cursor);
        DrawLine(dc, xi, Row(c, *g, c.bars.high[step.mark]), xi, Row(c, *g, c.bars.low[step.mark]));
    }
}

void DrawNewestOverlaySegment(const PricePaneContext& c, const ChartGeometry& g, bool erase, HDC dc) {
    if (!c.movingAverageOverlay || !Usable(c)) return;
    const int n = c.bars.count - 1;
    const float x = BarColumn(n, g.lastVisible, c.barsShown, g.pixelsPerBar, c.rightMargin);
    if (!(x >= 0.0f)) return;
    Segments s;
    AddOverlaySegment(c, g, n, x, &s);
    // An erase draws the same segment in the background pen, so it must run while the average
    // still holds the values it was drawn with.
    s.Flush(dc, erase ? c.pens.background : c.pens.movingAverage);
}
