/*
 * Fills the data box's text in one of two forms: a flat box gets one formatted line, and any other
 * box gets labelled rows placed from the box's top.
 */
#include "data_box_text.h"

#include <cstdio>

void FillDataBoxText(const DataBoxLine* lines, int count, int fontSize, DataBoxText* out) {
    if (out->flat) {
        FormatDataBoxFlat(lines, count, out->flatText, sizeof out->flatText);
        return;
    }
    int rows[kDataBoxMaxLines] = {};
    DataBoxLineRows(lines, count, out->box.top, fontSize, rows);
    // Lines beyond kDataBoxTextLines are not copied.
    out->count = count < kDataBoxTextLines ? count : kDataBoxTextLines;
    for (int k = 0; k < out->count; ++k) {
        std::snprintf(out->lines[k].label, sizeof out->lines[k].label, "%s", lines[k].label);
        std::snprintf(out->lines[k].value, sizeof out->lines[k].value, "%s", lines[k].value);
        out->lines[k].row = rows[k];
    }
}
