/*
 * ComputePriceScale runs the steps in order: pixels per bar, the visible bars that value decides,
 * their price range, then pixels per price. FillPriceGeometry copies the result into a
 * ChartGeometry. PriceRow and BarColumn then place prices and bars from those same values.
 */
#include "price_scale.h"

#include <cmath>
#include <limits>

int ClampPixel(double v) {
    // NaN fails every comparison, so it is tested first.
    if (std::isnan(v)) return -kPixelLimit;
    if (v <= -static_cast<double>(kPixelLimit)) return -kPixelLimit;
    if (v >= static_cast<double>(kPixelLimit)) return kPixelLimit;
    return static_cast<int>(v);
}

int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

float PixelsPerBar(int clientWidth, int axisWidth, int barsShown) {
    const long long plot = static_cast<long long>(clientWidth) - axisWidth;
    // Client 820, axis 20 and 40 bars give 20.0.
    if (barsShown < 1 || plot <= 0) return 0.0f;
    return static_cast<float>(plot) / static_cast<float>(barsShown);
}

VisibleBars ComputeVisibleBars(int lastBarShown, int barsShown, float pixelsPerBar, int barCount) {
    VisibleBars v;
    if (barsShown < 1 || barCount < 1) return v;
    // A last bar shown past the data (a record re-allocated smaller) is the newest bar.
    long long last = lastBarShown < barCount ? lastBarShown : barCount - 1;
    // Last 50, 20 shown, 100 held gives 31..50; last 10 gives -9, which resets to 0..19.
    long long first = pixelsPerBar == 0.0f ? last : last - barsShown + 1;
    if (first < 0) {
        first = 0;
        last = barsShown - 1;
    }
    // More bars shown than held: stop at the newest bar rather than read past
    // the arrays.
    if (last > barCount - 1) last = barCount - 1;
    // With 5 bars held and 20 shown, 0..19 is capped to 0..4.
    v.first = static_cast<int32_t>(first);
    v.last = static_cast<int32_t>(last);
    return v;
}

PriceRange ComputePriceRange(const double* high, const double* low, VisibleBars bars) {
    PriceRange r;
    if (high == nullptr || low == nullptr) return r;
    for (int i = bars.first; i <= bars.last; ++i) {
        // Zero highs and lows are skipped, so bars without data do not pull the range to 0.
        if (high[i] != 0.0 && high[i] > r.top) r.top = static_cast<float>(high[i]);
        if (low[i] != 0.0 && low[i] < r.bottom) r.bottom = static_cast<float>(low[i]);
    }
    return r;
}

float PixelsPerPrice(float top, float bottom, int plotHeight, float scaler) {
    // Equal top and bottom are tested before the scaler, so they give 1.0 for any scaler.
    if (top == bottom) return 1.0f;
    if (!(scaler > 0.0f)) return 0.0f;
    // Plot 400, scaler 0.9 and range 100..110 give 400 / 1.111 / 10 = 36.
    return static_cast<float>(plotHeight) / (1.0f / scaler) / (top - bottom);
}

double PriceRowExact(double v, float bottom, float pixelsPerPrice, int plotHeight, float topMargin, float scaler) {
    // With h 400, scaler 0.9, u 36, bottom 100 and margin 10, v 110 gives 400 - 360 + 10 - 40 =
    // 10.
    const double h = plotHeight;
    return h - (v - static_cast<double>(bottom)) * static_cast<double>(pixelsPerPrice) +
           static_cast<double>(topMargin) - (h - h * static_cast<double>(scaler));
}

float BarColumn(int i, int lastVisible, int barsShown, float pixelsPerBar, int rightMargin) {
    const float slots = static_cast<float>(static_cast<long long>(i) - lastVisible + barsShown);
    // The last bar, with 20 shown, p 10 and margin 2, gives 200 - 9 - 20 = 171.
    return slots * pixelsPerBar + (1.0f - pixelsPerBar) - static_cast<float>(rightMargin) * pixelsPerBar;
}

float PaneWalkStart(VisibleBars bars, int barsShown, float pixelsPerBar, int rightMargin) {
    // Normally first = last - shown + 1, so this is 1 - p - margin x p.
    const float slots = static_cast<float>(static_cast<long long>(bars.first) - bars.last + barsShown - 1);
    // With first 0, last capped at 4 and 20 shown, slots is 15, so adding p puts bar 0 at 16p,
    // where BarColumn puts it.
    return slots * pixelsPerBar + (1.0f - pixelsPerBar) - static_cast<float>(rightMargin) * pixelsPerBar;
}

PriceScale ComputePriceScale(const BarSeries& bars, int lastBarShown, int barsShown, int clientWidth, int axisWidth,
                             int plotHeight, float priceScaler) {
    PriceScale s;
    // Pixels per bar comes first, because a 0 tells ComputeVisibleBars to show only the last bar.
    s.pixelsPerBar = PixelsPerBar(clientWidth, axisWidth, barsShown);
    s.bars = ComputeVisibleBars(lastBarShown, barsShown, s.pixelsPerBar, bars.count);
    // With no visible bars the range keeps its starting values, with top below bottom.
    if (!s.bars.empty()) s.range = ComputePriceRange(bars.high, bars.low, s.bars);
    s.pixelsPerPrice = PixelsPerPrice(s.range.top, s.range.bottom, plotHeight, priceScaler);
    return s;
}

void FillPriceGeometry(const PriceScale& s, int clientWidth, int axisWidth, int plotHeight, int topMargin,
                       ChartGeometry* g) {
    g->cursorBar = s.bars.last;
    g->markedBar = s.bars.last;
    g->plotWidth = clientWidth - axisWidth;
    g->plotHeight = plotHeight;
    g->topPrice = s.range.top;
    g->bottomPrice = s.range.bottom;
    g->pixelsPerPrice = s.pixelsPerPrice;
    g->pixelsPerBar = s.pixelsPerBar;
    g->topMargin = static_cast<float>(topMargin);
    g->firstVisible = s.bars.first;
    g->lastVisible = s.bars.last;
    // A range of 100..110 over 400 rows gives 0.025 price per row.
    g->pricePerPixel = plotHeight != 0 ? (s.range.top - s.range.bottom) / static_cast<float>(plotHeight) : 0.0f;
    g->clientWidth = clientWidth;
}
