// The breadth-model client's drawn trend lines: the shared steps
// (trendline_steps.h) over the shown BarRecord, kept per symbol and view in
// "<base folder>DataSets\<symbol>-<IntervalCode>", the view's IntervalCode
// being the working interval's for the working-interval record and "D" for
// the daily one (breadth_view.h). So the lines always go back to the file of
// the record they were drawn on, and no file receives another view's or
// symbol's lines.
//
// When the main window calls which step:
// - before a symbol request, a preset or an interval switch: SaveBreadthTrendlines
//   for the symbol shown and the view's code in force, then ClearTrendlines;
// - CMD_SETS_LOADED after a reload: LoadBreadthTrendlines for the symbol and
//   the view shown (other CMD_SETS_LOADED leave the lines alone);
// - CMD_SHOW_PRIMARY / CMD_SHOW_SECONDARY (ApplyViewCommand's shownChanged):
//   SaveBreadthTrendlines under leaveCode, ClearTrendlines, LoadBreadthTrendlines
//   under enterCode on the newly shown record;
// - CMD_NEW_BAR: ShiftBreadthTrendlines; CMD_RECOMPUTE: ReanchorBreadthTrendlines;
// - the close: SaveBreadthTrendlines when a symbol is shown.
#pragma once

#include <cstddef>

#include "breadth_feed.h"
#include "trendline_steps.h"

// A path reaches at most this many characters (the program's 255-character
// buffer); a longer one is neither read nor written.
constexpr size_t kBreadthTrendlinePathChars = 254;

// "<base folder>DataSets<separator><symbol>-<IntervalCode>", the symbol made
// safe by SymbolToFileName. False, with out empty, when the symbol is refused
// or the path is longer than kBreadthTrendlinePathChars.
bool BuildBreadthTrendlinePath(const char* baseFolder, const char* symbol, const char* intervalCode, char* out,
                               size_t size);

// The bar times of BarRecord `shownRecord` (0 or 1) of the feed's records, read
// with the record lock held.
TrendlineBarsFn BreadthTrendlineBars(BreadthFeed& feed, int shownRecord);

// Writes the lines to the file of the symbol and view code; nothing when no
// symbol is shown.
bool SaveBreadthTrendlines(const TrendlineSet& t, const char* baseFolder, const char* symbol, const char* viewCode);
// Reads the lines of the symbol and view code and re-anchors them on the shown
// record. True when the file opened.
bool LoadBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, const char* baseFolder, const char* symbol,
                           const char* viewCode, int shownRecord);
int ShiftBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, int shownRecord);
void ReanchorBreadthTrendlines(BreadthFeed& feed, TrendlineSet& t, int shownRecord);
