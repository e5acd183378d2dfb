// The breadth-model client's data box: for the bar under the crosshair, the
// shown bar record's date, prices and volume (or the shown model's burst
// count), then the shown model's slope, value and signal weight, and the
// level at the crosshair's row; a box 8 font heights wide and 12 high with
// its values at 4 font heights + 5.
#pragma once

#include <functional>

#include "breadth_records.h"
#include "data_box_lines.h"

constexpr int kBreadthDataBoxLines = 10;

// Lines for bar `bar` (held to 0 .. N-1 of the bar record): the six bar lines,
// "Slope:" (a section start), "Value:", "SWeight:" (input A - input B in
// doubles), each truncated with thousands separators, and "Level:" ("%0.2f").
// A model that does not hold the bar (none loaded, or fewer bars) gives the
// three model lines without a figure. Returns the number of lines (0 for a
// record without bars).
int BuildBreadthDataBoxLines(const BarRecord& shown, const ModelRecord& model, int bar, bool burstsOn, float level,
                             DataBoxLine out[kDataBoxMaxLines]);

// Not flat: 8 font heights wide (or minWidth, when wider) and 12 high at every
// interval; flat: the client width wide and font height + 6 high; at the
// bottom edge while the crosshair is in the upper half, else at the top.
DataBoxRect ComputeBreadthDataBoxRect(bool flat, int fontHeight, int clientWidth, int clientHeight, int crosshairY,
                                      int minWidth = 0);

// Column of the values (labels at x 5).
constexpr int BreadthDataBoxValueX(int fontHeight) { return 4 * fontHeight + 5; }

// The width in pixels of a text drawn in the data box's font.
using DataBoxTextWidth = std::function<int(const char* text)>;

struct BreadthDataBoxColumns {
    int valueX = 0;  // the values' column
    int width = 0;   // the box's width
};
// The columns for the lines, from their texts measured in the box's font: the
// values a blank after the widest label, never left of BreadthDataBoxValueX;
// the box a blank past the widest value and past the date line (drawn from
// x 5), never narrower than 8 font heights. The values are measured at least
// as wide as an eight-digit volume, so the box keeps its width while the
// crosshair moves over bars of smaller volumes.
BreadthDataBoxColumns MeasureBreadthDataBoxColumns(int fontHeight, const DataBoxLine* lines, int count,
                                                   const DataBoxTextWidth& width);
