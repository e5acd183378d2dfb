// What both programs' statistics strips take from their main windows alike:
// the colours and brushes of the settings, the clock field's colours by the
// age of the newest update, the fonts, the width, the scalers and the live
// clock's staleness. `Feed` is the program's feed record (its recordLock and
// live clock state); the settings and brushes are the program's own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>

#include "chart_fonts.h"
#include "strip_figures.h"
#include "strip_window.h"

// What a statistics strip reads of its main window and asks of it, alike in
// both programs; each program's strip host adds its own figures and requests.
// `SettingsT` and `FeedT` are the program's settings and feed record.
template <class SettingsT, class FeedT>
class StripHost {
public:
    virtual ~StripHost() = default;
    // The main window: the focus after a click and the commands the strip sends.
    virtual HWND MainHandle() = 0;
    // The settings in force: the strip reads its colours and buttons from
    // them and steps the two scalers in them.
    virtual SettingsT& Settings() = 0;
    // The feed record: its record lock, the live clock and the bursts flag.
    virtual FeedT& Feed() = 0;
    // The main window's client rectangle (the strip spans it).
    virtual const RECT& ClientRect() = 0;
    virtual const ChartFonts& Fonts() = 0;
    // The chart holds bars worth drawing.
    virtual bool ChartLoaded() = 0;
    // The symbol typed or requested, and the feed session's status text.
    virtual const char* Symbol() = 0;
    virtual const char* StatusText() = 0;
    // The first bar and the completed volume of the newest day of the record
    // the figures come from.
    virtual int32_t DayStart() = 0;
    virtual double DayVolume() = 0;
    // A scaler moved: the chart draws anew.
    virtual void InvalidateChart() = 0;
    // The Bursts box turned on: the burst files counted again.
    virtual void ReloadBursts() = 0;
};

template <class Settings>
StripColours StripColoursFrom(const Settings& s, HBRUSH stripBackBrush, HBRUSH fieldBackBrush) {
    StripColours c;
    c.stripBack = s.stripBackColor;
    c.fieldBack = s.stripFieldBackColor;
    c.fieldText = s.stripFieldTextColor;
    c.labelText = s.stripLabelTextColor;
    c.stripBackBrush = stripBackBrush;
    c.fieldBackBrush = fieldBackBrush;
    return c;
}

// Before the close the clock is fresh or stale; after it `closedBrush` with
// the after-close background.
template <class Feed>
ClockColours ClockColoursOf(Feed& feed, COLORREF afterCloseBack, HBRUSH closedBrush, HBRUSH freshBrush,
                            HBRUSH staleBrush) {
    int minute = 0;
    int stale = 0;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        minute = feed.live.clockMinuteOfDay;
        stale = feed.live.stalenessCount;
    }
    const FieldColors f = ClockFieldColors(minute, stale, afterCloseBack);
    ClockColours c;
    c.text = f.text;
    c.back = f.back;
    c.brush = closedBrush;
    if (minute < kMarketCloseMinute) c.brush = stale < kStaleTicks ? freshBrush : staleBrush;
    return c;
}

inline StripFonts StripFontsOf(const ChartFonts& f) { return {f.fieldFont.get(), f.valueFont.get(), f.captionFont.get()}; }

// The strip spans the main window's client area less its frame.
inline int StripWidthOf(const RECT& client) { return client.right - client.left - 2; }

// A scaler moved: its value stepped and its thumb put where the value says.
inline void StepStripScaler(StripWindow& strip, int scaler, float* value, int code, int thumb) {
    *value = StepScaler(*value, code, thumb);
    strip.SetScalerPosition(scaler, ScalerPosition(*value));
}

// A new update or request: the clock counts as fresh again.
template <class Feed>
void RestartStripClock(Feed& feed, StripWindow& strip, int clockField) {
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        feed.live.stalenessCount = 0;
    }
    strip.RepaintField(clockField);
}

// One tick of the stale-clock timer; true when the clock field changes colour.
template <class Feed>
bool StripClockTick(Feed& feed) {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    return StaleClockTick(feed.live.clockMinuteOfDay, &feed.live.stalenessCount);
}
