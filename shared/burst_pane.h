// The burst pane's lines: one vertical line per visible bar from the pane's
// bottom up to its count (array 0 of the record's BurstCounters). The
// trade-flow client colours them by the bar's burst categories (arrays 4, 5,
// 6) and marks bars capped by its burst cut-off; the breadth-model client
// draws them plainly, one pixel stub for a bar without bursts. Computed here,
// drawn by the platform side.
#pragma once

#include <cstdint>
#include <vector>

#include "burst_counters.h"

enum class BurstPen : uint8_t { kLow, kModerate, kHigh, kCapper };

struct BurstPaneInput {
    const BurstCounters* counters = nullptr;  // arrays 0, 4, 5, 6 are read
    int barCount = 0;                         // N
    int lastBar = 0;                          // the newest visible bar
    int clientWidth = 0;
    int paneHeight = 0;
    int axisWidth = 0;
    int paneTop = 0;
    int barsShown = 400;        // V
    float volumeScaler = 0.1f;  // the strip's "Volume Scaler"
    int scrollOffset = 0;       // bars (the chart's right margin)
    double cutoff = 0.0;        // burst volume spike cut-off, 0 = none
};

// What differs between the programs' panes; the defaults are the trade-flow
// client's.
struct BurstPaneStyle {
    bool categoryPens = true;     // else every line takes the low pen
    bool zeroCountLines = false;  // a bar without bursts gets its line too
    int bottomOffset = 0;         // lines start at paneHeight + paneTop + bottomOffset
    int topOffset = 0;            // and end at paneHeight - count x s + paneTop + topOffset
};

// The pane's scale, as the chart geometry records it.
struct BurstPaneScale {
    float maximum = 0.0f;  // the largest count (after the cut-off)
    float scale = 1.0f;    // pixels per count
    float pixelsPerBar = 0.0f;
};

struct BurstPaneLine {
    int x = 0;
    int yBottom = 0;  // paneHeight + paneTop (+ the style's bottom offset)
    int yTop = 0;
    BurstPen pen = BurstPen::kLow;
    bool capped = false;  // draw the mark (x - 2, y + 2) - (x + 2, y + 4)
};

// The lines of the pane. Bars with no bursts and bars left of the pane give no
// line. Nothing for a bars-shown value below 1 or a record without counters;
// bars beyond the record are never read.
std::vector<BurstPaneLine> ComputeBurstPane(const BurstPaneInput& in, const BurstPaneStyle& style = BurstPaneStyle(),
                                            BurstPaneScale* scale = nullptr);
