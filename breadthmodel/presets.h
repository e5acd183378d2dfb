// The eight presets of the breadth-model client: a main symbol with the market
// internals (advancing and declining issues) that feed its model, on the
// function keys. The internals of some presets come in smaller units; their
// counts are multiplied by the preset's scale factor, in history and live.
#pragma once

constexpr int kPresetCount = 8;

struct BreadthPreset {
    const char* label;    // shown as the preset's title
    const char* symbol;   // main symbol
    const char* advance;  // advancing-issues instrument
    const char* decline;  // declining-issues instrument
    double scale;         // applied to the internals' prices
};

// Preset 1 to 8; null for any other number.
const BreadthPreset* FindPreset(int preset);

// The factor for the preset's advance and decline values: 5, 100 and 20 for
// presets 4, 5 and 6, 1 otherwise.
double PresetScaleFactor(int preset);

// The scale factor for a history block or update of `symbol` under the preset:
// the preset's factor for its advance or decline instrument, 1 for any other
// symbol (the main symbol is never scaled).
double ScaleFactorForSymbol(int preset, const char* symbol);
