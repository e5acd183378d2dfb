#include "palette.h"

#include <algorithm>
#include <vector>

#include "settings_dialog_logic.h"

namespace {

using PenMember = GdiPen ChartPalette::*;
using BrushMember = GdiBrush ChartPalette::*;
using ColourMember = uint32_t TradeflowSettings::*;

struct PenSpec {
    PenMember pen;
    bool dashStyle;
};

// Which objects each colour setting makes. The first brush is the one the
// colour dialog's swatch shows, except for the strip background, whose
// swatch brush is its second.
struct ColourSpec {
    PaletteColour colour;
    ColourMember setting;
    PenSpec pens[2];
    BrushMember brushes[2];
};

constexpr PenSpec kNoPen = {nullptr, false};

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

struct FixedPen {
    PenMember pen;
    uint32_t colour;
};
const FixedPen kFixedPens[] = {
    {&ChartPalette::flowUpPen, kFlowUpColour},
    {&ChartPalette::flowDownPen, kFlowDownColour},
    {&ChartPalette::companionPen, kCompanionLineColour},
};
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

std::vector<HDC>& WatchedDCs() {
    static std::vector<HDC> dcs;
    return dcs;
}

// Puts a stock object in place of the object in every watched DC that holds
// it, so that the object can really be deleted.
void DeselectEverywhere(HGDIOBJ object) {
    if (object == nullptr) return;
    const DWORD type = GetObjectType(object);
    int stock = 0;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        stock = BLACK_PEN;
        break;
    case OBJ_BRUSH:
        stock = WHITE_BRUSH;
        break;
    case OBJ_FONT:
        stock = SYSTEM_FONT;
        break;
    default:
        return;
    }
    for (HDC dc : WatchedDCs()) {
        if (GetCurrentObject(dc, type) == object) SelectObject(dc, GetStockObject(stock));
    }
}

template <typename Handle>
void Drop(GdiObject<Handle>& object) {
    if (!object) return;
    DeselectEverywhere(object.get());
    object.reset();
}

COLORREF Colour(uint32_t value) { return static_cast<COLORREF>(value & 0xFFFFFF); }

HPEN MakePen(uint32_t colour, bool dashStyle) {
    const int style = dashStyle ? DashPenStyle(g_settings.penStyle) : PS_SOLID;
    return CreateCountedPen(style, 1, Colour(colour));
}

const ColourSpec* SpecOf(PaletteColour colour) {
    for (const ColourSpec& spec : kColours) {
        if (spec.colour == colour) return &spec;
    }
    return nullptr;
}

void MakeColourObjects(const ColourSpec& spec) {
    ChartPalette& p = ProgramPalette();
    const uint32_t colour = g_settings.*spec.setting;
    for (const PenSpec& pen : spec.pens) {
        if (pen.pen == nullptr) continue;
        Drop(p.*pen.pen);
        (p.*pen.pen).reset(MakePen(colour, pen.dashStyle));
    }
    for (BrushMember brush : spec.brushes) {
        if (brush == nullptr) continue;
        Drop(p.*brush);
        (p.*brush).reset(CreateCountedBrush(Colour(colour)));
    }
}

void MakeCursorPen() {
    ChartPalette& p = ProgramPalette();
    Drop(p.cursorPen);
    p.cursorPen.reset(
        CreateCountedPen(PS_SOLID, 1, Colour(CursorPenColour(g_settings.priceBarColor, g_settings.graphBackColor))));
}

template <typename F>
void ForEachObject(F f) {
    ChartPalette& p = ProgramPalette();
    for (const ColourSpec& spec : kColours) {
        for (const PenSpec& pen : spec.pens) {
            if (pen.pen != nullptr) f(p.*pen.pen);
        }
        for (BrushMember brush : spec.brushes) {
            if (brush != nullptr) f(p.*brush);
        }
    }
    for (const FixedPen& pen : kFixedPens) f(p.*pen.pen);
    for (const FixedBrush& brush : kFixedBrushes) f(p.*brush.brush);
    f(p.cursorPen);
}

template <typename F>
void ForEachFont(F f) {
    ChartFonts& fonts = ProgramFonts();
    f(fonts.fieldFont);
    f(fonts.valueFont);
    f(fonts.captionFont);
    f(fonts.axisFont);
    f(fonts.dataBoxFont);
}

}  // namespace

ChartPalette& ProgramPalette() {
    static ChartPalette palette;
    return palette;
}

void CreatePensAndBrushes() {
    DeleteGdiObjects();
    ChartPalette& p = ProgramPalette();
    for (const ColourSpec& spec : kColours) MakeColourObjects(spec);
    for (const FixedPen& pen : kFixedPens) (p.*pen.pen).reset(CreateCountedPen(PS_SOLID, 1, Colour(pen.colour)));
    for (const FixedBrush& brush : kFixedBrushes) (p.*brush.brush).reset(CreateCountedBrush(Colour(brush.colour)));
    MakeCursorPen();
}

void RecreateDashPens() {
    ChartPalette& p = ProgramPalette();
    for (const ColourSpec& spec : kColours) {
        for (const PenSpec& pen : spec.pens) {
            if (pen.pen == nullptr || !pen.dashStyle) continue;
            Drop(p.*pen.pen);
            (p.*pen.pen).reset(MakePen(g_settings.*spec.setting, true));
        }
    }
}

void DeleteGdiObjects() {
    ForEachObject([](auto& object) { Drop(object); });
}

int PaletteObjectCount() {
    int count = 0;
    ForEachObject([&count](auto& object) { count += object ? 1 : 0; });
    return count;
}

uint32_t* PaletteColourSetting(PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    return spec != nullptr ? &(g_settings.*spec->setting) : nullptr;
}

void RecreateColourObjects(PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    if (spec == nullptr) return;
    MakeColourObjects(*spec);
    if (colour == PaletteColour::PriceBars || colour == PaletteColour::GraphBackground) MakeCursorPen();
}

HBRUSH PaletteSwatchBrush(PaletteColour colour) {
    const ColourSpec* spec = SpecOf(colour);
    if (spec == nullptr) return nullptr;
    ChartPalette& p = ProgramPalette();
    if (colour == PaletteColour::StripBackground) return (p.*spec->brushes[1]).get();
    return spec->brushes[0] != nullptr ? (p.*spec->brushes[0]).get() : nullptr;
}

ChartFonts& ProgramFonts() {
    static ChartFonts fonts;
    return fonts;
}

void CreateChartFonts() {
    DeleteChartFonts();
    ChartFonts& f = ProgramFonts();
    f.fieldFont.reset(CreateCountedFont(13, 500));
    f.valueFont.reset(CreateCountedFont(13, 600));
    f.captionFont.reset(CreateCountedFont(14, 500));
    f.axisFont.reset(CreateCountedFont(12, 400));
    f.dataBoxFont.reset(CreateCountedFont(g_settings.dataBoxFontSize, 1500));
}

void DeleteChartFonts() {
    ForEachFont([](GdiFont& font) { Drop(font); });
}

void RecreateDataBoxFont() {
    ChartFonts& f = ProgramFonts();
    Drop(f.dataBoxFont);
    f.dataBoxFont.reset(CreateCountedFont(g_settings.dataBoxFontSize, 1500));
}

void WatchPaletteDC(HDC dc) {
    if (dc == nullptr) return;
    std::vector<HDC>& dcs = WatchedDCs();
    if (std::find(dcs.begin(), dcs.end(), dc) == dcs.end()) dcs.push_back(dc);
}

void UnwatchPaletteDC(HDC dc) {
    std::vector<HDC>& dcs = WatchedDCs();
    dcs.erase(std::remove(dcs.begin(), dcs.end(), dc), dcs.end());
}
