// Speed of the breadth-model client's live trades over records of 2500 bars: a
// main-symbol trade inside the current bar, an advance update (its two records,
// the newest-bar pass of both models and the agreement flag), and a main-symbol
// trade that starts a bar (the rolls and both full model passes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "breadth_history.h"
#include "live_trades.h"
#include "presets.h"

namespace {

constexpr int kBars = 2500;
constexpr int n = kBars - 1;

// Preset 1 loaded at interval 5: 2500 intraday bars of 13 a day, the newest
// ending 10:35 on 3 March 2026, and 2500 daily bars; internals swinging around
// each other so the models turn every few dozen bars.
struct Loaded {
    BreadthFeed feed;
    BreadthRecords records;
    Loaded() {
        AllocBreadthRecords(&records, kBars);
        SetFeedRecords(&feed, &records);
        SetWorkingInterval(&feed, 5);
        feed.preset = 1;
        feed.session.connected = 1;
        feed.live.sessionDay = 3;
        feed.live.sessionMonth = 3;
        feed.live.sessionYear = 2026;
        const BreadthPreset* p = FindPreset(1);
        const char* symbols[kBarRecordCount] = {p->symbol, p->symbol, p->advance, p->decline, p->advance, p->decline};
        for (int k = 0; k < kBarRecordCount; ++k) {
            BarRecord& r = records.bar[k];
            std::snprintf(r.symbol, sizeof r.symbol, "%s", symbols[k]);
            const bool daily = k == 1 || k >= 4;
            r.interval = daily ? 390 : 5;
            for (int i = 0; i < kBars; ++i) {
                const int back = n - i;
                const double swing = 900.0 * std::sin(i * 0.07) + 300.0 * std::sin(i * 0.31);
                r.close[i] = r.open[i] = k == 0 || k == 1 ? 400.0 + i * 0.01 : k % 2 == 0 ? 1500 + swing : 1500 - swing;
                r.high[i] = r.close[i] + 1;
                r.low[i] = r.close[i] - 1;
                r.year[i] = 2026 - (daily ? back / 250 : back / 13 / 250);
                const int day = daily ? back % 250 : back / 13 % 250;
                r.month[i] = 3 - (day > 0 ? 1 + day / 28 % 2 : 0);
                r.day[i] = day > 0 ? 1 + day % 28 : 3;
                const int end = daily ? 16 * 60 : 10 * 60 + 35 - (back % 13) * 30;
                r.hour[i] = end / 60;
                r.minute[i] = end % 60;
            }
        }
        FillModelsAfterLoad(&feed);
        MarkInterestSet(&feed);
    }
};

UpdateRecord Update(int h, int m, int s, double close) {
    UpdateRecord u{};
    u.hour = uint8_t(h);
    u.minute = uint8_t(m);
    u.second = uint8_t(s);
    u.close = close;
    u.volume = 1234;
    return u;
}

void BM_MainTradeInsideBar(benchmark::State& state) {
    Loaded loaded;
    const UpdateRecord u = Update(10, 32, 10, 420.0);  // bar end 10:35: the newest bar
    for (auto _ : state) {
        if (ApplyTradeUpdate(&loaded.feed, "SPY", &u) != 0) state.SkipWithError("the trade did not stay in its bar");
    }
    if (loaded.records.bar[0].close[n] != 420.0) state.SkipWithError("the trade was not applied");
}
BENCHMARK(BM_MainTradeInsideBar);

void BM_AdvanceUpdate(benchmark::State& state) {
    Loaded loaded;
    UpdateRecord u = Update(10, 32, 10, 1600.0);
    for (auto _ : state) {
        u.close += 1.0;  // the count moves
        if (ApplyTradeUpdate(&loaded.feed, "$@IINA", &u) != 0) state.SkipWithError("the update was dropped");
    }
    if (loaded.records.model[0].inputA[n] != u.close) state.SkipWithError("the model did not follow");
}
BENCHMARK(BM_AdvanceUpdate);

void BM_MainTradeRollingBar(benchmark::State& state) {
    Loaded loaded;
    const UpdateRecord u = Update(10, 31, 20, 420.0);  // bar end 10:35
    BarRecord& main = loaded.records.bar[0];
    for (auto _ : state) {
        main.hour[n] = 10;  // the newest bar back to 10:30, so the trade rolls
        main.minute[n] = 30;
        if (ApplyTradeUpdate(&loaded.feed, "SPY", &u) != 1) state.SkipWithError("the trade did not roll");
    }
}
BENCHMARK(BM_MainTradeRollingBar)->Unit(benchmark::kMicrosecond);

}  // namespace
