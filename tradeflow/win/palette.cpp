/*
 * Builds and replaces the palette's GDI pens, brushes and fonts from the colour settings. A table
 * maps each colour setting, through pointers to members, to up to two pens (each solid or in the
 * settings' dash style) and up to two brushes. Fixed-colour pens and brushes, and a cursor pen
 * derived from the price-bar and background colours, complete the set. Each object is passed to
 * watched_ through Drop before it is replaced or deleted. ForEachObject walks the same tables, so
 * deleting and counting cover what creation makes. CreatePensAndBrushes builds the whole set;
 * RecreateColourObjects and RecreateDashPens rebuild parts of it after a setting changes.
 */
#include "palette.h"

#include <algorithm>
#include <vector>

#include "settings_dialog_logic.h"

namespace {

using PenMember = GdiPen ChartPalette::*;
using BrushMember = GdiBrush ChartPalette::*;
using ColourMember = uint32_t TradeflowSettings::*;

// A pen slot and whether it takes the dash style of settings_.penStyle (true) or is drawn solid
// (false).
struct PenSpec {
    PenMember pen;
    bool dashStyle;
};

}  // namespace

// Which objects each colour setting makes. The first brush is the one the
// colour dialog's swatch shows, except for the strip background, whose
// swatch brush is its second.
struct ColourSpec {
    PaletteColour colour;
    ColourMember setting;
    // Unused slots are null (kNoPen or nullptr), and every loop skips them; for example Grid makes
    // gridPen solid and gridLinePen dashed, both from gridColor.
    PenSpec pens[2];
    BrushMember brushes[2];
};

namespace {

// The empty pen slot: no member, so loops skip it and the dash flag is never read.
constexpr PenSpec kNoPen = {nullptr, false};

// Looked up by a first-match linear search, so each PaletteColour is listed once; a colour absent
// here has no setting, no objects and no swatch.
const ColourSpec kColours[] = {
    {PaletteColour::GraphBackground,
     &TradeflowSettings::graphBackColor,
     {{&ChartPalette::backgroundPen, false}, kNoPen},
     {&ChartPalette::backgroundBrush, nullptr}},
    {PaletteColour::StripBackground,
     &TradeflowSettings::stripBackColor,
     {kNoPen, kNoPen},
     {&ChartPalette::stripBackBrush, &ChartPalette::stripSwatchBrush}},
    {PaletteColour::StripFieldBackground,
     &TradeflowSettings::stripFieldBackColor,
     {kNoPen, kNoPen},
     {&ChartPalette::stripFieldBackBrush, nullptr}},
    {PaletteColour::StripFieldText,
     &TradeflowSettings::stripFieldTextColor,
     {kNoPen, kNoPen},
     {&ChartPalette::stripFieldTextBrush, nullptr}},
    {PaletteColour::StripLabelText,
     &TradeflowSettings::stripLabelTextColor,
     {kNoPen, kNoPen},
     {&ChartPalette::stripLabelTextBrush, nullptr}},
    {PaletteColour::PriceBars,
     &TradeflowSettings::priceBarColor,
     {{&ChartPalette::priceBarPen, false}, kNoPen},
     {&ChartPalette::priceBarBrush, nullptr}},
    {PaletteColour::PriceClose,
     &TradeflowSettings::priceCloseColor,
     {{&ChartPalette::closePen, false}, kNoPen},
     {&ChartPalette::closeBrush, nullptr}},
    {PaletteColour::Volume,
     &TradeflowSettings::volumeColor,
     {{&ChartPalette::volumePen, false}, kNoPen},
     {&ChartPalette::volumeBrush, nullptr}},
    {PaletteColour::TimeText,
     &TradeflowSettings::timeTextColor,
     {{&ChartPalette::timeTextPen, false}, kNoPen},
     {&ChartPalette::timeTextBrush, nullptr}},
    {PaletteColour::Grid,
     &TradeflowSettings::gridColor,
     {{&ChartPalette::gridPen, false}, {&ChartPalette::gridLinePen, true}},
     {&ChartPalette::gridBrush, nullptr}},
    {PaletteColour::LegendText,
     &TradeflowSettings::legendTextColor,
     {{&ChartPalette::legendTextPen, false}, kNoPen},
     {&ChartPalette::legendTextBrush, nullptr}},
    {PaletteColour::DaySeparator,
     &TradeflowSettings::separatorColor,
     {{&ChartPalette::separatorPen, true}, kNoPen},
     {&ChartPalette::separatorBrush, nullptr}},
    {PaletteColour::Crosshair,
     &TradeflowSettings::crosshairColor,
     {{&ChartPalette::crosshairPen, true}, kNoPen},
     {&ChartPalette::crosshairBrush, nullptr}},
    {PaletteColour::Trendline,
     &TradeflowSettings::trendlineColor,
     {{&ChartPalette::trendlinePen, false}, kNoPen},
     {&ChartPalette::trendlineBrush, nullptr}},
    {PaletteColour::MovingAverage,
     &TradeflowSettings::movingAverageColor,
     {{&ChartPalette::movingAveragePen, true}, kNoPen},
     {nullptr, nullptr}},
    {PaletteColour::Sumbrook,
     &TradeflowSettings::sumbrookLineColor,
     {{&ChartPalette::sumbrookPen, false}, kNoPen},
     {&ChartPalette::sumbrookBrush, nullptr}},
    {PaletteColour::ModeLine2,
     &TradeflowSettings::modeLine2Color,
     {{&ChartPalette::modeLine2Pen, false}, kNoPen},
     {nullptr, nullptr}},
    {PaletteColour::ModeLine3,
     &TradeflowSettings::modeLine3Color,
     {{&ChartPalette::modeLine3Pen, false}, kNoPen},
     {nullptr, nullptr}},
    {PaletteColour::UpVolume,
     &TradeflowSettings::upVolumeColor,
     {{&ChartPalette::upPen, false}, kNoPen},
     {&ChartPalette::upBrush, nullptr}},
    {PaletteColour::DownVolume,
     &TradeflowSettings::downVolumeColor,
     {{&ChartPalette::downPen, false}, kNoPen},
     {&ChartPalette::downBrush, nullptr}},
    {PaletteColour::VolumeOnPrice,
     &TradeflowSettings::volumeOnPriceColor,
     {{&ChartPalette::volumeOnPricePen, false}, kNoPen},
     {&ChartPalette::volumeOnPriceBrush, nullptr}},
    {PaletteColour::DataBoxBackground,
     &TradeflowSettings::dataBoxBackColor,
     {kNoPen, kNoPen},
     {&ChartPalette::dataBoxBackBrush, nullptr}},
    {PaletteColour::DataBoxForeground,
     &TradeflowSettings::dataBoxForeColor,
     {kNoPen, kNoPen},
     {&ChartPalette::dataBoxForeBrush, nullptr}},
    {PaletteColour::DataBoxText,
     &TradeflowSettings::dataBoxTextColor,
     {kNoPen, kNoPen},
     {&ChartPalette::dataBoxTextBrush, nullptr}},
    {PaletteColour::BurstLow,
     &TradeflowSettings::burstLowColor,
     {{&ChartPalette::burstLowPen, false}, kNoPen},
     {&ChartPalette::burstLowBrush, nullptr}},
    {PaletteColour::BurstModerate,
     &TradeflowSettings::burstModerateColor,
     {{&ChartPalette::burstModeratePen, false}, kNoPen},
     {&ChartPalette::burstModerateBrush, nullptr}},
    {PaletteColour::BurstHigh,
     &TradeflowSettings::burstHighColor,
     {{&ChartPalette::burstHighPen, false}, kNoPen},
     {&ChartPalette::burstHighBrush, nullptr}},
    {PaletteColour::BurstCapper,
     &TradeflowSettings::burstCapperColor,
     {{&ChartPalette::burstCapperPen, false}, kNoPen},
     {&ChartPalette::burstCapperBrush, nullptr}},
};

// Pens whose colour is a constant rather than a setting; only CreatePensAndBrushes makes them, and
// no recreate call touches them.
struct FixedPen {
    PenMember pen;
    uint32_t colour;
};
const FixedPen kFixedPens[] = {
    {&ChartPalette::flowUpPen, kFlowUpColour},
    {&ChartPalette::flowDownPen, kFlowDownColour},
    {&ChartPalette::companionPen, kCompanionLineColour},
};
// Brushes of constant colour, made like the fixed pens only in CreatePensAndBrushes.
struct FixedBrush {
    BrushMember brush;
    uint32_t colour;
};
const FixedBrush kFixedBrushes[] = {
    {&ChartPalette::clockFreshBrush, kClockFreshColour},
    {&ChartPalette::clockStaleBrush, kClockStaleColour},
};

const PenMember kDashPens[] = {&ChartPalette::gridLinePen, &ChartPalette::separatorPen, &ChartPalette::crosshairPen,
                               &ChartPalette::movingAveragePen};

// Keeps the low 24 bits, the red, green and blue bytes of a COLORREF; for example 0x01FF8000
// becomes 0x00FF8000.
COLORREF Colour(uint32_t value) { return static_cast<COLORREF>(value & 0xFFFFFF); }

// Returns null for a colour not in kColours, which each caller below treats as nothing to do.
const ColourSpec* SpecOf(PaletteColour colour) {
    for (const ColourSpec& spec : kColours) {
        if (spec.colour == colour) return &spec;
    }
    return nullptr;
}

}  // namespace

// Pens and brushes are dropped first, then the fonts, all through watched_.
TradeflowPalette::~TradeflowPalette() {
    DeleteGdiObjects();
    DeleteFonts();
}

// The single path by which a pen, brush or cursor pen is released before it is reset or deleted.
template <typename Handle>
void TradeflowPalette::Drop(GdiObject<Handle>& object) {
    watched_.Drop(object);
}

// Every pen is one pixel wide; a dash pen's style comes from the settings at creation time, so a
// later pen-style change needs RecreateDashPens.
HPEN TradeflowPalette::MakePen(uint32_t colour, bool dashStyle) const {
    const int style = dashStyle ? DashPenStyle(settings_.penStyle) : PS_SOLID;
    return CreateCountedPen(style, 1, Colour(colour));
}

// Reads the setting's current value and drops each old object before resetting its slot, so the
// previous handle goes through watched_ rather than being replaced directly.
void TradeflowPalette::MakeColourObjects(const ColourSpec& spec) {
    const uint32_t colour = settings_.*spec.setting;
    for (const PenSpec& pen : spec.pens) {
        if (pen.pen == nullptr) continue;
        Drop(this->*pen.pen);
        (this->*pen.pen).reset(MakePen(colour, pen.dashStyle));
    }
    for (BrushMember brush : spec.brushes) {
        if (brush == nullptr) continue;
        Drop(this->*brush);
        (this->*brush).reset(CreateCountedBrush(Colour(colour)));
    }
}

// Its colour depends on two settings, so RecreateColourObjects rebuilds it when either the
// price-bar or the graph background colour changes.
void TradeflowPalette::MakeCursorPen() {
    Drop(cursorPen);
    cursorPen.reset(
        CreateCountedPen(PS_SOLID, 1, Colour(CursorPenColour(settings_.priceBarColor, settings_.graphBackColor))));
}

// Visits the objects in creation order: each table entry's pens then brushes, the fixed pens, the
// fixed brushes, then the cursor pen; the fonts are not visited.
template <typename F>
void TradeflowPalette::ForEachObject(F f) {
    for (const ColourSpec& spec : kColours) {
        for (const PenSpec& pen : spec.pens) {
            if (pen.pen != nullptr) f(this->*pen.pen);
        }
        for (BrushMember brush : spec.brushes) {
            if (brush != nullptr) f(this->*brush);
        }
    }
    for (const FixedPen& pen : kFixedPens) f(this->*pen.pen);
    for (const FixedBrush& brush : kFixedBrushes) f(this->*brush.brush);
    f(cursorPen);
}

// Deletes any existing set first, so it can run again, for example after the settings are
// reloaded.
void TradeflowPalette::CreatePensAndBrushes() {
    DeleteGdiObjects();
    for (const ColourSpec& spec : kColours) MakeColourObjects(spec);
    for (const FixedPen& pen : kFixedPens) (this->*pen.pen).reset(CreateCountedPen(PS_SOLID, 1, Colour(pen.colour)));
    for (const FixedBrush& brush : kFixedBrushes) (this->*brush.brush).reset(CreateCountedBrush(Colour(brush.colour)));
    MakeCursorPen();
}

// Rebuilds only the pens flagged for dash style (the grid line, separator, crosshair and
// moving-average pens), each in its setting's current colour; solid pens and brushes keep their
// handles.
void TradeflowPalette::RecreateDashPens() {
    for (const ColourSpec& spec : kColours) {
        for (const PenSpec& pen : spec.pens) {
            if (pen.pen == nullptr || !pen.dashStyle) continue;
            Drop(this->*pen.pen);
            (this->*pen.pen).reset(MakePen(settings_.*spec.setting, true));
        }
    }
}

void TradeflowPalette::DeleteGdiObjects() {
    ForEachObject([this](auto& object) { Drop(object); });
}

// Counts the non-empty handles among the objects ForEachObject visits, so it reaches zero after
// DeleteGdiObjects.
int TradeflowPalette::ObjectCount() {
    int count = 0;
    ForEachObject([&count](auto& object) { count += object ? 1 : 0; });
    return count;
}

// Gives a caller the settings field behind a colour to edit in place; null when the colour has no
// entry.
uint32_t* PaletteColourSetting(TradeflowSettings& settings, PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    return spec != nullptr ? &(settings.*spec->setting) : nullptr;
}

// Call after a colour setting has changed; an unknown colour is ignored and nothing is rebuilt.
void TradeflowPalette::RecreateColourObjects(PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    if (spec == nullptr) return;
    MakeColourObjects(*spec);
    if (colour == PaletteColour::PriceBars || colour == PaletteColour::GraphBackground) MakeCursorPen();
}

HBRUSH TradeflowPalette::SwatchBrush(PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    if (spec == nullptr) return nullptr;
    if (colour == PaletteColour::StripBackground) return (this->*spec->brushes[1]).get();
    return spec->brushes[0] != nullptr ? (this->*spec->brushes[0]).get() : nullptr;
}

// The axis font height is fixed while the data box size comes from the settings; both are created
// through watched_.
void TradeflowPalette::CreateFonts() { fonts.Create(kTradeflowAxisFontHeight, settings_.dataBoxFontSize, watched_); }

void TradeflowPalette::DeleteFonts() { fonts.Delete(watched_); }

// Only the data box font is remade, after its size setting changes; the axis font stays.
void TradeflowPalette::RecreateDataBoxFont() { fonts.RecreateDataBoxFont(settings_.dataBoxFontSize, watched_); }

// Registers a device context with watched_, the same object every Drop and font call goes through.
void TradeflowPalette::WatchDC(HDC dc) { watched_.Watch(dc); }

void TradeflowPalette::UnwatchDC(HDC dc) { watched_.Unwatch(dc); }
