// The portable work of a breadth-model chart repaint at 2500 bars held and 400
// shown across a 1920-pixel window: the model panes (scales, points, dot
// runs, grids), the volume pane and the data box lines; and the newest
// volume bar's step of a live update.
#include <benchmark/benchmark.h>

#include "breadth_data_box.h"
#include "breadth_records.h"
#include "breadth_chart_panes.h"

namespace {

constexpr int kHeld = 2500;
constexpr int kShown = 400;
constexpr int kWidth = 1920;
// The plot height is 978 pixels: 1080 less 74 and 28.
constexpr int kPlot = 1080 - 74 - 28;

// A fixed seed of 11 makes every run see the same 2500 bars.
struct Fixture {
    BarRecord bar;
    ModelRecord model;
    Fixture() {
        AllocBarRecord(kHeld, &bar);
        AllocModelRecord(kHeld, &model);
        unsigned seed = 11;
        double value = 0.0;
        for (int i = 0; i < kHeld; ++i) {
            // A linear congruential step; unsigned arithmetic wraps modulo 2^32, so the overflow
            // is defined.
            seed = seed * 1103515245u + 12345u;
            // Twelve bits from 0 to 4095, shifted to -2048..2047. The inputs below are set so that
            // inputA minus inputB equals w.
            const double w = static_cast<double>((seed >> 8) & 0xFFF) - 2048.0;
            model.inputA[i] = 2000.0 + w / 2;
            model.inputB[i] = 2000.0 - w / 2;
            model.weight[i] = w;
            model.slope[i] = w / 20.0;
            // The value is the running sum of the slopes, so it drifts like a cumulative line.
            value += model.slope[i];
            model.value[i] = value;
            // A turn of 1 or 2 is set only when the seed is a multiple of 7; every other bar gets
            // 0.
            model.valueTurn[i] = static_cast<uint8_t>(seed % 7 == 0 ? 1 + (seed >> 3) % 2 : 0);
            model.agreement[i] = static_cast<uint8_t>(seed % 3 != 0);
            model.position[i] = static_cast<uint8_t>((seed >> 5) % 3);
            // Volume runs from 1000 to 66535.
            bar.volume[i] = 1000 + (seed & 0xFFFF);
            // All prices are flat at 400, so the price side does no varying work.
            bar.close[i] = bar.high[i] = bar.low[i] = 400.0;
        }
    }
};

void BM_BreadthPanes(benchmark::State& state) {
    Fixture f;
    ModelPaneSettings s;
    s.barsShown = kShown;
    s.fastGridOn = s.slowGridOn = true;
    ChartGeometry g;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeModelPanes(f.model, true, kHeld - 1, kWidth, kPlot, 100, 14, s));
        benchmark::DoNotOptimize(
            ComputeVolumePane(f.bar.volume, kHeld, kHeld - 1, kWidth, kPlot, 100, 14, kShown, 0, 0.25f, 14, &g));
        // The line array is declared fresh each round with room for kDataBoxMaxLines lines.
        DataBoxLine lines[kDataBoxMaxLines];
        // The data box is built for bar 2493, seven bars before the newest.
        benchmark::DoNotOptimize(BuildBreadthDataBoxLines(f.bar, f.model, kHeld - 7, false, 400.0f, lines));
    }
}
BENCHMARK(BM_BreadthPanes);

// Only NewestVolumeBar is timed. The pane is computed once beforehand to fill g, then the last
// visible bar and the pixel step are set so that the newest bar is in view.
void BM_NewestVolumeBar(benchmark::State& state) {
    Fixture f;
    ChartGeometry g;
    ComputeVolumePane(f.bar.volume, kHeld, kHeld - 1, kWidth, kPlot, 100, 14, kShown, 0, 0.25f, 14, &g);
    g.lastVisible = kHeld - 1;
    g.pixelsPerBar = PixelsPerBar(kWidth, 100, kShown);
    for (auto _ : state) {
        PaneLine line;
        benchmark::DoNotOptimize(NewestVolumeBar(f.bar.volume, kHeld, g, kShown, 0, &line));
    }
}
BENCHMARK(BM_NewestVolumeBar);

}  // namespace

BENCHMARK_MAIN();
