// Speed of the simulated market: history answers of the usual sizes and live
// snapshots (cached current day).
#include <benchmark/benchmark.h>

#include "sim_market.h"

namespace {

SimDateTime At(const char* text) {
    SimDateTime t;
    ParseSimDateTime(text, &t);
    return t;
}

// A fresh market each round would measure construction; history requests of one
// market hit the small day cache only for their newest days, as in service.
void BM_History(benchmark::State& state, const char* symbol, int interval) {
    SimMarket market;
    const SimDateTime now = At("2026-03-11 11:37:25");
    for (auto _ : state) {
        auto bars = market.History(symbol, interval, static_cast<int>(state.range(0)), now);
        benchmark::DoNotOptimize(bars.data());
    }
}
BENCHMARK_CAPTURE(BM_History, spy_1min, "SPY", 1)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, spy_5min, "SPY", 5)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, spy_60min, "SPY", 60)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, spy_daily, "SPY", 1000)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, spy_weekly, "SPY", 10000)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, nyse_adv_5min, "$@IINA", 5)->Arg(2500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, nyse_adv_daily, "$@IINA", 1000)->Arg(2500)->Unit(benchmark::kMillisecond);

// One day computed from nothing (the cost of a cache miss).
void BM_DayUncached(benchmark::State& state) {
    const SimDateTime now = At("2026-03-11 16:00:00");
    int day = 0;
    for (auto _ : state) {
        SimMarket market(static_cast<uint64_t>(++day));
        auto bars = market.History("SPY", 1000, 1, now);
        benchmark::DoNotOptimize(bars.data());
    }
}
BENCHMARK(BM_DayUncached)->Unit(benchmark::kMicrosecond);

// Every snapshot of a session minute after minute, the day cached after the first.
void BM_Snapshot(benchmark::State& state) {
    SimMarket market;
    SimDateTime at = At("2026-03-11 09:30:00");
    UpdateRecord update;
    int step = 0;
    for (auto _ : state) {
        const int s = step++ % 2340;
        at.hour = 9 + (30 + s / 6) / 60;
        at.minute = (30 + s / 6) % 60;
        at.second = (s % 6) * 10;
        benchmark::DoNotOptimize(market.Snapshot("SPY", at, &update));
    }
}
BENCHMARK(BM_Snapshot);

// Several service threads asking for snapshots of different symbols at once.
void BM_SnapshotThreads(benchmark::State& state) {
    static SimMarket market;
    static const char* kSymbols[] = {"SPY", "QQQ", "$@IINA", "$@IIND"};
    SimDateTime at = At("2026-03-11 10:15:20");
    UpdateRecord update;
    const char* symbol = kSymbols[state.thread_index() % 4];
    for (auto _ : state) benchmark::DoNotOptimize(market.Snapshot(symbol, at, &update));
}
BENCHMARK(BM_SnapshotThreads)->Threads(4);

}  // namespace
