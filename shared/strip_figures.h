// What both programs' statistics strips show and how their scalers step,
// without the platform: the figures of the newest bar, the clock field's
// colours and staleness, and the scaler scroll bars.
#pragma once

#include <cstddef>
#include <cstdint>

// --- Figures of the newest bar ------------------------------------------------------

struct StripFigures {
    char lastPrice[48] = {};  // "%0.4f" of the newest close
    char clock[16] = {};      // "%02d:%02d:%02d" of the last update
    char barVolume[16] = {};  // newest volume, truncated, with thousands separators
    char accVolume[16] = {};  // day volume + newest volume (see StripFigureOptions)
    bool hasBarNetChange = false;
    char barNetChange[48] = {};    // close(N-1) - close(N-2) in f32, "+%0.4f" / "%0.4f"
    bool hasDaily = false;         // the day started after bar 0
    char dailyNetChange[48] = {};  // close(N-1) - close(day start - 1)
    char percent[48] = {};         // that change in percent, "+%0.2f %%" / "%0.2f %%"
};

struct StripFigureOptions {
    // The trade-flow client truncates the day volume before it adds the
    // newest volume and truncates again; the breadth-model client truncates
    // the sum once.
    bool truncateDayVolumeFirst = true;
};

// Figures for CMD_REFRESH_NEWEST over a record's closes and volumes of
// barCount bars. The bar net change needs two bars; the daily figures need a
// day start inside 1 .. N-1. Nothing is set for a record without bars.
StripFigures FormatBarFigures(const double* close, const double* volume, int barCount, int dayStart, double dayVolume,
                              int clockHour, int clockMinute, int clockSecond,
                              const StripFigureOptions& options = StripFigureOptions());

// --- Clock field ----------------------------------------------------------------------

constexpr int kMarketCloseMinute = 959;            // 15:59: from here on the clock is no longer judged
constexpr int kStaleTicks = 3;                     // TIMER_STALE_CLOCK periods without an update
constexpr uint32_t kClockFreshColor = 0x0000C800;  // RGB 0, 200, 0
constexpr uint32_t kClockStaleColor = 0x000000C8;  // RGB 200, 0, 0
constexpr uint32_t kClockTextColor = 0x00FFFFFF;

struct FieldColors {
    uint32_t text = 0;
    uint32_t back = 0;
};
// White on green while updates come, on red after three quiet periods, and
// on `afterCloseBack` from 15:59 on (the trade-flow client's strip field
// background, the breadth-model client's fixed grey).
FieldColors ClockFieldColors(int minuteOfDay, int stalenessCount, uint32_t afterCloseBack);

// One TIMER_STALE_CLOCK tick: before 15:59 the count goes up by one; true when
// the clock field must be repainted (count 3 or more).
bool StaleClockTick(int minuteOfDay, int32_t* stalenessCount);

// --- Scalers ----------------------------------------------------------------------------

// Scroll codes of a horizontal scroll bar, as the platform numbers them.
enum ScalerScrollCode {
    kScrollLineLeft = 0,
    kScrollLineRight = 1,
    kScrollPageLeft = 2,
    kScrollPageRight = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollLeftEnd = 6,
    kScrollRightEnd = 7,
};
// The new scaler value (0 .. 1) for a scroll code: lines step 0.01, pages
// 0.1 (held to 0 .. 1), the thumb gives its position / 100, the ends 0 and 1;
// other codes leave it.
float StepScaler(float value, int scrollCode, int thumbPosition);
// Scroll position of a scaler: value x 100, truncated, held to 0 .. 100.
int ScalerPosition(float value);
