/*
 * Draws the breadth chart: the background, the price pane and this program's price overlays, the
 * model panes, the volume or burst pane, and the trend lines. BreadthChart reads records,
 * settings, the view, GDI objects and the feed through its host, and gives its ChartWindow a
 * paced-refresh style. A full paint records in drawn_ what it drew. Refresh later compares the
 * newest bar and model panes against drawn_ to choose one of three outcomes: do nothing, redraw
 * the newest bar and model segment under a clip, or invalidate for a full repaint. Trend line
 * edits and live refreshes hold the feed's record lock.
 */
#include "breadth_chart.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "breadth_bursts.h"
#include "breadth_strip_window.h"
#include "breadth_data_box.h"
#include "breadth_trendlines.h"
#include "chart_axes.h"
#include "breadth_chart_panes.h"
#include "data_box_text.h"
#include "file_names.h"
#include "gdi_objects.h"
#include "record_views.h"
#include "trendline_draw.h"

namespace {

// Texts measured in one font on a memory DC of its own, for as long as it
// lives (the font is put back out of the DC before the DC goes).
class FontMeasure {
public:
    // dc_ is declared before font_, so the font is selected into a DC that already exists and is
    // taken back out before that DC is destroyed.
    explicit FontMeasure(HFONT font) : dc_(CreateCountedDC(nullptr)), font_(dc_.get(), font) {}
    DataBoxTextWidth Width() const {
        HDC dc = dc_.get();
        // The returned measurer captures only the DC handle, so it must not be used after this
        // FontMeasure is gone. It returns 0 for a missing DC or a failed measure.
        return [dc](const char* text) {
            SIZE size{};
            if (dc == nullptr || !GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size)) return 0;
            return static_cast<int>(size.cx);
        };
    }

private:
    OwnedDc dc_;
    SelectedObject font_;
};

ChartWindowStyle Style(std::atomic<bool>* refreshWanted) {
    ChartWindowStyle s;
    s.stripHeight = kBreadthStripHeight;
    s.reportSurfaceFailure = false;
    s.mouse.trackWithCrosshairOff = true;
    s.mouse.rawTrendlineEnd = true;
    s.captionOnCrosshairEnd = true;
    s.pacedRefresh = true;
    // The chart window watches this feed flag for paced refreshes. The pointer stays valid only as
    // long as the host's feed does.
    s.refreshWanted = refreshWanted;
    return s;
}

void DrawPaneLine(HDC dc, const PaneLine& l) {
    MoveToEx(dc, l.x0, l.y0, nullptr);
    LineTo(dc, l.x1, l.y1);
}

// A dot or circle from (x - r, y - r) to (x + r, y + r) in a pen and brush.
void DrawDot(HDC dc, SelectionScope& selected, int x, int y, int r, HPEN pen, HBRUSH brush) {
    selected.Select(pen);
    selected.Select(brush);
    // The pen outlines and the brush fills a 2r-wide box. For example, r = 2 covers x - 2 up to x
    // + 2.
    Ellipse(dc, x - r, y - r, x + r, y + r);
}

void DrawGrid(HDC dc, SelectionScope& selected, const std::vector<int>& rows, int width, int axisWidth, HPEN pen) {
    // With no rows, no pen is selected.
    if (rows.empty()) return;
    selected.Select(pen);
    for (int row : rows) {
        MoveToEx(dc, 1, row, nullptr);
        // Each row stops at width - axisWidth, so the axis column is left untouched.
        LineTo(dc, width - axisWidth, row);
    }
}

void DrawArrow(HDC dc, int x, int y, uint8_t direction, int tip, int tail, int wing) {
    PaneLine lines[3];
    // When ArrowLines declines, for example for a point with no arrow, nothing is drawn.
    if (!ArrowLines(x, y, direction, tip, tail, wing, lines)) return;
    for (const PaneLine& l : lines) DrawPaneLine(dc, l);
}

struct DotObjects {
    BreadthPen pen;
    BreadthBrush brush;
};

// kSlowLine and any value not listed above share the slow-line pen and brush.
DotObjects DotObjectsOf(DotColor c) {
    switch (c) {
    case DotColor::kRising:
        return {kStateUp2Pen, kStateUp2Brush};
    case DotColor::kFalling:
        return {kStateDown2Pen, kStateDown2Brush};
    case DotColor::kSigThresUp:
        return {kSigThresUpPen, kSigThresUpBrush};
    case DotColor::kSigThresDown:
        return {kSigThresDownPen, kSigThresDownBrush};
    case DotColor::kFlat:
        return {kStateOther2Pen, kStateOther2Brush};
    case DotColor::kGrey:
        return {kModelPanePen, kModelPaneBrush};
    case DotColor::kSlowLine:
    default:
        return {kSlowLinePen, kSlowLineBrush};
    }
}

// kFlat and any unlisted value share the neutral colours.
DotObjects CompressObjectsOf(CompressColor c) {
    switch (c) {
    case CompressColor::kLong:
        return {kStateUp1Pen, kStateUp1Brush};
    case CompressColor::kShort:
        return {kStateDown1Pen, kStateDown1Brush};
    case CompressColor::kFlat:
    default:
        return {kStateOther1Pen, kStateOther1Brush};
    }
}

}  // namespace

BreadthChart::BreadthChart(BreadthChartHost& host)
    : host_(host), window_(*this, Style(&host.Feed().chartRefreshWanted)) {}

std::mutex& BreadthChart::RecordLock() { return host_.Feed().recordLock; }

void BreadthChart::Caption(char* out, size_t size) { std::snprintf(out, size, "%s", host_.Symbol()); }

bool BreadthChart::Loaded() { return host_.ChartLoaded(); }

bool BreadthChart::TrendlineMode() { return host_.TrendlineMode(); }

HPEN BreadthChart::CrosshairPen() { return host_.Gdi().pen(kCrosshairPen); }

PricePaneContext BreadthChart::PriceContext() {
    BreadthChartHost& m = host_;
    const BreadthSettings& s = m.Settings();
    const BreadthGdi& gdi = m.Gdi();
    // The shown bar record index chooses which BarRecord every pane and overlay reads.
    const BarRecord& shown = m.Records().bar[m.ShownBarRecord()];
    PricePaneContext c;
    c.bars = BarSeriesOf(shown);
    c.movingAverage = shown.movingAverage;
    c.movingAverageLength = s.movingAveragePeriod;
    c.movingAverageOverlay = false;  // nothing in this program turns it on
    c.priceScaler = s.priceScaler;
    c.barsShown = s.barsShown;
    c.rightMargin = m.View().rightMargin;
    // The code is written into the member shownCode_, so c.intervalCode stays valid after this
    // call returns, until the next PriceContext call overwrites it.
    m.ShownCode(shownCode_, sizeof shownCode_);
    c.intervalCode = shownCode_;
    c.volumeOnPriceOn = s.volumeOnPriceOn != 0;
    c.absolutePricing = s.absolutePricing != 0;
    c.volumeOnPriceBins = &m.Settings().volumeOnPriceBins;
    c.pens.priceBar = gdi.pen(kPriceBarPen);
    c.pens.close = gdi.pen(kClosePen);
    c.pens.movingAverage = gdi.pen(kPriceAveragePen);
    c.pens.background = gdi.pen(kBackgroundPen);
    c.pens.timeAxis = gdi.pen(kGridPen);
    c.pens.gridLine = gdi.pen(kGridLinePen);
    c.pens.separator = gdi.pen(kSeparatorPen);
    c.pens.volumeOnPrice = gdi.pen(kVolumeOnPricePen);
    c.pens.cursor = nullptr;  // this program makes no cursor pen
    c.backgroundColour = s.graphBackColor;
    c.legendTextColour = s.legendTextColor;
    c.timeTextColour = s.timeTextColor;
    c.axisFont = gdi.fonts.axisFont.get();
    c.axisFontHeight = s.axisFontHeight;
    c.priceLabelOffset = BreadthPriceLabelOffset(s.axisFontHeight);
    c.timeAxis = kBreadthTimeAxisStyle;
    // paneState_ persists across calls. Refresh reads the newest bar's extent from it before and
    // after UpdateNewestPriceBar.
    c.state = &paneState_;
    return c;
}

// The price pane's own overlays of this program: the second overlay line and
// the swing markers, over the bars just drawn (the columns of the price
// pane's walk).
// `only`: a clipped repaint's columns (null: all).
static void DrawPriceOverlays(HDC dc, const BarRecord& shown, const BreadthSettings& s, const BreadthGdi& gdi,
                              const ChartGeometry& g, int rightMargin, const RECT* only) {
    // With no bars or a zero bar width, there is no column to draw.
    if (shown.barCount < 1 || g.pixelsPerBar <= 0.0f) return;
    const float p = g.pixelsPerBar;
    const auto row = [&](double price) { return GeometryPriceRow(g, price, s.priceScaler); };
    SelectionScope selected(dc);
    for (int i = g.firstVisible; i <= g.lastVisible && i < shown.barCount; ++i) {
        const float x = BarColumn(i, g.lastVisible, s.barsShown, p, rightMargin);
        // A negative column is left of the plot, so the bar is skipped.
        if (x < 0.0f) continue;
        // The markers spread 7 columns each way, the overlay segment one bar back.
        if (only != nullptr && (int(x) + 8 < only->left || int(x) - ClampPixel(p) - 8 >= only->right)) continue;
        // The segment joins bar i - 1 to bar i, so bar 0 has none.
        if (s.overlayLine2On != 0 && shown.overlayLine2 != nullptr && i > 0) {
            PaneLine l;
            if (OverlayLine2Segment(i, s.overlayLine2FirstBar, x, p, row(shown.overlayLine2[i - 1]),
                                    row(shown.overlayLine2[i]), &l)) {
                selected.Select(gdi.pen(kPriceLinePen));
                DrawPaneLine(dc, l);
            }
        }
        const struct {
            bool on;
            const uint8_t* marker;
            int level;
            BreadthPen pen;
        } levels[] = {{s.level1MarkersOn != 0, shown.markerA, 1, kTopBottom1Pen},
                      {s.level2MarkersOn != 0, shown.markerB, 2, kTopBottom2Pen}};
        for (const auto& level : levels) {
            if (!level.on || level.marker == nullptr) continue;
            PaneLine lines[2];
            // SwingMarkerLines returns how many of the two lines it filled, from 0 up to 2.
            const int n =
                SwingMarkerLines(level.marker[i], level.level, int(x), row(shown.high[i]), row(shown.low[i]), lines);
            if (n == 0) continue;
            selected.Select(gdi.pen(level.pen));
            for (int k = 0; k < n; ++k) DrawPaneLine(dc, lines[k]);
        }
    }
}

ModelPaneSettings BreadthChart::ModelSettings() const {
    const BreadthSettings& s = host_.Settings();
    ModelPaneSettings ps;
    ps.barsShown = s.barsShown;
    ps.scrollOffset = host_.View().rightMargin;
    ps.priceScaler = s.priceScaler;
    ps.fastGridOn = s.fastGridOn != 0;
    ps.slowGridOn = s.slowGridOn != 0;
    ps.slopeLineOn = s.slopeLineOn != 0;
    ps.valueLineOn = s.valueLineOn != 0;
    ps.spreadColorsOn = s.spreadColorsOn != 0;
    ps.outOnCompress = s.outOnCompress != 0;
    ps.signalMode = s.signalMode;
    ps.weightUpLimit = s.weightUpLimit;
    ps.weightDownLimit = s.weightDownLimit;
    return ps;
}

ModelPanes BreadthChart::ShownModelPanes(int width, int plotHeight, int axisWidth, int topMargin) {
    // Without the advance/decline data loaded, there are no points, and DrawModelPanes returns at
    // once.
    if (!host_.AdLoaded()) return ModelPanes{};
    const int model = host_.ShownModel();
    return ComputeModelPanes(host_.Records().model[model], model == 0, host_.View().lastBarShown, width, plotHeight,
                             axisWidth, topMargin, ModelSettings());
}

void BreadthChart::DrawModelPanes(HDC dc, const ModelPanes& panes, int width, int axisWidth, const Columns* only) {
    const BreadthGdi& gdi = host_.Gdi();
    const ModelPaneSettings ps = ModelSettings();
    if (panes.points.empty()) return;
    // A point's strokes reach 5 columns each way (the arrows) and its line
    // back to the point before.
    const auto reached = [only](const ModelPanePoint& pt, const ModelPanePoint* before) {
        // The reach is the point's own column, plus the gap back to the point before, plus 6
        // columns. For example, a point at x = 300 whose predecessor is 8 columns left counts for
        // a clip that starts as far right as the reach allows on both sides.
        return only == nullptr || only->Reached(pt.x, before != nullptr ? pt.x - before->x : 0, 6);
    };
    SelectionScope selected(dc);
    // The layers draw in order: slope line and dots, slope grid, slope arrows, then value line and
    // dots, value grid, value arrows. Each later layer lands on top of the earlier ones.
    if (ps.slopeLineOn) {
        const ModelPanePoint* before = nullptr;
        for (const ModelPanePoint& pt : panes.points) {
            if (reached(pt, before)) {
                // A point with joinPrevious false starts a new run, with a dot but no connecting
                // stroke.
                if (pt.joinPrevious && before != nullptr) {
                    selected.Select(gdi.pen(kFastLinePen));
                    MoveToEx(dc, before->x, before->slopeY, nullptr);
                    LineTo(dc, pt.x, pt.slopeY);
                }
                DrawDot(dc, selected, pt.x, pt.slopeY, 2, gdi.pen(kFastOutlinePen), gdi.brush(kFastFillBrush));
            }
            // before advances even for points outside the clip, so the next reached point still
            // joins to its true neighbour.
            before = &pt;
        }
    }
    DrawGrid(dc, selected, panes.slopeGridRows, width, axisWidth, gdi.pen(kFastGridPen));
    if (ps.slopeLineOn) {
        selected.Select(gdi.pen(kSpreadSignalPen));
        for (const ModelPanePoint& pt : panes.points) {
            if (reached(pt, nullptr))
                DrawArrow(dc, pt.x, pt.slopeY, pt.slopeArrow, kSlopeArrowTip, kSlopeArrowTail, kSlopeArrowWing);
        }
    }
    if (ps.valueLineOn) {
        const ModelPanePoint* before = nullptr;
        for (const ModelPanePoint& pt : panes.points) {
            if (reached(pt, before)) {
                const DotObjects dot = DotObjectsOf(pt.dot);
                if (pt.joinPrevious && before != nullptr) {
                    selected.Select(gdi.pen(dot.pen));
                    MoveToEx(dc, before->x, before->valueY, nullptr);
                    LineTo(dc, pt.x, pt.valueY);
                }
                DrawDot(dc, selected, pt.x, pt.valueY, 2, gdi.pen(dot.pen), gdi.brush(dot.brush));
                // The compress ring has radius 3 and is drawn over the radius-2 dot, covering it
                // in the compress colours.
                if (pt.compress) {
                    const DotObjects ring = CompressObjectsOf(pt.compressColor);
                    DrawDot(dc, selected, pt.x, pt.valueY, 3, gdi.pen(ring.pen), gdi.brush(ring.brush));
                }
            }
            before = &pt;
        }
    }
    DrawGrid(dc, selected, panes.valueGridRows, width, axisWidth, gdi.pen(kSlowGridPen));
    if (ps.valueLineOn) {
        selected.Select(gdi.pen(kSlowSignalPen));
        for (const ModelPanePoint& pt : panes.points) {
            if (reached(pt, nullptr))
                DrawArrow(dc, pt.x, pt.valueY, pt.valueArrow, kValueArrowTip, kValueArrowTail, kValueArrowWing);
        }
    }
}

void BreadthChart::DrawVolumePane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                                  ChartGeometry* g, const Columns* only) {
    BreadthChartHost& m = host_;
    const BarRecord& shown = m.Records().bar[m.ShownBarRecord()];
    const std::vector<PaneLine> lines = ComputeVolumePane(
        shown.volume, shown.barCount, lastBarShown, width, plotHeight, axisWidth, topMargin, m.Settings().barsShown,
        m.View().rightMargin, m.Settings().volumeScaler, m.Settings().axisFontHeight, g);
    if (lines.empty()) return;
    SelectedObject pen(dc, m.Gdi().pen(kVolumePen));
    // For example, volumeWidth 3 gives a reach of 4 columns on each side of the line's x.
    const int reach = m.Settings().volumeWidth + 1;  // a wide pen spreads around its column
    for (const PaneLine& l : lines) {
        // Only vertical lines are assumed here: the reach test uses x0 alone.
        if (only == nullptr || only->Reached(l.x0, 0, reach)) DrawPaneLine(dc, l);
    }
}

void BreadthChart::DrawBurstPane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                                 ChartGeometry* g) {
    BreadthChartHost& m = host_;
    const ModelRecord& model = m.Records().model[m.ShownModel()];
    BurstPaneInput in;
    in.counters = &model.bursts;
    in.barCount = model.barCount;
    in.lastBar = lastBarShown;
    in.clientWidth = width;
    in.paneHeight = plotHeight;
    in.paneTop = topMargin;
    in.axisWidth = axisWidth;
    in.barsShown = m.Settings().barsShown;
    in.scrollOffset = m.View().rightMargin;
    in.volumeScaler = m.Settings().volumeScaler;
    BurstPens pens;
    pens.low = m.Gdi().pen(kVolumePen);
    BurstPaneScale scale;
    ::DrawBurstPane(dc, in, pens, kBreadthBurstPaneStyle, &scale);
    // This fills g from the burst pane's own scale, so later lookups in that pane use it.
    FillBurstGeometry(scale, plotHeight, g);
}

void BreadthChart::StampNewestBar(Drawn* d) {
    const BarRecord& shown = host_.Records().bar[host_.ShownBarRecord()];
    // With no bars, d keeps its earlier values.
    if (shown.barCount < 1) return;
    const int n = shown.barCount - 1;
    d->high = shown.high[n];
    d->low = shown.low[n];
    d->close = shown.close[n];
    d->volume = shown.volume[n];
}

bool BreadthChart::DrawChart(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g, const RECT* only) {
    BreadthChartHost& m = host_;
    w->chart = RECT{0, 0, width, height};
    {
        // No background brush on the window: the repaint covers every pixel.
        SelectedObject pen(dc, m.Gdi().pen(kBackgroundPen));
        SelectedObject brush(dc, m.Gdi().brush(kBackgroundBrush));
        // The pen border and brush fill together cover the whole client area.
        Rectangle(dc, 0, 0, width, height);
    }
    // Nothing loaded leaves only the background. drawn_ is not updated, so the next Refresh sees
    // no valid baseline.
    if (!m.ChartLoaded() || m.Records().barCount < 1) return false;
    LayOutChartPanes(w, height);
    const int axis = w->axisWidth;
    const int margin = w->topMargin;
    const int pane = w->paneHeight;
    const int last = m.View().lastBarShown;
    const BreadthSettings& s = m.Settings();
    Columns columns;
    if (only != nullptr) columns = Columns{only->left, only->right};
    // A null cols means draw every column.
    const Columns* cols = only != nullptr ? &columns : nullptr;

    PricePaneContext c = PriceContext();
    c.within = only;
    ::DrawPricePane(c, last, width, pane, axis, margin, g, s.gridOn != 0, s.separatorsOn != 0, dc);
    DrawPriceOverlays(dc, m.Records().bar[m.ShownBarRecord()], s, m.Gdi(), *g, m.View().rightMargin, only);
    ModelPanes panes = ShownModelPanes(width, pane, axis, margin);
    DrawModelPanes(dc, panes, width, axis, cols);
    if (s.volumePaneOn != 0) {
        // When bursts are on, the burst pane takes the volume pane's place.
        if (m.Feed().burstsOn.load() == 0) {
            DrawVolumePane(dc, last, width, pane, axis, margin, g, cols);
        } else {
            DrawBurstPane(dc, last, width, pane, axis, margin, g);
        }
    }
    // A last index below 0 means the table holds no trend lines.
    if (TrendlineLastIndex(m.Trendlines().table) >= 0) {
        ::DrawTrendlines(dc, m.Trendlines().table, TrendlineScale(), m.Records().bar[m.ShownBarRecord()].barCount, w->chart,
                         m.Gdi().pen(kTrendlinePen));
    }
    // Clipped draws run on copies of the state and must not replace the baseline that Refresh
    // compares against.
    if (only == nullptr) {
        // What later live updates compare with.
        drawn_.valid = true;
        drawn_.model = m.ShownModel();
        drawn_.barRecord = m.ShownBarRecord();
        drawn_.width = width;
        drawn_.height = height;
        // panes is moved out and not used after this point.
        drawn_.panes = std::move(panes);
        StampNewestBar(&drawn_);
    }
    return true;
}

bool BreadthChart::PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) {
    return DrawChart(dc, width, height, w, g, nullptr);
}

BreadthChart::NewestRedraw BreadthChart::RefreshNewestInto(HDC dc) {
    // The records are read under the same lock the feed takes while writing them.
    std::lock_guard<std::mutex> lock(RecordLock());
    return Refresh(dc, window_.state(), &window_.geometry());
}

SlotView BreadthChart::Slots(const ChartWindowState& w, int clientWidth) {
    SlotView v;
    v.clientWidth = clientWidth;
    v.axisWidth = w.axisWidth;
    v.barsShown = host_.Settings().barsShown;
    v.lastBarShown = host_.View().lastBarShown;
    v.rightMargin = host_.View().rightMargin;
    v.barCount = host_.Records().bar[host_.ShownBarRecord()].barCount;
    return v;
}

bool BreadthChart::DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) {
    BreadthChartHost& m = host_;
    const BreadthSettings& s = m.Settings();
    const int f = s.dataBoxFontSize;
    const bool flat = s.dataBoxFlat != 0;
    DataBoxLine lines[kDataBoxMaxLines];
    const float level = PriceAtRow(g, w.paneHeight, s.priceScaler, y);
    // Without every advancing and declining input the model gives no figure.
    const ModelRecord noModel;
    const ModelRecord& model = m.AdLoaded() ? m.Records().model[m.ShownModel()] : noModel;
    const int n = BuildBreadthDataBoxLines(m.Records().bar[m.ShownBarRecord()], model, bar,
                                           m.Feed().burstsOn.load() != 0, level, lines);
    if (n == 0) return false;
    const HFONT font = m.Gdi().fonts.dataBoxFont.get();
    const FontMeasure measure(font);
    const BreadthDataBoxColumns columns = MeasureBreadthDataBoxColumns(f, lines, n, measure.Width());
    const DataBoxRect box = ComputeBreadthDataBoxRect(flat, f, w.chart.right, w.chart.bottom, y, columns.width);
    SetDataBoxFrame(s, box, flat, font, columns.valueX, out);
    FillDataBoxText(lines, n, f, out);
    return true;
}

void BreadthChart::DrawNewestModelSegment(HDC dc, const ChartWindowState& w, const ChartGeometry& g,
                                          const PaneBox& box) {
    // The box already holds every pixel the point's one-pixel strokes can set
    // (a line's last pixel and a dot's right and bottom edge included); it is
    // only kept inside the window.
    RECT r{box.left, box.top, box.right, box.bottom};
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > w.chart.right) r.right = w.chart.right;
    if (r.bottom > w.chart.bottom) r.bottom = w.chart.bottom;
    // A box entirely outside the window draws nothing.
    if (r.right <= r.left || r.bottom <= r.top) return;
    const int saved = SaveDC(dc);
    // SaveDC and RestoreDC around the clip leave the DC as it was for the caller's next drawing.
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    // The scales are the last repaint's; the copies keep its state as it is.
    ChartWindowState state = w;
    ChartGeometry geometry = g;
    // The whole chart is drawn again, but only pixels inside r change. Passing r as `only` also
    // keeps drawn_ untouched.
    DrawChart(dc, w.chart.right, w.chart.bottom, &state, &geometry, &r);
    RestoreDC(dc, saved);
}

// CMD_REFRESH_NEWEST: only while the newest bar is the last bar shown of a
// drawn chart. The newest volume line and price bar are drawn again straight
// onto the window when they moved; a move of the model's newest point alone
// redraws its segment; a change of a model scale, a roll or another model
// shown repaints the whole chart.
// A paced refresh may stand for updates the main window never heard of (the
// feed thread leaves them out while one is pending): their newest average and
// swing markers come first.
void BreadthChart::RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) {
    TakeRefreshData();
    Refresh(dc, w, g);
}

// A repaint that takes the place of a pending paced refresh brings the same
// newest average and swing markers first.
void BreadthChart::TakeRefreshData() { host_.ComputeNewestIndicators(); }

BreadthChart::NewestRedraw BreadthChart::Refresh(HDC dc, const ChartWindowState& w, ChartGeometry* g) {
    BreadthChartHost& m = host_;
    const BarRecord& shown = m.Records().bar[m.ShownBarRecord()];
    // The refresh applies only to a chart that is loaded and laid out, has bars, and shows the
    // newest bar last. Otherwise nothing happens.
    if (!m.ChartLoaded() || w.axisWidth == 0 || shown.barCount < 1 || m.View().lastBarShown != shown.barCount - 1)
        return NewestRedraw::kNothing;
    const BreadthSettings& s = m.Settings();
    const int width = w.chart.right;
    ModelPanes now = ShownModelPanes(width, w.paneHeight, w.axisWidth, w.topMargin);
    // kMore, meaning repaint everything, stands whenever the drawn baseline is for a different
    // model, bar record or window size.
    ModelPanesChange change = ModelPanesChange::kMore;
    if (drawn_.valid && drawn_.model == m.ShownModel() && drawn_.barRecord == m.ShownBarRecord() &&
        drawn_.width == width && drawn_.height == w.chart.bottom)
        change = CompareModelPanes(drawn_.panes, now);
    // The segment is drawn over the price pane on its scale of the last repaint.
    const PriceScale ps = ComputePriceScale(BarSeriesOf(shown), m.View().lastBarShown, s.barsShown, width,
                                            w.axisWidth, w.paneHeight, s.priceScaler);
    // The float comparison is exact, so any change in the computed scale counts as a new scale.
    const bool priceScaleKept =
        ps.range.top == g->topPrice && ps.range.bottom == g->bottomPrice && ps.pixelsPerPrice == g->pixelsPerPrice;
    // The crosshair and its data box stay on top only through a repaint.
    const bool crosshair = w.mouse.crosshairOn;
    // A newest-point change drawn in place would go onto an old price scale or under the
    // crosshair, so those cases repaint instead.
    if (change == ModelPanesChange::kMore ||
        (change == ModelPanesChange::kNewestPoint && (crosshair || !priceScaleKept))) {
        InvalidateRect(handle(), nullptr, FALSE);
        return NewestRedraw::kFullRepaint;
    }

    const int n = shown.barCount - 1;
    // The bar counts as moved when any of the four values differs from the stamp of the last draw.
    const bool barMoved = shown.high[n] != drawn_.high || shown.low[n] != drawn_.low || shown.close[n] != drawn_.close ||
                          shown.volume[n] != drawn_.volume;
    NewestRedraw done = NewestRedraw::kNothing;
    PaneBox box;
    if (barMoved) {
        const float x = BarColumn(n, g->lastVisible, s.barsShown, g->pixelsPerBar, m.View().rightMargin);
        const int xi = ClampPixel(x);
        const int spread = s.barWidth + 2;  // a wide pen around the column, the close mark right of it
        const auto column = [&](double top, double bottom) {
            // For example, xi = 200 and barWidth 3 give spread 5, so the box spans columns 195 to
            // 205 and runs from one row above the top to one row below the bottom.
            return PaneBox{xi - spread, ClampPixel(top) - 1, xi + spread + 1, ClampPixel(bottom) + 2};
        };
        // This box uses the old extent. The union after UpdateNewestPriceBar adds the new one, so
        // pixels of both the old and the new bar are redrawn.
        box = column(paneState_.newestExtentTop, paneState_.newestExtentBottom);
        const bool burstsOn = m.Feed().burstsOn.load() != 0;
        if (NewestVolumeRedrawOn(s.chartDisplayFlag != 0, s.volumePaneOn != 0, burstsOn)) {
            PaneLine line;
            switch (NewestVolumeBar(shown.volume, shown.barCount, *g, s.barsShown, m.View().rightMargin, &line)) {
            case NewestVolumeStep::kLine: {
                SelectedObject pen(dc, m.Gdi().pen(kVolumePen));
                DrawPaneLine(dc, line);
                // The box covers the volume pen's width on both sides and the line from its upper
                // to its lower end, inclusive.
                box = UnionBox(box, PaneBox{line.x0 - s.volumeWidth - 1, line.y1 < line.y0 ? line.y1 : line.y0,
                                            line.x0 + s.volumeWidth + 2, (line.y1 > line.y0 ? line.y1 : line.y0) + 1});
                break;
            }
            case NewestVolumeStep::kRedrawPane:
                DrawVolumePane(dc, shown.barCount - 1, w.chart.right, w.paneHeight, w.axisWidth, w.topMargin, g);
                break;
            case NewestVolumeStep::kNothing:
                break;
            }
        }
        UpdateNewestPriceBar(PriceContext(), g, dc);
        box = UnionBox(box, column(paneState_.newestExtentTop, paneState_.newestExtentBottom));
        StampNewestBar(&drawn_);
        done = NewestRedraw::kNewestBar;
        // A bar that outgrew the scale stays as drawn until the next repaint.
        if (!priceScaleKept || x < 0.0f) box = PaneBox{};
    }
    const ModelPaneSettings ms = ModelSettings();
    if (change == ModelPanesChange::kNewestPoint) {
        // The box spans both the old and the new newest point, so the old one is painted over and
        // the new one drawn.
        box = UnionBox(box, UnionBox(NewestPointBox(drawn_.panes, ms), NewestPointBox(now, ms)));
        // The new panes become the baseline only when the segment is redrawn.
        drawn_.panes = std::move(now);
        done = NewestRedraw::kSegment;
    } else if (!box.empty()) {
        // The bar was drawn over the newest point: the point comes back on top.
        box = UnionBox(box, NewestPointBox(drawn_.panes, ms));
    }
    // With the crosshair on, the clipped redraw is skipped so that it is not drawn over.
    if (!box.empty() && !crosshair) DrawNewestModelSegment(dc, w, *g, box);
    return done;
}

void BreadthChart::EraseOverlay(HDC dc, const ChartGeometry& g) {
    // The moving-average overlay is never on in this program.
    DrawNewestOverlaySegment(PriceContext(), g, true, dc);
}

void BreadthChart::ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) {
    if (!host_.ChartLoaded()) return;
    const float plot = float(g.plotHeight);
    // The ticks use the geometry of the last repaint. Nothing is drawn while no chart is loaded.
    DrawPriceTicks(PriceContext(), g.topPrice, g.bottomPrice, plot, g.pixelsPerPrice, w.chart.right, w.axisWidth,
                   w.topMargin, dc);
}

void BreadthChart::MoveBarCursor(HDC dc, ChartGeometry* g, bool right) {
    ::MoveBarCursor(PriceContext(), g, right, dc);
}

void BreadthChart::LoadBurstFiles(int interval) {
    // A path that does not fit stays empty: read as a missing file.
    char location[kMaxPathChars];
    // BuildBurstLocationPath is given the buffer size, so the path stays within kMaxPathChars.
    BuildBurstLocationPath(host_.BaseFolder(), location, sizeof location);
    LoadBreadthBurstFiles(host_.Feed(), interval, location, &burstFolder_, burstBox_);
}

// --- Trend lines -------------------------------------------------------------------------------

TrendlineGeometry BreadthChart::TrendlineScale() {
    // The scale comes from the window's geometry as of its last repaint.
    return TrendlineGeometryOf(window_.geometry(), host_.Settings().priceScaler, host_.Settings().barsShown,
                               host_.View().rightMargin);
}

bool BreadthChart::Begin(int x, int y, int bar) {
    BreadthChartHost& m = host_;
    // Without a trend line table, no line can begin, and the call reports false.
    if (m.Trendlines().table == nullptr) return false;
    // The edit takes the feed's record lock, is measured in the pane's height, and uses the bars
    // of the shown record.
    return BeginTrendlineInSet(m.Feed().recordLock, m.Trendlines(), x, y, bar, TrendlineScale(), window_.state().paneHeight,
                               BreadthTrendlineBars(m.Feed(), m.ShownBarRecord()));
}

void BreadthChart::End(int x, int y, int bar) {
    BreadthChartHost& m = host_;
    if (m.Trendlines().table == nullptr) return;
    EndTrendlineInSet(m.Feed().recordLock, m.Trendlines(), x, y, bar, TrendlineScale(), window_.state().paneHeight,
                      BreadthTrendlineBars(m.Feed(), m.ShownBarRecord()));
}

void BreadthChart::EraseLast() {
    BreadthChartHost& m = host_;
    if (m.Trendlines().table == nullptr) return;
    // The erase draws straight onto the window's DC rather than through a paint.
    WindowDC dc(handle());
    EraseLastTrendline(dc.get(), m.Trendlines().table, &m.Trendlines().drag, m.Gdi().pen(kTrendlinePen));
}
