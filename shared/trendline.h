// Drawn trend lines of both programs: up to 25 straight lines over the price
// pane, each held by its two ends as bar index and price, anchored to the
// date and time of its bars so that it finds them again after a reload.
//
// The table is 25 TrendlineEntry records (2600 bytes); the TrendlineFile is the
// same bytes, written and read field by field. Entry 0 also holds the index of
// the last entry in use (-1: none). Everything here runs on the user-interface
// thread; the callers hold the record lock while the bar times are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "heap_arrays.h"
#include "trendline_geometry.h"

constexpr int kTrendlineCount = 25;
constexpr size_t kTrendlineEntryBytes = 104;
constexpr size_t kTrendlineFileBytes = kTrendlineCount * kTrendlineEntryBytes;

// Anchor fields, in file order.
enum TrendlineAnchor {
    kAnchorHour,
    kAnchorSecond,
    kAnchorMinute,
    kAnchorDay,
    kAnchorMonth,
    kAnchorYear,
    kAnchorFields
};

struct TrendlineEntry {
    int32_t x1;  // press point, pixels; (-1, -1) marks a dropped entry
    int32_t y1;
    int32_t x2;  // last mouse point given to EndTrendline
    int32_t y2;
    int32_t bar1;  // first bar index (0 = oldest bar)
    int32_t bar2;
    float price1;
    float price2;
    float slope;       // price change per bar
    uint8_t runsPast;  // the second bar was at or beyond the bar count
    uint8_t pad37[3];
    int32_t looseX;  // loose end of a rubber band, -1 = none
    int32_t looseY;
    int32_t lastIndex;  // entry 0 only: last entry in use, -1 = none
    int32_t anchor1[kAnchorFields];
    int32_t anchor2[kAnchorFields];  // set only when the second bar was below the bar count
    uint8_t remove;                  // marked for removal (ReanchorTrendlines)
    uint8_t pad101[3];
};
static_assert(sizeof(TrendlineEntry) == kTrendlineEntryBytes, "TrendlineEntry size");
static_assert(offsetof(TrendlineEntry, bar1) == 16, "TrendlineEntry first bar");
static_assert(offsetof(TrendlineEntry, price1) == 24, "TrendlineEntry first price");
static_assert(offsetof(TrendlineEntry, slope) == 32, "TrendlineEntry slope");
static_assert(offsetof(TrendlineEntry, runsPast) == 36, "TrendlineEntry runs past");
static_assert(offsetof(TrendlineEntry, looseX) == 40, "TrendlineEntry loose end");
static_assert(offsetof(TrendlineEntry, lastIndex) == 48, "TrendlineEntry last index");
static_assert(offsetof(TrendlineEntry, anchor1) == 52, "TrendlineEntry first anchor");
static_assert(offsetof(TrendlineEntry, anchor2) == 76, "TrendlineEntry second anchor");
static_assert(offsetof(TrendlineEntry, remove) == 100, "TrendlineEntry removal mark");

// The bar times of the record the lines are drawn over (the chart record, or
// the breadth-model client's shown bar record).
struct TrendlineBars {
    const int32_t* hour = nullptr;
    const int32_t* second = nullptr;
    const int32_t* minute = nullptr;
    const int32_t* day = nullptr;
    const int32_t* month = nullptr;
    const int32_t* year = nullptr;
    int count = 0;  // N
};

// The bar times of a record whose per-bar arrays carry these names (hour,
// second, minute, day, month, year, barCount); null arrays while it holds none.
template <typename Record>
TrendlineBars TrendlineBarsOfRecord(const Record& r) {
    TrendlineBars b;
    if (r.hour == nullptr || r.barCount < 1) return b;
    b.hour = r.hour;
    b.second = r.second;
    b.minute = r.minute;
    b.day = r.day;
    b.month = r.month;
    b.year = r.year;
    b.count = r.barCount;
    return b;
}

// The press point of the line being drawn, kept by the chart window for one
// drag so that the line always runs from it to the latest mouse point.
struct TrendlineDrag {
    bool active = false;
    int pressBar = 0;
    float pressPrice = 0.0f;
};

// A table of trend lines, released when it goes.
using TrendlineTable = HeapArray<TrendlineEntry>;

// A table of count zero-filled entries, marked empty; holds nothing when out of
// memory or count is below 1.
TrendlineTable AllocTrendlines(int count);
// Zeroes count entries, then the last index = -1.
void ClearTrendlines(TrendlineEntry* table, int count);

inline int TrendlineLastIndex(const TrendlineEntry* table) { return table != nullptr ? table[0].lastIndex : -1; }

// Opens a new last entry at the press point (bar clamped to 0 .. N-1). False,
// with nothing changed, when all 25 entries are in use: then no line is drawn.
bool BeginTrendline(TrendlineEntry* table, TrendlineDrag* drag, int x, int y, int bar, const TrendlineGeometry& g,
                    int plotHeight, int barCount);
// Sets the second end of the line being drawn (every mouse move and the
// release): the line runs between the press point and this point, the lower
// bar index first; slope, runs-past flag and anchors follow.
void EndTrendline(TrendlineEntry* table, TrendlineDrag* drag, int x, int y, int bar, const TrendlineGeometry& g,
                  int plotHeight, const TrendlineBars& bars);

// A rubber band drawn by XOR from the press point to a loose end.
struct TrendlineSegment {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// Drops the line being drawn: the first point and loose end become (-1, -1)
// and the last index goes down by one. When a rubber band was drawn, *band is
// set to it (to be erased by XOR) and the result is true. Nothing on an empty
// table.
bool EraseLastTrendlineEntry(TrendlineEntry* table, TrendlineDrag* drag, TrendlineSegment* band);
// Records a new loose end of the line being drawn; *old is the band drawn
// before (true when there was one), *now the band to draw.
bool MoveTrendlineLooseEnd(TrendlineEntry* table, int x, int y, TrendlineSegment* old, TrendlineSegment* now);

// The segments DrawTrendlines draws, entries 0 .. last index; lines whose
// first bar is negative or not below the second are left out. clientRight is
// the client rectangle's right edge. Returns the number written (at most
// kTrendlineCount).
int TrendlineSegments(const TrendlineEntry* table, const TrendlineGeometry& g, int barCount, int clientRight,
                      TrendlineSegment* out);

// A new bar rolled in: every line moves one bar left; a first end falling off
// bar 0 stays at bar 0 on the line's course (price + slope, anchor from bar
// 0); a line whose second end reaches bar 0 or its first end is removed.
void ShiftTrendlines(TrendlineEntry* table, const TrendlineBars& bars);
// After a reload: each line finds its bars again by its anchors; lines whose
// anchors are gone are removed.
void ReanchorTrendlines(TrendlineEntry* table, const TrendlineBars& bars);
// Removes the newest line (zeroes its entry).
void DeleteLastTrendline(TrendlineEntry* table);

// Shifts only when a bar really rolled in since the lines were last placed:
// `stamp` keeps the newest bar's time as the lines last saw it. Returns the
// number of bars the lines moved.
struct TrendlineStamp {
    bool valid = false;
    int32_t time[kAnchorFields] = {};
};
void StampTrendlines(TrendlineStamp* stamp, const TrendlineBars& bars);
int ShiftTrendlinesForNewBars(TrendlineEntry* table, TrendlineStamp* stamp, const TrendlineBars& bars);

// --- TrendlineFile ------------------------------------------------------------

void EncodeTrendlineFile(const TrendlineEntry* table, uint8_t* out);
// Takes the whole fields that size bytes hold into the table; the rest keeps
// its contents. A last index outside -1 .. 24 gives an empty table.
void DecodeTrendlineFile(const uint8_t* data, size_t size, TrendlineEntry* table);
// True when the file opened (read-only for reading; written through a
// temporary file and a replace).
bool ReadTrendlineFile(const char* path, TrendlineEntry* table);
bool WriteTrendlineFile(const char* path, const TrendlineEntry* table);
