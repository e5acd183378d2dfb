/*
 * Reads the client's command line into CommandLineOptions and derives the window's start position
 * in a cascade of copies. ParseCommandLine keeps a bounded copy of the text and splits it with
 * CopyToken into ten fixed fields. It converts those fields with saturating integer reads, then
 * corrects the interval and the trade filter. ComputeCascadePosition then works from the parsed
 * options.
 */
#include "command_line.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "field_helpers.h"

namespace {

// The C library's integer reading, held to the int range instead of overflowing.
int32_t FieldToInt(const char* field) {
    // strtoll gives 0 for a field without digits and its long long limits for huge numbers; both
    // are then held to the int range.
    long long v = std::strtoll(field, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

// The same clamp, applied to the cascade products computed in 64 bits.
int32_t Saturate(long long v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int32_t(v);
}

}  // namespace

bool IsRequestableInterval(int interval) {
    switch (interval) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 10:
    case 15:
    case 30:
    case 60:
    case 240:
    case 1000:
    case 10000:
        return true;
    default:
        return false;
    }
}

void ParseCommandLine(const char* text, CommandLineOptions* options) {
    // Only the kept part of the command line counts.
    char kept[kCommandLineChars + 1] = {};
    if (text != nullptr) {
        // strnlen stops at 255 characters, and kept is zero-filled with one extra byte, so the
        // copy stays terminated.
        const size_t length = strnlen(text, kCommandLineChars);
        std::memcpy(kept, text, length);
    }

    // Zero-filled, so fields past the end of the text are empty and read as 0.
    char fields[kCommandLineFields][kCommandFieldChars + 1] = {};
    const char* next = kept;
    // Each CopyToken call returns where the next field starts.
    for (int i = 0; i < kCommandLineFields; ++i) next = CopyToken(next, fields[i], sizeof fields[i], ' ');

    // Built locally and stored only at the end, so *options is written once, with the checks
    // already applied.
    CommandLineOptions o;
    std::memcpy(o.symbol, fields[0], sizeof o.symbol);
    o.interval = FieldToInt(fields[1]);
    // The cast keeps the low byte, so 259 becomes 3.
    o.displayMode = uint8_t(FieldToInt(fields[2]));
    o.tradeFilter = uint8_t(FieldToInt(fields[3]));
    o.windowNumber = FieldToInt(fields[4]);
    o.columnXStep = FieldToInt(fields[5]);
    o.columnYStep = FieldToInt(fields[6]);
    o.windowsPerRow = FieldToInt(fields[7]);
    o.rowXStep = FieldToInt(fields[8]);
    o.readSymbolSettings = uint8_t(FieldToInt(fields[9]));

    // An interval without an IntervalCode would request with the code of
    // whatever interval came before it.
    if (!IsRequestableInterval(o.interval)) o.interval = 1;
    // Checked after the byte cut: 259 becomes 3 and then 0, while 258 becomes 2 and stays.
    if (o.tradeFilter > 2) o.tradeFilter = 0;
    *options = o;
}

CascadePosition ComputeCascadePosition(const CommandLineOptions& options, bool withArguments, bool positionFileExists) {
    CascadePosition p;
    if (options.windowNumber == 0 || positionFileExists || !withArguments) return p;
    if (options.windowsPerRow == 0) return p;
    // 64-bit throughout: every field is a command-line number.
    const long long n = options.windowNumber;
    const long long perRow = options.windowsPerRow;
    // Example: window 5 with two per row gives row 2 and column 1, so x = 2 * rowXStep and y = 0.
    const long long row = (n - 1) / perRow;
    const long long column = n - row * perRow;
    p.x = Saturate((column - 1) * options.columnXStep + row * options.rowXStep);
    p.y = Saturate((column - 1) * options.columnYStep);
    return p;
}
