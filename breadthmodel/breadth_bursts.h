// Burst files of the breadth-model client (format and walk: burst_day_files.h),
// walked by the dates of the daily model: one day file per daily bar, from the
// newest down (bar 0's date is not read), at most 500 files. They fill the
// BurstCounters of both models:
// - model 1 (working interval): array 0 counts the burst lines whose time
//   falls into the bar;
// - model 2 (daily): arrays 0, 1 and 2 hold fields 7, 9 and 8 of the last
//   line of that day's file.
// Every other array stays as the caller left it (zeroed).
//
// Threads: the strip and the main window call it on the user-interface thread,
// the bar-data callback on its own thread. It takes the record lock only to
// read the daily dates and to count, and reads the files without it; the
// counts of a day are placed only while model 2's bar still carries that day
// (a reload meanwhile leaves it out). The "no files" effects come with the
// lock released.
#pragma once

#include "breadth_feed.h"
#include "burst_day_files.h"

constexpr int kBreadthBurstFileLimit = 500;

// Model 2's arrays for fields 7, 9 and 8.
constexpr int kDailyBurstField7 = 0;
constexpr int kDailyBurstField9 = 1;
constexpr int kDailyBurstField8 = 2;

// LoadBurstFiles(model 1, model 2, interval) over the feed's records at the
// given interval (the working interval). Reads the burst folder from
// locationPath first; a missing file empties the folder. When no file opened:
// the feed's bursts flag goes off, effects.NoBurstFiles() runs and the strip
// gets CMD_STRIP_BURSTS_OFF through the feed's notifier.
BurstLoadResult LoadBreadthBurstFiles(BreadthFeed& feed, int interval, const char* locationPath, BurstFolder* folder,
                                      BurstLoadEffects& effects);
