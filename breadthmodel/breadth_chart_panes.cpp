/*
 * Turns model records, volumes and burst scales into pane geometry for the drawing code: symmetric
 * line scales, grid rows, per-bar points with dot colours and arrows, and line segments.
 * ComputeModelPanes builds both scales first. It then walks the visible bars in the price pane's
 * column order and passes each drawn bar to a DotRuns, whose colour state carries from bar to bar.
 * CompareModelPanes and NewestPointBox let a repaint after a live update redraw only the newest
 * point's box when nothing else changed. The volume functions fill ChartGeometry, which
 * NewestVolumeBar reads later to draw the newest volume bar on its own.
 */
#include "breadth_chart_panes.h"

#include <cmath>

#include "engine_settings.h"

namespace {

// A missing array reads as 0 at every bar, so an absent optional field switches its feature off
// instead of being dereferenced.
bool Flag(const uint8_t* a, int i) { return a != nullptr && a[i] != 0; }
uint8_t Byte(const uint8_t* a, int i) { return a != nullptr ? a[i] : 0; }
double Value(const double* a, int i) { return a != nullptr ? a[i] : 0.0; }

// Example with both limits at 1200: an up move with weight 1300 gives kSigThresUp, and one with
// weight 1100 gives kRising. A down move needs a weight below -1200 for kSigThresDown.
DotColor RunColor(bool up, double weight, const ModelPaneSettings& s) {
    if (up) return weight > double(s.weightUpLimit) ? DotColor::kSigThresUp : DotColor::kRising;
    return weight < -double(s.weightDownLimit) ? DotColor::kSigThresDown : DotColor::kFalling;
}

// The colouring run of the value dots, carried from bar to bar.
class DotRuns {
public:
    DotRuns(bool model1, const ModelPaneSettings& s) : model1_(model1), s_(s) {}

    // Reads value[i - 1], so i must be at least 1; ComputeModelPanes skips bar 0. With spread
    // colours off, on_ never turns true and every dot is kSlowLine.
    DotColor Next(const ModelRecord& m, int i) {
        const double dv = m.value[i] - m.value[i - 1];
        const double weight = Value(m.weight, i);
        bool grey = false;
        if (s_.spreadColorsOn) {
            const double start = model1_ ? 0.0 : 75.0;
            const double out = model1_ ? 10.0 : 75.0;
            if (!on_) {
                // A run starts when |dv| passes the start threshold (0 for model 1, 75 for model
                // 2) and dv has a non-zero whole part. Example for model 1: dv 0.6 starts nothing,
                // while dv -3.4 starts a falling run with direction -3.
                if (std::fabs(dv) > start && std::trunc(dv) != 0.0) {
                    on_ = true;
                    direction_ = std::trunc(dv);
                }
            } else if (!s_.outOnCompress) {
                if (Byte(m.valueTurn, i) != 0) on_ = false;
            } else if (std::fabs(dv) < out) {
                on_ = false;
            } else {
                direction_ = std::trunc(dv);
            }
            // In threshold mode, a model-1 bar without agreement ends any run, even one that
            // started on this bar, and greys the dot.
            if (s_.signalMode == kThresholdMode && model1_ && Byte(m.agreement, i) == 0) {
                on_ = false;
                grey = true;
            }
        }
        if (on_) return RunColor(direction_ > 0.0, weight, s_);
        if (!s_.spreadColorsOn) return DotColor::kSlowLine;
        if (grey) return DotColor::kGrey;
        // Outside a run, the position colours the dot only when the move goes its way. A long
        // position with a falling value gives kFlat.
        const uint8_t position = Byte(m.position, i);
        if (position == kLong && dv > 0.0) return RunColor(true, weight, s_);
        if (position == kShort && dv < 0.0) return RunColor(false, weight, s_);
        return DotColor::kFlat;
    }

private:
    bool model1_;
    // Held by reference, so the settings must outlive the DotRuns. In ComputeModelPanes both live
    // in the same call.
    const ModelPaneSettings& s_;
    bool on_ = false;
    double direction_ = 0.0;
};

// Only rows strictly between 0 and plotHeight are kept, so a level beyond the scale gives no grid
// line.
std::vector<int> GridRows(const ModelLineScale& scale, const int* levels, int count, int plotHeight, int topMargin,
                          float scaler) {
    std::vector<int> rows;
    for (int k = 0; k < count; ++k) {
        const int y = ModelRow(scale, levels[k], plotHeight, topMargin, scaler);
        if (y > 0 && y < plotHeight) rows.push_back(y);
    }
    return rows;
}

}  // namespace

// Zero and NaN values are skipped. Example: values 30 and -80 give max 30 and min -80. |min| > max
// raises max to 80, and the second step leaves min at -80, giving -80..80.
ModelLineScale ComputeModelLineScale(const double* values, int from, VisibleBars bars, int plotHeight, float scaler) {
    ModelLineScale s;
    if (values != nullptr) {
        // Starts at the later of bars.first and from, so the value scale (from 1) never reads bar
        // 0.
        for (int i = bars.first > from ? bars.first : from; i <= bars.last; ++i) {
            const double v = values[i];
            if (v == 0.0 || std::isnan(v)) continue;
            const float f = static_cast<float>(v);
            if (f > s.maximum) s.maximum = f;
            if (f < s.minimum) s.minimum = f;
        }
    }
    // Order matters: the first step can only raise max, and the second then mirrors max into min.
    // Together they always leave max >= |min|.
    if (std::fabs(s.minimum) > s.maximum) s.maximum = std::fabs(s.minimum);
    if (s.maximum > std::fabs(s.minimum)) s.minimum = -s.maximum;
    s.scale = PixelsPerPrice(s.maximum, s.minimum, plotHeight, scaler);
    return s;
}

int ModelRow(const ModelLineScale& s, double v, int plotHeight, int topMargin, float scaler) {
    return PriceRow(v, s.minimum, s.scale, plotHeight, static_cast<float>(topMargin), scaler);
}

ModelPanes ComputeModelPanes(const ModelRecord& m, bool model1, int rightmost, int clientWidth, int plotHeight,
                             int axisWidth, int topMargin, const ModelPaneSettings& s) {
    ModelPanes out;
    out.pixelsPerBar = PixelsPerBar(clientWidth, axisWidth, s.barsShown);
    out.bars = ComputeVisibleBars(rightmost, s.barsShown, out.pixelsPerBar, m.barCount);
    // Without visible bars or the slope and value arrays, the panes come back with default scales,
    // no grid rows and no points.
    if (out.bars.empty() || m.slope == nullptr || m.value == nullptr) return out;
    const float p = out.pixelsPerBar;
    const float scaler = s.priceScaler;
    out.slope = ComputeModelLineScale(m.slope, 0, out.bars, plotHeight, scaler);
    out.value = ComputeModelLineScale(m.value, 1, out.bars, plotHeight, scaler);

    static const int kSlopeLevels[] = {0, 50, -50, 100, -100, 150, -150};
    static const int kValueLevels[] = {0, 1300, -1300, 1600, -1600, 1900, -1900};
    if (s.fastGridOn) out.slopeGridRows = GridRows(out.slope, kSlopeLevels, 7, plotHeight, topMargin, scaler);
    if (s.slowGridOn) {
        // The two scales share their zero: the slope grid already drew it.
        const int skip = s.fastGridOn ? 1 : 0;
        out.valueGridRows = GridRows(out.value, kValueLevels + skip, 7 - skip, plotHeight, topMargin, scaler);
    }

    // The price pane's walk, so that the points stand on the price bars' columns.
    float x = PaneWalkStart(out.bars, s.barsShown, p, s.scrollOffset);
    int previousX = 0;
    DotRuns runs(model1, s);
    for (int i = out.bars.first; i <= out.bars.last; ++i) {
        x += p;
        // Bars up to kFirstModelBar, and bar 0, are not drawn and do not advance the dot runs, but
        // their columns still count.
        if (i <= kFirstModelBar || i < 1) continue;
        ModelPanePoint pt;
        pt.bar = i;
        pt.x = ClampPixel(x);
        pt.slopeY = ModelRow(out.slope, m.slope[i], plotHeight, topMargin, scaler);
        pt.valueY = ModelRow(out.value, m.value[i], plotHeight, topMargin, scaler);
        // Only a point after one drawn at a positive column joins; the first point of the walk
        // never does.
        pt.joinPrevious = previousX > 0;
        pt.dot = runs.Next(m, i);
        pt.compress = Flag(m.compress, i);
        const uint8_t position = Byte(m.position, i);
        pt.compressColor = position == kLong    ? CompressColor::kLong
                           : position == kShort ? CompressColor::kShort
                                                : CompressColor::kFlat;
        pt.slopeArrow = Byte(m.largeMoveSlope, i);
        pt.valueArrow = Byte(m.valueTurn, i);
        out.points.push_back(pt);
        previousX = pt.x;
    }
    return out;
}

bool ModelPanePoint::operator==(const ModelPanePoint& o) const {
    return bar == o.bar && x == o.x && slopeY == o.slopeY && valueY == o.valueY && joinPrevious == o.joinPrevious &&
           dot == o.dot && compress == o.compress && compressColor == o.compressColor && slopeArrow == o.slopeArrow &&
           valueArrow == o.valueArrow;
}

ModelPanesChange CompareModelPanes(const ModelPanes& drawn, const ModelPanes& now) {
    // Anything but the points themselves, or a different point count, means every pixel may move.
    if (!(drawn.slope == now.slope) || !(drawn.value == now.value) || drawn.bars.first != now.bars.first ||
        drawn.bars.last != now.bars.last || drawn.pixelsPerBar != now.pixelsPerBar ||
        drawn.slopeGridRows != now.slopeGridRows || drawn.valueGridRows != now.valueGridRows ||
        drawn.points.size() != now.points.size())
        return ModelPanesChange::kMore;
    if (now.points.empty()) return ModelPanesChange::kNone;
    // Safe because now.points is not empty and drawn.points has the same size.
    const size_t newest = now.points.size() - 1;
    // Every point before the newest must match field by field.
    for (size_t k = 0; k < newest; ++k) {
        if (!(drawn.points[k] == now.points[k])) return ModelPanesChange::kMore;
    }
    // The newest point moves on its own only along its column.
    if (drawn.points[newest].x != now.points[newest].x || drawn.points[newest].bar != now.points[newest].bar)
        return ModelPanesChange::kMore;
    // Same column and bar, other fields different: only the newest point's box needs drawing.
    return drawn.points[newest] == now.points[newest] ? ModelPanesChange::kNone : ModelPanesChange::kNewestPoint;
}

PaneBox UnionBox(const PaneBox& a, const PaneBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return PaneBox{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                   a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

namespace {

// The pixels a 1-pixel pen can set drawing from (x0, y0) to (x1, y1).
PaneBox LineBox(int x0, int y0, int x1, int y1) {
    // The +1 takes in the end pixel, since a box excludes its right and bottom. Example: (2, 5) to
    // (4, 1) gives left 2, top 1, right 5, bottom 6.
    return PaneBox{x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, (x0 > x1 ? x0 : x1) + 1, (y0 > y1 ? y0 : y1) + 1};
}

// A square of side 2r + 1. Radius 2 covers a slope circle, and radius 3 covers a value dot with
// its ring.
PaneBox DotBox(int x, int y, int r) { return PaneBox{x - r, y - r, x + r + 1, y + r + 1}; }

PaneBox ArrowBox(int x, int y, uint8_t direction, int tip, int tail, int wing) {
    PaneLine lines[3];
    // No arrow for this direction gives an empty box, which UnionBox ignores.
    if (!ArrowLines(x, y, direction, tip, tail, wing, lines)) return PaneBox{};
    PaneBox box;
    for (const PaneLine& l : lines) box = UnionBox(box, LineBox(l.x0, l.y0, l.x1, l.y1));
    return box;
}

}  // namespace

PaneBox NewestPointBox(const ModelPanes& p, const ModelPaneSettings& s) {
    PaneBox box;
    if (p.points.empty()) return box;
    const ModelPanePoint& pt = p.points.back();
    const ModelPanePoint* before = p.points.size() > 1 ? &p.points[p.points.size() - 2] : nullptr;
    // The segment from the point before counts only when that point exists and this one joins it.
    const bool joined = pt.joinPrevious && before != nullptr;
    if (s.slopeLineOn) {
        if (joined) box = UnionBox(box, LineBox(before->x, before->slopeY, pt.x, pt.slopeY));
        box = UnionBox(box, DotBox(pt.x, pt.slopeY, 2));
        box = UnionBox(box, ArrowBox(pt.x, pt.slopeY, pt.slopeArrow, kSlopeArrowTip, kSlopeArrowTail, kSlopeArrowWing));
    }
    if (s.valueLineOn) {
        if (joined) box = UnionBox(box, LineBox(before->x, before->valueY, pt.x, pt.valueY));
        box = UnionBox(box, DotBox(pt.x, pt.valueY, 3));
        box = UnionBox(box, ArrowBox(pt.x, pt.valueY, pt.valueArrow, kValueArrowTip, kValueArrowTail, kValueArrowWing));
    }
    return box;
}

bool ArrowLines(int x, int y, uint8_t direction, int tip, int tail, int wing, PaneLine out[3]) {
    if (direction != kTurnUp && direction != kTurnDown) return false;
    const int sign = direction == kTurnUp ? 1 : -1;  // up arrows stand below the point
    // Rows grow downwards. Example: direction 1, y 100, slope sizes 8, 15, 12: the tip is at row
    // 108, the shaft runs to 115, and the wings run to (x - 5, 112) and (x + 5, 112).
    const int yTip = y + sign * tip;
    out[0] = PaneLine{x, yTip, x, y + sign * tail};
    out[1] = PaneLine{x, yTip, x - 5, y + sign * wing};
    out[2] = PaneLine{x, yTip, x + 5, y + sign * wing};
    return true;
}

int SwingMarkerLines(uint8_t marker, int level, int xi, int yHigh, int yLow, PaneLine out[2]) {
    // Level 1 puts the V's point 8 rows from the bar and its arms at 12. Any other level uses 3
    // and 7.
    const int nearRow = level == 1 ? 8 : 3;
    const int farRow = nearRow + 4;
    if (marker == kTurnUp) {  // a top: V above the high
        out[0] = PaneLine{xi, yHigh - nearRow, xi - 7, yHigh - farRow};
        out[1] = PaneLine{xi, yHigh - nearRow, xi + 7, yHigh - farRow};
        return 2;
    }
    if (marker == kTurnDown) {  // a bottom: inverted V below the low
        out[0] = PaneLine{xi, yLow + nearRow, xi - 7, yLow + farRow};
        out[1] = PaneLine{xi, yLow + nearRow, xi + 7, yLow + farRow};
        return 2;
    }
    return 0;
}

bool OverlayLine2Segment(int bar, int firstBar, float x, float pixelsPerBar, int rowBefore, int row, PaneLine* out) {
    // Nothing for the first bar or one before it. The start column is this bar's truncated column
    // minus one bar width.
    if (bar <= firstBar) return false;
    const int xi = ClampPixel(x);
    *out = PaneLine{ClampPixel(static_cast<double>(xi) - pixelsPerBar), rowBefore, xi, row};
    return true;
}

VolumePaneScale ComputeVolumePaneScale(const double* volume, VisibleBars bars, int plotHeight, float volumeScaler) {
    VolumePaneScale s;
    if (volume != nullptr) {
        for (int i = bars.first; i <= bars.last; ++i) {
            const float v = static_cast<float>(volume[i]);
            // Zero volumes never set the maximum, so without a non-zero volume it stays at its
            // default.
            if (volume[i] != 0.0 && v > s.maximum) s.maximum = v;
        }
    }
    if (s.maximum == 0.0f) {
        s.pixelsPerVolume = 1.0f;
    } else {
        // Equals plotHeight x volumeScaler / maximum. Example: height 200, scaler 0.5, maximum 400
        // give 0.25 pixels per unit of volume.
        s.pixelsPerVolume = static_cast<float>(plotHeight) / (1.0f / volumeScaler) / s.maximum;
    }
    return s;
}

std::vector<PaneLine> ComputeVolumePane(const double* volume, int barCount, int lastBarShown, int clientWidth,
                                        int plotHeight, int axisWidth, int topMargin, int barsShown, int rightMargin,
                                        float volumeScaler, int axisFontHeight, ChartGeometry* g) {
    std::vector<PaneLine> lines;
    const float p = PixelsPerBar(clientWidth, axisWidth, barsShown);
    const VisibleBars bars = ComputeVisibleBars(lastBarShown, barsShown, p, barCount);
    // The geometry below is filled even when nothing is drawn, so NewestVolumeBar always reads
    // this pass's values.
    const VolumePaneScale s = volume != nullptr && !bars.empty()
                                  ? ComputeVolumePaneScale(volume, bars, plotHeight, volumeScaler)
                                  : VolumePaneScale{};
    if (g != nullptr) {
        g->volumePaneHeight = plotHeight;
        g->volumeMax = s.maximum;
        g->pixelsPerVolume = s.pixelsPerVolume;
        g->volumePixelsPerBar = p;
        // A zero height leaves volume per pixel at 0 instead of dividing.
        g->volumePerPixel = plotHeight != 0 ? s.maximum / static_cast<float>(plotHeight) : 0.0f;
    }
    if (volume == nullptr || bars.empty()) return lines;
    const int start = ClampPixel(static_cast<double>(plotHeight) - axisFontHeight + topMargin + 12);
    float x = PaneWalkStart(bars, barsShown, p, rightMargin);
    for (int i = bars.first; i <= bars.last; ++i) {
        x += p;
        // Written as !(x >= 0) so that a NaN column is skipped as well as a negative one.
        if (!(x >= 0.0f)) continue;
        const int xi = ClampPixel(x);
        const double top = static_cast<double>(plotHeight) - double(s.pixelsPerVolume) * volume[i] + topMargin - 1;
        lines.push_back(PaneLine{xi, start, xi, ClampPixel(top)});
    }
    return lines;
}

NewestVolumeStep NewestVolumeBar(const double* volume, int barCount, const ChartGeometry& g, int barsShown,
                                 int rightMargin, PaneLine* line) {
    if (volume == nullptr || barCount < 1) return NewestVolumeStep::kNothing;
    const int n = barCount - 1;
    // A newest volume above the stored maximum would overflow the pane's scale, so only a full
    // redraw can show it.
    if (static_cast<float>(volume[n]) > g.volumeMax) return NewestVolumeStep::kRedrawPane;
    const float x = BarColumn(n, g.lastVisible, barsShown, g.pixelsPerBar, rightMargin);
    if (!(x >= 0.0f)) return NewestVolumeStep::kNothing;
    const int xi = ClampPixel(x);
    const double h = g.volumePaneHeight;
    const double t = g.topMargin;
    *line = PaneLine{xi, ClampPixel(h + t - 1), xi, ClampPixel(h - double(g.pixelsPerVolume) * volume[n] + t - 1)};
    return NewestVolumeStep::kLine;
}

// The burst pane's scale goes into the volume fields, with the same zero-height guard as
// ComputeVolumePane.
void FillBurstGeometry(const BurstPaneScale& s, int paneHeight, ChartGeometry* g) {
    g->volumePaneHeight = paneHeight;
    g->volumeMax = s.maximum;
    g->pixelsPerVolume = s.scale;
    g->volumePixelsPerBar = s.pixelsPerBar;
    g->volumePerPixel = paneHeight != 0 ? s.maximum / static_cast<float>(paneHeight) : 0.0f;
}
