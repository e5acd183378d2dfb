/*
 * Fills the data-box lines for one bar and computes the box's rectangle. BuildDataBoxBarLines
 * supplies the shared bar lines first. The flow lines come from the FlowSeries that
 * SelectFlowSeries picks for the display mode, flip setting and trade filter.
 */
#include "data_box.h"

#include "chart_record.h"
#include "field_helpers.h"
#include "flow_scale.h"
#include "price_scale.h"

int BuildDataBoxLines(const ChartRecord& r, int bar, const DataBoxOptions& o, DataBoxLine out[kDataBoxMaxLines]) {
    int n = BuildDataBoxBarLines(BarSeriesOf(r), bar, r.bursts.count[0], o.burstsOn, out);
    // No bar lines means a record without bars, and then no flow lines follow either.
    if (n == 0) return 0;
    // Clamped into range: bar 7 of 5 reads bar 4, and -1 reads bar 0.
    const int b = bar < 0 ? 0 : (bar >= r.barCount ? r.barCount - 1 : bar);

    FlowSeries s;
    // When SelectFlowSeries refuses the mode or filter, only the bar lines are returned.
    if (!SelectFlowSeries(r, o.displayMode, o.flipTradesRemoved, o.tradeFilter, &s)) return n;
    SetDataBoxCount(&out[n++], "Sumbr:", ClampToInt32(s.main[b]), true);
    SetDataBoxCount(&out[n++], "Diff This Bar:", ClampToInt32(s.a[b]));
    SetDataBoxCount(&out[n++], "Up:", ClampToInt32(s.up[b]));
    SetDataBoxCount(&out[n++], "Down:", ClampToInt32(s.down[b]));
    if (o.displayMode == 1 || o.displayMode == 3) {
        // Reached only after SelectFlowSeries has succeeded for this trade filter.
        const SeriesBlock& block = r.series[o.tradeFilter];
        const uint32_t* ups = block.u32[0];
        const uint32_t* downs = block.u32[1];
        SetDataBoxCount(&out[n++], "FlipUps:", ups != nullptr ? static_cast<int32_t>(ups[b]) : 0);
        SetDataBoxCount(&out[n++], "FlipDowns:", downs != nullptr ? static_cast<int32_t>(downs[b]) : 0);
    }
    SetDataBoxPrice(&out[n++], "Level:", static_cast<double>(o.level));
    return n;
}

DataBoxRect ComputeDataBoxRect(bool flat, int displayMode, int interval, int fontHeight, int clientWidth,
                               int clientHeight, int crosshairY) {
    // Widened so the font-height products cannot overflow. Example: font 16, interval 5 and mode 1
    // give 202 wide and 240 high.
    const long long f = fontHeight;
    const bool shortBox = displayMode == 2 || displayMode == 4 || displayMode == 5;
    return PlaceDataBox(flat, (interval == 1 ? 11 : 12) * f + 10, (shortBox ? 13 : 15) * f, fontHeight, clientWidth,
                        clientHeight, crosshairY);
}
