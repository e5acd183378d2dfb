// The ranges ClampSettings promises, checked after each settings read, and
// the bytes a set of settings is written as.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "settings.h"

// A byte flag read from any file must end as 0 or 1; any other value means the clamping let it
// through.
inline bool IsFlag(uint8_t v) { return v == 0 || v == 1; }

// Several bounds depend on barsHeld, so its own range is checked first; e.g. barsShown must sit
// within its limits and not exceed barsHeld.
inline void CheckSettingsHeld(const TradeflowSettings& s) {
    FUZZ_CHECK(s.barsHeld >= kMinBarsHeld && s.barsHeld <= kMaxBarsHeld);
    FUZZ_CHECK(s.barsShown >= kMinBarsShown && s.barsShown <= kMaxBarsShown && s.barsShown <= s.barsHeld);
    FUZZ_CHECK(s.movingAverageLength >= 1 && s.movingAverageLength <= s.barsHeld);
    FUZZ_CHECK(s.volumeOnPriceBins >= kMinVolumeOnPriceBins);
    // The bin count may pass the fixed maximum only while it stays at or below barsHeld.
    FUZZ_CHECK(s.volumeOnPriceBins <= kMaxFixedVolumeOnPriceBins || s.volumeOnPriceBins <= s.barsHeld);
    FUZZ_CHECK(s.volumeOnPriceSegments >= kMinSegmentsSetting && s.volumeOnPriceSegments <= kMaxSegmentsSetting);
    FUZZ_CHECK(s.displayMode >= kMinDisplayMode && s.displayMode <= kMaxDisplayMode);
    FUZZ_CHECK(s.tradeFilter <= kMaxTradeFilter);
    FUZZ_CHECK(s.penStyle >= 0 && s.penStyle <= kMaxPenStyle);
    FUZZ_CHECK(s.dataBoxFontSize >= kMinDataBoxFontSize && s.dataBoxFontSize <= s.barsHeld);
    FUZZ_CHECK(s.priceScaler >= 0.0f && s.priceScaler <= 1.0f);
    FUZZ_CHECK(s.volumeScaler >= 0.0f && s.volumeScaler <= 1.0f);
    FUZZ_CHECK(s.chartSpikeCutoff >= 0.0 && s.chartSpikeCutoff <= kMaxChartSpikeCutoff);
    FUZZ_CHECK(s.burstSpikeCutoff >= 0.0 && s.burstSpikeCutoff <= kMaxBurstSpikeCutoff);
    FUZZ_CHECK(IsFlag(s.gridOn) && IsFlag(s.flowBarsOn) && IsFlag(s.separatorsOn) && IsFlag(s.sumbrookLineOn));
    FUZZ_CHECK(IsFlag(s.flipColors) && IsFlag(s.volumeOnPriceOn) && IsFlag(s.absolutePricing) && IsFlag(s.dataBoxFlat));
    // The folder must hold a NUL inside its array so it can be read as a C string.
    FUZZ_CHECK(std::memchr(s.jpegFolder, '\0', sizeof s.jpegFolder) != nullptr);
}

// A full-size file image; comparing two of these compares every byte that would be written.
inline std::vector<uint8_t> SettingsBytes(const TradeflowSettings& s) {
    std::vector<uint8_t> out(kSettingsFileBytes);
    EncodeSettingsFile(s, out.data());
    return out;
}
