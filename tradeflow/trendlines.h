// The trade-flow client's drawn trend lines: the shared table operations
// (shared/trendline.h) over the chart record, the TrendlineFile path
// "Trendlines\<symbol>-<IntervalCode>", and the steps the main window runs on
// requests, loads and new bars.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart_geometry.h"
#include "chart_record.h"
#include "feed_state.h"
#include "trendline.h"

constexpr const char* kTrendlineFolder = "Trendlines";

// "Trendlines\<symbol>-<IntervalCode>", the symbol made safe by
// SymbolToFileName. False, with out empty, when the symbol is refused or the
// path does not fit.
bool BuildTrendlinePath(const char* symbol, const char* intervalCode, char* out, size_t size);

// The chart record's bar times (null arrays when it holds none).
TrendlineBars TrendlineBarsOf(const ChartRecord* chart);
// The scale of the last full repaint with the settings that go with it.
TrendlineGeometry TrendlineGeometryOf(const ChartGeometry& g, float priceScaler, int barsShown, int scrollOffset);

// The main window's trend lines: the table of 25 (AllocTrendlines at
// creation, FreeTrendlines at close), the chart window's drag, the newest bar
// the lines were placed on, and the trend-line mode (starts on).
struct TradeflowTrendlines {
    TrendlineEntry* table = nullptr;
    TrendlineDrag drag;
    TrendlineStamp stamp;
    uint8_t mode = 1;
};

// Steps of the request sequences and handlers. Each takes the record lock
// while it reads the chart's bar times and does its file work without it.
//
// Before a request changes symbol or interval: the lines of the shown symbol
// under the IntervalCode in force are written (only when a symbol was shown).
bool SaveTrendlines(const TradeflowTrendlines& t, const char* symbol, const char* intervalCode);
// The requested history arrived: read the file of the symbol and IntervalCode
// and, when it opened, find each line's bars again. True when it opened.
bool LoadTrendlines(TradeFlowFeed& feed, TradeflowTrendlines& t, const char* symbol, const char* intervalCode,
                    const ChartRecord* chart);
// CMD_NEW_BAR, and CMD_SETS_LOADED outside a request: the lines move left by
// the bars that really rolled in since they were placed (none after a reload
// of the same bars). Returns the bars moved.
int ShiftTrendlinesOnNewBar(TradeFlowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart);
// CMD_RECOMPUTE: the lines find their bars again.
void ReanchorTrendlines(TradeFlowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart);

// The chart window's gestures, in client pixels, with the bar under the mouse
// (0 .. N-1) and the price pane's plot height.
// Left press with the crosshair on and the mode on: false when the table is
// full, and then no line is being drawn.
bool BeginTrendlineOnChart(TradeFlowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar,
                           const TrendlineGeometry& g, int plotHeight, const ChartRecord* chart);
// Mouse move while drawing and the left release.
void EndTrendlineOnChart(TradeFlowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const ChartRecord* chart);
