#include "color_dialog.h"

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

// What "Cancel" puts back; one set for the open dialog.
ColorDialogSnapshot g_kept;

const ColourButton* ButtonOf(int id) {
    for (const ColourButton& b : kButtons) {
        if (b.id == id) return &b;
    }
    return nullptr;
}

void PaintSwatches(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    for (const ColourButton& b : kButtons) {
        RECT swatch;
        HBRUSH brush = PaletteSwatchBrush(b.colour);
        if (brush != nullptr && ColorSwatchRect(dialog, b.id, &swatch)) FillRect(dc, &swatch, brush);
    }
    EndPaint(dialog, &ps);
}

void CheckPenStyle(HWND dialog, int32_t style) {
    for (int s = 0; s < 3; ++s) {
        CheckDlgButton(dialog, kPenStyleRadios[s], s == style ? BST_CHECKED : BST_UNCHECKED);
    }
}

void OnSetButton(HWND dialog, const ColourButton& button) {
    PickColor(dialog, PaletteColourSetting(button.colour));
    // Made again whatever the chooser answered: a cancelled choice gives the
    // same colour.
    RecreateColourObjects(button.colour);
    RECT swatch;
    if (ColorSwatchRect(dialog, button.id, &swatch)) InvalidateRect(dialog, &swatch, FALSE);
    if (button.strip) {
        RepaintStripHook();
    } else {
        RepaintChartHook();
    }
}

void OnPenStyle(HWND dialog, int32_t style) {
    g_settings.penStyle = style;
    CheckPenStyle(dialog, style);
    RecreateDashPens();
    RepaintChartHook();
}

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

INT_PTR CALLBACK ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        g_kept = TakeColorDialogSnapshot(g_settings);
        SetDlgItemIntFmt(dialog, IDC_COLOR_FONT_SIZE, g_settings.dataBoxFontSize, "%d");
        CheckPenStyle(dialog, g_settings.penStyle);
        CheckDlgButton(dialog, IDC_COLOR_FLAT, g_settings.dataBoxFlat ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    case WM_PAINT:
        PaintSwatches(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (const ColourButton* button = ButtonOf(id)) {
            OnSetButton(dialog, *button);
            return TRUE;
        }
        switch (id) {
        case IDC_COLOR_SOLID:
            OnPenStyle(dialog, 0);
            return TRUE;
        case IDC_COLOR_DASH:
            OnPenStyle(dialog, 1);
            return TRUE;
        case IDC_COLOR_DOT:
            OnPenStyle(dialog, 2);
            return TRUE;
        case IDC_COLOR_FLAT:
            g_settings.dataBoxFlat = g_settings.dataBoxFlat ? 0 : 1;
            CheckDlgButton(dialog, IDC_COLOR_FLAT, g_settings.dataBoxFlat ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case IDOK: {
            int size = g_settings.dataBoxFontSize;
            GetDlgItemIntRange(dialog, IDC_COLOR_FONT_SIZE, &size, kMinDataBoxFontSize, DataBoxFontSizeMax(g_settings),
                               kDataBoxFontFieldChars);
            g_settings.dataBoxFontSize = size;
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            RestoreColorDialogSnapshot(g_kept, &g_settings);
            CreatePensAndBrushes();  // deletes the palette, then builds it anew
            RepaintChartHook();
            RepaintStripHook();
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

INT_PTR RunColorDialog(HINSTANCE instance, HWND owner) {
    const INT_PTR result = DialogBoxParamA(instance, "COLORDIALOG", owner, ColorDlgProc, 0);
    if (result == 1) {
        RecreateDataBoxFont();
        RepaintChartHook();
    }
    return result;
}
