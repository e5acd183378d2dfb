// The chart scale that trend lines are drawn and edited with: the price-pane
// values of the last full repaint (each client's ChartGeometry) with the
// display settings that go with them.
#pragma once

#include <cstdint>

struct TrendlineGeometry {
    float topPrice = 0.0f;
    float bottomPrice = 0.0f;
    float topMargin = 0.0f;
    float pixelsPerPrice = 0.0f;
    float pixelsPerBar = 0.0f;
    int32_t lastVisibleBar = 0;
    int32_t plotHeight = 0;
    float priceScaler = 0.0f;  // share of the plot height the price pane takes
    int32_t barsShown = 0;     // V
    int32_t scrollOffset = 0;  // bars the chart is scrolled by (right margin)
};

// Price of pixel row y with plot height H (the one passed with the mouse):
// top - (top - bottom) / (H x scaler) x (y - top margin), in f32. The top price
// when H x scaler is 0.
float TrendlinePriceAtRow(const TrendlineGeometry& g, int plotHeight, int y);
// Row of a price: H - (price - bottom) x pixels per price + top margin -
// (H - H x scaler), in f32 with the geometry's plot height, truncated toward
// zero. False when the result is no number or beyond the int range.
bool TrendlineRowOfPrice(const TrendlineGeometry& g, float price, int* y);
// Column of a bar: (b - last visible + V) x p + (1 - p) - scroll x p, in f32,
// truncated toward zero (p = pixels per bar).
float TrendlineColumnF(const TrendlineGeometry& g, int bar);
bool TrendlineColumnOfBar(const TrendlineGeometry& g, int bar, int* x);
// Truncates toward zero; false for no number or beyond the int range.
bool TruncateToPixel(float v, int* pixel);
