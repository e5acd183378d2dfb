/*
 * Wraps each trend-line step in the caller's record lock: a step that needs bar times takes the
 * mutex, calls bars() once under it, and hands that one snapshot to the trendline routines, while
 * the file reads and writes run without the lock. The stamp written by load, re-anchor and a first
 * begin is what later shifts count rolled-in bars from.
 */
#include "trendline_steps.h"

#include "file_names.h"

bool BuildTrendlineFilePath(const char* folder, const char* symbol, const char* intervalCode, char* out, size_t size) {
    char suffix[32];
    // A null interval code or a suffix too long for 32 bytes fails here; out is emptied only when
    // size leaves room for the terminator.
    if (intervalCode == nullptr || !FormatBounded(suffix, sizeof suffix, "-%s", intervalCode)) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return BuildSymbolPath(folder, symbol, suffix, out, size);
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

bool SaveTrendlineSet(const TrendlineSet& t, const char* path) {
    if (t.table == nullptr || path == nullptr || path[0] == '\0') return false;
    return WriteTrendlineFile(path, t.table);
}

bool LoadTrendlineSet(std::mutex& lock, TrendlineSet& t, const char* path, const TrendlineBarsFn& bars) {
    if (t.table == nullptr || !ReadTrendlineFile(path, t.table)) return false;
    // Any drag begun before the read is dropped, so a gesture cannot carry on over the lines just
    // read.
    t.drag = TrendlineDrag{};
    std::lock_guard<std::mutex> hold(lock);
    // One snapshot feeds both the re-anchor and the stamp, so the stamp records the very bars the
    // lines were anchored to.
    const TrendlineBars b = bars();
    ReanchorTrendlines(t.table, b);
    StampTrendlines(&t.stamp, b);
    return true;
}

int ShiftTrendlineSet(std::mutex& lock, TrendlineSet& t, const TrendlineBarsFn& bars) {
    std::lock_guard<std::mutex> hold(lock);
    return ShiftTrendlinesForNewBars(t.table, &t.stamp, bars());
}

void ReanchorTrendlineSet(std::mutex& lock, TrendlineSet& t, const TrendlineBarsFn& bars) {
    std::lock_guard<std::mutex> hold(lock);
    const TrendlineBars b = bars();
    ReanchorTrendlines(t.table, b);
    StampTrendlines(&t.stamp, b);
}

bool BeginTrendlineInSet(std::mutex& lock, TrendlineSet& t, int x, int y, int bar, const TrendlineGeometry& g,
                         int plotHeight, const TrendlineBarsFn& bars) {
    std::lock_guard<std::mutex> hold(lock);
    const TrendlineBars b = bars();
    // Taken before BeginTrendline changes the table; a last index below 0 means the table held no
    // line.
    const bool wasEmpty = TrendlineLastIndex(t.table) < 0;
    if (!BeginTrendline(t.table, &t.drag, x, y, bar, g, plotHeight, b.count)) return false;
    // The first line stands on these bars: later shifts count the rolls from
    // here (lines already in the table keep the stamp they were placed with).
    if (wasEmpty) StampTrendlines(&t.stamp, b);
    return true;
}

void EndTrendlineInSet(std::mutex& lock, TrendlineSet& t, int x, int y, int bar, const TrendlineGeometry& g,
                       int plotHeight, const TrendlineBarsFn& bars) {
    std::lock_guard<std::mutex> hold(lock);
    // Runs for every mouse move as well as the release, so each move takes the lock and reads the
    // bars again.
    EndTrendline(t.table, &t.drag, x, y, bar, g, plotHeight, bars());
}
