/*
 * ComputeBurstPane turns a record's counters into one vertical line per visible bar. It reads the
 * count array and, when category pens are on, the three category arrays. It finds the largest
 * nonzero count over the visible bars and caps it at the cut-off. Pixels per count follow from
 * pane height times volume scaler. The bars are then walked left to right, each yielding a line
 * from the pane bottom up and a pen picked from its categories; the scale is also reported when
 * asked for.
 */
#include "burst_pane.h"

#include <algorithm>

#include "trendline_geometry.h"

namespace {

// The arrays the pane reads: the count, and the categories that pick the pen.
constexpr int kCountArray = 0;
constexpr int kCategory0Array = 4;
constexpr int kCategory1Array = 5;
constexpr int kCategory2Array = 6;

}  // namespace

std::vector<BurstPaneLine> ComputeBurstPane(const BurstPaneInput& in, const BurstPaneStyle& style,
                                            BurstPaneScale* scale) {
    std::vector<BurstPaneLine> lines;
    const BurstCounters* c = in.counters;
    if (c == nullptr || in.barsShown < 1 || in.barCount < 1) return lines;
    const uint32_t* count = c->count[kCountArray];
    const uint32_t* cat0 = c->count[kCategory0Array];
    const uint32_t* cat1 = c->count[kCategory1Array];
    const uint32_t* cat2 = c->count[kCategory2Array];
    if (count == nullptr) return lines;
    // With category pens on, a missing category array gives no lines at all rather than plain
    // ones.
    if (style.categoryPens && (cat0 == nullptr || cat1 == nullptr || cat2 == nullptr)) return lines;

    // Pixels per bar: clientWidth 850, axisWidth 50 and barsShown 400 give 2.0.
    const float w = static_cast<float>(in.clientWidth - in.axisWidth) / static_cast<float>(in.barsShown);
    long long last = in.lastBar;
    long long first = w == 0.0f ? last : last - in.barsShown + 1;
    // Too few bars before lastBar pins the window at 0: lastBar 99 with barsShown 400 gives bars 0
    // to 399, which lastRead then cuts to the record's end.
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
    if (cutoff > 0.0 && m > cutoff) m = cutoff;
    // Pixels per count: paneHeight 200, volumeScaler 0.1 and m 40 give 0.5.
    const float s =
        m == 0.0 ? 1.0f
                 : static_cast<float>(static_cast<float>(in.paneHeight) * in.volumeScaler / static_cast<float>(m));
    if (scale != nullptr) {
        scale->maximum = static_cast<float>(m);
        scale->scale = s;
        scale->pixelsPerBar = w;
    }

    const long long bottom = static_cast<long long>(in.paneHeight) + in.paneTop + style.bottomOffset;
    // The loop adds w before each bar, so the first bar lands at 1 - scrollOffset x w; with
    // scrollOffset 3 and w 2 it sits at -5 and is skipped.
    float x = 1.0f - w - static_cast<float>(in.scrollOffset) * w;
    for (long long i = first; i <= lastRead; ++i) {
        x += w;
        if (x < 0.0f) continue;
        const uint32_t n = count[i];
        if (n == 0 && !style.zeroCountLines) continue;  // a line of no length draws nothing
        BurstPaneLine line;
        if (!TruncateToPixel(x, &line.x)) continue;
        const bool capped = cutoff > 0.0 && static_cast<double>(n) > cutoff;
        // A capped bar is drawn at the cut-off's height, not its count's.
        const float height = capped ? static_cast<float>(cutoff) * s : static_cast<float>(n) * s;
        if (!TruncateToPixel(static_cast<float>(in.paneHeight) - height + static_cast<float>(in.paneTop) +
                                 static_cast<float>(style.topOffset),
                             &line.yTop)) {
            continue;
        }
        line.yBottom = static_cast<int>(bottom);
        line.capped = capped;
        line.pen = BurstPen::kLow;
        // Later tests override earlier ones, so category 0 beats 1, which beats 2.
        if (style.categoryPens) {
            if (cat2[i] > 0) line.pen = BurstPen::kModerate;
            if (cat1[i] > 0) line.pen = BurstPen::kHigh;
            if (cat0[i] > 0) line.pen = BurstPen::kCapper;
        }
        lines.push_back(line);
    }
    return lines;
}
