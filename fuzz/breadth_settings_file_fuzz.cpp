// "PVLK_VELTM1.set" through ReadBreadthSettingsFile: any file, cut short,
// over-long or damaged, gives settings within the dialogs' ranges, and what
// was read is written and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "breadth_settings_checks.h"
#include "breadth_settings_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile(kBreadthSettingsFileName, data, size);
    BreadthSettings s;
    FUZZ_CHECK(ReadBreadthSettingsFile(path.c_str(), &s));
    CheckBreadthSettingsHeld(s);

    const std::vector<uint8_t> bytes = BreadthSettingsBytes(s);
    BreadthSettings again;
    DecodeBreadthSettingsFile(bytes.data(), bytes.size(), &again);
    ClampBreadthSettings(&again);
    FUZZ_CHECK(BreadthSettingsBytes(again) == bytes);
    return 0;
}
