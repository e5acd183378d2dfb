// Burst files of the trade-flow client (format and walk: burst_day_files.h):
// the client counts the lines of the chart's newest days into the chart
// record's BurstCounters, bar by bar:
//   0 lines, 1 side "1", 2 other sides, 3 unused, 4/5/6/7 category "0"/"1"/"2"/
//   other, 8 sum of field 5, 9 sum of field 6.
//
// Threads: LoadBurstFiles runs on the user-interface thread. It reads the files
// without the record lock and takes the lock only to read the bar dates and to
// count; the "no files" box and the strip's command come after the lock was
// released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "burst_day_files.h"
#include "feed_state.h"

// The command that clears the strip's "Bursts" box (burst loader -> strip):
// the value of the program's CMD_STRIP_BURSTS_OFF.
constexpr int kStripBurstsOffCommand = 11028;

// Counter arrays of the trade-flow client's BurstCounters.
enum BurstArray {
    kBurstLines = 0,
    kBurstSideOne = 1,
    kBurstSideOther = 2,
    kBurstCategory0 = 4,
    kBurstCategory1 = 5,
    kBurstCategory2 = 6,
    kBurstCategoryOther = 7,
    kBurstField5Sum = 8,
    kBurstField6Sum = 9,
};

// Days walked back per interval: 10 at 1 minute, 35 at 5, 100 at 15, else 10.
int BurstDaysBack(int interval);

// Counts the day files of the chart's newest days into its BurstCounters (the
// caller zeroed them). Reads the burst folder from locationPath first. Walks
// the dates of the chart from the newest bar down (the date of bar 0 is never
// read) until the days-back limit of files was opened. When no file opened:
// the bursts flag of the feed goes off and effects.NoBurstFiles() runs.
// `chart` is read and written under feed.recordLock only.
BurstLoadResult LoadBurstFiles(TradeflowFeed& feed, ChartRecord* chart, const char* locationPath, BurstFolder* folder,
                               BurstLoadEffects& effects);
