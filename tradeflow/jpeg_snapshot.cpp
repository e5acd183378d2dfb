/*
 * Builds the caption texts and the file names for the JPEG snapshot sequence. BuildSnapshotCaption
 * fills every caption line from the chart and the display settings and builds the picture path.
 * SnapshotBaseName names each step's file. SnapshotSwitchAfter tells the caller which mode and
 * filter to switch to before the next step.
 */
#include "jpeg_snapshot.h"

#include <cstdio>

#include "file_names.h"
#include "jpeg_caption.h"

// Mode 3 has no text and yields "".
const char* DisplayModeText(int mode) {
    switch (mode) {
    case 1:
        return "Buy/Sell - ";
    case 2:
        return "MarketPressure - ";
    case 4:
        return "Liquidity - ";
    case 5:
        return "RawTick - ";
    default:
        return "";
    }
}

const char* TradeFilterText(int filter) {
    switch (filter) {
    case 0:
        return "All";
    case 1:
        return "AlgosOnly";
    case 2:
        return "DarkPoolOnly";
    default:
        return "";
    }
}

void BuildSnapshotCaption(const SnapshotChart& chart, const char* title, const char* folder, const char* baseName,
                          int filter, int mode, SnapshotCaption* out) {
    FormatJpgTitleLine(chart.symbol, chart.description, out->symbolLine, sizeof out->symbolLine);
    std::snprintf(out->dateLine, sizeof out->dateLine, "%02d-%02d-%04d  %02d:%02d", chart.month, chart.day, chart.year,
                  chart.hour, chart.minute);
    const JpgIntervalNames names = JpgIntervalNamesOf(chart.interval);
    // When the interval has no caption, the date line is repeated here. snprintf cuts each line to
    // its array size.
    std::snprintf(out->intervalLine, sizeof out->intervalLine, "%s",
                  names.caption != nullptr ? names.caption : out->dateLine);
    std::snprintf(out->modeLine, sizeof out->modeLine, "%s%s", DisplayModeText(mode), TradeFilterText(filter));
    std::snprintf(out->titleLine, sizeof out->titleLine, "%s", title);
    out->pathFits = BuildJpgPath(folder, names.subFolder, baseName, out->path, sizeof out->path);
}

bool SnapshotBaseName(const char* symbol, int step, char* out, size_t size) {
    // The output is emptied first, so a refusal leaves an empty name.
    if (size > 0) out[0] = '\0';
    char name[kMaxPathChars];
    if (step < 0 || step >= kSnapshotSteps || !SymbolToFileName(symbol, name, sizeof name)) return false;
    if (step == kSnapshotSteps - 1) return FormatBounded(out, size, "sumbr_%s", name);
    return FormatBounded(out, size, "sumbr_%s_%d", name, step + 1);
}

SnapshotSwitch SnapshotSwitchAfter(int step) {
    // Starting in mode 1 with filter 0, steps 0 to 2 go through filters 0, 1 and 2. Mode 4 then
    // goes through filters 0, 1 and 2 in steps 3 to 5. Step 6 changes nothing.
    switch (step) {
    case 0:
        return {0, 1};
    case 1:
        return {0, 2};
    case 2:
        return {4, 0};
    case 3:
        return {0, 1};
    case 4:
        return {0, 2};
    case 5:
        return {1, 0};  // the values kept for the end of the sequence
    default:
        return {0, -1};
    }
}
