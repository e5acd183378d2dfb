/*
 * Keeps the eight presets in a fixed table indexed from 1. The scale lookups read it through
 * FindPreset and fall back to 1 for an unknown preset, a null symbol, or a symbol other than the
 * preset's advance or decline instrument.
 */
#include "presets.h"

#include <cstring>

namespace {

constexpr BreadthPreset kPresets[kPresetCount] = {
    {"SPY", "SPY", "$@IINA", "$@IIND", 1},      {"QQQ", "QQQ", "$@IIQA", "$@IIQD", 1},
    {"IWM", "IWM", "$@IIRA", "$@IIRD", 1},      {"MDY", "MDY", "$@IIYA", "$@IIYD", 5},
    {"QQQ-FM", "QQQ", "$@IIFA", "$@IIFD", 100}, {"QQQ-QW", "QQQ", "$@IIWA", "$@IIWD", 20},
    {"SPY-NW", "SPY", "$@IIBA", "$@IIBD", 1},   {"QQQ-NW", "QQQ", "$@IICA", "$@IICD", 1},
};

}  // namespace

const BreadthPreset* FindPreset(int preset) {
    // Preset numbers are 1-based, so preset 3 maps to kPresets[2].
    if (preset < 1 || preset > kPresetCount) return nullptr;
    return &kPresets[preset - 1];
}

double PresetScaleFactor(int preset) {
    const BreadthPreset* p = FindPreset(preset);
    return p != nullptr ? p->scale : 1.0;
}

double ScaleFactorForSymbol(int preset, const char* symbol) {
    const BreadthPreset* p = FindPreset(preset);
    if (p == nullptr || symbol == nullptr) return 1.0;
    if (std::strcmp(symbol, p->advance) == 0 || std::strcmp(symbol, p->decline) == 0) return p->scale;
    return 1.0;
}
