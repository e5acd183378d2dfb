// Scales of the flow panes: the up and down flow bars in two bands below the
// price bars, and the Sumbrook line over them. The columns are the price
// pane's (price_scale.h); the drawing code draws the lines computed here.
#pragma once

#include <cstdint>

#include "chart_geometry.h"
#include "price_scale.h"

struct ChartRecord;

// The five series of a display mode's group in a SeriesBlock: main line, a,
// (unused), up (b), down (c). Mode 1 takes the flip-removed group when flip
// trades are removed; the other modes ignore that setting.
// -1 for a display mode outside 1 .. 5.
int FlowGroupBase(int displayMode, bool flipTradesRemoved);

struct FlowSeries {
    const double* main = nullptr;
    const double* a = nullptr;
    const double* up = nullptr;
    const double* down = nullptr;
};
// The series of the display mode in the trade filter's block; false (all
// null) for a mode outside 1 .. 5, a filter outside 0 .. 2 or a record
// without series.
bool SelectFlowSeries(const ChartRecord& r, int displayMode, bool flipTradesRemoved, int tradeFilter, FlowSeries* out);

// --- Price-bar colours ----------------------------------------------------------

// The pen of a price bar.
enum class BarPen { Price, FlowUp, FlowDown };
// With flip colours off, the price-bar pen; on: series 30 above series 31
// gives the flow-up pen, below the flow-down pen, equal (both 0 too) the
// price-bar pen.
BarPen ChooseBarPen(bool flipColors, double series30, double series31);
// The same for bar i of a trade filter's series block (0-2; another filter or
// a bar outside the block gives the price-bar pen).
BarPen ChooseBarPenAt(const ChartRecord& record, int tradeFilter, bool flipColors, int i);

// --- Up and down flow bars --------------------------------------------------------

constexpr double kNoFlowMaximum = -100000000.0;

struct FlowBarsScale {
    double maxUp = kNoFlowMaximum;    // greatest non-zero up value of the visible bars
    double maxDown = kNoFlowMaximum;  // greatest non-zero down value
    float maximum = 0.0f;             // M = min(cut-off, max(maxUp, maxDown))
    float pixelsPerUnit = 0.0f;       // w = H x volume scaler / M; 1 when M is 0
    float band = 0.0f;                // B = w x M
};
FlowBarsScale ComputeFlowBarsScale(const double* up, const double* down, VisibleBars bars, double cutoff,
                                   int paneHeight, float volumeScaler);

// One flow bar: a line from (x, from) to (x, to) and, for a bar at or above
// the cut-off, a dot: an ellipse in (dotLeft, dotTop) - (dotRight, dotBottom).
struct FlowBarLine {
    int x = 0;
    int from = 0;
    int to = 0;
    bool capped = false;
    int dotLeft = 0, dotTop = 0, dotRight = 0, dotBottom = 0;
};
// Up bars stand on row H - 1 - B and grow up to H - 2B; down bars stand on
// row T + H - 1 and grow up to T + H - B. Values at or above the cut-off are
// drawn exactly a band high with a dot two to four rows below their top.
FlowBarLine UpFlowBar(const FlowBarsScale& s, float x, double value, double cutoff, int paneHeight);
FlowBarLine DownFlowBar(const FlowBarsScale& s, float x, double value, double cutoff, int paneHeight, int topMargin);

// The flow-pane fields of the geometry: height H, maximum M, w, p, M / H.
void FillFlowGeometry(const FlowBarsScale& s, int paneHeight, float pixelsPerBar, ChartGeometry* g);

// The newest pair outgrew the scale of the last full drawing (either value
// above the recorded maximum): the whole pane is drawn again.
bool NewestFlowOutgrewScale(const ChartGeometry& g, double up, double down);
// The newest bars on the recorded scale, without cut-off or dot.
FlowBarLine NewestUpFlowBar(const ChartGeometry& g, float x, double value);
FlowBarLine NewestDownFlowBar(const ChartGeometry& g, float x, double value);

// --- Sumbrook line -------------------------------------------------------------------

struct CurveScale {
    double max = 0.0;  // greatest non-zero value; 0 when there is none
    double min = 0.0;  // least non-zero value
    float k = 1.0f;    // pixels per unit
};
// k = H x scaler / (max - min); 1 when no value is non-zero. A line that is
// constant and not 0 gets k = 0, so it lies flat on the bottom row of the
// price band.
CurveScale ComputeCurveScale(const double* s, VisibleBars bars, int paneHeight, float scaler);
// Row of value v: T + H x scaler - (v - min) x k, in double precision.
int CurveRow(const CurveScale& c, double v, int paneHeight, int topMargin, float scaler);
