// Decisions of the trade-flow client's main window that need no window: the
// chart view that the keys move, the TIMER_REQUEST_PENDING tick, and what a
// CMD_SETS_LOADED does with the trend lines.
#pragma once

#include <cstdint>

// --- Chart view ---------------------------------------------------------------

// What part of the ChartRecord the chart window shows.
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

// --- TIMER_REQUEST_PENDING ------------------------------------------------------

// The spinner of the status text and the two load flags that the request
// sequences set, each of which the timer turns into one CMD_RECOMPUTE.
struct RequestPendingState {
    int32_t spinner = 1;  // 1 to 4
    uint8_t loadFlags[2] = {0, 0};
};

// What one tick does, in order: mark both price limits fired; show
// spinnerText; for each of `recomputes` flags show " " and send
// CMD_RECOMPUTE; then, when finished, stop the timer and arm
// TIMER_CLOCK_CHECK.
struct RequestPendingTick {
    const char* spinnerText = "";
    int recomputes = 0;
    bool finished = false;
};

// Runs one tick on the state: advances the spinner (4 wraps to 1) and clears
// the load flags that were set.
RequestPendingTick TickRequestPending(RequestPendingState* state);

// Both load flags set: a request sequence succeeded.
void SetLoadFlags(RequestPendingState* state);

// --- CMD_SETS_LOADED ---------------------------------------------------------------

enum class TrendlineReload {
    kReadFile,  // a history request loaded the bars: read the symbol's TrendlineFile
    kShift,     // the bars moved one place: shift the lines one bar left
    kKeep,      // only the computed values changed: the lines stay as drawn
};

// A CMD_SETS_LOADED while a history request runs reads the TrendlineFile.
// One sent after the parameters dialog only recomputes: nothing moved, and
// the lines drawn since the last save must not be replaced by the file.
TrendlineReload SetsLoadedTrendlines(bool historyRequestFlag, bool fromParametersDialog);
