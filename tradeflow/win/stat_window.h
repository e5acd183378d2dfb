// The statistics strip (STATCLASS, StatWndProc in child_windows.h): the
// handles of its controls and the buttons it remembers as current. The strip
// owns no data; these are kept for its own handlers, the request code
// (StripIntervalButton) and the tests. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "strip_values.h"

constexpr int kStripFieldFontHeight = 13;  // F1: the field font
constexpr int kStripValueFontHeight = 13;  // F2: the value font
constexpr int kStripHeight = 4 * kStripFieldFontHeight + 22;
constexpr UINT_PTR TIMER_STALE_CLOCK = 0;
constexpr UINT kStaleClockPeriodMs = 10000;

struct StripControls {
    HWND clock = nullptr;
    HWND symbol = nullptr;
    HWND description = nullptr;
    HWND lastPrice = nullptr;
    HWND status = nullptr;
    HWND barVolume = nullptr;
    HWND accVolume = nullptr;
    HWND barNetChange = nullptr;
    HWND dailyNetChange = nullptr;
    HWND interval[kIntervalButtons] = {};
    HWND mode[kModeButtons] = {};  // display modes 1, 2, 4, 5 (the last hidden)
    HWND filter[kFilterButtons] = {};
    HWND alwaysOnTop = nullptr;
    HWND bursts = nullptr;
    HWND priceScaler = nullptr;
    HWND volumeScaler = nullptr;

    int intervalIndex = 0;      // current interval button
    int modeIndex = -1;         // current mode button (-1: none yet)
    int filterIndex = -1;       // current filter button (-1: none yet)
    uint8_t alwaysOnTopOn = 0;  // not stored
};

// The strip's controls and current buttons (all null before it is created).
StripControls& ProgramStrip();
