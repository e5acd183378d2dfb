// The frame both programs' COLORDIALOG "Color Settings" run on: Set buttons
// that open the colour chooser on a colour setting and re-make its palette
// objects at once, swatches painted beside the buttons, the three pen-style
// radio buttons, the flat check box, Ok and Cancel. What differs between the
// programs (which colours, which objects, the number edits, what Ok takes and
// Cancel puts back) is the host's.
#pragma once

#include <windows.h>

#include <cstdint>

struct ColourDialogButton {
    int id;
    bool strip;  // repaints the statistics strip instead of the chart
};

struct ColourDialogLayout {
    int penStyleRadios[3];  // by style 0 solid, 1 dash, 2 dot
    int flatCheck;
    // Swatches: 20 x 10 client pixels at these x in the left and the right
    // column, or just right of the button where the font puts it past that.
    int swatchLeftX;
    int swatchRightX;
};

class ColourDialogHost {
public:
    virtual ~ColourDialogHost() = default;
    virtual int ButtonCount() const = 0;
    virtual ColourDialogButton Button(int index) const = 0;
    // The setting the button's colour lives in.
    virtual uint32_t* Colour(int index) = 0;
    // Re-makes the objects of the button's colour from its setting.
    virtual void RecreateColour(int index) = 0;
    virtual HBRUSH SwatchBrush(int index) = 0;
    virtual int32_t* PenStyle() = 0;
    virtual uint8_t* Flat() = 0;
    virtual void RecreateDashPens() = 0;
    // WM_INITDIALOG: keep what Cancel puts back and fill the host's edits.
    virtual void Begin(HWND dialog) = 0;
    // A notification of a control the frame does not know (an edit's update).
    virtual void OnControl(HWND, int /*id*/, int /*code*/) {}
    // Ok, before the dialog ends with 1: take the host's edits.
    virtual void Ok(HWND dialog) = 0;
    // Cancel, before the dialog ends with 0: put back what Begin kept and
    // rebuild the palette.
    virtual void Cancel() = 0;
    // After the dialog ended with 1: re-make what the Ok values change.
    virtual void AfterOk() = 0;
    virtual void RepaintChart() = 0;
    virtual void RepaintStrip() = 0;
};

// Where the swatch of a Set button is painted, in dialog client pixels. False
// when the dialog has no such button.
bool ColourSwatchRect(HWND dialog, int buttonId, const ColourDialogLayout& layout, RECT* swatch);

// Runs COLORDIALOG modally on the host (AfterOk on 1); the dialog's result
// (1 Ok, 0 Cancel).
INT_PTR RunColourDialogFrame(HINSTANCE instance, HWND owner, const ColourDialogLayout& layout, ColourDialogHost& host);
