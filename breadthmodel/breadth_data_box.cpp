/*
 * Builds the data box for one bar: the shown series' bar lines, then the model's slope, value and
 * weight difference, then the crosshair level. It also places the box and sizes its columns.
 * MeasureBreadthDataBoxColumns takes the lines built here and a caller-supplied text-width
 * function, and only ever widens the value column and the box from their font-based defaults.
 */
#include "breadth_data_box.h"

#include "price_scale.h"
#include "record_views.h"

int BuildBreadthDataBoxLines(const BarRecord& shown, const ModelRecord& model, int bar, bool burstsOn, float level,
                             DataBoxLine out[kDataBoxMaxLines]) {
    // Example: bar -3 reads model bar 0, and bar 250 with 200 shown bars reads bar 199.
    // BuildDataBoxBarLines still gets the unclamped bar.
    const int b = bar < 0 ? 0 : (bar >= shown.barCount ? shown.barCount - 1 : bar);
    // A model that does not hold the bar gives a count of 0.
    const uint32_t* bursts = b < model.barCount ? model.bursts.count[0].get() : nullptr;
    int n = BuildDataBoxBarLines(BarSeriesOf(shown), bar, bursts, burstsOn, out);
    // Without bar lines the whole box stays empty and no model lines are added.
    if (n == 0) return 0;
    if (b < model.barCount && model.slope != nullptr && model.value != nullptr && model.inputA != nullptr &&
        model.inputB != nullptr) {
        SetDataBoxCount(&out[n++], "Slope:", ClampToInt32(model.slope[b]), true);
        SetDataBoxCount(&out[n++], "Value:", ClampToInt32(model.value[b]));
        // SWeight is inputA minus inputB, clamped into the int32 range like the other two figures.
        SetDataBoxCount(&out[n++], "SWeight:", ClampToInt32(model.inputA[b] - model.inputB[b]));
    } else {
        // No model holds the bar (none is computed while an advancing or
        // declining set is missing): the lines stay without a figure, as the
        // strip's captions stay beside blank fields.
        SetDataBoxLabel(&out[n++], "Slope:", true);
        SetDataBoxLabel(&out[n++], "Value:");
        SetDataBoxLabel(&out[n++], "SWeight:");
    }
    SetDataBoxPrice(&out[n++], "Level:", static_cast<double>(level));
    return n;
}

DataBoxRect ComputeBreadthDataBoxRect(bool flat, int fontHeight, int clientWidth, int clientHeight, int crosshairY,
                                      int minWidth) {
    const long long f = fontHeight;
    // Wider of eight font heights and minWidth, and twelve font heights tall. The 64-bit
    // arithmetic keeps a large font from overflowing.
    const long long width = 8 * f > minWidth ? 8 * f : minWidth;
    return PlaceDataBox(flat, width, 12 * f, fontHeight, clientWidth, clientHeight, crosshairY);
}

BreadthDataBoxColumns MeasureBreadthDataBoxColumns(int fontHeight, const DataBoxLine* lines, int count,
                                                   const DataBoxTextWidth& width) {
    constexpr int kLabelX = 5;
    BreadthDataBoxColumns c;
    c.valueX = BreadthDataBoxValueX(fontHeight);
    const long long eightFonts = 8LL * fontHeight;
    c.width = int(eightFonts > kPixelLimit ? kPixelLimit : eightFonts);
    // Without a width function or lines, the font-based defaults stand.
    if (!width || lines == nullptr) return c;
    const int blank = width(" ");
    // The widest value starts at this sample's width, so the value column never gets narrower than
    // it.
    int widestValue = width("99,999,999");
    long long dateEnd = 0;
    for (int k = 0; k < count; ++k) {
        const DataBoxLine& l = lines[k];
        if (l.label[0] == '\0') {  // the date line stands alone at the labels' column
            const long long end = kLabelX + static_cast<long long>(width(l.value)) + blank;
            if (end > dateEnd) dateEnd = end;
            continue;
        }
        const long long labelEnd = kLabelX + static_cast<long long>(width(l.label)) + blank;
        // The value column moves right only to clear the longest label plus a blank, capped at
        // kPixelLimit.
        if (labelEnd > c.valueX) c.valueX = int(labelEnd > kPixelLimit ? kPixelLimit : labelEnd);
        const int v = width(l.value);
        if (v > widestValue) widestValue = v;
    }
    long long end = static_cast<long long>(c.valueX) + widestValue + blank;
    // A long date line can make the box wider than the value column plus the widest value.
    if (dateEnd > end) end = dateEnd;
    if (end > c.width) c.width = int(end > kPixelLimit ? kPixelLimit : end);
    return c;
}
