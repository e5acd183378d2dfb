// Speed of the breadth model's full pass, its newest-bar pass and the back replay
// of the signal engine over 2500 bars.
#include <benchmark/benchmark.h>

#include <cmath>

#include "breadth_model.h"
#include "breadth_records.h"
#include "signal_engine.h"

namespace {

constexpr int kBars = 2500;

// A market-internals-like history: advances and declines swinging around each
// other, so the model turns every few dozen bars.
void FillInputs(ModelRecord* m) {
    // Each day has 13 bars. Hour 10 + (i%13)/2 and minute (i%13)%2*30 run from 10:00 to 16:00; for
    // example, i%13 = 12 gives 16:00. The day wraps at 28 and the month at 12.
    for (int i = 0; i < m->barCount; ++i) {
        // Two sines with periods of about 90 and 20 bars. The two inputs always sum to 3000, and
        // their difference is twice the swing.
        double swing = 900.0 * std::sin(i * 0.07) + 300.0 * std::sin(i * 0.31);
        m->inputA[i] = 1500.0 + swing;
        m->inputB[i] = 1500.0 - swing;
        m->year[i] = 2025;
        m->month[i] = 1 + (i / 13 / 28) % 12;
        m->day[i] = 1 + (i / 13) % 28;
        m->hour[i] = 10 + (i % 13) / 2;
        m->minute[i] = (i % 13) % 2 * 30;
    }
}

// Both models get the same inputs, and bar record 0 copies model 0's time stamps. Only model 0
// gets a full pass here, so the newest-bar pass and the replay start from a computed state.
struct Fixture {
    BreadthRecords r;
    EngineSettings settings;
    Fixture() {
        AllocBreadthRecords(&r, kBars);
        FillInputs(&r.model[0]);
        FillInputs(&r.model[1]);
        BarRecord& bar = r.bar[0];
        for (int i = 0; i < kBars; ++i) {
            bar.open[i] = 400.0 + i * 0.01;
            bar.close[i] = bar.open[i] + 0.05;
            bar.hour[i] = r.model[0].hour[i];
            bar.minute[i] = r.model[0].minute[i];
            bar.day[i] = r.model[0].day[i];
            bar.month[i] = r.model[0].month[i];
            bar.year[i] = r.model[0].year[i];
        }
        ComputeBreadthModel(&r.model[0], settings);
    }
};

// The sink throws the lines away, but DoNotOptimize keeps their formatting from being optimized
// out.
struct NullSink : NoBreadthOutputs {
    void AddLine(LineList, const char* text) override { benchmark::DoNotOptimize(text); }
};

void BM_FullModelPass(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        ComputeBreadthModel(&f.r.model[0], f.settings);
        benchmark::DoNotOptimize(f.r.model[0].value[kBars - 1]);
    }
}
BENCHMARK(BM_FullModelPass)->Unit(benchmark::kMicrosecond);

void BM_NewestBarPass(benchmark::State& state) {
    Fixture f;
    ModelRecord& m = f.r.model[0];
    double a = m.inputA[kBars - 1];
    for (auto _ : state) {
        // The input is raised by 1 each round, so every pass sees a changed newest bar.
        m.inputA[kBars - 1] = a;  // a trade moves the newest advance count
        a += 1.0;
        UpdateBreadthModel(&m, f.settings);
        benchmark::DoNotOptimize(m.value[kBars - 1]);
    }
}
BENCHMARK(BM_NewestBarPass)->Unit(benchmark::kNanosecond);

void BM_BackReplay(benchmark::State& state) {
    Fixture f;
    NullSink sink;
    SignalEngine engine;
    engine.out.SendTo(sink);
    for (auto _ : state) {
        // The signal record is cleared each round, so every replay starts from the same empty
        // state.
        ClearSignalRecord(&f.r.signal);
        GenerateBackSignals(&f.r.bar[0], &f.r.model[0], &f.r.model[1], &f.r.signal, 1, 1, engine);
        benchmark::DoNotOptimize(f.r.signal.position);
    }
}
BENCHMARK(BM_BackReplay)->Unit(benchmark::kMicrosecond);

}  // namespace
