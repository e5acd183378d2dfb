// Burst files of the trade-flow client. An outside tool writes one
// comma-separated file per trading day ("<folder>\Data_Burst\YYYYMMDD.csv",
// the folder named by the first line of "BurstLocation.txt"); the client
// counts the lines of the chart's newest days into the chart record's
// BurstCounters, bar by bar:
//   0 lines, 1 side "1", 2 other sides, 3 unused, 4/5/6/7 category "0"/"1"/"2"/
//   other, 8 sum of field 5, 9 sum of field 6.
//
// Everything read from these files is bounded: lines of at most 255
// characters (longer ones are skipped), field 1 at most 255 characters, the
// others 27, a folder line of at most 252 characters, and paths that do not
// fit are not opened.
//
// Threads: LoadBurstFiles runs on the user-interface thread. It reads the files
// without the record lock and takes the lock only to read the bar dates and to
// count; the "no files" box and the strip's command come after the lock was
// released.
#pragma once

#include <cstddef>
#include <cstdint>

#include "feed_state.h"

// The command that clears the strip's "Bursts" box (burst loader -> strip):
// the value of the program's CMD_STRIP_BURSTS_OFF.
constexpr int kStripBurstsOffCommand = 11028;

constexpr size_t kBurstFolderSize = 264;
constexpr size_t kBurstFolderLineChars = 252;
constexpr size_t kBurstTimeFieldSize = 256;  // field 1: 255 characters
constexpr size_t kBurstFieldSize = 28;       // other fields: 27 characters
constexpr int kBurstFields = 9;
constexpr const char* kBurstLocationFile = "BurstLocation.txt";
constexpr const char* kNoBurstFilesText = "No Burst Data Files Found!";
constexpr const char* kNoBurstFilesCaption = "ERROR";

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

// One burst line as the trade-flow client reads it.
struct BurstLine {
    int hour = 0;       // characters 1-2 of field 1
    int minute = 0;     // characters 3-4 of field 1
    char category = 0;  // first character of field 2 (0 when empty)
    char side = 0;      // first character of field 3
    int32_t field5 = 0;
    int32_t field6 = 0;
};

// Splits one line (its terminator may still be on it) at commas into the nine
// fields and takes what the trade-flow client reads. Missing fields are empty
// (integers 0).
BurstLine ParseBurstLine(const char* line);

// True when a burst at burstHour:burstMinute (already moved one interval on)
// lies in the bar that ends at barHour:barMinute: at interval 1 the same minute
// and hour, at other intervals the same hour and
// barMinute <= burstMinute < barMinute + interval.
bool BurstTimeInBar(int interval, int burstMinute, int barMinute, int burstHour, int barHour);

// Days walked back per interval: 10 at 1 minute, 35 at 5, 100 at 15, else 10.
int BurstDaysBack(int interval);

// The burst folder: empty at start, set from BurstLocation.txt.
struct BurstFolder {
    char path[kBurstFolderSize] = {};
};

// Reads the first line of the file at locationPath (text mode) into the folder
// with "\Data_Burst" appended. The folder stays as it was when the file does
// not open or its first line is longer than 252 characters. Returns true when
// the folder was set.
bool ReadBurstLocation(const char* locationPath, BurstFolder* folder);

// "<folder>\YYYYMMDD.csv"; false, with out empty, when it does not fit.
bool BuildBurstFilePath(const char* folder, int year, int month, int day, char* out, size_t size);

// What a load reports to the user, called with the record lock released.
class BurstLoadEffects {
public:
    virtual ~BurstLoadEffects() = default;
    // No day file was found: the box "No Burst Data Files Found!", then the
    // strip's CMD_STRIP_BURSTS_OFF.
    virtual void NoBurstFiles() = 0;
};

struct BurstLoadResult {
    int filesOpened = 0;
    int linesCounted = 0;  // lines placed into a bar
    int linesSkipped = 0;  // over-long lines, and lines that matched no bar
};

// Counts the day files of the chart's newest days into its BurstCounters (the
// caller zeroed them). Reads the burst folder from locationPath first. Walks
// the dates of the chart from the newest bar down (the date of bar 0 is never
// read) until the days-back limit of files was opened. When no file opened:
// the bursts flag of the feed goes off and effects.NoBurstFiles() runs.
// `chart` is read and written under feed.recordLock only.
BurstLoadResult LoadBurstFiles(TradeFlowFeed& feed, ChartRecord* chart, const char* locationPath, BurstFolder* folder,
                               BurstLoadEffects& effects);
