// The five fonts of both programs' main windows, all "Arial": field 13/500,
// value 13/600, caption 14/500 (the strip), axis <axis height>/400 (axes,
// separators, price ticks) and data box <data-box font size>/1500. The
// programs differ only in the axis height (a fixed 12, or the "Font Size"
// setting).
#pragma once

#include "gdi_objects.h"
#include "watched_dcs.h"

struct ChartFonts {
    GdiFont fieldFont;
    GdiFont valueFont;
    GdiFont captionFont;
    GdiFont axisFont;
    GdiFont dataBoxFont;

    // Makes all five; fonts that exist are deleted first (through `watched`,
    // so no DC keeps one selected).
    void Create(int axisFontHeight, int dataBoxFontSize, const WatchedDCs& watched);
    void Delete(const WatchedDCs& watched);
    void RecreateAxisFont(int axisFontHeight, const WatchedDCs& watched);
    void RecreateDataBoxFont(int dataBoxFontSize, const WatchedDCs& watched);
};
