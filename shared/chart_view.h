// The part of a record the chart window shows, and how the main window's
// arrow and page keys move it; the same in both programs (the breadth-model
// client has no Ctrl steps).
#pragma once

#include <cstdint>

// What part of the record the chart window shows.
struct ChartView {
    int32_t lastBarShown = 0;  // index of the bar at the chart's right edge
    int32_t rightMargin = 0;   // empty bar places left at the right edge
};

enum class ViewKey { kRight, kLeft, kPageUp, kPageDown };

// The keys of the main window on the view, with barsShown the number of bars
// the chart shows and barsHeld the number the record holds.
// - Right: Shift moves the last bar shown 1 to the right, Ctrl 10; neither
//   widens the right margin by 1 and, once it reaches barsShown, sets it to
//   barsShown + 1 (so further presses leave it there).
// - Left: Shift 1 and Ctrl 10 to the left; neither narrows the margin by 1,
//   not below 0.
// - Page Up / Page Down: barsShown to the right / left.
// The last bar shown never goes past the newest bar (barsHeld - 1) nor, when
// moved left, below barsShown, so a full chart of bars stays in view; when
// fewer bars are held than shown, it stays on the newest bar.
void ApplyViewKey(ChartView* view, ViewKey key, bool shift, bool ctrl, int barsShown, int barsHeld);

// The view after a request cleared the record: the newest bar at the right edge.
void ResetViewToNewest(ChartView* view, int barsHeld);
