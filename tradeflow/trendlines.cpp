#include "trendlines.h"

#include <mutex>

#include "file_names.h"

bool BuildTrendlinePath(const char* symbol, const char* intervalCode, char* out, size_t size) {
    char suffix[32];
    if (intervalCode == nullptr || !FormatBounded(suffix, sizeof suffix, "-%s", intervalCode)) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return BuildSymbolPath(kTrendlineFolder, symbol, suffix, out, size);
}

TrendlineBars TrendlineBarsOf(const ChartRecord* chart) {
    TrendlineBars b;
    if (chart == nullptr || chart->barCount < 1) return b;
    b.hour = chart->hour;
    b.second = chart->second;
    b.minute = chart->minute;
    b.day = chart->day;
    b.month = chart->month;
    b.year = chart->year;
    b.count = chart->barCount;
    return b;
}

TrendlineGeometry TrendlineGeometryOf(const ChartGeometry& g, float priceScaler, int barsShown, int scrollOffset) {
    TrendlineGeometry t;
    t.topPrice = g.topPrice;
    t.bottomPrice = g.bottomPrice;
    t.topMargin = g.topMargin;
    t.pixelsPerPrice = g.pixelsPerPrice;
    t.pixelsPerBar = g.pixelsPerBar;
    t.lastVisibleBar = g.lastVisible;
    t.plotHeight = g.plotHeight;
    t.priceScaler = priceScaler;
    t.barsShown = barsShown;
    t.scrollOffset = scrollOffset;
    return t;
}

bool SaveTrendlines(const TradeflowTrendlines& t, const char* symbol, const char* intervalCode) {
    if (t.table == nullptr || symbol == nullptr || symbol[0] == '\0') return false;
    char path[kMaxPathChars];
    if (!BuildTrendlinePath(symbol, intervalCode, path, sizeof path)) return false;
    return WriteTrendlineFile(path, t.table);
}

bool LoadTrendlines(TradeFlowFeed& feed, TradeflowTrendlines& t, const char* symbol, const char* intervalCode,
                    const ChartRecord* chart) {
    if (t.table == nullptr) return false;
    char path[kMaxPathChars];
    if (!BuildTrendlinePath(symbol, intervalCode, path, sizeof path)) return false;
    if (!ReadTrendlineFile(path, t.table)) return false;
    t.drag = TrendlineDrag{};
    std::lock_guard<std::mutex> lock(feed.recordLock);
    const TrendlineBars bars = TrendlineBarsOf(chart);
    ::ReanchorTrendlines(t.table, bars);
    StampTrendlines(&t.stamp, bars);
    return true;
}

int ShiftTrendlinesOnNewBar(TradeFlowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart) {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    return ShiftTrendlinesForNewBars(t.table, &t.stamp, TrendlineBarsOf(chart));
}

void ReanchorTrendlines(TradeFlowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart) {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    const TrendlineBars bars = TrendlineBarsOf(chart);
    ::ReanchorTrendlines(t.table, bars);
    StampTrendlines(&t.stamp, bars);
}

bool BeginTrendlineOnChart(TradeFlowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar,
                           const TrendlineGeometry& g, int plotHeight, const ChartRecord* chart) {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    const TrendlineBars bars = TrendlineBarsOf(chart);
    const bool wasEmpty = TrendlineLastIndex(t.table) < 0;
    if (!BeginTrendline(t.table, &t.drag, x, y, bar, g, plotHeight, bars.count)) return false;
    // The first line stands on these bars: later shifts count the rolls from
    // here (lines already in the table keep the stamp they were placed with).
    if (wasEmpty) StampTrendlines(&t.stamp, bars);
    return true;
}

void EndTrendlineOnChart(TradeFlowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const ChartRecord* chart) {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    EndTrendline(t.table, &t.drag, x, y, bar, g, plotHeight, TrendlineBarsOf(chart));
}
