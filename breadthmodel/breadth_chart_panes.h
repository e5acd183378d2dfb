// The breadth-model client's chart arithmetic, without the platform: the model
// panes (slope and value lines of the shown model over the price band, their
// symmetric scales, the dot colours, grids and arrows), the price pane's own
// overlays (swing markers, the second overlay line), the volume pane and its
// newest-bar update, and the burst pane's style. The drawing code draws what
// these give; every value that becomes a pixel is clamped (price_scale.h), and
// no division here can be by zero (flat data, no bars shown, a window no wider
// than the axis, all model values 0).
#pragma once

#include <cstdint>
#include <vector>

#include "breadth_records.h"
#include "burst_pane.h"
#include "chart_axes.h"
#include "chart_geometry.h"
#include "engine_settings.h"
#include "price_scale.h"

// One straight line of a pane, from (x0, y0) to (x1, y1); the platform's line
// leaves out its end pixel.
struct PaneLine {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// --- Model panes ---------------------------------------------------------------------

// The scale of one model line over the visible bars: symmetric around 0, so
// the slope and the value lines share their zero row.
struct ModelLineScale {
    float maximum = -999999.0f;
    float minimum = 9999999.0f;
    float scale = 1.0f;  // pixels per unit
    bool operator==(const ModelLineScale& o) const {
        return maximum == o.maximum && minimum == o.minimum && scale == o.scale;
    }
};

// max starts at -999999 and min at 9999999 (f32); every value from bar
// max(first, from) to last that is not exactly 0 widens them; then the range
// is made symmetric (|min| > max: max = |min|; then max > |min|: min = -max)
// and scale = plot height x scaler / (max - min), 1.0 for a range of 0.
ModelLineScale ComputeModelLineScale(const double* values, int from, VisibleBars bars, int plotHeight, float scaler);
// Row of v: top margin + plot height - (v - min) x scale - (plot height -
// plot height x scaler): the maximum on the top margin, the minimum the
// scaler's share of the plot height below it.
int ModelRow(const ModelLineScale& s, double v, int plotHeight, int topMargin, float scaler);

// Colours of a value dot (and of the line leading to it).
enum class DotColor : uint8_t {
    kSlowLine,      // "SLOW-Line": spread colours off
    kRising,        // the up colour (field 67)
    kFalling,       // the down colour (field 70)
    kSigThresUp,    // "Sig Thres Up": rising beyond the up limit
    kSigThresDown,  // "Sig Thres Down": falling beyond the down limit
    kFlat,          // the flat colour (field 73): flat, or the position against the move
    kGrey,          // 192, 192, 192: no agreement in threshold mode (model 1)
};

// The ring drawn over a dot where the compress state is set, by position.
enum class CompressColor : uint8_t { kFlat, kLong, kShort };  // fields 72, 66, 69

struct ModelPaneSettings {
    int barsShown = 120;
    int scrollOffset = 0;  // bars (the main window's right margin)
    float priceScaler = 0.85f;
    bool fastGridOn = false;
    bool slowGridOn = false;
    bool slopeLineOn = true;
    bool valueLineOn = true;
    bool spreadColorsOn = true;
    bool outOnCompress = false;
    uint8_t signalMode = kThresholdMode;
    int32_t weightUpLimit = 1200;
    int32_t weightDownLimit = 1200;  // used as -1200
};

// One bar of the lines (bars after the first model bar S only).
struct ModelPanePoint {
    int bar = 0;
    int x = 0;                  // column, truncated
    int slopeY = 0;             // row of the slope D on its scale
    int valueY = 0;             // row of the value V on its scale
    bool joinPrevious = false;  // a line from the previous point (its x is above 0)
    DotColor dot = DotColor::kSlowLine;
    bool compress = false;  // the ring from (x-3, y-3) to (x+3, y+3) over the value dot
    CompressColor compressColor = CompressColor::kFlat;
    uint8_t slopeArrow = 0;  // the large move of D: 1 an up arrow below, 2 a down arrow above
    uint8_t valueArrow = 0;  // the value turn: 1 up below, 2 down above
    bool operator==(const ModelPanePoint& o) const;
};

struct ModelPanes {
    ModelLineScale slope;
    ModelLineScale value;
    VisibleBars bars;
    float pixelsPerBar = 0.0f;
    std::vector<ModelPanePoint> points;
    // Rows of the dashed grid lines, each from x = 1 to x = client width -
    // axis width: the slope levels 0, +-50, +-100, +-150 and the value levels
    // 0 (only without the slope grid), +-1300, +-1600, +-1900, each only where
    // 0 < row < plot height.
    std::vector<int> slopeGridRows;
    std::vector<int> valueGridRows;
};

// DrawModelPanes' arithmetic for the shown model (model1: the working-interval
// model) with its last bar shown `rightmost`. Draw order: slope line and
// circles ((x-2, y-2) to (x+2, y+2)), slope grid, slope arrows, value line
// and dots with their rings, value grid, value arrows. The scales are
// computed whether or not their line is on, so each grid keeps its own scale.
ModelPanes ComputeModelPanes(const ModelRecord& m, bool model1, int rightmost, int clientWidth, int plotHeight,
                             int axisWidth, int topMargin, const ModelPaneSettings& s);

// How the model panes a repaint would draw now differ from those drawn last.
enum class ModelPanesChange {
    kNone,         // the same pixels
    kNewestPoint,  // only the newest point: its segment, dot, ring or arrows
    kMore,         // a scale, a grid, the bars or another point: a full repaint
};
ModelPanesChange CompareModelPanes(const ModelPanes& drawn, const ModelPanes& now);

// A rectangle of pixels, right and bottom excluded.
struct PaneBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};
// The smallest box holding both (an empty one adds nothing).
PaneBox UnionBox(const PaneBox& a, const PaneBox& b);

// Every pixel the newest point of the panes can set, with the settings the
// panes were drawn with: the segment from the point before it, the circle,
// the dot with its ring and the arrows of both lines. Empty without points.
PaneBox NewestPointBox(const ModelPanes& p, const ModelPaneSettings& s);

// The three lines of an arrow whose tip stands `tip` rows from the point
// (below it for direction 1, pointing up; above it for 2, pointing down):
// tip to tail along the column, tip to (x -+ 5, wing). Slope arrows: 8, 15,
// 12; value arrows: 3, 10, 7. False (nothing) for any other direction.
bool ArrowLines(int x, int y, uint8_t direction, int tip, int tail, int wing, PaneLine out[3]);
constexpr int kSlopeArrowTip = 8, kSlopeArrowTail = 15, kSlopeArrowWing = 12;
constexpr int kValueArrowTip = 3, kValueArrowTail = 10, kValueArrowWing = 7;

// --- Price pane overlays ---------------------------------------------------------------

// Swing marker at column xi of a bar whose high and low lie on rows yHigh and
// yLow: value 1 a V above the high, value 2 an inverted V below the low, 8
// (level 1, marker A) or 3 (level 2, marker B) rows from it and 7 wide on
// each side. Returns the number of lines (2, or 0 for any other value).
int SwingMarkerLines(uint8_t marker, int level, int xi, int yHigh, int yLow, PaneLine out[2]);

// The second overlay line's segment into bar `bar` drawn at column x (f32):
// from (trunc(trunc(x) - p), row of the bar before) to (trunc(x), row of this
// bar); only for bars after `firstBar` (the setting's first bar).
bool OverlayLine2Segment(int bar, int firstBar, float x, float pixelsPerBar, int rowBefore, int row, PaneLine* out);

// This client's time axis: "1" labels every 30th bar and the newest bar's
// time, "30" dates without the year.
constexpr TimeAxisStyle kBreadthTimeAxisStyle{false, "30"};

// The price label's offset above its tick: half the axis font height in whole
// pixels (7 at the default 14); the trade-flow client's is 4.
constexpr int BreadthPriceLabelOffset(int axisFontHeight) { return axisFontHeight / 2; }

// --- Volume pane ----------------------------------------------------------------------------

struct VolumePaneScale {
    float maximum = -999999.0f;    // greatest non-zero volume of the visible bars (no cut-off)
    float pixelsPerVolume = 1.0f;  // plot height x volume scaler / maximum; 1.0 when the maximum is 0
};
VolumePaneScale ComputeVolumePaneScale(const double* volume, VisibleBars bars, int plotHeight, float volumeScaler);

// DrawVolumePane: one line per visible bar whose column is >= 0, from
// (x, plot height - axis font height + top margin + 12) up to (x, plot height
// - w x volume + top margin - 1). With all volumes 0 the maximum stays at
// -999999 and each bar is a stub at the start row. Fills the volume fields of
// the geometry (height, maximum, w, p, maximum / height).
std::vector<PaneLine> ComputeVolumePane(const double* volume, int barCount, int lastBarShown, int clientWidth,
                                        int plotHeight, int axisWidth, int topMargin, int barsShown, int rightMargin,
                                        float volumeScaler, int axisFontHeight, ChartGeometry* g);

// UpdateNewestVolumeBar after a live update, on the last repaint's geometry:
// kRedrawPane when the newest volume outgrew the maximum (draw the whole pane
// again with last bar shown N - 1), kLine with the newest bar's line (one row
// lower at its start than the full drawing's), kNothing when its column is
// negative or there is no bar.
enum class NewestVolumeStep { kNothing, kLine, kRedrawPane };
NewestVolumeStep NewestVolumeBar(const double* volume, int barCount, const ChartGeometry& g, int barsShown,
                                 int rightMargin, PaneLine* line);

// Whether CMD_REFRESH_NEWEST redraws the newest volume bar: only while the
// pane is shown (the toggle on, bursts off) and the chart-window display flag
// is set, so the redraw never puts a volume pane onto a chart that shows none.
inline bool NewestVolumeRedrawOn(bool displayFlag, bool volumePaneOn, bool burstsOn) {
    return displayFlag && volumePaneOn && !burstsOn;
}

// --- Burst pane -------------------------------------------------------------------------------

// This client's burst pane: no category colours, no cut-off, every bar a line
// from two rows above the pane's bottom (a stub for a bar without bursts).
constexpr BurstPaneStyle kBreadthBurstPaneStyle{false, true, -2, -1};
// The volume fields of the geometry from the burst pane's scale.
void FillBurstGeometry(const BurstPaneScale& s, int paneHeight, ChartGeometry* g);
