/*
 * Binds the shared trend-line steps to the chart record and the base folder. Each wrapper passes
 * the feed's record lock and a bar source made by BarsOf to the matching step in
 * trendline_steps.h. The save and load wrappers first build the file's path, and neither touches a
 * file when that path cannot be built.
 */
#include "trendlines.h"

#include "file_names.h"

namespace {

// The lambda keeps only the pointer, so the record's bars are read each time the step calls it,
// not when the wrapper runs; the record must stay alive for the whole call.
TrendlineBarsFn BarsOf(const ChartRecord* chart) {
    return [chart] { return TrendlineBarsOf(chart); };
}

}  // namespace

bool BuildTrendlinePath(const char* baseFolder, const char* symbol, const char* intervalCode, char* out, size_t size) {
    // Builds "<base>Trendlines" first, with a null base taken as empty; on overflow out is cleared
    // (when it has room) and false returned, before the symbol part is added.
    char folder[kMaxPathChars];
    if (!FormatBounded(folder, sizeof folder, "%s%s", baseFolder != nullptr ? baseFolder : "", kTrendlineFolder)) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return BuildTrendlineFilePath(folder, symbol, intervalCode, out, size);
}

TrendlineBars TrendlineBarsOf(const ChartRecord* chart) {
    // A null chart gives a default TrendlineBars rather than dereferencing the pointer.
    return chart != nullptr ? TrendlineBarsOfRecord(*chart) : TrendlineBars{};
}

bool SaveTrendlines(const TradeflowTrendlines& t, const char* baseFolder, const char* symbol, const char* intervalCode) {
    // With no symbol shown there is nothing to save: false is returned and no path is built.
    if (symbol == nullptr || symbol[0] == '\0') return false;
    char path[kMaxPathChars];
    return BuildTrendlinePath(baseFolder, symbol, intervalCode, path, sizeof path) && SaveTrendlineSet(t, path);
}

bool LoadTrendlines(TradeflowFeed& feed, TradeflowTrendlines& t, const char* baseFolder, const char* symbol,
                    const char* intervalCode, const ChartRecord* chart) {
    char path[kMaxPathChars];
    // The && means LoadTrendlineSet runs only when the path was built, so a refused symbol or an
    // over-long path returns false without opening anything.
    return BuildTrendlinePath(baseFolder, symbol, intervalCode, path, sizeof path) &&
           LoadTrendlineSet(feed.recordLock, t, path, BarsOf(chart));
}

int ShiftTrendlinesOnNewBar(TradeflowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart) {
    return ShiftTrendlineSet(feed.recordLock, t, BarsOf(chart));
}

void ReanchorTrendlines(TradeflowFeed& feed, TradeflowTrendlines& t, const ChartRecord* chart) {
    ReanchorTrendlineSet(feed.recordLock, t, BarsOf(chart));
}

// The click position, bar and geometry pass through unchanged; only the lock and the bar source
// are added here.
bool BeginTrendlineOnChart(TradeflowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar,
                           const TrendlineGeometry& g, int plotHeight, const ChartRecord* chart) {
    return BeginTrendlineInSet(feed.recordLock, t, x, y, bar, g, plotHeight, BarsOf(chart));
}

void EndTrendlineOnChart(TradeflowFeed& feed, TradeflowTrendlines& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const ChartRecord* chart) {
    EndTrendlineInSet(feed.recordLock, t, x, y, bar, g, plotHeight, BarsOf(chart));
}
