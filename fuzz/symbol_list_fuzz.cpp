// Symbol-list files "*.lst" and filter-list files "*.kvq" through their
// readers: lines and tokens stay within their bounds whatever the file holds,
// and a symbol list written again reads back the same.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "symbol_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("UserLists/fuzz.lst", data, size);
    SymbolList list;
    FUZZ_CHECK(ReadSymbolListFile(path.c_str(), &list));
    FUZZ_CHECK(list.title.size() < kListLineSize);
    for (const std::string& e : list.entries) FUZZ_CHECK(!e.empty() && e.size() < kListLineSize);

    SymbolList filters;
    FUZZ_CHECK(ReadFilterListFile(path.c_str(), &filters));
    for (const std::string& e : filters.entries) FUZZ_CHECK(!e.empty() && e.size() < kListLineSize);

    // Entries are single tokens without line ends: they survive a round trip.
    if (list.title.empty()) return 0;
    const std::string again = ScratchFolder() + "UserLists/again.lst";
    FUZZ_CHECK(WriteSymbolListFile(again.c_str(), list));
    SymbolList back;
    FUZZ_CHECK(ReadSymbolListFile(again.c_str(), &back));
    FUZZ_CHECK(back.entries == list.entries);
    return 0;
}
