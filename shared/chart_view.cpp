/*
 * Moves the chart's view for the main window's arrow and page keys and resets it to the newest
 * bar. Every move is worked out in 64-bit arithmetic, then held: moves right only at the newest
 * bar, moves left also at the lowest last bar that still fills the chart.
 */
#include "chart_view.h"

#include <algorithm>

namespace {

// Lowest last bar shown that still fills the chart, but never past the data.
int32_t LowestLastBar(int barsShown, int barsHeld) {
    // With 50 bars shown but 30 held this gives min(50, 29) = 29, the newest bar, so moves left
    // cannot leave it; a negative bar count shown counts as 0.
    const int newest = barsHeld > 0 ? barsHeld - 1 : 0;
    return std::min<int32_t>(std::max(barsShown, 0), newest);
}

int32_t NewestBar(int barsHeld) { return barsHeld > 0 ? barsHeld - 1 : 0; }

}  // namespace

void ApplyViewKey(ChartView* view, ViewKey key, bool shift, bool ctrl, int barsShown, int barsHeld) {
    // The sums run in 64 bits so adding 10 or barsShown to a large lastBarShown cannot overflow
    // before it is held.
    const int64_t newest = NewestBar(barsHeld);
    const int64_t lowest = LowestLastBar(barsShown, barsHeld);
    int64_t last = view->lastBarShown;
    switch (key) {
    case ViewKey::kRight:
        if (shift || ctrl) {
            last += shift ? 1 : 10;
            view->lastBarShown = int32_t(std::min(last, newest));
        } else {
            int64_t margin = int64_t(view->rightMargin) + 1;
            // With barsShown 5 and a margin of 4, the margin becomes 5, which reaches barsShown
            // and is set to 6; a further press makes 7, which is set back to 6.
            if (margin >= barsShown) margin = int64_t(barsShown) + 1;
            view->rightMargin = int32_t(margin);
        }
        break;
    case ViewKey::kLeft:
        if (shift || ctrl) {
            last -= shift ? 1 : 10;
            view->lastBarShown = int32_t(std::min(std::max(last, lowest), newest));
        } else {
            view->rightMargin = std::max(view->rightMargin - 1, 0);
        }
        break;
    case ViewKey::kPageUp:
        last += barsShown;
        view->lastBarShown = int32_t(std::min(last, newest));
        break;
    case ViewKey::kPageDown:
        last -= barsShown;
        view->lastBarShown = int32_t(std::min(std::max(last, lowest), newest));
        break;
    }
}

void ResetViewToNewest(ChartView* view, int barsHeld) { view->lastBarShown = NewestBar(barsHeld); }
