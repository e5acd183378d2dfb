#include "color_dialog.h"

#include "base_window.h"
#include "color_chooser.h"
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

// Swatches: 20 x 10 client pixels, beside their buttons: at x 155 in the
// left column and 345 in the right one, or just right of the button where
// the dialog font's metrics put the button past that.
constexpr int kSwatchLeftX = 155;
constexpr int kSwatchRightX = 345;
constexpr int kSwatchGap = 6;
constexpr int kSwatchWidth = 20;
constexpr int kSwatchHeight = 10;

constexpr int kPenStyleRadios[3] = {IDC_COLOR_SOLID, IDC_COLOR_DASH, IDC_COLOR_DOT};  // by style 0, 1, 2

const ColourButton* ButtonOf(int id) {
    for (const ColourButton& b : kButtons) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

// COLORDIALOG: every change takes effect at once in the settings and the
// palette; "Cancel" puts back what the dialog kept at opening.
class ColorDialog : public BaseDialog<ColorDialog> {
public:
    ColorDialog(TradeflowSettings& settings, TradeflowPalette& palette, SettingsDialogHooks& hooks)
        : settings_(settings), palette_(palette), hooks_(hooks) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            kept_ = TakeColorDialogSnapshot(settings_);
            SetDlgItemIntFmt(dialog(), IDC_COLOR_FONT_SIZE, settings_.dataBoxFontSize, "%d");
            CheckPenStyle(settings_.penStyle);
            CheckDlgButton(dialog(), IDC_COLOR_FLAT, settings_.dataBoxFlat ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_PAINT:
            PaintSwatches();
            return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            return OnClick(LOWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    void PaintSwatches() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog(), &ps);
        for (const ColourButton& b : kButtons) {
            RECT swatch;
            HBRUSH brush = palette_.SwatchBrush(b.colour);
            if (brush != nullptr && ColorSwatchRect(dialog(), b.id, &swatch)) FillRect(dc, &swatch, brush);
        }
        EndPaint(dialog(), &ps);
    }

    void CheckPenStyle(int32_t style) {
        for (int s = 0; s < 3; ++s) {
            CheckDlgButton(dialog(), kPenStyleRadios[s], s == style ? BST_CHECKED : BST_UNCHECKED);
        }
    }

    void OnSetButton(const ColourButton& button) {
        PickColor(dialog(), PaletteColourSetting(settings_, button.colour));
        // Made again whatever the chooser answered: a cancelled choice gives the
        // same colour.
        palette_.RecreateColourObjects(button.colour);
        RECT swatch;
        if (ColorSwatchRect(dialog(), button.id, &swatch)) InvalidateRect(dialog(), &swatch, FALSE);
        if (button.strip) {
            hooks_.RepaintStrip();
        } else {
            hooks_.RepaintChart();
        }
    }

    void OnPenStyle(int32_t style) {
        settings_.penStyle = style;
        CheckPenStyle(style);
        palette_.RecreateDashPens();
        hooks_.RepaintChart();
    }

    INT_PTR OnClick(int id) {
        if (const ColourButton* button = ButtonOf(id)) {
            OnSetButton(*button);
            return TRUE;
        }
        switch (id) {
        case IDC_COLOR_SOLID:
            OnPenStyle(0);
            return TRUE;
        case IDC_COLOR_DASH:
            OnPenStyle(1);
            return TRUE;
        case IDC_COLOR_DOT:
            OnPenStyle(2);
            return TRUE;
        case IDC_COLOR_FLAT:
            settings_.dataBoxFlat = settings_.dataBoxFlat ? 0 : 1;
            CheckDlgButton(dialog(), IDC_COLOR_FLAT, settings_.dataBoxFlat ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case IDOK: {
            int size = settings_.dataBoxFontSize;
            GetDlgItemIntRange(dialog(), IDC_COLOR_FONT_SIZE, &size, kMinDataBoxFontSize, DataBoxFontSizeMax(settings_),
                               kDataBoxFontFieldChars);
            settings_.dataBoxFontSize = size;
            EndDialog(dialog(), 1);
            return TRUE;
        }
        case IDCANCEL:
            RestoreColorDialogSnapshot(kept_, &settings_);
            palette_.CreatePensAndBrushes();  // deletes the palette, then builds it anew
            hooks_.RepaintChart();
            hooks_.RepaintStrip();
            EndDialog(dialog(), 0);
            return TRUE;
        default:
            return FALSE;
        }
    }

    TradeflowSettings& settings_;
    TradeflowPalette& palette_;
    SettingsDialogHooks& hooks_;
    ColorDialogSnapshot kept_;
};

}  // namespace

bool ColorSwatchRect(HWND dialog, int buttonId, RECT* swatch) {
    HWND button = GetDlgItem(dialog, buttonId);
    if (button == nullptr || swatch == nullptr) return false;
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    RECT client;
    GetClientRect(dialog, &client);
    const int column = r.left < client.right / 2 ? kSwatchLeftX : kSwatchRightX;
    const int x = column > r.right + kSwatchGap ? column : r.right + kSwatchGap;
    const int y = r.top + (r.bottom - r.top - kSwatchHeight) / 2;
    *swatch = RECT{x, y, x + kSwatchWidth, y + kSwatchHeight};
    return true;
}

INT_PTR RunColorDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, TradeflowPalette& palette,
                       SettingsDialogHooks& hooks) {
    ColorDialog dialog(settings, palette, hooks);
    const INT_PTR result = dialog.Run(instance, "COLORDIALOG", owner);
    if (result == 1) {
        palette.RecreateDataBoxFont();
        hooks.RepaintChart();
    }
    return result;
}
