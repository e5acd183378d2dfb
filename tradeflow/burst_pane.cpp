/*
 * Turns the burst counters of the bars on screen into vertical pane lines. Each bar with a nonzero
 * line count gets one line from the pane bottom, scaled to the tallest count shown and colored by
 * the highest category the bar holds.
 */
#include "burst_pane.h"

#include <algorithm>

#include "burst_files.h"
#include "trendline_geometry.h"

std::vector<BurstPaneLine> ComputeBurstPane(const BurstPaneInput& in) {
    std::vector<BurstPaneLine> lines;
    const BurstCounters* c = in.counters;
    if (c == nullptr || in.barsShown < 1 || in.barCount < 1) return lines;
    const uint32_t* count = c->count[kBurstLines];
    const uint32_t* cat0 = c->count[kBurstCategory0];
    const uint32_t* cat1 = c->count[kBurstCategory1];
    const uint32_t* cat2 = c->count[kBurstCategory2];
    if (count == nullptr || cat0 == nullptr || cat1 == nullptr || cat2 == nullptr) return lines;

    const float w = static_cast<float>(in.clientWidth - in.axisWidth) / static_cast<float>(in.barsShown);
    long long last = in.lastBar;
    // When w is 0, only the last bar is taken. A window that would start before bar 0 is moved to
    // begin at bar 0.
    long long first = w == 0.0f ? last : last - in.barsShown + 1;
    if (first < 0) {
        first = 0;
        last = in.barsShown - 1;
    }
    // Bars beyond the record are not there to read.
    const long long lastRead = std::min<long long>(last, in.barCount - 1);
    if (first > lastRead) return lines;

    double m = -999999.0;
    for (long long i = first; i <= lastRead; ++i) {
        if (count[i] != 0 && static_cast<double>(count[i]) > m) m = static_cast<double>(count[i]);
    }
    const double cutoff = in.cutoff;
    // Example: a paneHeight of 100, a volumeScaler of 0.8 and a tallest count of 40 give s = 2, so
    // a count of 20 rises 40 pixels.
    if (cutoff > 0.0 && m > cutoff) m = cutoff;
    const float s =
        m == 0.0 ? 1.0f
                 : static_cast<float>(static_cast<float>(in.paneHeight) * in.volumeScaler / static_cast<float>(m));

    const int bottom = in.paneHeight + in.paneTop;
    // Starts one bar to the left because x is advanced before each bar, so the first bar lands at
    // 1 - scrollOffset * w.
    float x = 1.0f - w - static_cast<float>(in.scrollOffset) * w;
    for (long long i = first; i <= lastRead; ++i) {
        x += w;
        if (x < 0.0f) continue;
        const uint32_t n = count[i];
        if (n == 0) continue;  // a line of no length draws nothing
        BurstPaneLine line;
        if (!TruncateToPixel(x, &line.x)) continue;
        const bool capped = cutoff > 0.0 && static_cast<double>(n) > cutoff;
        const float height = capped ? static_cast<float>(cutoff) * s : static_cast<float>(n) * s;
        if (!TruncateToPixel(static_cast<float>(in.paneHeight) - height + static_cast<float>(in.paneTop), &line.yTop)) {
            continue;
        }
        line.yBottom = bottom;
        line.capped = capped;
        // Later tests override earlier ones, so category 0 outranks 1, and 1 outranks 2.
        line.pen = BurstPen::kLow;
        if (cat2[i] > 0) line.pen = BurstPen::kModerate;
        if (cat1[i] > 0) line.pen = BurstPen::kHigh;
        if (cat0[i] > 0) line.pen = BurstPen::kCapper;
        lines.push_back(line);
    }
    return lines;
}
