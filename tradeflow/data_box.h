// The trade-flow client's data box: the lines it shows for the bar under the
// crosshair and its size (the shared lines, the flat form and the rows:
// data_box_lines.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "data_box_lines.h"

struct ChartRecord;

struct DataBoxOptions {
    int displayMode = 2;
    bool flipTradesRemoved = true;
    int tradeFilter = 0;
    bool burstsOn = false;
    float level = 0.0f;  // price at the crosshair's row
};

// Lines for bar `bar` (held to 0 .. N-1): date, High, Low, Close, Open, Vol
// (or Bursts), then the flow group of the display mode in the trade filter's
// series (Sumbr, Diff This Bar, Up, Down, and FlipUps, FlipDowns in modes 1
// and 3) and the Level. A display mode outside 1 .. 5 or a trade filter
// outside 0 .. 2 leaves out the flow lines and the level. Returns the number
// of lines (0 for a record without bars).
int BuildDataBoxLines(const ChartRecord& r, int bar, const DataBoxOptions& o, DataBoxLine out[kDataBoxMaxLines]);

// Not flat: 13 font heights high in display modes 2, 4 and 5, else 15; 11
// font heights + 10 wide at the 1-minute interval, else 12 + 10 (the widest
// line, "Diff This Bar:" with a ten-digit value from x 6f + 5, fits in that).
// Flat: the client width wide, font height + 6 high. The box sits at the
// bottom edge while the crosshair is in the upper half (y < height / 2), else
// at the top edge.
DataBoxRect ComputeDataBoxRect(bool flat, int displayMode, int interval, int fontHeight, int clientWidth,
                               int clientHeight, int crosshairY);
