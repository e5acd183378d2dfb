/*
 * Formats the breadth client's strip: the newest model and bar figures and the spread statistics
 * as text. It also maps the working interval and model selector to the strip's button places and
 * their commands. The formatters return their structs by value, and IntervalButtonPoster keeps a
 * call count to hand out the interval-button commands one at a time.
 */
#include "breadth_strip.h"

#include <cmath>
#include <cstdio>

#include "breadth_settings.h"
#include "command_codes.h"

ModelFigures FormatModelFigures(const ModelRecord& m) {
    ModelFigures f;
    const int n = m.barCount - 1;
    // No bars or a missing series returns the figures as constructed, without setting hasBars.
    if (n < 0 || m.inputA == nullptr || m.inputB == nullptr || m.slope == nullptr || m.value == nullptr) return f;
    f.hasBars = true;
    f.weight = m.inputA[n] - m.inputB[n];
    std::snprintf(f.signalWeight, sizeof f.signalWeight, "%0.0f", f.weight);
    std::snprintf(f.slope, sizeof f.slope, "%0.2f", m.slope[n]);
    std::snprintf(f.value, sizeof f.value, "%0.2f", m.value[n]);
    // Change of slope and TTX need the previous bar; with one bar only the TTX text is set, to a
    // blank.
    if (n >= 1) {
        std::snprintf(f.changeOfSlope, sizeof f.changeOfSlope, "%0.2f", m.slope[n] - m.slope[n - 1]);
        FormatTtxSlope(m.slope[n], m.slope[n - 1], f.ttxSlope, sizeof f.ttxSlope);
    } else {
        std::snprintf(f.ttxSlope, sizeof f.ttxSlope, " ");
    }
    return f;
}

void FormatTtxSlope(double slope, double previousSlope, char* out, size_t size) {
    const double d = slope - previousSlope;
    // Only a slope heading toward zero (positive and falling, or negative and rising) gets a
    // figure, so d is never zero where it divides. The quotient is the bars needed to reach zero
    // at the latest change; slope 3.0 after 4.0 gives d = -1 and "3.00".
    if ((slope > 0.0 && d < 0.0) || (slope < 0.0 && d > 0.0)) {
        std::snprintf(out, size, "%0.2f", std::fabs(slope) / std::fabs(d));
    } else {
        std::snprintf(out, size, " ");
    }
}

StripFigures FormatBreadthBarFigures(const BarRecord& shown, bool daily, int dayStart, double dayVolume, int clockHour,
                                     int clockMinute, int clockSecond) {
    StripFigureOptions o;
    o.truncateDayVolumeFirst = false;
    // For the daily model the day's figures start at the newest bar.
    if (daily) dayStart = shown.barCount - 1;
    return FormatBarFigures(shown.close, shown.volume, shown.barCount, dayStart, dayVolume, clockHour, clockMinute,
                            clockSecond, o);
}

SpreadFields FormatSpreadFields(const SpreadStatistics& s) {
    SpreadFields f;
    const int32_t v[6] = {s.early.maximum,   s.early.minimum, s.morning.maximum,
                          s.morning.minimum, s.day.maximum,   s.day.minimum};
    for (int k = 0; k < 6; ++k) std::snprintf(f.text[k], sizeof f.text[k], "%d", int(v[k]));
    return f;
}

int IntervalButtonOf(int workingInterval) {
    if (workingInterval == 5) return kButton5M;
    if (workingInterval == 30) return kButton30M;
    return -1;
}

int IntervalOfIntervalButton(int place) {
    if (place == kButton5M) return 5;
    if (place == kButton30M) return 30;
    return 0;
}

// Any selector but kShowPrimary maps to the secondary button.
int ModelButtonOf(int32_t modelSelector) { return modelSelector == kShowPrimary ? kButtonPrimary : kButtonSecondary; }

int ModelButtonCommand(int place) {
    if (place == kButtonPrimary) return CMD_SHOW_PRIMARY;
    if (place == kButtonSecondary) return CMD_SHOW_SECONDARY;
    return 0;
}

int IntervalButtonPoster::Next() {
    // Gives the four commands from CMD_STRIP_INTERVAL_FIRST in order, then 0 on every later call.
    if (calls >= 4) return 0;
    return CMD_STRIP_INTERVAL_FIRST + calls++;
}
