/*
 * Draws the enabled flat trend levels as dotted horizontal lines over the chart and runs the modal
 * dialog that edits their table. The dialog copies the table when it opens so that Cancel can put
 * it back. It keeps one brush per level for the colour swatch it paints beside each "Set" button,
 * and rebuilds the brushes and refills the fields after each edit. OK reads the price edits back,
 * applies the levels through FlatTrendlines and repaints the owner's windows. Drawing takes each
 * place's pen from FlatTrendlines and draws only pens that GdiFlatPenMaker made.
 */
#include "flat_trendline_win.h"

#include "tradeflow/trendline_dialogs_ids.h"
#include "color_chooser.h"
#include "dialog_fields.h"
#include "base_window.h"
#include "gdi_objects.h"

namespace {

constexpr int kSwatchLeft = 136;
constexpr int kSwatchWidth = 20;
constexpr int kSwatchHeight = 10;
constexpr int kSwatchGap = 4;

// Level k's swatch, in client pixels: 20 x 10 at x 136, left of the level's
// "Set" button (further left where the dialog's font puts the button nearer),
// and centred on the button's row, so that it follows the rows whatever
// pixels the dialog units come to.
RECT SwatchRect(HWND dialog, int level) {
    RECT r{};
    HWND button = GetDlgItem(dialog, IDC_FLATTL_SET(level + 1));
    // With no such button the rectangle stays empty, so FillRect paints nothing for that level.
    if (button == nullptr) return r;
    GetWindowRect(button, &r);
    // GetWindowRect gives screen coordinates; mapping the rectangle's two corners as points turns
    // them into the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    int x = kSwatchLeft;
    // Example: a button whose left edge is at 150 leaves too little room, since 136 + 20 + 4 =
    // 160, so the swatch moves to x = 150 - 4 - 20 = 126.
    if (x + kSwatchWidth + kSwatchGap > r.left) x = r.left - kSwatchGap - kSwatchWidth;
    // Example: a button row from 50 to 72 gives y = 50 + (22 - 10) / 2 = 56.
    const int y = r.top + (r.bottom - r.top - kSwatchHeight) / 2;
    return RECT{x, y, x + kSwatchWidth, y + kSwatchHeight};
}

// The chart window with its panes: everything below the dialog's owner.
void RepaintOwnerCharts(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    // RDW_ALLCHILDREN makes the owner's child panes repaint as well, not just the owner itself.
    if (owner != nullptr) RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool Clicked(WPARAM wParam) { return HIWORD(wParam) == BN_CLICKED; }

// TRENDLINE2DIALOG: the table as it was when the dialog opened (Cancel puts it
// back) and one swatch brush per level.
class FlatDialog : public BaseDialog<FlatDialog> {
public:
    FlatDialog(FlatTrendlines& flat, FlatDialogHost& host) : flat_(flat), host_(host) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        FlatTrendlineTable& t = flat_.table();
        switch (message) {
        case WM_INITDIALOG:
            // The copy is taken before anything in the dialog can change the table.
            saved_ = t;
            MakeSwatches();
            FillFlatTrendlineDlg(dialog(), t);
            return TRUE;
        case WM_PAINT:
            // The dialog paints the swatches itself, and TRUE tells the dialog manager the paint
            // was handled.
            PaintSwatches();
            return TRUE;
        case WM_DESTROY:
            for (GdiBrush& b : swatches_) b.reset();
            return FALSE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), wParam);
        default:
            return FALSE;
        }
    }

private:
    // Replaces the level's brush with one made in the level's current colour.
    void MakeSwatch(int level) { swatches_[level].reset(CreateCountedBrush(flat_.table().places[level].color)); }
    void MakeSwatches() {
        for (int k = 0; k < kFlatLevels; ++k) MakeSwatch(k);
    }

    // After an edit of the levels: new swatches, the fields again, the swatches drawn.
    void Refresh() {
        MakeSwatches();
        FillFlatTrendlineDlg(dialog(), flat_.table());
        InvalidateRect(dialog(), nullptr, TRUE);
    }

    void PaintSwatches() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog(), &ps);
        for (int k = 0; k < kFlatLevels; ++k) {
            const RECT r = SwatchRect(dialog(), k);
            if (swatches_[k]) FillRect(dc, &r, swatches_[k].get());
        }
        EndPaint(dialog(), &ps);
    }

    INT_PTR OnCommand(int id, WPARAM wParam) {
        HWND d = dialog();
        FlatTrendlineTable& t = flat_.table();
        if (id == IDOK) {
            ReadFlatTrendlinePrices(d, &t);
            // Prices are read first so that the levels applied include whatever was typed into the
            // edits.
            flat_.ApplyLevels();
            RepaintOwnerCharts(d);
            EndDialog(d, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            t = saved_;  // all 404 bytes, the count included; the pens still match
            EndDialog(d, 0);
            return TRUE;
        }
        // The buttons below act only on a click; any other notification is left to the dialog
        // manager.
        if (!Clicked(wParam)) return FALSE;
        if (id >= IDC_FLATTL_SET_FIRST && id <= IDC_FLATTL_SET_LAST) {
            // The Set buttons' ids run in level order, so the offset from the first id is the
            // level.
            const int k = id - IDC_FLATTL_SET_FIRST;
            PickColor(d, &t.places[k].color);
            MakeSwatch(k);
            InvalidateRect(d, nullptr, TRUE);
            return TRUE;
        }
        // The Use boxes' ids step by two, and only even offsets are boxes: offset 6 is level 3,
        // while offset 5 is skipped.
        if (id >= IDC_FLATTL_USE_FIRST && id <= IDC_FLATTL_USE_LAST && (id - IDC_FLATTL_USE_FIRST) % 2 == 0) {
            const int k = (id - IDC_FLATTL_USE_FIRST) / 2;
            // The table is toggled rather than read from the box, and the check mark is then set
            // to match it.
            t.places[k].use = t.places[k].use != 0 ? 0 : 1;
            CheckDlgButton(d, id, t.places[k].use != 0 ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        }
        switch (id) {
        case IDC_FLATTL_CLEAR_ALL:
            ClearAllFlatLevels(&t);
            break;
        case IDC_FLATTL_SORT:
            // Prices are read before each edit of the levels so that typed values survive when
            // Refresh refills the fields; Clear All skips this because it wipes every level.
            ReadFlatTrendlinePrices(d, &t);
            SortFlatLevels(&t);
            break;
        case IDC_FLATTL_NEW_LOWER:
            ReadFlatTrendlinePrices(d, &t);
            NewLowerFlatLevel(&t);
            break;
        case IDC_FLATTL_NEW_HIGHER:
            ReadFlatTrendlinePrices(d, &t);
            NewHigherFlatLevel(&t);
            break;
        case IDC_FLATTL_SAVE_SYMBOL:
            if (host_.HasSymbol()) {
                ReadFlatTrendlinePrices(d, &t);
                // The typed prices reach the saved settings, and the dialog is not refreshed
                // afterwards.
                host_.SaveSymbolSettings();
            }
            return TRUE;
        default:
            return FALSE;
        }
        // Reached only by the table-changing buttons, after their edit.
        Refresh();
        return TRUE;
    }

    FlatTrendlines& flat_;
    FlatDialogHost& host_;
    FlatTrendlineTable saved_ = {};
    GdiBrush swatches_[kFlatLevels];
};

}  // namespace

std::unique_ptr<FlatPen> GdiFlatPenMaker::CreateDotPen(uint32_t color) {
    const HPEN pen = CreateCountedPen(PS_DOT, 1, color);
    // A pen that cannot be made leaves the level without a pen, and DrawFlatTrendlines then skips
    // that level.
    if (pen == nullptr) return nullptr;
    return std::make_unique<GdiFlatPen>(pen);
}

void DrawFlatTrendlines(HDC dc, const FlatTrendlines& flat, const TrendlineGeometry& g, const RECT& clientRect) {
    if (dc == nullptr) return;
    int end = 0;
    // Without an end column there is nothing to draw to, so no line is drawn.
    if (!FlatTrendlineEndColumn(g, &end)) return;
    SelectionScope selected(dc);
    for (int k = 0; k < kFlatPlaces; ++k) {
        if (!flat.Drawable(k)) continue;
        // This program's pens are all made by GdiFlatPenMaker.
        const auto* pen = dynamic_cast<const GdiFlatPen*>(flat.pen(k));
        int y = 0;
        // A level whose price has no row on the pane's scale is skipped.
        if (pen == nullptr || !FlatTrendlineRow(g, flat.table().places[k].price, &y)) continue;
        selected.Select(pen->get());
        MoveToEx(dc, clientRect.left, y, nullptr);
        LineTo(dc, end, y);
    }
}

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

INT_PTR ShowFlatTrendlineSettings(HWND owner, FlatTrendlines& flat, FlatDialogHost& host) {
    FlatDialog dialog(flat, host);
    // The template is loaded by name from the program's own executable.
    return dialog.Run(GetModuleHandleA(nullptr), "TRENDLINE2DIALOG", owner);
}
