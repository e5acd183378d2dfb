// What the breadth-model client's statistics strip shows, without the
// platform: the model figures of the shown model (SWeight, Slope, CM, Value,
// TTXSlope), the figures of the shown bar record's newest bar, the six spread
// fields, the clock field's colours and the interval and model buttons.
#pragma once

#include <cstdint>

#include "breadth_feed.h"
#include "breadth_records.h"
#include "strip_figures.h"

// --- CMD_STRIP_MODEL ------------------------------------------------------------------

struct ModelFigures {
    char signalWeight[32] = {};   // "%0.0f" of input A - input B of the newest bar
    char slope[32] = {};          // "%0.2f" of the newest slope
    char changeOfSlope[32] = {};  // CM: slope(N-1) - slope(N-2), "%0.2f"
    char value[32] = {};          // "%0.2f" of the newest value
    char ttxSlope[32] = {};       // bars until the slope reaches zero, or " "
    double weight = 0.0;          // A - B of the newest bar, for the limit check
    bool hasBars = false;         // false: the record holds no bar, nothing is set
};

// The figures of the model's newest bar N-1. CM and TTXSlope read bar N-2;
// with one bar they stay empty (CM) and " " (TTXSlope).
ModelFigures FormatModelFigures(const ModelRecord& m);

// TTXSlope: with s the newest slope and d = s - the slope before, |s| / |d|
// with "%0.2f" when the slope moves toward zero (s > 0 and d < 0, or s < 0
// and d > 0), else " " (one blank).
void FormatTtxSlope(double slope, double previousSlope, char* out, size_t size);

// --- CMD_REFRESH_NEWEST ------------------------------------------------------------------

// The figures of the shown bar record's newest bar (as the trade-flow
// client's, with the acc volume truncated once). For the daily record the day
// start counts as N - 1, so the daily net change compares with the bar before
// the newest.
StripFigures FormatBreadthBarFigures(const BarRecord& shown, bool daily, int dayStart, double dayVolume, int clockHour,
                                     int clockMinute, int clockSecond);

// The six spread fields, "%d": high and low of the first 15 minutes, of the
// first 90 minutes, of the day.
struct SpreadFields {
    char text[6][16] = {};
};
SpreadFields FormatSpreadFields(const SpreadStatistics& s);

// --- Clock field ---------------------------------------------------------------------------

// From 15:59 on the clock shows white on this fixed grey.
constexpr uint32_t kBreadthClockClosedColor = 0x00A0A0A0;  // RGB 160, 160, 160
inline FieldColors BreadthClockColors(int minuteOfDay, int stalenessCount) {
    return ClockFieldColors(minuteOfDay, stalenessCount, kBreadthClockClosedColor);
}

// --- Buttons -----------------------------------------------------------------------------------

// Places of the strip's one list of ten buttons: 0 "5 M", 2 "30 M", 4
// "Primary", 5 "Secondary"; the other places hold no button.
constexpr int kButton5M = 0;
constexpr int kButton30M = 2;
constexpr int kButtonPrimary = 4;
constexpr int kButtonSecondary = 5;
constexpr int kStripButtonPlaces = 10;

// The interval button checked for a working interval: 0 for 5, 2 for 30, -1
// (none) for any other.
int IntervalButtonOf(int workingInterval);
// The working interval an interval button switches to: 5, 30, or 0 (none).
int IntervalOfIntervalButton(int place);
// The model button of a model selector: 4 for 4001, 5 for any other.
int ModelButtonOf(int32_t modelSelector);
// The code a model button sends to the main window: CMD_SHOW_PRIMARY or
// CMD_SHOW_SECONDARY; 0 for another place.
int ModelButtonCommand(int place);

// PostNextIntervalButton: a call counter that gives CMD_STRIP_INTERVAL 11010,
// 11011, 11012 and 11013 on its first four calls and 0 (nothing to post)
// after.
struct IntervalButtonPoster {
    int calls = 0;
    int Next();
};
