// A window-position file ("SumbrWinPos\<symbol>_<interval>.dspos") through
// ReadWindowPositionFile: any first line, cut short, over-long or with
// numbers beyond 32 bits, is either refused or gives eleven numbers that are
// written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "window_position.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("SumbrWinPos/FUZZ_1.dspos", data, size);
    WindowPositionValues v;
    v.showCmd = 77;
    if (!ReadWindowPositionFile(path.c_str(), &v)) {
        FUZZ_CHECK(v.showCmd == 77 && v.length == 44);  // untouched
        return 0;
    }
    char line[kWindowPositionLineChars];
    FUZZ_CHECK(FormatWindowPositionLine(v, line, sizeof line));
    WindowPositionValues back;
    FUZZ_CHECK(ParseWindowPositionLine(line, &back));
    FUZZ_CHECK(std::memcmp(&back, &v, sizeof v) == 0);
    return 0;
}
