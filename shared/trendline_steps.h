// The steps both programs' main and chart windows take with their drawn trend
// lines, over whichever record the lines are drawn on: write them before a
// request changes the view, read and re-anchor them after the load, move them
// with new bars, and the chart window's drawing gestures. Each step takes the
// program's record lock while it reads the bar times (through `bars`, called
// with the lock held) and does its file work without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "chart_geometry.h"
#include "trendline.h"

// The main window's trend lines: the table of 25 (AllocTrendlines at
// creation, released at close), the chart window's drag, the newest bar
// the lines were placed on, and the trend-line mode (starts on).
struct TrendlineSet {
    TrendlineTable table;
    TrendlineDrag drag;
    TrendlineStamp stamp;
    uint8_t mode = 1;
};

// The bar times of the record the lines are drawn on, read with the record
// lock held (null arrays when it holds none).
using TrendlineBarsFn = std::function<TrendlineBars()>;

// "<folder><separator><symbol>-<IntervalCode>", the symbol made safe by
// SymbolToFileName. False, with out empty, when the symbol is refused or the
// path does not fit.
bool BuildTrendlineFilePath(const char* folder, const char* symbol, const char* intervalCode, char* out, size_t size);

// The scale of the last full repaint with the settings that go with it.
TrendlineGeometry TrendlineGeometryOf(const ChartGeometry& g, float priceScaler, int barsShown, int scrollOffset);

// Writes the table to the file (nothing without a table or a path).
bool SaveTrendlineSet(const TrendlineSet& t, const char* path);
// Reads the file and, when it opened, finds each line's bars again. True when
// it opened.
bool LoadTrendlineSet(std::mutex& lock, TrendlineSet& t, const char* path, const TrendlineBarsFn& bars);
// A new bar: the lines move left by the bars that really rolled in since they
// were placed (none after a reload of the same bars). Returns the bars moved.
int ShiftTrendlineSet(std::mutex& lock, TrendlineSet& t, const TrendlineBarsFn& bars);
// The lines find their bars again (after a recomputation or a reload).
void ReanchorTrendlineSet(std::mutex& lock, TrendlineSet& t, const TrendlineBarsFn& bars);

// The chart window's gestures, in client pixels, with the bar under the mouse
// (0 .. N-1) and the price pane's plot height.
// Left press: false when the table is full, and then no line is being drawn.
bool BeginTrendlineInSet(std::mutex& lock, TrendlineSet& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const TrendlineBarsFn& bars);
// Mouse move while drawing and the left release.
void EndTrendlineInSet(std::mutex& lock, TrendlineSet& t, int x, int y, int bar, const TrendlineGeometry& g,
                       int plotHeight, const TrendlineBarsFn& bars);
