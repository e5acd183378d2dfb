// One record lock guards the per-bar records: a feed thread applies live
// updates (rolling a new bar every minute) while the window side reads the same
// records, as its clock-check timer and its paint do. In the ThreadSanitizer
// build any read or write of the records that skips the lock fails this test.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "alerts.h"
#include "chart_record.h"
#include "live_update.h"

namespace {

class NoSound : public AlertSound {
public:
    void Play(const char*, unsigned) override {}
    void Stop() override {}
};

LocalDateTime FixedNoon() {
    LocalDateTime t;
    t.year = 2026, t.month = 3, t.day = 3, t.hour = 12, t.minute = 0;
    return t;
}

constexpr int kBars = 60;
constexpr int kNewest = kBars - 1;
constexpr int kFirstMinute = 10 * 60;
constexpr int kMinutes = 240;  // 10:00 .. 13:59, three updates a minute

int NewestBarEnd(const ChartRecord& c) { return c.hour[kNewest] * 60 + c.minute[kNewest]; }

}  // namespace

TEST(RecordLock, FeedThreadUpdatesWhileTheWindowSideReadsUnderTheLock) {
    TradeflowFeed feed;
    ChartRecord chart;
    ASSERT_TRUE(AllocChartRecord(kBars, &chart));
    feed.interval = 1;
    feed.session.connected = 1;
    feed.history.targetRecord = &chart;
    feed.localClock = FixedNoon;
    ASSERT_TRUE(SetSymbolInterest(&feed, "ABC"));
    feed.live.sessionDay = 3;
    feed.live.sessionMonth = 3;
    feed.live.sessionYear = 2026;
    for (int i = 0; i < kBars; ++i) {
        chart.day[i] = 3;
        chart.month[i] = 3;
        chart.year[i] = 2026;
        chart.close[i] = 100;
    }
    chart.hour[kNewest] = (kFirstMinute + 1) / 60;  // the bar ending 10:01
    chart.minute[kNewest] = (kFirstMinute + 1) % 60;

    std::atomic<bool> reading{false};
    std::atomic<bool> done{false};
    int rolled = 0;
    std::thread feedThread([&] {
        while (!reading) std::this_thread::yield();
        for (int k = 0; k < kMinutes; ++k) {
            for (int second : {0, 20, 40}) {
                UpdateRecord u{};
                u.hour = uint8_t((kFirstMinute + k) / 60);
                u.minute = uint8_t((kFirstMinute + k) % 60);
                u.second = uint8_t(second);
                u.close = 100.0 + k * 0.01;
                u.high = u.close + 0.5;
                u.low = u.close - 0.5;
                u.open = 100.0;
                u.volume = 100 * (second + 1);
                rolled += ApplyTradeUpdate(&feed, "ABC", &u);
                std::this_thread::yield();
            }
        }
        done = true;
    });

    NoSound sound;
    TradeflowAlerts alerts;
    int lastEnd = 0;
    int reads = 0;
    reading = true;
    while (!done) {
        RunClockCheck(feed, alerts, &chart, sound);
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            const BarSeries s = BarSeriesOf(chart);
            ASSERT_EQ(s.count, kBars);
            const int end = s.hour[kNewest] * 60 + s.minute[kNewest];
            EXPECT_GE(end, lastEnd) << "the newest bar went back";
            lastEnd = end;
            EXPECT_LE(s.low[kNewest], s.high[kNewest]);
        }
        ++reads;
        std::this_thread::yield();
    }
    feedThread.join();

    EXPECT_GT(reads, 0);
    EXPECT_EQ(rolled, kMinutes - 1);
    EXPECT_EQ(NewestBarEnd(chart), kFirstMinute + kMinutes);
    EXPECT_DOUBLE_EQ(chart.close[kNewest], 100.0 + (kMinutes - 1) * 0.01);
}
