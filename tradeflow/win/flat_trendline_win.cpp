#include "flat_trendline_win.h"

#include "tradeflow/trendline_dialogs_ids.h"
#include "color_chooser.h"
#include "dialog_fields.h"
#include "feed_session.h"
#include "gdi_objects.h"
#include "settings_files.h"

namespace {

GdiFlatPenMaker g_penMaker;

// The dialog's state: the table as it was when the dialog opened (Cancel puts
// it back) and one swatch brush per level.
struct FlatDialog {
    FlatTrendlineTable saved = {};
    GdiBrush swatches[kFlatLevels];
};
FlatDialog g_dialog;

constexpr int kSwatchLeft = 136;
constexpr int kSwatchRight = 156;
constexpr int kSwatchTop = 20;
constexpr int kSwatchStep = 26;
constexpr int kSwatchHeight = 10;

RECT SwatchRect(int level) {
    const int top = kSwatchTop + kSwatchStep * level;
    return RECT{kSwatchLeft, top, kSwatchRight, top + kSwatchHeight};
}

void MakeSwatch(int level) {
    g_dialog.swatches[level].reset(CreateCountedBrush(ProgramFlatTrendlines().table().places[level].color));
}

void MakeSwatches() {
    for (int k = 0; k < kFlatLevels; ++k) MakeSwatch(k);
}

void DropSwatches() {
    for (GdiBrush& b : g_dialog.swatches) b.reset();
}

// After an edit of the levels: new swatches, the fields again, the swatches drawn.
void Refresh(HWND dialog) {
    MakeSwatches();
    FillFlatTrendlineDlg(dialog, ProgramFlatTrendlines().table());
    InvalidateRect(dialog, nullptr, TRUE);
}

void PaintSwatches(HWND dialog) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    for (int k = 0; k < kFlatLevels; ++k) {
        const RECT r = SwatchRect(k);
        if (g_dialog.swatches[k]) FillRect(dc, &r, g_dialog.swatches[k].get());
    }
    EndPaint(dialog, &ps);
}

// The chart window with its panes: everything below the dialog's owner.
void RepaintOwnerCharts(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner != nullptr) RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool Clicked(WPARAM wParam) { return HIWORD(wParam) == BN_CLICKED; }

}  // namespace

uintptr_t GdiFlatPenMaker::CreateDotPen(uint32_t color) {
    return reinterpret_cast<uintptr_t>(CreateCountedPen(PS_DOT, 1, color));
}

void GdiFlatPenMaker::DeletePen(uintptr_t pen) { DeleteCountedObject(reinterpret_cast<HGDIOBJ>(pen)); }

void InstallFlatTrendlines() { ProgramFlatTrendlines().SetPenMaker(&g_penMaker); }

void DrawFlatTrendlines(HDC dc, const FlatTrendlines& flat, const TrendlineGeometry& g, const RECT& clientRect) {
    if (dc == nullptr) return;
    int end = 0;
    if (!FlatTrendlineEndColumn(g, &end)) return;
    const HGDIOBJ previous = GetCurrentObject(dc, OBJ_PEN);
    for (int k = 0; k < kFlatPlaces; ++k) {
        if (!flat.Drawable(k)) continue;
        int y = 0;
        if (!FlatTrendlineRow(g, flat.table().places[k].price, &y)) continue;
        SelectObject(dc, reinterpret_cast<HPEN>(flat.pen(k)));
        MoveToEx(dc, clientRect.left, y, nullptr);
        LineTo(dc, end, y);
    }
    SelectObject(dc, previous);
}

void DeleteFlatTrendlinePens() { ProgramFlatTrendlines().DeletePens(); }

void ReadFlatTrendlinePrices(HWND dialog, FlatTrendlineTable* t) {
    for (int k = 0; k < kFlatLevels; ++k) {
        GetDlgItemFloat(dialog, IDC_FLATTL_PRICE(k + 1), &t->places[k].price, kFlatMinPrice, kFlatMaxPrice, 14);
    }
}

void FillFlatTrendlineDlg(HWND dialog, const FlatTrendlineTable& t) {
    for (int k = 0; k < kFlatLevels; ++k) {
        SetDlgItemFloat(dialog, IDC_FLATTL_PRICE(k + 1), t.places[k].price, "%0.2f");
        CheckDlgButton(dialog, IDC_FLATTL_USE(k + 1), t.places[k].use != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

INT_PTR CALLBACK FlatTrendlineDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    FlatTrendlines& flat = ProgramFlatTrendlines();
    FlatTrendlineTable& t = flat.table();
    switch (message) {
    case WM_INITDIALOG:
        g_dialog.saved = t;
        MakeSwatches();
        FillFlatTrendlineDlg(dialog, t);
        return TRUE;
    case WM_PAINT:
        PaintSwatches(dialog);
        return TRUE;
    case WM_DESTROY:
        DropSwatches();
        return FALSE;
    case WM_COMMAND:
        break;
    default:
        return FALSE;
    }
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        ReadFlatTrendlinePrices(dialog, &t);
        flat.ApplyLevels();
        RepaintOwnerCharts(dialog);
        EndDialog(dialog, 1);
        return TRUE;
    }
    if (id == IDCANCEL) {
        t = g_dialog.saved;  // all 404 bytes, the count included; the pens still match
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (!Clicked(wParam)) return FALSE;
    if (id >= IDC_FLATTL_SET_FIRST && id <= IDC_FLATTL_SET_LAST) {
        const int k = id - IDC_FLATTL_SET_FIRST;
        PickColor(dialog, &t.places[k].color);
        MakeSwatch(k);
        InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
    }
    if (id >= IDC_FLATTL_USE_FIRST && id <= IDC_FLATTL_USE_LAST && (id - IDC_FLATTL_USE_FIRST) % 2 == 0) {
        const int k = (id - IDC_FLATTL_USE_FIRST) / 2;
        t.places[k].use = t.places[k].use != 0 ? 0 : 1;
        CheckDlgButton(dialog, id, t.places[k].use != 0 ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    switch (id) {
    case IDC_FLATTL_CLEAR_ALL:
        ClearAllFlatLevels(&t);
        break;
    case IDC_FLATTL_SORT:
        ReadFlatTrendlinePrices(dialog, &t);
        SortFlatLevels(&t);
        break;
    case IDC_FLATTL_NEW_LOWER:
        ReadFlatTrendlinePrices(dialog, &t);
        NewLowerFlatLevel(&t);
        break;
    case IDC_FLATTL_NEW_HIGHER:
        ReadFlatTrendlinePrices(dialog, &t);
        NewHigherFlatLevel(&t);
        break;
    case IDC_FLATTL_SAVE_SYMBOL: {
        const char* symbol = ProgramChartSymbols().symbol;
        if (symbol[0] != '\0') {
            ReadFlatTrendlinePrices(dialog, &t);
            WriteSymbolSettings(symbol);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
    Refresh(dialog);
    return TRUE;
}

INT_PTR ShowFlatTrendlineSettings(HWND owner) {
    return DialogBoxA(GetModuleHandleA(nullptr), "TRENDLINE2DIALOG", owner, FlatTrendlineDlgProc);
}
