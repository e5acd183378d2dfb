// Speed of the trade-flow feed road: loading a 2500-bar block against a plain
// copy of its bytes (the copy into the chart record alone, and the whole path
// from the service's bytes to the loaded chart), a live update inside a bar, and
// an update that rolls a bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "history_loading.h"
#include "live_update.h"
#include "qorr_api.h"
#include "wire.h"

namespace {

constexpr int kBars = 2500;

struct Loaded {
    TradeflowFeed feed;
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

// The service's answer as it arrives on the socket: one bar-data frame of the
// 2500 bars of `loaded`, stamped with their start times.
std::vector<uint8_t> AnswerBytes(const Loaded& loaded) {
    wire::BarDataMsg m;
    m.code = QORR_BD_BARDATAINFO;
    m.header = loaded.block;
    m.header.bars = nullptr;
    m.bars = loaded.bars;
    for (HistoryBar& b : m.bars) b.minute = uint8_t(b.minute / 5 * 5);  // starts, not ends
    return wire::Encode(m);
}

// The whole load path: the frame taken from the stream (received in 64 KiB
// pieces) and decoded, the block
// handed over in one allocation as the bar-data library does, prepared by the
// bar-data callback, copied into the chart record and released.
void BM_WholeLoadPath(benchmark::State& state) {
    Loaded loaded(5);
    const std::vector<uint8_t> bytes = AnswerBytes(loaded);
    wire::FrameReader reader;  // one per connection
    constexpr size_t kReceive = 64 * 1024;
    for (auto _ : state) {
        wire::Frame frame;
        for (size_t at = 0; at < bytes.size(); at += kReceive)
            reader.Feed(bytes.data() + at, std::min(kReceive, bytes.size() - at));
        reader.Next(frame);
        wire::BarDataMsg m;
        wire::Decode(frame, m);
        const size_t barBytes = m.bars.size() * sizeof(HistoryBar);
        auto* raw = static_cast<unsigned char*>(std::calloc(1, 256 + barBytes));
        auto* block = reinterpret_cast<BarDataBlock*>(raw);
        *block = m.header;
        block->bars = reinterpret_cast<HistoryBar*>(raw + 256);
        std::memcpy(block->bars, m.bars.data(), barBytes);
        BeginHistoryRequest(&loaded.feed, "ABC", "5", &loaded.chart);
        HandleBarDataEvent(&loaded.feed, QORR_BD_BARDATAINFO, block);
        ReComputeStockRecord(&loaded.feed, &loaded.chart);
        std::free(TakeDeliveredBlock(&loaded.feed));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBars * int64_t(sizeof(HistoryBar)));
}
BENCHMARK(BM_WholeLoadPath);

// Its decoding step alone: the bar-data frame into header and bars.
void BM_DecodeBarDataFrame(benchmark::State& state) {
    Loaded loaded(5);
    const std::vector<uint8_t> bytes = AnswerBytes(loaded);
    wire::FrameReader reader;
    reader.Feed(bytes.data(), bytes.size());
    wire::Frame frame;
    reader.Next(frame);
    for (auto _ : state) {
        wire::BarDataMsg m;
        benchmark::DoNotOptimize(wire::Decode(frame, m));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBars * int64_t(sizeof(HistoryBar)));
}
BENCHMARK(BM_DecodeBarDataFrame);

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
