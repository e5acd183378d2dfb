#include "indicators.h"

#include "engine_settings.h"

namespace {

double AverageEndingAt(const BarRecord* r, int i, int period) {
    double sum = 0.0;
    for (int k = i - period + 1; k <= i; ++k) sum += r->close[k];
    return sum / period;
}

// Marker of bar c over the bars c-w+1 .. c+w-1 (c excluded): top when none has a
// higher high, bottom (replacing top) when none has a lower low. Ties count.
uint8_t SwingMarker(const BarRecord* r, int c, int w) {
    bool higher = false, lower = false;
    for (int j = c - w + 1; j <= c + w - 1; ++j) {
        if (j == c) continue;
        if (r->high[j] > r->high[c]) higher = true;
        if (r->low[j] < r->low[c]) lower = true;
    }
    uint8_t marker = 0;
    if (!higher) marker = kTurnUp;
    if (!lower) marker = kTurnDown;
    return marker;
}

}  // namespace

int ClampMovingAveragePeriod(int period, int barCount) {
    if (period > barCount) period = barCount;
    if (period < 1) period = 1;
    return period;
}

void ComputeIndicators(BarRecord* shown, int period) {
    const int n = shown->barCount;
    if (n <= 1) return;
    period = ClampMovingAveragePeriod(period, n);
    for (int i = 1; i < n; ++i) {
        if (i >= period - 1) shown->movingAverage[i] = AverageEndingAt(shown, i, period);
        shown->markerA[i] = 0;
        shown->markerB[i] = 0;
        if (i > kMarkerWidthA && n - i - 1 > kMarkerWidthA) {
            shown->markerA[i] = SwingMarker(shown, i, kMarkerWidthA);
        }
        if (i > kMarkerWidthB && n - i - 1 > kMarkerWidthB) {
            shown->markerB[i] = SwingMarker(shown, i, kMarkerWidthB);
        }
    }
}

void ComputeIndicatorsNewest(BarRecord* shown, int period) {
    const int n = shown->barCount;
    if (n < 2 * kMarkerWidthA) return;
    period = ClampMovingAveragePeriod(period, n);
    const int newest = n - 1;
    shown->movingAverage[newest] = AverageEndingAt(shown, newest, period);
    // The candidate is judged with the window the full pass will use once the bar
    // has moved back; the newest bar itself is never compared.
    const int candidateA = newest - kMarkerWidthA;
    shown->markerA[candidateA] = SwingMarker(shown, candidateA, kMarkerWidthA);
    const int candidateB = newest - kMarkerWidthB;
    shown->markerB[candidateB] = SwingMarker(shown, candidateB, kMarkerWidthB);
}
