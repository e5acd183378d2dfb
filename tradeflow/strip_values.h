// What the trade-flow client's statistics strip shows and how its controls
// step, without the platform: the figures of the chart record's newest bar
// and the button tables (the clock field and the scalers: strip_figures.h).
#pragma once

#include <cstdint>

#include "strip_figures.h"

struct ChartRecord;

// --- Figures of the newest bar (strip_figures.h) ------------------------------------

// Figures for CMD_REFRESH_NEWEST. The bar net change needs two bars; the
// daily figures need a day start inside 1 .. N-1. Nothing is set for a record
// without bars.
StripFigures FormatStripFigures(const ChartRecord& r, int dayStart, double dayVolume, int clockHour, int clockMinute,
                                int clockSecond);

// --- Buttons ------------------------------------------------------------------------------

constexpr int kIntervalButtons = 12;
// Interval of interval button k (1 .. 10000), 0 outside 0 .. 11.
int IntervalOfButton(int k);
// Button of an interval; -1 when it has none.
int ButtonOfInterval(int interval);

constexpr int kModeButtons = 4;  // display modes 1, 2, 4 and 5
// Display mode of mode button k; 0 outside 0 .. 3.
int ModeOfButton(int k);
// Mode button of a display mode; -1 for mode 3 or another value.
int ButtonOfMode(int mode);
// CMD_SET_MODE code a mode button sends (40022, 40024, 40059, 40051); 0 outside.
int ModeButtonCommand(int k);

constexpr int kFilterButtons = 3;
// CMD_SET_FILTER code a filter button sends (40079 all, 40083 algos, 40082
// dark pool); 0 outside 0 .. 2.
int FilterButtonCommand(int k);
