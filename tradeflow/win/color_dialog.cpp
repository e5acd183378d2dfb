#include "color_dialog.h"

#include "colour_dialog_frame.h"
#include "dialog_fields.h"
#include "palette.h"
#include "settings.h"
#include "settings_dialog_logic.h"
#include "settings_dialogs.h"

namespace {

// The Set buttons. A strip colour repaints the strip, every other one the
// chart.
struct ColourButton {
    int id;
    PaletteColour colour;
    bool strip;
};
constexpr ColourButton kButtons[] = {
    {IDC_COLOR_GRAPH_BACK, PaletteColour::GraphBackground, false},
    {IDC_COLOR_PRICE_BARS, PaletteColour::PriceBars, false},
    {IDC_COLOR_PRICE_CLOSE, PaletteColour::PriceClose, false},
    {IDC_COLOR_VOLUME, PaletteColour::Volume, false},
    {IDC_COLOR_GRID, PaletteColour::Grid, false},
    {IDC_COLOR_LEGEND_TEXT, PaletteColour::LegendText, false},
    {IDC_COLOR_TIME_TEXT, PaletteColour::TimeText, false},
    {IDC_COLOR_CROSSHAIR, PaletteColour::Crosshair, false},
    {IDC_COLOR_TRENDLINE, PaletteColour::Trendline, false},
    {IDC_COLOR_STRIP_BACK, PaletteColour::StripBackground, true},
    {IDC_COLOR_STRIP_LEGEND, PaletteColour::StripLabelText, true},
    {IDC_COLOR_STRIP_TEXT_BACK, PaletteColour::StripFieldBackground, true},
    {IDC_COLOR_STRIP_TEXT, PaletteColour::StripFieldText, true},
    {IDC_COLOR_SEPARATOR, PaletteColour::DaySeparator, false},
    {IDC_COLOR_SUMBROOK, PaletteColour::Sumbrook, false},
    {IDC_COLOR_UP_VOLUME, PaletteColour::UpVolume, false},
    {IDC_COLOR_DOWN_VOLUME, PaletteColour::DownVolume, false},
    {IDC_COLOR_VOLUME_ON_PRICE, PaletteColour::VolumeOnPrice, false},
    {IDC_COLOR_DATABOX_BACK, PaletteColour::DataBoxBackground, false},
    {IDC_COLOR_DATABOX_FORE, PaletteColour::DataBoxForeground, false},
    {IDC_COLOR_DATABOX_TEXT, PaletteColour::DataBoxText, false},
    {IDC_COLOR_BURST_LOW, PaletteColour::BurstLow, false},
    {IDC_COLOR_BURST_MODERATE, PaletteColour::BurstModerate, false},
    {IDC_COLOR_BURST_HIGH, PaletteColour::BurstHigh, false},
    {IDC_COLOR_BURST_CAPPER, PaletteColour::BurstCapper, false},
};

// Swatches beside their buttons: at x 155 in the left column and 345 in the
// right one, or just right of the button where the dialog font's metrics put
// the button past that.
constexpr ColourDialogLayout kLayout = {{IDC_COLOR_SOLID, IDC_COLOR_DASH, IDC_COLOR_DOT}, IDC_COLOR_FLAT, 155, 345};

// COLORDIALOG on the shared frame: every change takes effect at once in the
// settings and the palette; "Cancel" puts back what the dialog kept at
// opening.
class ColorDialogHost : public ColourDialogHost {
public:
    ColorDialogHost(TradeflowSettings& settings, TradeflowPalette& palette, SettingsDialogHooks& hooks)
        : settings_(settings), palette_(palette), hooks_(hooks) {}

    int ButtonCount() const override { return int(sizeof kButtons / sizeof kButtons[0]); }
    ColourDialogButton Button(int i) const override { return {kButtons[i].id, kButtons[i].strip}; }
    uint32_t* Colour(int i) override { return PaletteColourSetting(settings_, kButtons[i].colour); }
    void RecreateColour(int i) override { palette_.RecreateColourObjects(kButtons[i].colour); }
    HBRUSH SwatchBrush(int i) override { return palette_.SwatchBrush(kButtons[i].colour); }
    int32_t* PenStyle() override { return &settings_.penStyle; }
    uint8_t* Flat() override { return &settings_.dataBoxFlat; }
    void RecreateDashPens() override { palette_.RecreateDashPens(); }
    void RepaintChart() override { hooks_.RepaintChart(); }
    void RepaintStrip() override { hooks_.RepaintStrip(); }

    void Begin(HWND dialog) override {
        kept_ = TakeColorDialogSnapshot(settings_);
        SetDlgItemIntFmt(dialog, IDC_COLOR_FONT_SIZE, settings_.dataBoxFontSize, "%d");
    }
    void Ok(HWND dialog) override {
        int size = settings_.dataBoxFontSize;
        GetDlgItemIntRange(dialog, IDC_COLOR_FONT_SIZE, &size, kMinDataBoxFontSize, DataBoxFontSizeMax(settings_),
                           kDataBoxFontFieldChars);
        settings_.dataBoxFontSize = size;
    }
    void Cancel() override {
        RestoreColorDialogSnapshot(kept_, &settings_);
        palette_.CreatePensAndBrushes();  // deletes the palette, then builds it anew
        hooks_.RepaintChart();
        hooks_.RepaintStrip();
    }
    // The data-box font is made again with the size now set.
    void AfterOk() override {
        palette_.RecreateDataBoxFont();
        hooks_.RepaintChart();
    }

private:
    TradeflowSettings& settings_;
    TradeflowPalette& palette_;
    SettingsDialogHooks& hooks_;
    ColorDialogSnapshot kept_;
};

}  // namespace

bool ColorSwatchRect(HWND dialog, int buttonId, RECT* swatch) {
    return ColourSwatchRect(dialog, buttonId, kLayout, swatch);
}

INT_PTR RunColorDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, TradeflowPalette& palette,
                       SettingsDialogHooks& hooks) {
    ColorDialogHost host(settings, palette, hooks);
    return RunColourDialogFrame(instance, owner, kLayout, host);
}
