// The trade-flow client's drawn trend lines: the shared steps
// (trendline_steps.h) over the chart record, with the TrendlineFile path
// "<base>Trendlines\<symbol>-<IntervalCode>".
#pragma once

#include <cstddef>
#include <cstdint>

#include "chart_geometry.h"
#include "chart_record.h"
#include "feed_state.h"
#include "trendline.h"
#include "trendline_steps.h"

constexpr const char* kTrendlineFolder = "Trendlines";

// "<base>Trendlines\<symbol>-<IntervalCode>" (the base folder ends in its
// separator), the symbol made safe by SymbolToFileName. False, with out empty,
// when the symbol is refused or the path does not fit.
bool BuildTrendlinePath(const char* baseFolder, const char* symbol, const char* intervalCode, char* out, size_t size);

// The chart record's bar times (null arrays when it holds none).
TrendlineBars TrendlineBarsOf(const ChartRecord* chart);

using TradeflowTrendlines = TrendlineSet;

// Steps of the request sequences and handlers, over the chart record.
//
// Before a request changes symbol or interval: the lines of the shown symbol
// under the IntervalCode in force are written (only when a symbol was shown).
bool SaveTrendlines(const TradeflowTrendlines& t, const char* baseFolder, const char* symbol, const char* intervalCode);
// The requested history arrived: read the file of the symbol and IntervalCode
// and, when it opened, find each line's bars again. True when it opened.
bool LoadTrendlines(TradeflowFeed& feed, TradeflowTrendlines& t, const char* baseFolder, const char* symbol,
                    const char* intervalCode, const ChartRecord* chart);
// CMD_NEW_BAR, and CMD_SETS_LOADED outside a request: the lines move left by
// the bars that really rolled in since they were placed (none after a reload
// of the same bars). Returns the bars moved.
int ShiftTrendlinesOnNewBar(TradeflowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart);
// CMD_RECOMPUTE: the lines find their bars again.
void ReanchorTrendlines(TradeflowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart);

// The chart window's gestures (trendline_steps.h) on the chart record.
bool BeginTrendlineOnChart(TradeflowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar,
                           const TrendlineGeometry& g, int plotHeight, const ChartRecord* chart);
void EndTrendlineOnChart(TradeflowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const ChartRecord* chart);
