/*
 * Fills the chart record's burst counters from the burst day files. The dates to read are taken
 * from the bars under the feed's record lock, and ReadBurstDays reads the files without that lock.
 * Each day's lines are then counted into bars in a callback that takes the lock again. When no
 * file opens, the bursts flag goes off and the effects and the strip are told.
 */
#include "burst_files.h"

#include <mutex>
#include <vector>

#include "chart_record.h"
#include "feed_effects.h"

namespace {

bool SameDate(const ChartRecord* c, int i, const BurstDay& d) {
    return c->year[i] == d.year && c->month[i] == d.month && c->day[i] == d.day;
}

BurstDay DateOf(const ChartRecord* c, int i) { return BurstDay{c->year[i], c->month[i], c->day[i], i}; }

// The walk and every count call check this first, because a chart missing its date or time arrays,
// or any counter array, can be neither walked nor counted.
bool CountersUsable(const ChartRecord* c) {
    if (!IsChartUsable(c) || c->year == nullptr || c->month == nullptr || c->day == nullptr || c->hour == nullptr ||
        c->minute == nullptr) {
        return false;
    }
    for (int k = 0; k < kBurstArrays; ++k) {
        if (c->bursts.count[k] == nullptr) return false;
    }
    return true;
}

// The dates of the walk, newest first: from the newest bar down, each date
// once as the walk meets it; the walk ends at bar 0, whose date is not read
// (unless the record holds one bar).
std::vector<BurstDay> WalkDates(const ChartRecord* c) {
    std::vector<BurstDay> dates;
    const int n = c->barCount;
    if (n < 1) return dates;
    int i = n - 1;
    BurstDay d = DateOf(c, i);
    for (;;) {
        dates.push_back(d);
        while (i > 0 && SameDate(c, i, d)) --i;
        if (i == 0) break;
        d = DateOf(c, i);
    }
    return dates;
}

// Each line adds one to the lines counter, one to exactly one side counter and one to exactly one
// category counter. Any category other than '0', '1' or '2' is counted as other.
void CountLine(ChartRecord* c, int bar, const BurstLine& b) {
    HeapArray<uint32_t>* a = c->bursts.count;
    a[kBurstLines][bar] += 1u;
    a[b.side == '1' ? kBurstSideOne : kBurstSideOther][bar] += 1u;
    int category = kBurstCategoryOther;
    if (b.category == '0')
        category = kBurstCategory0;
    else if (b.category == '1')
        category = kBurstCategory1;
    else if (b.category == '2')
        category = kBurstCategory2;
    a[category][bar] += 1u;
    // Sums wrap like the u32 counters they are.
    a[kBurstField5Sum][bar] += static_cast<uint32_t>(b.field5);
    a[kBurstField6Sum][bar] += static_cast<uint32_t>(b.field6);
}

}  // namespace

int BurstDaysBack(int interval) {
    switch (interval) {
    case 5:
        return 35;
    case 15:
        return 100;
    default:
        return 10;
    }
}

BurstLoadResult LoadBurstFiles(TradeflowFeed& feed, ChartRecord* chart, const char* locationPath, BurstFolder* folder,
                               BurstLoadEffects& effects) {
    ReadBurstLocation(locationPath, folder);
    const int interval = feed.interval.load();

    std::vector<BurstDay> dates;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (CountersUsable(chart)) dates = WalkDates(chart);
    }

    // Declared outside the callback so its storage is reused, but it is rebuilt for each day
    // before any line is mapped.
    std::vector<int> table;
    const BurstLoadResult result =
        ReadBurstDays(*folder, dates, BurstDaysBack(interval),
                      [&](const BurstDay& d, const std::vector<BurstLine>& lines, BurstLoadResult* r) {
                          // Count under the lock, against the bars as they stand now (a new
                          // bar may have rolled in while the file was read).
                          std::lock_guard<std::mutex> lock(feed.recordLock);
                          if (!CountersUsable(chart)) return false;
                          BuildBurstMinuteTable(BarSeriesOf(*chart), d, interval, &table);
                          for (const BurstLine& b : lines) {
                              const int bar = BurstBarOfLine(table, b, interval);
                              // A line whose time maps to no bar, or to a bar past those the
                              // record holds, is counted as skipped instead of being written out
                              // of range.
                              if (bar < 0 || bar >= chart->barCount) {
                                  ++r->linesSkipped;
                                  continue;
                              }
                              CountLine(chart, bar, b);
                              ++r->linesCounted;
                          }
                          return true;
                      });

    // This runs after ReadBurstDays has returned, so the flag, the effects and the strip's command
    // all run with no lock held.
    if (result.filesOpened == 0) {
        feed.burstsOn.store(0);
        effects.NoBurstFiles();
        NotifierOf(feed).Send(CommandTarget::kStrip, kStripBurstsOffCommand);
    }
    return result;
}
