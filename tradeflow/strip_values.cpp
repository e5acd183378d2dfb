#include "strip_values.h"

#include <cmath>
#include <cstdio>

#include "chart_record.h"
#include "field_helpers.h"
#include "price_scale.h"

namespace {

void FormatChange(float d, char* out, size_t size) {
    std::snprintf(out, size, d >= 0.0f ? "+%0.4f" : "%0.4f", static_cast<double>(d));
}

}  // namespace

StripFigures FormatStripFigures(const ChartRecord& r, int dayStart, double dayVolume, int clockHour, int clockMinute,
                                int clockSecond) {
    StripFigures f;
    const int n = r.barCount - 1;
    if (n < 0 || r.close == nullptr || r.volume == nullptr) return f;
    std::snprintf(f.lastPrice, sizeof f.lastPrice, "%0.4f", r.close[n]);
    std::snprintf(f.clock, sizeof f.clock, "%02d:%02d:%02d", clockHour % 100, clockMinute % 100, clockSecond % 100);
    FormatThousands(ClampToInt32(r.volume[n]), f.barVolume, sizeof f.barVolume);
    const double acc = static_cast<double>(ClampToInt32(dayVolume)) + r.volume[n];
    FormatThousands(ClampToInt32(acc), f.accVolume, sizeof f.accVolume);
    if (n >= 1) {
        f.hasBarNetChange = true;
        FormatChange(static_cast<float>(r.close[n] - r.close[n - 1]), f.barNetChange, sizeof f.barNetChange);
    }
    if (dayStart > 0 && dayStart <= n) {
        f.hasDaily = true;
        const double before = r.close[dayStart - 1];
        const float d = static_cast<float>(r.close[n] - before);
        FormatChange(d, f.dailyNetChange, sizeof f.dailyNetChange);
        float p = 0.0f;
        if (d != 0.0f && before != 0.0) p = d / static_cast<float>(before) * 100.0f;
        std::snprintf(f.percent, sizeof f.percent, p >= 0.0f ? "+%0.2f %%" : "%0.2f %%", static_cast<double>(p));
    }
    return f;
}

FieldColors ClockFieldColors(int minuteOfDay, int stalenessCount, uint32_t fieldBackColor) {
    FieldColors c;
    c.text = kClockTextColor;
    if (minuteOfDay >= kMarketCloseMinute) {
        c.back = fieldBackColor;
    } else {
        c.back = stalenessCount < kStaleTicks ? kClockFreshColor : kClockStaleColor;
    }
    return c;
}

bool StaleClockTick(int minuteOfDay, int32_t* stalenessCount) {
    if (minuteOfDay >= kMarketCloseMinute) return false;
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
    if (!(p > 0.0f)) return 0;
    if (p >= 100.0f) return 100;
    return static_cast<int>(p);
}

int IntervalOfButton(int k) {
    static const int kIntervals[kIntervalButtons] = {1, 2, 3, 4, 5, 10, 15, 30, 60, 240, 1000, 10000};
    return (k >= 0 && k < kIntervalButtons) ? kIntervals[k] : 0;
}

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
