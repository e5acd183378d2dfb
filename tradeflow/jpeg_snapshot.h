// The trade-flow client's JPEG snapshots, without the platform: the caption
// box texts, the picture paths and the seven-picture sequence's file names and
// its switching of display mode and trade filter between pictures.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kJpegQuality = 75;
constexpr int kSnapshotSteps = 7;  // steps 0 .. 6
constexpr const char* kSnapshotTitle = "Sumbrook Analytic";
constexpr size_t kSnapshotPathChars = 1400;  // the JPG folder (1063) and the rest

// What the caption shows of the chart.
struct SnapshotChart {
    const char* symbol = "";
    const char* description = "";
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;  // newest bar
    int interval = 0;                                        // minutes; 1000 daily, 10000 weekly
};

// The lines of the caption box, top to bottom, and the picture's path.
struct SnapshotCaption {
    char symbolLine[29];    // y 2
    char dateLine[32];      // y 14
    char intervalLine[32];  // y 26: the interval's caption, or the date line again
    char modeLine[48];      // y 38
    char titleLine[256];    // y 56
    char path[kSnapshotPathChars];
    bool pathFits;  // false: the path did not fit and is empty
};

// "Buy/Sell - ", "MarketPressure - ", "Liquidity - ", "RawTick - " for modes
// 1, 2, 4, 5; "" for others. Filters: "All", "AlgosOnly", "DarkPoolOnly".
const char* DisplayModeText(int mode);
const char* TradeFilterText(int filter);

void BuildSnapshotCaption(const SnapshotChart& chart, const char* title, const char* folder, const char* baseName,
                          int filter, int mode, SnapshotCaption* out);

// "sumbr_<symbol>_1" .. "sumbr_<symbol>_6" for steps 0 .. 5, "sumbr_<symbol>"
// for step 6, the symbol in its file-name form. False, with out empty, for a
// symbol that makes no file name or a step outside 0 .. 6.
bool SnapshotBaseName(const char* symbol, int step, char* out, size_t size);

// What the sequence switches to after a step: a mode of 0 leaves the mode.
// After step 5 the mode and filter return to 1 and 0; after step 6 nothing.
struct SnapshotSwitch {
    uint8_t mode;   // 0: unchanged
    int8_t filter;  // -1: unchanged
};
SnapshotSwitch SnapshotSwitchAfter(int step);
