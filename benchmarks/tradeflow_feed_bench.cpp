// Speed of the trade-flow feed road: loading a 2500-bar block against a plain
// copy of its bytes, a live update inside a bar, and an update that rolls a bar.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "history_loading.h"
#include "live_update.h"
#include "qorr_api.h"

namespace {

constexpr int kBars = 2500;

struct Loaded {
    TradeFlowFeed feed;
    ChartRecord chart;
    BarDataBlock block{};
    std::vector<HistoryBar> bars;

    explicit Loaded(int interval) {
        AllocChartRecord(kBars, &chart);
        feed.interval = interval;
        feed.session.connected = 1;
        std::strcpy(block.symbol, "ABC");
        std::strcpy(block.interval, interval == 1 ? "1" : "5");
        block.day = 3;
        block.month = 3;
        block.year = 2026;
        bars.resize(kBars);
        for (int k = 0; k < kBars; ++k) {
            HistoryBar& b = bars[k];
            b.day = 3;
            b.month = 3;
            b.year = 2026;
            b.hour = uint8_t(10 + (k / 12) % 6);
            b.minute = uint8_t((k % 12) * 5);
            b.open = b.high = b.low = b.close = 100.0 + k * 0.01;
            b.volume = 100 * k;
            for (FlowBlock& f : b.flow) FlowB(f, 0) = k;
        }
        block.bars = bars.data();
        block.barCount = kBars;
        BeginHistoryRequest(&feed, "ABC", block.interval, &chart);
        HandleBarDataEvent(&feed, QORR_BD_BARDATAINFO, &block);
        ReComputeStockRecord(&feed, &chart);
        SetSymbolInterest(&feed, "ABC");
    }
    ~Loaded() { FreeChartRecord(&chart); }
};

UpdateRecord Update(int h, int m, int s) {
    UpdateRecord u{};
    u.hour = uint8_t(h);
    u.minute = uint8_t(m);
    u.second = uint8_t(s);
    u.close = u.high = u.low = u.open = 120.0;
    u.volume = 1234;
    for (FlowBlock& f : u.flow) {
        FlowB(f, 0) = 10;
        FlowC(f, 0) = 3;
    }
    return u;
}

void BM_MemcpyBlockBytes(benchmark::State& state) {
    std::vector<unsigned char> from(kBars * sizeof(HistoryBar)), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_MemcpyBlockBytes);

void BM_ReComputeStockRecord(benchmark::State& state) {
    Loaded loaded(5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReComputeStockRecord(&loaded.feed, &loaded.chart));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBars * int64_t(sizeof(HistoryBar)));
}
BENCHMARK(BM_ReComputeStockRecord);

// An update inside the current bar (interval 5): subtract, add, cumulative store.
void BM_ApplyUpdateInsideBar(benchmark::State& state) {
    Loaded loaded(5);
    const int n = kBars - 1;
    loaded.chart.hour[n] = 10;
    loaded.chart.minute[n] = 35;
    const UpdateRecord u = Update(10, 32, 10);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ApplyTradeUpdate(&loaded.feed, "ABC", &u));
    }
}
BENCHMARK(BM_ApplyUpdateInsideBar);

// An update that starts a new bar: 85 arrays of 2500 entries shift one place.
void BM_ApplyUpdateRollingBar(benchmark::State& state) {
    Loaded loaded(1);
    const int n = kBars - 1;
    const UpdateRecord u = Update(10, 31, 20);  // bar end 10:32
    for (auto _ : state) {
        loaded.chart.hour[n] = 10;  // newest bar back to 10:00, so the update rolls
        loaded.chart.minute[n] = 0;
        benchmark::DoNotOptimize(ApplyTradeUpdate(&loaded.feed, "ABC", &u));
    }
}
BENCHMARK(BM_ApplyUpdateRollingBar);

}  // namespace
