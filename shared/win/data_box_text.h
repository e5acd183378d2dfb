// The crosshair data box's text as both chart windows fill it: the frame,
// font and colours from the program's settings, then the lines it built for
// the bar under the crosshair, in the one-line form or one row per line.
#pragma once

#include <windows.h>

#include "chart_window.h"
#include "data_box_lines.h"

// `s` holds the data-box colours and the chart background of either program.
template <class Settings>
void SetDataBoxFrame(const Settings& s, const DataBoxRect& box, bool flat, HFONT font, int valueX, DataBoxText* out) {
    out->box = RECT{0, box.top, box.width, box.top + box.height};
    out->flat = flat;
    out->font = font;
    out->textColour = s.dataBoxTextColor;
    out->backColour = s.dataBoxBackColor;
    out->frameColour = s.dataBoxForeColor;
    out->outlineColour = s.graphBackColor;
    out->valueX = valueX;
}

// The `count` lines into the box whose frame is set; rows from the box's top
// at the data-box font size.
void FillDataBoxText(const DataBoxLine* lines, int count, int fontSize, DataBoxText* out);
