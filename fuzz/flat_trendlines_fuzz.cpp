// The flat trend-line table (the 404 bytes a symbol's settings file carries)
// through FlatTrendlines::Load, then what the chart and the dialog do with the
// levels read: rows of the levels drawn, sorting, new levels, OK. Pens stay
// one per place, each deleted once.
#include <cstddef>
#include <cstdint>

#include "flat_trendline.h"
#include "chart_scale.h"
#include "fuzz_support.h"
#include "pen_counter.h"
#include "settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only a whole table is ever loaded.
    if (size < kFlatTrendlineTableBytes) return 0;
    PenCounter pens;
    FlatTrendlines lines(&pens);
    lines.Load(data);
    FUZZ_CHECK(lines.table().count == kFlatPlaces && pens.live() == kFlatPlaces);

    const TrendlineGeometry g = PricePaneScale(399, 400);
    int x = 0;
    FUZZ_CHECK(FlatTrendlineEndColumn(g, &x));
    for (int k = 0; k < kFlatPlaces; ++k) {
        int y = 0;
        if (lines.Drawable(k)) FlatTrendlineRow(g, lines.table().places[k].price, &y);
    }

    FlatTrendlineTable& t = lines.table();
    SortFlatLevels(&t);
    NewLowerFlatLevel(&t);
    NewHigherFlatLevel(&t);
    lines.ApplyLevels();
    FUZZ_CHECK(lines.table().count <= kFlatLevels && pens.live() == kFlatPlaces);
    lines.DeletePens();
    FUZZ_CHECK(pens.live() == 0);
    return 0;
}
