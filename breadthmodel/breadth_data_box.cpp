#include "breadth_data_box.h"

#include "price_scale.h"
#include "record_views.h"

int BuildBreadthDataBoxLines(const BarRecord& shown, const ModelRecord& model, int bar, bool burstsOn, float level,
                             DataBoxLine out[kDataBoxMaxLines]) {
    const int b = bar < 0 ? 0 : (bar >= shown.barCount ? shown.barCount - 1 : bar);
    // A model that does not hold the bar gives a count of 0.
    const uint32_t* bursts = b < model.barCount ? model.bursts.count[0].get() : nullptr;
    int n = BuildDataBoxBarLines(BarSeriesOf(shown), bar, bursts, burstsOn, out);
    if (n == 0) return 0;
    if (b < model.barCount && model.slope != nullptr && model.value != nullptr && model.inputA != nullptr &&
        model.inputB != nullptr) {
        SetDataBoxCount(&out[n++], "Slope:", ClampToInt32(model.slope[b]), true);
        SetDataBoxCount(&out[n++], "Value:", ClampToInt32(model.value[b]));
        SetDataBoxCount(&out[n++], "SWeight:", ClampToInt32(model.inputA[b] - model.inputB[b]));
    }
    SetDataBoxPrice(&out[n++], "Level:", static_cast<double>(level));
    return n;
}

DataBoxRect ComputeBreadthDataBoxRect(bool flat, int fontHeight, int clientWidth, int clientHeight, int crosshairY) {
    const long long f = fontHeight;
    return PlaceDataBox(flat, 8 * f, 12 * f, fontHeight, clientWidth, clientHeight, crosshairY);
}
