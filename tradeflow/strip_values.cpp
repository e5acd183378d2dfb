/*
 * Maps the statistics strip's button indexes to the intervals, display modes and command codes
 * they stand for, and passes the newest bar's data to FormatBarFigures; every table lookup returns
 * 0 for an index outside its table, and every reverse lookup returns -1 for a value not in it.
 */
#include "strip_values.h"

#include "chart_record.h"

// Only close, volume and barCount of the record are passed on, so every figure comes from those
// arrays and the day start, day volume and clock given here.
StripFigures FormatStripFigures(const ChartRecord& r, int dayStart, double dayVolume, int clockHour, int clockMinute,
                                int clockSecond) {
    return FormatBarFigures(r.close, r.volume, r.barCount, dayStart, dayVolume, clockHour, clockMinute, clockSecond);
}

int IntervalOfButton(int k) {
    static const int kIntervals[kIntervalButtons] = {1, 2, 3, 4, 5, 10, 15, 30, 60, 240, 1000, 10000};
    return (k >= 0 && k < kIntervalButtons) ? kIntervals[k] : 0;
}

// A linear search through IntervalOfButton, so the first match wins; for example 30 is found at
// button 7 and 1000 at button 10.
int ButtonOfInterval(int interval) {
    for (int k = 0; k < kIntervalButtons; ++k) {
        if (IntervalOfButton(k) == interval) return k;
    }
    return -1;
}

int ModeOfButton(int k) {
    static const int kModes[kModeButtons] = {1, 2, 4, 5};
    return (k >= 0 && k < kModeButtons) ? kModes[k] : 0;
}

// Mode 3 has no entry in kModes, so ButtonOfMode(3) runs through all four buttons and returns -1,
// while 4 returns button 2.
int ButtonOfMode(int mode) {
    for (int k = 0; k < kModeButtons; ++k) {
        if (ModeOfButton(k) == mode) return k;
    }
    return -1;
}

int ModeButtonCommand(int k) {
    static const int kCodes[kModeButtons] = {40022, 40024, 40059, 40051};
    return (k >= 0 && k < kModeButtons) ? kCodes[k] : 0;
}

int FilterButtonCommand(int k) {
    static const int kCodes[kFilterButtons] = {40079, 40083, 40082};
    return (k >= 0 && k < kFilterButtons) ? kCodes[k] : 0;
}
