// The price scale of the chart window: pixels per bar, the visible bars, the
// price range, rows of prices and columns of bars. The price pane, the flow
// panes, the volume profile, the crosshair and the trend lines all place
// things with these formulas, so they line up pixel for pixel.
//
// Column and scale arithmetic is in 32-bit floats (the drawing code has always
// placed bars that way), rows in double precision; every value that becomes a
// pixel coordinate goes through ClampPixel, so an odd price (infinity, NaN, a
// huge value) never overflows an int conversion.
#pragma once

#include <cstdint>

#include "chart_geometry.h"

#include "bar_series.h"

// Pixel coordinates handed to the platform stay within +-kPixelLimit.
constexpr int kPixelLimit = 1 << 24;

// Truncates toward zero into -kPixelLimit .. kPixelLimit; NaN gives
// -kPixelLimit (far off the window).
int ClampPixel(double v);
// Truncates toward zero into the int range; NaN gives 0. For counts and
// values shown as integers (volumes, flow counters).
int32_t ClampToInt32(double v);

// Starting values of the price range search: a range nothing was found for
// keeps top below bottom.
constexpr float kNoTopPrice = -999999.0f;
constexpr float kNoBottomPrice = 9999999.0f;

// Bars drawn: first .. last inclusive; empty when last < first.
struct VisibleBars {
    int32_t first = 0;
    int32_t last = -1;
    bool empty() const { return last < first; }
};

// (client width - axis width) / bars shown in f32. 0 when there is no plot
// (a window no wider than the axis) or no bar is shown.
float PixelsPerBar(int clientWidth, int axisWidth, int barsShown);

// The visible bars for the last bar shown: the barsShown bars ending there,
// or only that bar when p is 0; scrolled past the start, bars 0 .. barsShown-1.
// The range never reaches past the record's barCount bars: a last bar shown
// past the data counts as the newest bar, and with more bars shown than held
// the range ends at the newest bar (the bars keep their places from the right
// edge). Empty when no bar is shown or held.
VisibleBars ComputeVisibleBars(int lastBarShown, int barsShown, float pixelsPerBar, int barCount);

struct PriceRange {
    float top = kNoTopPrice;        // greatest non-zero high
    float bottom = kNoBottomPrice;  // least non-zero low
};
PriceRange ComputePriceRange(const double* high, const double* low, VisibleBars bars);

// plot height x scaler / (top - bottom), computed as plot / (1 / scaler) /
// (top - bottom); 1.0 when top equals bottom, 0 when the scaler is not above 0.
float PixelsPerPrice(float top, float bottom, int plotHeight, float scaler);

// Row of price v: top margin + plot x scaler - (v - bottom) x u, evaluated in
// double precision. The top price falls on the top margin row.
double PriceRowExact(double v, float bottom, float pixelsPerPrice, int plotHeight, float topMargin, float scaler);
inline int PriceRow(double v, float bottom, float pixelsPerPrice, int plotHeight, float topMargin, float scaler) {
    return ClampPixel(PriceRowExact(v, bottom, pixelsPerPrice, plotHeight, topMargin, scaler));
}
// The same row from a full repaint's geometry.
inline int GeometryPriceRow(const ChartGeometry& g, double v, float scaler) {
    return PriceRow(v, g.bottomPrice, g.pixelsPerPrice, g.plotHeight, g.topMargin, scaler);
}

// Column of bar i: (i - last + shown) x p + (1 - p) - right margin x p, f32.
// Nothing is drawn for a bar whose column is negative.
float BarColumn(int i, int lastVisible, int barsShown, float pixelsPerBar, int rightMargin);

// The column the price pane's walk gives the first visible bar minus one bar
// width; adding p before each bar reproduces the walk's columns.
float PaneWalkStart(VisibleBars bars, int barsShown, float pixelsPerBar, int rightMargin);

// Everything a full repaint fixes about the price scale.
struct PriceScale {
    float pixelsPerBar = 0.0f;
    VisibleBars bars;
    PriceRange range;
    float pixelsPerPrice = 0.0f;
};
PriceScale ComputePriceScale(const BarSeries& bars, int lastBarShown, int barsShown, int clientWidth, int axisWidth,
                             int plotHeight, float priceScaler);

// Writes what the price pane records: cursor and marked bar = last, plot
// width and height, top and bottom, u, p, top margin, first, last, price per
// pixel (0 for a plot of no height) and client width. The flow and volume
// fields are left alone.
void FillPriceGeometry(const PriceScale& s, int clientWidth, int axisWidth, int plotHeight, int topMargin,
                       ChartGeometry* g);

// The one-pixel close mark shows only on bars wider than 2 pixels.
inline bool CloseMarkShown(float pixelsPerBar) { return pixelsPerBar > 2.0f; }
