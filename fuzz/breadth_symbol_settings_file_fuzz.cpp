// "VeltrSymDefaults\<symbol>.set" through ReadBreadthSymbolSettingsFile, as a
// preset change reads it: settings within the dialogs' ranges, the trend-line
// entries the file holds whole taken (the others kept), and a table whose
// last index always addresses entries inside it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "breadth_settings_checks.h"
#include "breadth_settings_files.h"
#include "fuzz_support.h"
#include "trendline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("VeltrSymDefaults/FUZZ.set", data, size);
    BreadthSettings s;
    std::vector<TrendlineEntry> table(kTrendlineCount);
    ClearTrendlines(table.data(), kTrendlineCount);
    table[kTrendlineCount - 1].bar1 = -77;  // kept unless the file holds that entry whole
    int entries = -1;
    FUZZ_CHECK(ReadBreadthSymbolSettingsFile(path.c_str(), &s, table.data(), &entries));
    CheckBreadthSettingsHeld(s);

    size_t whole = size > kBreadthSettingsFileBytes ? (size - kBreadthSettingsFileBytes) / kTrendlineEntryBytes : 0;
    if (whole > size_t(kTrendlineCount)) whole = kTrendlineCount;
    FUZZ_CHECK(entries == int(whole));
    const int last = TrendlineLastIndex(table.data());
    FUZZ_CHECK(last >= -1 && last < kTrendlineCount);
    if (whole < size_t(kTrendlineCount) && last >= 0) FUZZ_CHECK(table[kTrendlineCount - 1].bar1 == -77);

    // What was read is written back as a file of its full size.
    const std::string out = ScratchFolder() + "FUZZ_back.set";
    FUZZ_CHECK(WriteBreadthSymbolSettingsFile(out.c_str(), s, table.data()));
    BreadthSettings back;
    std::vector<TrendlineEntry> again(kTrendlineCount);
    int entriesBack = 0;
    FUZZ_CHECK(ReadBreadthSymbolSettingsFile(out.c_str(), &back, again.data(), &entriesBack));
    FUZZ_CHECK(entriesBack == kTrendlineCount);
    FUZZ_CHECK(BreadthSettingsBytes(back) == BreadthSettingsBytes(s));
    return 0;
}
