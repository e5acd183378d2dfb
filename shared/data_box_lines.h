// The chart window's data box, as both programs build it: the lines of the bar
// under the crosshair (each program adds its own after the bar's date, prices
// and volume), the one-line "flat" form, the rows of the lines and where the
// box sits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bar_series.h"

constexpr int kDataBoxMaxLines = 13;
constexpr size_t kDataBoxFlatChars = 255;  // characters of the flat line, terminator not counted

struct DataBoxLine {
    char label[16] = {};  // empty on the date line
    char value[40] = {};
    bool sectionStart = false;  // lies font height + 10 below the line before, not font height
};

// The lines both programs begin with, for bar `bar` (held to 0 .. N-1): the
// date "%02d/%02d/%04d - %02d:%02d", then High, Low, Close, Open ("%0.2f";
// High starts a section) and "Vol:" (the volume truncated) or, with bursts on,
// "Bursts:" (the bar's count in `bursts`), both with thousands separators.
// Writes out[0 .. 5] and returns 6; 0 for a series without bars.
int BuildDataBoxBarLines(const BarSeries& bars, int bar, const uint32_t* bursts, bool burstsOn,
                         DataBoxLine out[kDataBoxMaxLines]);

// A line of a price ("%0.2f") or of a count (thousands separators), or of a
// label without a figure.
void SetDataBoxPrice(DataBoxLine* line, const char* label, double value, bool sectionStart = false);
void SetDataBoxCount(DataBoxLine* line, const char* label, int32_t value, bool sectionStart = false);
void SetDataBoxLabel(DataBoxLine* line, const char* label, bool sectionStart = false);

// The flat form: the date and two blanks, then each further line as label,
// blank, value and two blanks; cut to kDataBoxFlatChars characters.
void FormatDataBoxFlat(const DataBoxLine* lines, int count, char* out, size_t size);

struct DataBoxRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
// The box of the given size (not flat), or, flat, the client width wide and
// font height + 6 high; at the bottom edge while the crosshair is in the upper
// half (y < height / 2), else at the top edge. Sizes are held to 0 ..
// kPixelLimit.
DataBoxRect PlaceDataBox(bool flat, long long width, long long height, int fontHeight, int clientWidth,
                         int clientHeight, int crosshairY);

// y of each line of the non-flat box: top + 5 for the first, then one font
// height further per line, font height + 10 before a section start.
void DataBoxLineRows(const DataBoxLine* lines, int count, int top, int fontHeight, int rows[kDataBoxMaxLines]);
