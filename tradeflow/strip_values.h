// What the statistics strip shows and how its controls step, without the
// platform: the figures of the newest bar, the clock field's colours, the
// scalers and the button tables.
#pragma once

#include <cstdint>

struct ChartRecord;

// --- Figures of the newest bar ------------------------------------------------------

struct StripFigures {
    char lastPrice[48] = {};  // "%0.4f" of the newest close
    char clock[16] = {};      // "%02d:%02d:%02d" of the last update
    char barVolume[16] = {};  // newest volume, truncated, with thousands separators
    char accVolume[16] = {};  // day volume truncated + newest volume, truncated again
    bool hasBarNetChange = false;
    char barNetChange[48] = {};    // close(N-1) - close(N-2) in f32, "+%0.4f" / "%0.4f"
    bool hasDaily = false;         // the day started after bar 0
    char dailyNetChange[48] = {};  // close(N-1) - close(day start - 1)
    char percent[48] = {};         // that change in percent, "+%0.2f %%" / "%0.2f %%"
};

// Figures for CMD_REFRESH_NEWEST. The bar net change needs two bars; the
// daily figures need a day start inside 1 .. N-1. Nothing is set for a record
// without bars.
StripFigures FormatStripFigures(const ChartRecord& r, int dayStart, double dayVolume, int clockHour, int clockMinute,
                                int clockSecond);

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
// on the strip field background from 15:59 on.
FieldColors ClockFieldColors(int minuteOfDay, int stalenessCount, uint32_t fieldBackColor);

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
