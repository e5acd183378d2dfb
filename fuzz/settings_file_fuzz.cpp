// "PVLK_QV.set" through ReadSettingsFile: any file, cut short, over-long or
// damaged, gives settings within the dialogs' ranges, and what was read is
// written and read back unchanged.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "settings_checks.h"
#include "settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile(kSettingsFileName, data, size);
    TradeflowSettings s;
    FUZZ_CHECK(ReadSettingsFile(path.c_str(), &s));
    CheckSettingsHeld(s);

    // A file that held everything is exactly what the defaults were replaced with.
    const std::vector<uint8_t> bytes = SettingsBytes(s);
    TradeflowSettings again;
    DecodeSettingsFile(bytes.data(), bytes.size(), &again);
    ClampSettings(&again);
    FUZZ_CHECK(SettingsBytes(again) == bytes);
    return 0;
}
