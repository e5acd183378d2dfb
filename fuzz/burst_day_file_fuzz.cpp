// A burst day file ("<folder>\Data_Burst\YYYYMMDD.csv", written by an outside
// tool) through LoadBurstFiles, counted into a chart of one trading morning at
// intervals of 1 and 5 minutes: every line is either counted into one bar or
// skipped, and each bar's counters add up to its lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "burst_files.h"
#include "chart_record.h"
#include "fuzz_support.h"

namespace {

constexpr int kBars = 61;  // bar 0 on the day before, then 09:31 .. 10:30

class NoBox : public BurstLoadEffects {
public:
    void NoBurstFiles() override { ++boxes; }
    int boxes = 0;
};

void FillChart(ChartRecord* c) {
    for (int i = 0; i < c->barCount; ++i) {
        const int t = 9 * 60 + 30 + i;
        c->year[i] = 2024;
        c->month[i] = 1;
        c->day[i] = i == 0 ? 4 : 5;
        c->hour[i] = t / 60;
        c->minute[i] = t % 60;
        c->close[i] = 100.0;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The location file names the scratch folder (without its separator).
    const std::string& location = ScratchBurstLocation();
    WriteScratchFile("Data_Burst/20240105.csv", data, size);

    for (const int interval : {1, 5}) {
        TradeflowFeed feed;
        feed.interval = interval;
        ChartRecord chart;
        FUZZ_CHECK(AllocChartRecord(kBars, &chart));
        FillChart(&chart);
        ClearBurstCounters(&chart.bursts, chart.barCount);
        BurstFolder folder;
        NoBox box;
        const BurstLoadResult r = LoadBurstFiles(feed, &chart, location.c_str(), &folder, box);
        FUZZ_CHECK(r.filesOpened == 1 && box.boxes == 0);

        const HeapArray<uint32_t>* n = chart.bursts.count;
        long long counted = 0;
        for (int i = 0; i < chart.barCount; ++i) {
            counted += n[kBurstLines][i];
            FUZZ_CHECK(n[kBurstSideOne][i] + n[kBurstSideOther][i] == n[kBurstLines][i]);
            FUZZ_CHECK(n[kBurstCategory0][i] + n[kBurstCategory1][i] + n[kBurstCategory2][i] +
                           n[kBurstCategoryOther][i] ==
                       n[kBurstLines][i]);
        }
        FUZZ_CHECK(counted == r.linesCounted);
        FUZZ_CHECK(n[kBurstLines][0] == 0);  // bar 0's date is never read
    }
    return 0;
}
