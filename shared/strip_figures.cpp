/*
 * Turns a record's newest bar into the statistics strip's texts, picks the clock field's colours
 * from the minute of day and a staleness count that StaleClockTick raises on each timer tick, and
 * converts scroll-bar codes to scaler values and back. FormatBarFigures returns a StripFigures
 * whose strings stay empty and whose has-flags stay false for any part the bars cannot supply.
 */
#include "strip_figures.h"

#include <cmath>
#include <cstdio>

#include "field_helpers.h"
#include "price_scale.h"

namespace {

void FormatChange(float d, char* out, size_t size) {
    // The '+' is literal text chosen by the sign of d, so 0 prints as "+0.0000" and 0.25 as
    // "+0.2500".
    std::snprintf(out, size, d >= 0.0f ? "+%0.4f" : "%0.4f", static_cast<double>(d));
}

}  // namespace

StripFigures FormatBarFigures(const double* close, const double* volume, int barCount, int dayStart, double dayVolume,
                              int clockHour, int clockMinute, int clockSecond, const StripFigureOptions& options) {
    StripFigures f;
    // n is the newest bar's index; barCount 0 gives n = -1 and an all-empty result.
    const int n = barCount - 1;
    if (n < 0 || close == nullptr || volume == nullptr) return f;
    std::snprintf(f.lastPrice, sizeof f.lastPrice, "%0.4f", close[n]);
    // Taking each part % 100 keeps it to at most two digits and a sign, so the text always fits
    // clock[16].
    std::snprintf(f.clock, sizeof f.clock, "%02d:%02d:%02d", clockHour % 100, clockMinute % 100, clockSecond % 100);
    FormatThousands(ClampToInt32(volume[n]), f.barVolume, sizeof f.barVolume);
    // With the option, dayVolume 1000.7 becomes 1000 before volume 5.6 is added, giving 1005;
    // without it the sum 1006.3 is truncated once, giving 1006.
    const double day = options.truncateDayVolumeFirst ? static_cast<double>(ClampToInt32(dayVolume)) : dayVolume;
    FormatThousands(ClampToInt32(day + volume[n]), f.accVolume, sizeof f.accVolume);
    if (n >= 1) {
        f.hasBarNetChange = true;
        // The difference is taken in double and then narrowed to float; closes 10.25 then 10.5
        // give "+0.2500".
        FormatChange(static_cast<float>(close[n] - close[n - 1]), f.barNetChange, sizeof f.barNetChange);
    }
    // A dayStart of 0 or beyond the newest bar gives no daily figures, because no bar lies before
    // the day to compare with.
    if (dayStart > 0 && dayStart <= n) {
        f.hasDaily = true;
        const double before = close[dayStart - 1];
        const float d = static_cast<float>(close[n] - before);
        FormatChange(d, f.dailyNetChange, sizeof f.dailyNetChange);
        float p = 0.0f;
        // p stays 0 when there is no change or the earlier close is 0, so there is no division by
        // zero; a close of 50 before the day and 51 now give d = 1, p = 2, printed "+2.00 %".
        if (d != 0.0f && before != 0.0) p = d / static_cast<float>(before) * 100.0f;
        std::snprintf(f.percent, sizeof f.percent, p >= 0.0f ? "+%0.2f %%" : "%0.2f %%", static_cast<double>(p));
    }
    return f;
}

FieldColors ClockFieldColors(int minuteOfDay, int stalenessCount, uint32_t afterCloseBack) {
    FieldColors c;
    c.text = kClockTextColor;
    // From the close minute on, the staleness count plays no part and the caller's background is
    // used.
    if (minuteOfDay >= kMarketCloseMinute) {
        c.back = afterCloseBack;
    } else {
        c.back = stalenessCount < kStaleTicks ? kClockFreshColor : kClockStaleColor;
    }
    return c;
}

bool StaleClockTick(int minuteOfDay, int32_t* stalenessCount) {
    if (minuteOfDay >= kMarketCloseMinute) return false;
    // Stops at INT32_MAX, so a clock that stays quiet for a very long time cannot wrap back below
    // kStaleTicks.
    if (*stalenessCount < INT32_MAX) ++*stalenessCount;
    return *stalenessCount >= kStaleTicks;
}

float StepScaler(float value, int scrollCode, int thumbPosition) {
    auto hold = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    switch (scrollCode) {
    case kScrollLineLeft:
        return hold(value - 0.01f);
    case kScrollLineRight:
        return hold(value + 0.01f);
    case kScrollPageLeft:
        return hold(value - 0.1f);
    case kScrollPageRight:
        return hold(value + 0.1f);
    case kScrollThumbPosition:
    case kScrollThumbTrack:
        // The thumb's position is divided by 100 without clamping: 37 gives 0.37.
        return static_cast<float>(thumbPosition) / 100.0f;
    case kScrollLeftEnd:
        return 0.0f;
    case kScrollRightEnd:
        return 1.0f;
    default:
        return value;
    }
}

int ScalerPosition(float value) {
    const float p = value * 100.0f;
    // !(p > 0) also sends NaN to 0 along with negatives; 0.257 gives 25.
    if (!(p > 0.0f)) return 0;
    if (p >= 100.0f) return 100;
    return static_cast<int>(p);
}
