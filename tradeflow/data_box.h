// The chart window's data box: the lines it shows for the bar under the
// crosshair, its size and place, and the one-line "flat" form.
#pragma once

#include <cstddef>
#include <cstdint>

struct ChartRecord;

constexpr int kDataBoxMaxLines = 13;
constexpr size_t kDataBoxFlatChars = 255;  // characters of the flat line, terminator not counted

struct DataBoxLine {
    char label[16] = {};  // empty on the date line
    char value[40] = {};
    bool sectionStart = false;  // lies font height + 10 below the line before, not font height
};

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

// The flat form: the date and two blanks, then each further line as label,
// blank, value and two blanks; cut to kDataBoxFlatChars characters.
void FormatDataBoxFlat(const DataBoxLine* lines, int count, char* out, size_t size);

struct DataBoxRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// Not flat: 13 font heights high in display modes 2, 4 and 5, else 15; 11
// font heights + 10 wide at the 1-minute interval, else 12 + 10 (the widest
// line, "Diff This Bar:" with a ten-digit value from x 6f + 5, fits in that).
// Flat: the client width wide, font height + 6 high. The box sits at the
// bottom edge while the crosshair is in the upper half (y < height / 2), else
// at the top edge.
DataBoxRect ComputeDataBoxRect(bool flat, int displayMode, int interval, int fontHeight, int clientWidth,
                               int clientHeight, int crosshairY);

// y of each line of the non-flat box: top + 5 for the first, then one font
// height further per line, font height + 10 before a section start.
void DataBoxLineRows(const DataBoxLine* lines, int count, int top, int fontHeight, int rows[kDataBoxMaxLines]);
