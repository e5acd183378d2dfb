// The trade-flow client's command line: ten fields separated by single blanks
// that name the symbol and interval to request at start, the display mode and
// trade filter, the place of this copy in a cascade of copies started side by
// side, and whether the first request reads the symbol's settings.
//
//   PVLK_QV_CL.exe SYMBOL INTERVAL MODE FILTER WINDOW XSTEP YSTEP PERROW ROWXSTEP READSETTINGS
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kCommandLineChars = 255;  // longest command line kept; the rest is cut
constexpr size_t kCommandFieldChars = 27;  // longest field; the rest of a field is cut
constexpr int kCommandLineFields = 10;

struct CommandLineOptions {
    char symbol[kCommandFieldChars + 1] = {};
    int32_t interval = 1;       // minutes; 1000 daily, 10000 weekly
    uint8_t displayMode = 2;    // 1 to 5
    uint8_t tradeFilter = 0;    // 0 all, 1 algos only, 2 dark pool only
    int32_t windowNumber = 0;   // 0: not part of a cascade
    int32_t columnXStep = 0;    // pixels right per column
    int32_t columnYStep = 0;    // pixels down per column
    int32_t windowsPerRow = 0;  // columns per row
    int32_t rowXStep = 0;       // pixels right per row
    uint8_t readSymbolSettings = 0;
};

// True for the intervals the program can request: 1, 2, 3, 4, 5, 10, 15, 30,
// 60, 240, 1000 (daily) and 10000 (weekly).
bool IsRequestableInterval(int interval);

// Splits the text into the ten fields, in order. Each blank ends a field, so
// two blanks in a row give an empty field; fields beyond the end of the text
// are empty. The symbol is taken as typed; the other fields are read as
// decimal integers (no number gives 0, a number beyond the int range is held
// to it) and the byte fields keep the low byte. Only the first
// kCommandLineChars characters of the text count, and each field is cut to
// kCommandFieldChars characters. Checks after the split: an interval the
// program cannot request becomes 1, and a trade filter outside 0 to 2 becomes
// 0 (the chart indexes its series blocks with it). A null text gives the
// defaults with every field 0, as an empty command line would.
void ParseCommandLine(const char* text, CommandLineOptions* options);

struct CascadePosition {
    int32_t x = 0;
    int32_t y = 0;
};

// Start position of the main window. A copy with a window number, started
// with arguments, while no window-position file exists for its symbol and
// interval, takes its place in the cascade: row = (n - 1) / perRow (truncated
// toward zero), column = n - row * perRow, x = (column - 1) * xStep + row *
// rowXStep, y = (column - 1) * yStep. Rows move only to the right. Anything
// else starts at (0, 0), and so does a cascade of 0 windows per row, which has
// no rows to place the copy in. Results beyond the int range are held to it.
CascadePosition ComputeCascadePosition(const CommandLineOptions& options, bool withArguments, bool positionFileExists);
