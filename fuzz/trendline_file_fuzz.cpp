// A TrendlineFile ("Trendlines\<symbol>-<IntervalCode>") through
// ReadTrendlineFile, then what the chart does with the lines read: find their
// bars again, draw them, move them on new bars, drop the newest. The table's
// last index stays within it throughout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "chart_scale.h"
#include "fuzz_support.h"
#include "trendline.h"

namespace {

constexpr int kBars = 60;

// One-minute bars of 2024-01-05 ending 09:31 .. 10:30.
struct Bars {
    std::vector<int32_t> hour, second, minute, day, month, year;
    Bars() {
        for (int i = 0; i < kBars; ++i) {
            const int t = 9 * 60 + 31 + i;
            hour.push_back(t / 60);
            second.push_back(0);
            minute.push_back(t % 60);
            day.push_back(5);
            month.push_back(1);
            year.push_back(2024);
        }
    }
    // The record's view: count bars from bar first on.
    TrendlineBars View(int first, int count) const {
        TrendlineBars b;
        b.hour = hour.data() + first;
        b.second = second.data() + first;
        b.minute = minute.data() + first;
        b.day = day.data() + first;
        b.month = month.data() + first;
        b.year = year.data() + first;
        b.count = count;
        return b;
    }
};

void CheckLast(const TrendlineEntry* table) {
    const int last = TrendlineLastIndex(table);
    FUZZ_CHECK(last >= -1 && last < kTrendlineCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Bars bars;
    const std::string path = WriteScratchFile("Trendlines/FUZZ-1", data, size);
    TrendlineTable table = AllocTrendlines(kTrendlineCount);
    FUZZ_CHECK(table != nullptr);
    FUZZ_CHECK(ReadTrendlineFile(path.c_str(), table));
    CheckLast(table);

    // The history of the symbol arrived: the lines find their bars among the
    // 59 older ones; later the record moves on by the newest bar.
    const TrendlineBars loaded = bars.View(0, kBars - 1);
    ReanchorTrendlines(table, loaded);
    CheckLast(table);
    TrendlineStamp stamp;
    StampTrendlines(&stamp, loaded);

    const TrendlineGeometry g = PricePaneScale(kBars - 2, 200);
    TrendlineSegment segments[kTrendlineCount];
    FUZZ_CHECK(TrendlineSegments(table, g, loaded.count, 640, segments) <= kTrendlineCount);

    FUZZ_CHECK(ShiftTrendlinesForNewBars(table, &stamp, bars.View(1, kBars - 1)) == 1);
    CheckLast(table);
    FUZZ_CHECK(TrendlineSegments(table, g, kBars - 1, 640, segments) <= kTrendlineCount);
    DeleteLastTrendline(table);
    CheckLast(table);
    return 0;
}
