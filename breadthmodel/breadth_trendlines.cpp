/*
 * Binds the shared trend-line steps to the breadth feed. Save and load build a path from the base
 * folder, the DataSets folder, the symbol and the view code. Load, shift and re-anchor pass the
 * feed's record lock with a closure that reads the shown BarRecord's bar times.
 */
#include "breadth_trendlines.h"

#include "breadth_settings_files.h"
#include "file_names.h"
#include "record_views.h"

bool BuildBreadthTrendlinePath(const char* baseFolder, const char* symbol, const char* intervalCode, char* out,
                               size_t size) {
    char folder[kMaxPathChars];
    // The path is capped at kBreadthTrendlinePathChars plus the terminator even when out is
    // larger, so a 255-byte or bigger out still refuses paths over 254 characters.
    const size_t bounded = size < kBreadthTrendlinePathChars + 1 ? size : kBreadthTrendlinePathChars + 1;
    // A null base folder, or a folder text that does not fit, empties out and fails; the size test
    // keeps a zero-size buffer unwritten.
    if (baseFolder == nullptr || !FormatBounded(folder, sizeof folder, "%s%s", baseFolder, kBreadthTrendlineFolder)) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return BuildTrendlineFilePath(folder, symbol, intervalCode, out, bounded);
}

TrendlineBarsFn BreadthTrendlineBars(BreadthFeed& feed, int shownRecord) {
    // The feed is captured by reference, so it must outlive the returned function; a null records
    // pointer or an index outside 0 to kBarRecordCount-1 gives empty bars.
    return [&feed, shownRecord] {
        if (feed.records == nullptr || shownRecord < 0 || shownRecord >= kBarRecordCount) return TrendlineBars{};
        return TrendlineBarsOf(feed.records->bar[shownRecord]);
    };
}

bool SaveBreadthTrendlines(const TrendlineSet& t, const char* baseFolder, const char* symbol, const char* viewCode) {
    if (symbol == nullptr || symbol[0] == '\0') return false;
    char path[kMaxPathChars];
    return BuildBreadthTrendlinePath(baseFolder, symbol, viewCode, path, sizeof path) && SaveTrendlineSet(t, path);
}

bool LoadBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, const char* baseFolder, const char* symbol,
                           const char* viewCode, int shownRecord) {
    char path[kMaxPathChars];
    // When the path cannot be built LoadTrendlineSet is not called, so t keeps its lines.
    return BuildBreadthTrendlinePath(baseFolder, symbol, viewCode, path, sizeof path) &&
           LoadTrendlineSet(feed.recordLock, t, path, BreadthTrendlineBars(feed, shownRecord));
}

int ShiftBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, int shownRecord) {
    return ShiftTrendlineSet(feed.recordLock, t, BreadthTrendlineBars(feed, shownRecord));
}

void ReanchorBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, int shownRecord) {
    ReanchorTrendlineSet(feed.recordLock, t, BreadthTrendlineBars(feed, shownRecord));
}
