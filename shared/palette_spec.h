// A chart palette described as data: which pens and brushes each colour
// setting makes, with which style and width, which COLORDIALOG button edits
// it, and the objects of fixed colours. A program lists its palette once as a
// PaletteTable over its settings struct; building, rebuilding, re-making the
// dash-style pens and re-making one colour's objects are then loops over the
// table (ForEachPalettePen and the rest), and the platform side only turns
// each (index, style, width, colour) into an object.
//
// Pens and brushes are named by their index into the program's own arrays of
// pens and brushes (an enum of the program).
#pragma once

#include <cstddef>
#include <cstdint>

#include "colour.h"

constexpr int16_t kNoPaletteObject = -1;

enum class PenStyleSource : uint8_t {
    kSolid,
    kPenStyle,  // a dash-style pen: made with the pen-style setting
};

enum class PenWidthSource : uint8_t {
    kOnePixel,
    kBarWidth,     // the price-bar width setting
    kVolumeWidth,  // the volume width setting
};

struct PalettePen {
    int16_t pen;  // kNoPaletteObject: none
    PenStyleSource style;
    PenWidthSource width;
    // Re-made (solid) whenever the dash-style pens are, although it is not one.
    bool withDashPens;
};
constexpr PalettePen kNoPalettePen = {kNoPaletteObject, PenStyleSource::kSolid, PenWidthSource::kOnePixel, false};
constexpr PalettePen SolidPen(int16_t pen) { return {pen, PenStyleSource::kSolid, PenWidthSource::kOnePixel, false}; }
constexpr PalettePen DashStylePen(int16_t pen) {
    return {pen, PenStyleSource::kPenStyle, PenWidthSource::kOnePixel, false};
}

template <typename Settings>
struct PaletteColour {
    uint32_t Settings::*setting;
    int button;  // its COLORDIALOG Set button, 0 for none
    bool strip;  // its button repaints the statistics strip instead of the chart
    PalettePen pens[2];
    // Its brushes; the first one paints the colour's swatch in COLORDIALOG.
    int16_t brushes[2];
};

// An object of a colour that is no setting.
struct PaletteFixed {
    int16_t index;
    uint32_t colour;
};

template <typename Settings>
struct PaletteTable {
    const PaletteColour<Settings>* colours;
    size_t colourCount;
    const PaletteFixed* fixedPens;
    size_t fixedPenCount;
    const PaletteFixed* fixedBrushes;
    size_t fixedBrushCount;
    int penCount;
    int brushCount;
};

// How a pen is made.
struct PenMake {
    int style;  // 0 solid, 1 dash, 2 dot
    int width;  // pixels, at least 1
    uint32_t colour;
};

// The widths of the pens that have one: the settings', or 1 and 1 while
// COLORDIALOG is open.
struct PenWidths {
    int32_t barWidth = 1;
    int32_t volumeWidth = 1;
};

constexpr int PalettePenWidth(const PalettePen& p, const PenWidths& widths) {
    const int32_t w = p.width == PenWidthSource::kBarWidth      ? widths.barWidth
                      : p.width == PenWidthSource::kVolumeWidth ? widths.volumeWidth
                                                                : 1;
    return w > 1 ? w : 1;
}

constexpr PenMake PalettePenMake(const PalettePen& p, uint32_t colour, int32_t penStyleSetting,
                                 const PenWidths& widths) {
    return {p.style == PenStyleSource::kPenStyle ? DashPenStyle(penStyleSetting) : 0, PalettePenWidth(p, widths),
            colour & 0xFFFFFF};
}

// A table is sound when every pen index 0 .. penCount-1 and every brush index
// 0 .. brushCount-1 is made by exactly one entry, and no index lies outside.
// Meant for static_assert next to each table.
template <typename Settings>
constexpr bool PaletteTableIsSound(const PaletteTable<Settings>& t) {
    for (int kind = 0; kind < 2; ++kind) {
        const int count = kind == 0 ? t.penCount : t.brushCount;
        for (int index = -1; index <= count; ++index) {
            int uses = 0;
            bool outside = false;
            auto see = [&](int16_t i) {
                if (i == kNoPaletteObject) return;
                if (i < 0 || i >= count) outside = true;
                if (i == index) ++uses;
            };
            for (size_t c = 0; c < t.colourCount; ++c) {
                const PaletteColour<Settings>& colour = t.colours[c];
                if (kind == 0) {
                    see(colour.pens[0].pen);
                    see(colour.pens[1].pen);
                } else {
                    see(colour.brushes[0]);
                    see(colour.brushes[1]);
                }
            }
            const PaletteFixed* fixed = kind == 0 ? t.fixedPens : t.fixedBrushes;
            const size_t fixedCount = kind == 0 ? t.fixedPenCount : t.fixedBrushCount;
            for (size_t f = 0; f < fixedCount; ++f) see(fixed[f].index);
            if (outside) return false;
            if (index >= 0 && index < count && uses != 1) return false;
        }
    }
    return true;
}

// The pens that are re-made when the pen style changes: the dash-style pens
// and those made with them.
template <typename Settings, typename F>
void ForEachDashRebuildPen(const PaletteTable<Settings>& t, const Settings& s, int32_t penStyleSetting,
                           const PenWidths& widths, F f) {
    for (size_t c = 0; c < t.colourCount; ++c) {
        const PaletteColour<Settings>& colour = t.colours[c];
        for (const PalettePen& p : colour.pens) {
            if (p.pen == kNoPaletteObject) continue;
            if (p.style != PenStyleSource::kPenStyle && !p.withDashPens) continue;
            f(p.pen, PalettePenMake(p, s.*colour.setting, penStyleSetting, widths));
        }
    }
}

// One colour's objects, to re-make after its Set button:
// pen(int, const PenMake&) and brush(int, uint32_t).
template <typename Settings, typename PenF, typename BrushF>
void ForEachObjectOfColour(const PaletteColour<Settings>& colour, const Settings& s, int32_t penStyleSetting,
                           const PenWidths& widths, PenF pen, BrushF brush) {
    for (const PalettePen& p : colour.pens) {
        if (p.pen != kNoPaletteObject) pen(p.pen, PalettePenMake(p, s.*colour.setting, penStyleSetting, widths));
    }
    for (int16_t b : colour.brushes) {
        if (b != kNoPaletteObject) brush(b, (s.*colour.setting) & 0xFFFFFF);
    }
}

// Every object of the palette, as for building it whole.
template <typename Settings, typename PenF, typename BrushF>
void ForEachPaletteObject(const PaletteTable<Settings>& t, const Settings& s, int32_t penStyleSetting,
                          const PenWidths& widths, PenF pen, BrushF brush) {
    for (size_t c = 0; c < t.colourCount; ++c) {
        ForEachObjectOfColour(t.colours[c], s, penStyleSetting, widths, pen, brush);
    }
    for (size_t k = 0; k < t.fixedPenCount; ++k) {
        pen(t.fixedPens[k].index, PenMake{0, 1, t.fixedPens[k].colour & 0xFFFFFF});
    }
    for (size_t k = 0; k < t.fixedBrushCount; ++k) {
        brush(t.fixedBrushes[k].index, t.fixedBrushes[k].colour & 0xFFFFFF);
    }
}

// The colour a COLORDIALOG button edits; null for another id.
template <typename Settings>
const PaletteColour<Settings>* PaletteColourOfButton(const PaletteTable<Settings>& t, int button) {
    if (button == 0) return nullptr;
    for (size_t c = 0; c < t.colourCount; ++c) {
        if (t.colours[c].button == button) return &t.colours[c];
    }
    return nullptr;
}
