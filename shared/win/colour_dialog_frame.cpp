/*
 * Runs the colour dialog for a ColourDialogHost, which owns the colours, brushes and pens; the
 * dialog only drives the controls. WM_INITDIALOG lets the host begin, then sets the pen-style
 * radios and the flat check from the host's values. Each paint fills a swatch beside every colour
 * button with the host's brush. A click on a colour button opens the chooser on that colour,
 * remakes it and repaints the strip or the chart. OK and Cancel reach the host before the dialog
 * ends, and AfterOk follows only a result of 1.
 */
#include "colour_dialog_frame.h"

#include "base_window.h"
#include "color_chooser.h"

namespace {

constexpr int kSwatchGap = 6;
constexpr int kSwatchWidth = 20;
constexpr int kSwatchHeight = 10;

class ColourDialogFrame : public BaseDialog<ColourDialogFrame> {
public:
    ColourDialogFrame(const ColourDialogLayout& layout, ColourDialogHost& host) : layout_(layout), host_(host) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            host_.Begin(dialog());
            CheckPenStyle(*host_.PenStyle());
            CheckDlgButton(dialog(), layout_.flatCheck, *host_.Flat() ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_PAINT:
            PaintSwatches();
            return TRUE;
        case WM_COMMAND:
            // Anything but a click goes to the host and is reported as unhandled.
            if (HIWORD(wParam) != BN_CLICKED) {
                host_.OnControl(dialog(), LOWORD(wParam), HIWORD(wParam));
                return FALSE;
            }
            return OnClick(LOWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    int ButtonIndex(int id) const {
        // Maps a control id to the host's colour-button index; -1 means the click came from
        // another control.
        for (int i = 0; i < host_.ButtonCount(); ++i) {
            if (host_.Button(i).id == id) return i;
        }
        return -1;
    }

    void PaintSwatches() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog(), &ps);
        for (int i = 0; i < host_.ButtonCount(); ++i) {
            RECT swatch;
            HBRUSH brush = host_.SwatchBrush(i);
            // A button with no brush, or no control in the dialog, gets no swatch.
            if (brush != nullptr && ColourSwatchRect(dialog(), host_.Button(i).id, layout_, &swatch))
                FillRect(dc, &swatch, brush);
        }
        EndPaint(dialog(), &ps);
    }

    // The three radios stand for styles 0 to 2; a style outside that range leaves all of them
    // unchecked.
    void CheckPenStyle(int32_t style) {
        for (int s = 0; s < 3; ++s) {
            CheckDlgButton(dialog(), layout_.penStyleRadios[s], s == style ? BST_CHECKED : BST_UNCHECKED);
        }
    }

    void OnSetButton(int index) {
        PickColor(dialog(), host_.Colour(index));
        // Made again whatever the chooser answered: a cancelled choice gives the
        // same colour.
        host_.RecreateColour(index);
        RECT swatch;
        if (ColourSwatchRect(dialog(), host_.Button(index).id, layout_, &swatch))
            InvalidateRect(dialog(), &swatch, FALSE);
        if (host_.Button(index).strip) {
            host_.RepaintStrip();
        } else {
            host_.RepaintChart();
        }
    }

    void OnPenStyle(int32_t style) {
        *host_.PenStyle() = style;
        CheckPenStyle(style);
        host_.RecreateDashPens();
        host_.RepaintChart();
    }

    INT_PTR OnClick(int id) {
        if (const int index = ButtonIndex(id); index >= 0) {
            OnSetButton(index);
            return TRUE;
        }
        for (int s = 0; s < 3; ++s) {
            if (id == layout_.penStyleRadios[s]) {
                OnPenStyle(s);
                return TRUE;
            }
        }
        if (id == layout_.flatCheck) {
            uint8_t* flat = host_.Flat();
            *flat = *flat ? 0 : 1;
            CheckDlgButton(dialog(), id, *flat ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        }
        if (id == IDOK) {
            host_.Ok(dialog());
            EndDialog(dialog(), 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            host_.Cancel();
            EndDialog(dialog(), 0);
            return TRUE;
        }
        return FALSE;
    }

    const ColourDialogLayout& layout_;
    ColourDialogHost& host_;
};

}  // namespace

bool ColourSwatchRect(HWND dialog, int buttonId, const ColourDialogLayout& layout, RECT* swatch) {
    HWND button = GetDlgItem(dialog, buttonId);
    if (button == nullptr || swatch == nullptr) return false;
    RECT r;
    GetWindowRect(button, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    RECT client;
    GetClientRect(dialog, &client);
    // Buttons in the left half of the client use the left swatch column and the rest the right
    // one. The swatch still starts at least kSwatchGap past the button: a button ending at x 150
    // with column 140 puts it at 156.
    const int column = r.left < client.right / 2 ? layout.swatchLeftX : layout.swatchRightX;
    const int x = column > r.right + kSwatchGap ? column : r.right + kSwatchGap;
    // Centred on the button's height: a button from y 40 to 60 gives a swatch from 45 to 55.
    const int y = r.top + (r.bottom - r.top - kSwatchHeight) / 2;
    *swatch = RECT{x, y, x + kSwatchWidth, y + kSwatchHeight};
    return true;
}

INT_PTR RunColourDialogFrame(HINSTANCE instance, HWND owner, const ColourDialogLayout& layout, ColourDialogHost& host) {
    ColourDialogFrame dialog(layout, host);
    const INT_PTR result = dialog.Run(instance, "COLORDIALOG", owner);
    // Only OK ends with 1, so AfterOk runs once Run returns and never on Cancel.
    if (result == 1) host.AfterOk();
    return result;
}
