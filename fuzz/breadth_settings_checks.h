// The ranges ClampBreadthSettings promises, checked after each read of a
// breadth-model settings file, and the bytes the settings are written as.
#pragma once

#include <cstring>
#include <vector>

#include "breadth_feed.h"
#include "breadth_records.h"
#include "breadth_settings.h"
#include "fuzz_support.h"

// Flags are single bytes, and any value other than 0 or 1 counts as out of range.
inline bool IsBreadthFlag(uint8_t v) { return v == 0 || v == 1; }

// Several upper bounds here are s.barsHeld rather than constants, so a bar width of 300 passes
// when barsHeld is 400 and fails when it is 200.
inline void CheckBreadthSettingsHeld(const BreadthSettings& s) {
    FUZZ_CHECK(s.barsHeld >= kMinBarsHeld && s.barsHeld <= kMaxBarsHeld);
    FUZZ_CHECK(s.barsShown >= kBreadthMinBarsShown && s.barsShown <= s.barsHeld);
    // 1000 is rejected even where IsWorkingInterval accepts it.
    FUZZ_CHECK(IsWorkingInterval(s.workingInterval) && s.workingInterval != 1000);
    FUZZ_CHECK(s.modelSelector == kShowPrimary || s.modelSelector == kShowSecondary);
    FUZZ_CHECK(s.movingAveragePeriod >= 1 && s.movingAveragePeriod <= s.barsHeld);
    FUZZ_CHECK(s.penStyle >= 0 && s.penStyle <= kBreadthMaxPenStyle);
    FUZZ_CHECK(s.barWidth >= 1 && s.barWidth <= s.barsHeld && s.volumeWidth >= 1 && s.volumeWidth <= s.barsHeld);
    FUZZ_CHECK(s.dataBoxFontSize >= kBreadthMinFontSize && s.dataBoxFontSize <= s.barsHeld);
    FUZZ_CHECK(s.spreadRequired >= kSpreadRequiredMin && s.spreadRequired <= kSpreadRequiredMax);
    // Only the outer end of each limit pair is checked: the up limit's floor and the down limit's
    // ceiling, and likewise scpLow and scpVeryHigh on the next line.
    FUZZ_CHECK(s.weightUpLimit >= kColoringLimitMin && s.weightDownLimit <= kColoringLimitMax);
    FUZZ_CHECK(s.scpLow >= kScpLimitMin && s.scpVeryHigh <= kScpLimitMax);
    FUZZ_CHECK(s.crossUpper1 >= 0 && s.crossLower2 <= 0);
    FUZZ_CHECK(s.volumeOnPriceBins >= kBreadthMinBins);
    FUZZ_CHECK(s.volumeOnPriceSegments >= kBreadthMinSegments && s.volumeOnPriceSegments <= kBreadthMaxSegments);
    FUZZ_CHECK(s.priceScaler >= 0.0f && s.priceScaler <= 1.0f && s.volumeScaler >= 0.0f && s.volumeScaler <= 1.0f);
    FUZZ_CHECK(IsBreadthFlag(s.gridOn) && IsBreadthFlag(s.volumePaneOn) && IsBreadthFlag(s.signalMode));
    FUZZ_CHECK(IsBreadthFlag(s.spreadColorsOn) && IsBreadthFlag(s.outOnCompress) && IsBreadthFlag(s.dataBoxFlat));
    // The JPEG folder name must end inside its buffer so that it can be read as a C string.
    FUZZ_CHECK(std::memchr(s.jpegFolder, '\0', sizeof s.jpegFolder) != nullptr);
}

// The buffer is exactly kBreadthSettingsFileBytes long, so two settings compare equal as vectors
// only when their file images match byte for byte.
inline std::vector<uint8_t> BreadthSettingsBytes(const BreadthSettings& s) {
    std::vector<uint8_t> out(kBreadthSettingsFileBytes);
    EncodeBreadthSettingsFile(s, out.data());
    return out;
}
