// Decisions of the trade-flow client's main window that need no window: the
// TIMER_REQUEST_PENDING tick and what a CMD_SETS_LOADED does with the trend
// lines (the chart view that the keys move: chart_view.h).
#pragma once

#include <cstdint>

#include "chart_view.h"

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
