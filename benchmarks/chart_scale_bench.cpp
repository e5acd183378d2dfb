// The portable work of a chart repaint: price scale, axis lists and the
// volume profile over the visible bars (the GDI side is timed under Wine by
// tools/bench/chart_paint_timing).
#include <benchmark/benchmark.h>

#include <vector>

#include "chart_axes.h"
#include "chart_record.h"
#include "price_scale.h"
#include "volume_profile.h"

namespace {

// A random walk with a fixed seed of 7. Each bar's high and low sit 0.05 above and below its
// close.
struct Fixture {
    ChartRecord r;
    explicit Fixture(int n) {
        AllocChartRecord(n, &r);
        double price = 100.0;
        unsigned seed = 7;
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            // The byte 0..255 less 127.5, divided by 1000, moves the price by at most 0.1275 per
            // bar.
            price += (static_cast<double>((seed >> 8) & 0xFF) - 127.5) / 1000.0;
            r.low[i] = price - 0.05;
            r.high[i] = price + 0.05;
            r.close[i] = price;
            r.volume[i] = 1000 + (seed & 0xFFF);
            // 571 + i%390 minutes run from 9:31 (i = 0) to 16:00 (i = 389), then wrap to the next
            // day.
            const int t = 9 * 60 + 31 + i % 390;
            r.hour[i] = t / 60;
            r.minute[i] = t % 60;
            r.day[i] = 1 + (i / 390) % 28;
            r.month[i] = 3;
            r.year[i] = 2024;
        }
    }
};

// The argument is the number of bars shown, 400 or 2500, ending at bar 2499.
void BM_PriceScaleAndAxes(benchmark::State& state) {
    Fixture f(2500);
    const int shown = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const PriceScale s = ComputePriceScale(BarSeriesOf(f.r), 2499, shown, 1920, 100, 1052, 0.7f);
        // The time axis takes the bars and pixel step from the scale just computed, so the scale
        // must come first.
        benchmark::DoNotOptimize(TimeAxisLabels(BarSeriesOf(f.r), s.bars, shown, s.pixelsPerBar, 0, "1"));
        benchmark::DoNotOptimize(PriceAxisLabels(s.range.top, s.range.bottom, 1052, s.pixelsPerPrice, 14, 0.7f, true));
    }
}
BENCHMARK(BM_PriceScaleAndAxes)->Arg(400)->Arg(2500);

void BM_BuildVolumeProfile(benchmark::State& state) {
    Fixture f(2500);
    const int shown = static_cast<int>(state.range(0));
    const bool absolute = state.range(1) != 0;
    VolumeProfile p;
    for (auto _ : state) {
        // The bin count goes in by address, so it is reset each round to start every build from
        // 101.
        int32_t bins = 101;
        // The first bar is 2100 for 400 shown and 0 for 2500 shown; the second argument switches
        // absolute mode.
        BuildVolumeOnPrice(&p, 2500 - shown, 2499, BarSeriesOf(f.r), absolute, &bins);
        benchmark::DoNotOptimize(p.largestBinVolume);
    }
}
BENCHMARK(BM_BuildVolumeProfile)->Args({400, 0})->Args({400, 1})->Args({2500, 0})->Args({2500, 1});

// One build over bars 2100..2499 comes first, and only the refresh over the same range is timed.
void BM_RefreshVolumeProfile(benchmark::State& state) {
    Fixture f(2500);
    VolumeProfile p;
    int32_t bins = 101;
    BuildVolumeOnPrice(&p, 2100, 2499, BarSeriesOf(f.r), false, &bins);
    for (auto _ : state) {
        RefreshVolumeOnPrice(&p, 2100, 2499, BarSeriesOf(f.r));
        benchmark::DoNotOptimize(p.largestBinVolume);
    }
}
BENCHMARK(BM_RefreshVolumeProfile);

}  // namespace
