// The caption box of a JPEG picture of the breadth-model client, without the
// platform: the box, its lines with their places and colours, and the
// picture's path. The shared drawing (jpeg_caption_draw.h) and encoder
// (jpeg_file.h) put it on the chart and write it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "breadth_feed.h"
#include "breadth_records.h"

constexpr size_t kBreadthJpgPathChars = 1400;  // the JPG folder (1063) and the rest
constexpr int kBreadthCaptionLines = 8;

// What the caption shows, read from the records in one go.
struct BreadthCaptionInput {
    char symbol[kBarSymbolSize] = {};  // the shown symbol
    char description[kDescriptionSize] = {};
    int month = 0, day = 0, year = 0;              // newest bar of the shown bar record
    int barHour = 0, barMinute = 0;                // ... its time
    int priorHour = 0, priorMinute = 0;            // the bar before it (its own time with one bar)
    int liveHour = 0, liveMinute = 0;              // the latest live trade
    bool hasModelBar = false;                      // the shown model holds a bar
    double weight = 0, slope = 0, priorSlope = 0;  // newest A - B, slope D, and D one bar before
    double value = 0;                              // newest V
};

// The settings the caption reads.
struct BreadthCaptionSettings {
    int workingInterval = 30;  // minutes
    int autoJpegMinutes = 1;
    bool newLegend = true;
    bool advanced = true;  // signal mode on: "Advanced Veltrane"
    int legendX = 0, legendY = 0;
};

struct BreadthCaptionLine {
    char text[64];
    int y;
    bool highlight;  // the value colour (yellow), else the text colour
};

struct BreadthCaption {
    int left, top, right, bottom;  // the box's Rectangle() bounds
    int textX;
    BreadthCaptionLine lines[kBreadthCaptionLines];
    int count;
    char path[kBreadthJpgPathChars];
    bool pathFits;  // false: the path did not fit and is empty
};

// The newest bar of bar record `barRecord` and of model `model` (0 or 1)
// under the record lock; false (input untouched) when the bar record holds no
// bars or an index is out of range.
bool GatherBreadthCaption(BreadthFeed& feed, int barRecord, int model, const char* shownSymbol,
                          BreadthCaptionInput* in);

// The lines at the legend offsets and "<folder><interval's sub-folder><baseName>.jpg".
void BuildBreadthCaption(const BreadthCaptionInput& in, const BreadthCaptionSettings& s, const char* title,
                         const char* folder, const char* baseName, BreadthCaption* out);
