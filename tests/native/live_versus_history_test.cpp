// Live bars against the history: the trade-flow client loads the simulated
// market's history, rolls the market's own live updates into it, and must end
// with the bars that a fresh history load at the end time gives, at every
// interval the client accepts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "history_block.h"
#include "history_handshake.h"
#include "history_loading.h"
#include "interval_code.h"
#include "live_update.h"
#include "qorr_api.h"
#include "recording_notifier.h"
#include "sim_market.h"

namespace {

constexpr int kChartBars = 40;

class NoAlerts : public AlertChecks {
public:
    void CheckLimitAlarms(RecordSection&, double) override {}
};

SimDateTime At(int day, int hour, int minute, int second = 0) {
    SimDateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

SimDateTime Plus10Seconds(SimDateTime t) {
    t.second += 10;
    if (t.second == 60) {
        t.second = 0;
        if (++t.minute == 60) {
            t.minute = 0;
            ++t.hour;
        }
    }
    return t;
}

bool Before(const SimDateTime& a, const SimDateTime& b) {
    return (a.hour * 60 + a.minute) * 60 + a.second < (b.hour * 60 + b.minute) * 60 + b.second;
}

// A chart of the trade-flow client loaded the way the feed service answers a
// request made at `now`.
struct LoadedChart {
    TradeflowFeed feed;
    ChartRecord chart;
    RecordingNotifier notifier{feed};
    NoAlerts alerts;
    LoadedChart(const SimMarket& market, const char* symbol, int interval, const SimDateTime& now) {
        EXPECT_TRUE(AllocChartRecord(kChartBars, &chart));
        feed.interval = interval;
        feed.session.connected = 1;
        feed.notifier = &notifier;
        feed.alerts = &alerts;
        char code[kIntervalCodeMax + 1] = "";
        EXPECT_TRUE(SetIntervalCodeText(interval, code, sizeof code));
        EXPECT_TRUE(BeginHistoryRequest(&feed, symbol, code, &chart));
        Block block(symbol, code, now.day, now.month, now.year);
        block.block.hour = uint8_t(now.hour);
        block.block.minute = uint8_t(now.minute);
        block.block.second = uint8_t(now.second);
        block.bars = market.History(symbol, interval, kChartBars + 1, now);
        EXPECT_EQ(HandleBarDataEvent(&feed, QORR_BD_BARDATAINFO, block.get()), BarDataDisposition::kKept);
        ReComputeStockRecord(&feed, &chart);
        TakeDeliveredBlock(&feed);
        EXPECT_TRUE(SetSymbolInterest(&feed, symbol));
    }
};

std::string Describe(const ChartRecord& c, int j) {
    char text[160];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d o %.2f h %.2f l %.2f c %.2f v %.2f", c.year[j],
                  c.month[j], c.day[j], c.hour[j], c.minute[j], c.open[j], c.high[j], c.low[j], c.close[j],
                  c.volume[j]);
    return text;
}

TEST(LiveVersusHistory, LiveBarsEqualTheBarsOfAHistoryLoadedAtTheEnd) {
    struct Row {
        int interval;
        SimDateTime from, to;  // updates from `from` up to 10 s before `to`
    };
    // Tuesday 15 December 2026: 11:50 to 12:20 crosses the 240-minute bars'
    // noon boundary and every shorter interval's boundaries; the daily and
    // weekly bars take the morning's updates into the bar of the day or week.
    const std::vector<Row> rows = {
        {1, At(15, 11, 50), At(15, 12, 20)},    {2, At(15, 11, 50), At(15, 12, 20)},
        {3, At(15, 11, 50), At(15, 12, 20)},    {4, At(15, 11, 50), At(15, 12, 20)},
        {5, At(15, 11, 50), At(15, 12, 20)},    {10, At(15, 11, 50), At(15, 12, 20)},
        {15, At(15, 11, 50), At(15, 12, 20)},   {30, At(15, 11, 50), At(15, 12, 20)},
        {60, At(15, 11, 50), At(15, 12, 20)},   {240, At(15, 11, 50), At(15, 12, 20)},
        {1000, At(15, 10, 0), At(15, 10, 30)},  {10000, At(15, 10, 0), At(15, 10, 30)},
        {10000, At(14, 10, 0), At(14, 10, 30)},  // Monday, the week's first day
    };
    const SimMarket market;
    for (const Row& row : rows) {
        SCOPED_TRACE("interval " + std::to_string(row.interval) + " day " + std::to_string(row.from.day));
        LoadedChart live(market, "SPY", row.interval, row.from);
        int updates = 0;
        for (SimDateTime t = row.from; Before(t, row.to); t = Plus10Seconds(t)) {
            UpdateRecord u{};
            ASSERT_TRUE(market.Snapshot("SPY", t, &u));
            ApplyTradeUpdate(&live.feed, "SPY", &u);
            ++updates;
        }
        ASSERT_EQ(updates, 180);
        const LoadedChart history(market, "SPY", row.interval, row.to);
        const ChartRecord& a = live.chart;
        const ChartRecord& b = history.chart;
        ASSERT_GT(b.close[0], 0.0) << "the history fills every slot";
        for (int j = 0; j < kChartBars; ++j) {
            SCOPED_TRACE("slot " + std::to_string(j));
            EXPECT_EQ(Describe(a, j), Describe(b, j));
        }
    }
}

}  // namespace
