// Burst files, as both programs read them. An outside tool writes one
// comma-separated file per trading day ("<folder>\Data_Burst\YYYYMMDD.csv",
// the folder named by the first line of "BurstLocation.txt") with one line per
// volume burst: nine fields, the first the burst's time "HHMM". Each program
// walks the days of its own records and counts the lines its own way; what is
// shared here is the folder file, the line format, the bar a burst falls into
// and the walk over the day files.
//
// Everything read from these files is bounded: lines of at most 255
// characters (longer ones are skipped), field 1 at most 255 characters, the
// others 27, a folder line of at most 252 characters, and paths that do not
// fit are not opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "bar_series.h"

constexpr size_t kBurstFolderSize = 264;
constexpr size_t kBurstFolderLineChars = 252;
constexpr size_t kBurstTimeFieldSize = 256;  // field 1: 255 characters
constexpr size_t kBurstFieldSize = 28;       // other fields: 27 characters
constexpr int kBurstFields = 9;
constexpr const char* kBurstLocationFile = "BurstLocation.txt";
constexpr const char* kNoBurstFilesText = "No Burst Data Files Found!";
constexpr const char* kNoBurstFilesCaption = "ERROR";

// One burst line: what either program reads of it.
struct BurstLine {
    int hour = 0;       // characters 1-2 of field 1
    int minute = 0;     // characters 3-4 of field 1
    char category = 0;  // first character of field 2 (0 when empty)
    char side = 0;      // first character of field 3
    int32_t field5 = 0;
    int32_t field6 = 0;
    int32_t field7 = 0;
    int32_t field8 = 0;
    int32_t field9 = 0;
};

// Splits one line (its terminator may still be on it) at commas into the nine
// fields. Missing fields are empty (integers 0); numbers beyond the int range
// saturate.
BurstLine ParseBurstLine(const char* line);

// True when a burst at burstHour:burstMinute (already moved one interval on)
// lies in the bar that ends at barHour:barMinute: at interval 1 the same minute
// and hour, at other intervals the same hour and
// barMinute <= burstMinute < barMinute + interval.
bool BurstTimeInBar(int interval, int burstMinute, int barMinute, int burstHour, int barHour);

// The burst folder: empty at start, set from BurstLocation.txt.
struct BurstFolder {
    char path[kBurstFolderSize] = {};
};

// What a missing BurstLocation.txt does to the folder.
enum class MissingBurstLocation {
    kKeepFolder,   // the trade-flow client keeps the folder it had
    kClearFolder,  // the breadth-model client empties it
};

// "<base folder>BurstLocation.txt" (the base folder ends in its separator);
// false, with out empty, when it does not fit.
bool BuildBurstLocationPath(const char* baseFolder, char* out, size_t size);

// Reads the first line of the file at locationPath (text mode) into the folder
// with "\Data_Burst" appended. The folder stays as it was when the first line
// is longer than 252 characters, and when the file does not open unless
// `missing` clears it. Returns true when the folder was set from the file.
bool ReadBurstLocation(const char* locationPath, BurstFolder* folder,
                       MissingBurstLocation missing = MissingBurstLocation::kKeepFolder);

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

// A day of the walk; `bar` is the caller's own index for it.
struct BurstDay {
    int year = 0;
    int month = 0;
    int day = 0;
    int bar = 0;
};

// For each minute of the day, the newest bar of `bars` on the date into which
// a burst at that minute (already moved on by one interval) falls, -1 for
// none: the bar that searching from the newest down with BurstTimeInBar finds,
// at one pass over the bars per file instead of per line.
void BuildBurstMinuteTable(const BarSeries& bars, const BurstDay& date, int interval, std::vector<int>* table);
// The bar of one line from such a table: -1 when it falls into none.
int BurstBarOfLine(const std::vector<int>& table, const BurstLine& line, int interval);

// Reads the day files of `days` in order, each while fewer than `limit` files
// were opened, without any lock: every complete line of a file that opens (a
// last line without its terminator and over-long lines are not used; the
// latter count as skipped). For each opened file `count` runs with its lines
// and adds what it placed or skipped to the result; it returns false to end
// the walk (the records it counts into are gone).
using BurstDayCounter =
    std::function<bool(const BurstDay& day, const std::vector<BurstLine>& lines, BurstLoadResult* result)>;
BurstLoadResult ReadBurstDays(const BurstFolder& folder, const std::vector<BurstDay>& days, int limit,
                              const BurstDayCounter& count);
