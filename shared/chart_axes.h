// What the chart's axes, tick lines and date separators show, as lists of
// pixel positions and texts; the drawing code only draws them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "chart_geometry.h"
#include "price_scale.h"

#include "bar_series.h"

constexpr int kAxisFontHeight = 12;

// --- Price ticks and labels ---------------------------------------------------

// Horizontal grid lines: one row per step of ceil(top - bottom) / 10 from
// bottom + step while the price stays <= top + step, keeping rows whose y - 4
// is at least 3. Empty when top equals bottom or either is not finite. The
// walk also ends when a step no longer moves the price (a range too small for
// a float at that price), so it always ends.
std::vector<int> PriceTickRows(float top, float bottom, int plotHeight, float pixelsPerPrice, int topMargin,
                               float scaler);

struct PriceLabel {
    int textY = 0;  // trunc(row - label offset)
    int tickY = 0;  // trunc(row)
    char text[32] = {};
};
// Labels of the price axis: as the tick rows, but the step doubles below a
// plot height of 100 and again below 50; the text is "%8.2f" of the price with
// decimals, else "%d" of it truncated, written labelOffset rows above its tick.
std::vector<PriceLabel> PriceAxisLabels(float top, float bottom, int plotHeight, float pixelsPerPrice, int topMargin,
                                        float scaler, bool decimals, int labelOffset = 4);

// The price at the crosshair's row, as the data box shows it: top -
// (top - bottom) / (pane height x scaler) x (y - top margin), in f32; the top
// price when the pane has no height or the scaler is 0.
float PriceAtRow(const ChartGeometry& g, int paneHeight, float scaler, int y);

// --- Time axis ------------------------------------------------------------------

enum class TimeAxisRule {
    Clock,   // "1": hours and minutes every 30 bars from the first whole hour
    Months,  // "D", "W", "60", "240": month names
    Dates,   // any other interval: the date of each new day
};
TimeAxisRule TimeAxisRuleFor(const char* intervalCode);

struct TimeLabel {
    int tickX = 0;
    int textX = 0;
    char text[16] = {};  // empty: a tick without text
};

// What differs between the programs' time axes; the defaults are the
// trade-flow client's.
struct TimeAxisStyle {
    // "1": from the first whole hour on (jumping 15 bars after the 16:00 bar,
    // "09:30" on a 16:15 bar); when false, every 30th bar from the first bar
    // of the walk, then, at the first column past the last visible bar, a tick
    // with the newest bar's time.
    bool clockFromWholeHour = true;
    // The date rule leaves out the year ("%02d/%02d") at this IntervalCode;
    // null: never.
    const char* shortDatesCode = nullptr;
};

// The width in pixels of a text drawn in the axis font.
using AxisTextWidth = std::function<int(const char* text)>;

// The labels of the time axis over bars max(first, 1) .. last, the walk's
// column starting at p - right margin x p. Bar indexes never leave the record.
// With a text width, a label whose tick or text would start less than two
// blanks after the end of the last kept text is left out, so crowded charts
// (many bars, a narrow window, a 16:00 bar close to the next session's first
// label) never draw texts over each other.
std::vector<TimeLabel> TimeAxisLabels(const BarSeries& series, VisibleBars bars, int barsShown, float pixelsPerBar,
                                      int rightMargin, const char* intervalCode,
                                      const TimeAxisStyle& style = TimeAxisStyle(),
                                      const AxisTextWidth& textWidth = AxisTextWidth());

// Three-, two- and one-letter month names; null outside 1 .. 12.
const char* MonthName(int month, int letters);

// --- Date separators --------------------------------------------------------------

struct SeparatorMark {
    int x = 0;
    int upperEnd = 0;    // the upper segment runs from row 0 to here
    int lowerStart = 0;  // the lower segment runs from here ...
    int bottom = 0;      // ... to plot height + top margin
};

// A separator after every bar i (max(first, 1) <= i < last) whose year ("D",
// "W"), month ("60", "240") or day (other intervals) differs from bar i + 1's
// and whose column is >= 0; it stops two pixels short of bar i's high-low line.
std::vector<SeparatorMark> SeparatorMarks(const BarSeries& series, const ChartGeometry& g, int first, int last,
                                          int barsShown, int rightMargin, float scaler, const char* intervalCode);
