// The trade-flow client's command line through ParseCommandLine, and the
// cascade position it gives: a requestable interval, a trade filter the chart
// can index with, a symbol that ends inside its field and holds no blank, and
// no arithmetic beyond the int range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
    CommandLineOptions o;
    ParseCommandLine(text.c_str(), &o);
    FUZZ_CHECK(IsRequestableInterval(o.interval));
    FUZZ_CHECK(o.tradeFilter <= 2);
    FUZZ_CHECK(strnlen(o.symbol, sizeof o.symbol) < sizeof o.symbol);
    FUZZ_CHECK(std::strchr(o.symbol, ' ') == nullptr);
    for (const bool withArguments : {false, true}) {
        for (const bool positionFile : {false, true}) {
            const CascadePosition p = ComputeCascadePosition(o, withArguments, positionFile);
            if (!withArguments || positionFile || o.windowNumber == 0) FUZZ_CHECK(p.x == 0 && p.y == 0);
        }
    }
    return 0;
}
