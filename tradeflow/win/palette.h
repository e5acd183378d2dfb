// The chart palette of the trade-flow client: the pens and brushes made from
// the colour settings, which all drawing code selects instead of making its
// own, and the five fonts. Every object is made through the counted wrapper
// of gdi_objects.h. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "gdi_objects.h"
#include "chart_fonts.h"
#include "watched_dcs.h"
#include "settings.h"

// Colours that are not settings.
constexpr uint32_t kFlowUpColour = Rgb(0, 255, 0);  // price bars coloured by flow
constexpr uint32_t kFlowDownColour = Rgb(255, 0, 0);
constexpr uint32_t kCompanionLineColour = Rgb(255, 255, 255);
constexpr uint32_t kClockFreshColour = Rgb(0, 200, 0);  // the strip's clock field
constexpr uint32_t kClockStaleColour = Rgb(200, 0, 0);
// The axis font's height (no setting changes it in this program).
constexpr int kTradeflowAxisFontHeight = 12;

struct ColourSpec;
using PaletteColourSpecRef = const ColourSpec&;

// Every pen is one pixel wide. The dash-style pens (grid line, separator,
// crosshair, moving average) have the pen-style setting; all others are solid.
struct ChartPalette {
    // Pens made from colour settings.
    GdiPen backgroundPen;
    GdiPen priceBarPen;
    GdiPen closePen;
    GdiPen volumePen;
    GdiPen timeTextPen;    // not drawn with
    GdiPen gridPen;        // time-axis ticks
    GdiPen gridLinePen;    // price grid lines and axis: dash style
    GdiPen legendTextPen;  // not drawn with
    GdiPen separatorPen;   // dash style
    GdiPen crosshairPen;   // dash style
    GdiPen trendlinePen;
    GdiPen movingAveragePen;  // dash style
    GdiPen sumbrookPen;
    GdiPen modeLine2Pen;
    GdiPen modeLine3Pen;
    GdiPen upPen;
    GdiPen downPen;
    GdiPen volumeOnPricePen;
    GdiPen burstLowPen;
    GdiPen burstModeratePen;
    GdiPen burstHighPen;
    GdiPen burstCapperPen;
    // Pens of fixed colours.
    GdiPen flowUpPen;
    GdiPen flowDownPen;
    GdiPen companionPen;
    // The bar under the keyboard cursor: a colour that differs from both the
    // price bars and the background (CursorPenColour), solid.
    GdiPen cursorPen;

    // Brushes; each colour with a COLORDIALOG button has one, which the
    // dialog paints its swatch with.
    GdiBrush backgroundBrush;
    GdiBrush stripBackBrush;    // the strip's background
    GdiBrush stripSwatchBrush;  // the same colour, for the dialog's swatch
    GdiBrush stripFieldBackBrush;
    GdiBrush stripFieldTextBrush;
    GdiBrush stripLabelTextBrush;
    GdiBrush priceBarBrush;
    GdiBrush closeBrush;
    GdiBrush volumeBrush;
    GdiBrush timeTextBrush;
    GdiBrush gridBrush;
    GdiBrush legendTextBrush;
    GdiBrush separatorBrush;
    GdiBrush crosshairBrush;
    GdiBrush trendlineBrush;
    GdiBrush sumbrookBrush;
    GdiBrush upBrush;
    GdiBrush downBrush;
    GdiBrush volumeOnPriceBrush;
    GdiBrush dataBoxBackBrush;
    GdiBrush dataBoxForeBrush;
    GdiBrush dataBoxTextBrush;
    GdiBrush burstLowBrush;
    GdiBrush burstModerateBrush;
    GdiBrush burstHighBrush;
    GdiBrush burstCapperBrush;
    GdiBrush clockFreshBrush;
    GdiBrush clockStaleBrush;
};

// The colour settings that have palette objects.
enum class PaletteColour {
    GraphBackground,
    StripBackground,
    StripFieldBackground,
    StripFieldText,
    StripLabelText,
    PriceBars,
    PriceClose,
    Volume,
    TimeText,
    Grid,
    LegendText,
    DaySeparator,
    Crosshair,
    Trendline,
    MovingAverage,
    Sumbrook,
    ModeLine2,
    ModeLine3,
    UpVolume,
    DownVolume,
    VolumeOnPrice,
    DataBoxBackground,
    DataBoxForeground,
    DataBoxText,
    BurstLow,
    BurstModerate,
    BurstHigh,
    BurstCapper,
};
// The palette of the trade-flow client: the pens, brushes and fonts made from
// its settings. A new palette is empty until CreatePensAndBrushes and
// CreateFonts; it deletes what it holds when it goes.
class TradeflowPalette : public ChartPalette {
public:
    explicit TradeflowPalette(const TradeflowSettings& settings) : settings_(settings) {}
    ~TradeflowPalette();
    TradeflowPalette(const TradeflowPalette&) = delete;
    TradeflowPalette& operator=(const TradeflowPalette&) = delete;

    // Builds every pen and brush from the settings; objects that exist are
    // deleted first, so calling it again is a rebuild and leaks nothing.
    void CreatePensAndBrushes();
    // Re-creates the four dash-style pens with the current pen-style setting.
    void RecreateDashPens();
    // Deletes every pen and brush (the handles become null).
    void DeleteGdiObjects();
    // The number of pens and brushes held now.
    int ObjectCount();
    // Deletes the colour's pens and brushes and makes them again from its
    // setting (the dash-style ones with the pen style); the cursor pen follows
    // the price-bar and background colours.
    void RecreateColourObjects(PaletteColour colour);
    // The brush COLORDIALOG paints the colour's swatch with (null when the
    // colour has none).
    HBRUSH SwatchBrush(PaletteColour colour);

    ChartFonts fonts;
    // Makes the five fonts (fonts that exist are deleted first).
    void CreateFonts();
    void DeleteFonts();
    // Deletes the data-box font and makes it again from the data-box font size.
    void RecreateDataBoxFont();

    // Device contexts that keep palette objects or fonts selected between
    // drawing passes (a window's own DC, the off-screen bitmap's memory DC).
    // Before any palette object or font is deleted, a watched DC that holds it
    // gets a stock object in its place, so nothing is deleted while selected.
    void WatchDC(HDC dc);
    void UnwatchDC(HDC dc);

    const TradeflowSettings& settings() const { return settings_; }

private:
    template <typename Handle>
    void Drop(GdiObject<Handle>& object);
    HPEN MakePen(uint32_t colour, bool dashStyle) const;
    void MakeColourObjects(PaletteColourSpecRef spec);
    void MakeCursorPen();
    template <typename F>
    void ForEachObject(F f);

    const TradeflowSettings& settings_;
    WatchedDCs watched_;
};

// The setting that holds a colour (null for none).
uint32_t* PaletteColourSetting(TradeflowSettings& settings, PaletteColour colour);
