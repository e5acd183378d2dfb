// History loading: the bar-data handler's re-stamping, clock and flow seeding,
// the copy into the chart record, and the request handshake that decides which
// delivered blocks are kept and which are released at once.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "history_block.h"
#include "recording_notifier.h"
#include "bar_time.h"
#include "command_codes.h"
#include "history_loading.h"
#include "qorr_api.h"

namespace {

// Each checked price is recorded, and a CMD_LIMIT_ALERT is sent through the section, so the load
// test can count these alerts among the notifier's sends.
class RecordingAlerts : public AlertChecks {
public:
    void CheckLimitAlarms(RecordSection& section, double price) override {
        limits.push_back(price);
        section.Send(CommandTarget::kMainWindow, CMD_LIMIT_ALERT);
    }
    std::vector<double> limits;
};

struct Fixture {
    TradeflowFeed feed;
    ChartRecord chart;
    RecordingNotifier notifier{feed};
    RecordingAlerts alerts;
    // The session starts out connected, because a delivery arriving while disconnected is released
    // rather than kept.
    explicit Fixture(int interval, int bars = 30) {
        EXPECT_TRUE(AllocChartRecord(bars, &chart));
        feed.interval = interval;
        feed.session.connected = 1;
        feed.notifier = &notifier;
        feed.alerts = &alerts;
    }
    bool Request(const char* symbol, const char* code) { return BeginHistoryRequest(&feed, symbol, code, &chart); }
    // Every delivery goes through the bar-data handler with QORR_BD_BARDATAINFO, the same path
    // real data takes.
    BarDataDisposition Deliver(BarDataBlock* block) { return HandleBarDataEvent(&feed, QORR_BD_BARDATAINFO, block); }
};

// --- Re-stamping, filters and slots ---------------------------------------------

struct FilterCase {
    int interval;
    const char* code;
    struct Bar {
        int hour, minute;
        bool zero;
    };
    std::vector<Bar> bars;  // bar 0 is never read
    struct Slot {
        int hour, minute;
        double close;
    };
    // Expected chart slots are listed from slot barCount-1 downward.
    std::vector<Slot> storedNewestFirst;
};

TEST(HistoryLoad, RestampsIntradayBarsToTheirEndAndKeepsOnlySessionBars) {
    // Here is the trace for the 1-minute case, where bar k closes at 100+k. Bar 1 (9:30, ending
    // 9:31) is dropped and bar 2 (ending 9:32, close 102) is kept. Bar 3 has zero prices and is
    // dropped. Bar 4 (ending 16:59, close 104) is kept and bar 5 (ending 17:00) is dropped. The
    // daily case keeps all three of its bars, the zeroed one included, and stamps each slot 16:00.
    const std::vector<FilterCase> cases = {
        {1,
         "1",
         {{9, 0, false}, {9, 30, false}, {9, 31, false}, {10, 0, true}, {16, 58, false}, {16, 59, false}},
         {{16, 59, 104}, {9, 32, 102}}},
        {5,
         "5",
         {{9, 20, false}, {9, 25, false}, {9, 30, false}, {15, 55, false}, {16, 55, false}},
         {{16, 0, 103}, {9, 35, 102}}},
        {1000,
         "D",
         {{0, 0, false}, {0, 0, false}, {0, 0, true}, {13, 7, false}},
         {{16, 0, 103}, {16, 0, 0}, {16, 0, 101}}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.code);
        Fixture f(c.interval);
        ASSERT_TRUE(f.Request("ABC", c.code));
        Block block("ABC", c.code);
        for (size_t k = 0; k < c.bars.size(); ++k) {
            HistoryBar& b = block.Add(c.bars[k].hour, c.bars[k].minute, 100.0 + double(k));
            if (c.bars[k].zero) b.open = b.high = b.low = b.close = 0;
        }
        ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
        // A return value of 1 means the copy into the chart record succeeded.
        EXPECT_EQ(ReComputeStockRecord(&f.feed, &f.chart), 1);

        const int n = f.chart.barCount;
        for (size_t s = 0; s < c.storedNewestFirst.size(); ++s) {
            const int j = n - 1 - int(s);
            EXPECT_EQ(f.chart.hour[j], c.storedNewestFirst[s].hour) << "slot " << j;
            EXPECT_EQ(f.chart.minute[j], c.storedNewestFirst[s].minute) << "slot " << j;
            EXPECT_EQ(f.chart.close[j], c.storedNewestFirst[s].close) << "slot " << j;
            EXPECT_EQ(f.chart.day[j], 3);
            EXPECT_EQ(f.chart.year[j], 2026);
        }
        // The slot just below the oldest kept bar must remain completely empty.
        const int firstEmpty = n - 1 - int(c.storedNewestFirst.size());
        EXPECT_EQ(f.chart.close[firstEmpty], 0.0);
        EXPECT_EQ(f.chart.year[firstEmpty], 0);
    }
}

TEST(HistoryLoad, DailyBarsKeepTheirDeliveredTimesInTheBlock) {
    Fixture f(1000);
    ASSERT_TRUE(f.Request("ABC", "D"));
    Block block("ABC", "D");
    block.Add(0, 0, 1);
    block.Add(13, 7, 2);
    ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
    // Daily bars are stamped 16:00 only in the chart copy; the block itself still holds 13:07.
    EXPECT_EQ(block.bars[1].hour, 13);
    EXPECT_EQ(block.bars[1].minute, 7);
}

TEST(HistoryLoad, SlotsFillFromTheNewestDownAndNeverReadBarZero) {
    struct Case {
        int count;
        int newestSlotBar;  // bar of slot N-1
        int lowestFilledSlot;
    };
    const int n = 30;
    // With n = 30, a count of 30 fills slots 29..1 from bars 29..1 and leaves slot 0 empty. A
    // count of 1 supplies only bar 0, so nothing is filled. A count of 35 puts bar 34 in slot 29
    // and bar 5 in slot 0, and bars 1 to 4 are dropped.
    for (const Case& c : {Case{n, n - 1, 1}, Case{1, -1, n}, Case{n + 5, n + 4, 0}}) {
        SCOPED_TRACE(c.count);
        Fixture f(5, n);
        ASSERT_TRUE(f.Request("ABC", "5"));
        Block block("ABC", "5");
        for (int k = 0; k < c.count; ++k) block.Add(10, 0, 1000 + k);
        ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
        ReComputeStockRecord(&f.feed, &f.chart);
        for (int j = n - 1; j >= 0; --j) {
            const double expected = j >= c.lowestFilledSlot ? 1000 + c.newestSlotBar - (n - 1 - j) : 0.0;
            EXPECT_EQ(f.chart.close[j], expected) << "slot " << j;
            EXPECT_EQ(f.chart.volume[j], j >= c.lowestFilledSlot ? 123.45 : 0.0) << "slot " << j;
        }
        // Slot 0's net change stays 0 even when that slot is filled. Slot 1 shows the full close
        // of 1001 when no slot lies below it, and neighbouring slots differ by 1.
        EXPECT_EQ(f.chart.netChange[0], 0.0);
        if (c.lowestFilledSlot == 1) {
            EXPECT_EQ(f.chart.netChange[1], 1001.0);
        }
        if (c.lowestFilledSlot < n) {
            EXPECT_EQ(f.chart.netChange[n - 1], 1.0);
        }
    }
}

// --- Clock and seeding ------------------------------------------------------------

TEST(HistoryLoad, ClockTakesTheDataTimeBefore1530AndTheNewestBarEndFromThen) {
    struct Case {
        std::vector<std::pair<int, int>> starts;
        int hour, minute, second;
        int barEndHour, barEndMinute;
    };
    // Before 15:30 the clock takes the data time. In the first case the newest bar starts at
    // 11:20, so its end is 11:25. The second case's newest bar starts at 15:30, so the clock
    // becomes that bar's end, 15:35:00.
    const std::vector<Case> cases = {
        {{{11, 10}, {11, 20}}, 11, 22, 30, 11, 25},  // data time 11:22:37 rounded down
        {{{15, 25}, {15, 30}}, 15, 35, 0, 15, 35},   // the newest bar's end
        {{{15, 45}}, 15, 50, 0, 15, 50},             // one bar: fills nothing, still sets the clock
    };
    for (const Case& c : cases) {
        Fixture f(5);
        ASSERT_TRUE(f.Request("ABC", "5"));
        Block block("ABC", "5");
        for (auto [h, m] : c.starts) block.Add(h, m, 100);
        ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
        const LiveUpdateState& live = f.feed.live;
        EXPECT_EQ(live.clockHour, c.hour);
        EXPECT_EQ(live.clockMinute, c.minute);
        EXPECT_EQ(live.clockSecond, c.second);
        EXPECT_EQ(live.clockMinuteOfDay, c.hour * 60 + c.minute);
        EXPECT_EQ(live.barEndHour, c.barEndHour);
        EXPECT_EQ(live.barEndMinute, c.barEndMinute);
        // The session date, day 3 of month 3 in 2026, comes from the block's date.
        EXPECT_EQ(live.sessionDay, 3);
        EXPECT_EQ(live.sessionMonth, 3);
        EXPECT_EQ(live.sessionYear, 2026);
    }
    // A block holding a single bar still sets the clock, but it leaves every chart slot empty,
    // because bar 0 is never copied.
    Fixture one(5);
    ASSERT_TRUE(one.Request("ABC", "5"));
    Block block("ABC", "5");
    block.Add(15, 45, 100);
    one.Deliver(block.get());
    ReComputeStockRecord(&one.feed, &one.chart);
    for (int j = 0; j < one.chart.barCount; ++j) EXPECT_EQ(one.chart.close[j], 0.0);
}

TEST(HistoryLoad, TodaysNewestBarContinuesTheMainLinesOfTheBarBefore) {
    struct Case {
        int interval;
        const char* code;
        int newestDay;
        bool seeded;
    };
    // Seeding happens only for the 5-minute interval when the newest bar falls on day 3. The
    // 1-minute case and a newest bar on day 2 both leave the values untouched.
    for (const Case& c : {Case{5, "5", 3, true}, Case{5, "5", 2, false}, Case{1, "1", 3, false}}) {
        SCOPED_TRACE(std::string(c.code) + " day " + std::to_string(c.newestDay));
        Fixture f(c.interval);
        ASSERT_TRUE(f.Request("ABC", c.code));
        f.feed.live.barClosed = 1;
        Block block("ABC", c.code);
        block.Add(10, 0, 99);
        HistoryBar& before = block.Add(10, 5, 100);
        HistoryBar& newest = block.Add(10, 10, 101, c.newestDay);
        for (int t = 0; t < kTradeFilters; ++t) {
            for (int g = 0; g < kFlowGroups; ++g) {
                FlowValue(before.flow[t], g) = 1000.0 * t + 10 * g;
                FlowValue(newest.flow[t], g) = -1;  // replaced when seeded
                FlowB(newest.flow[t], g) = 7 + g;
                FlowC(newest.flow[t], g) = 2;
            }
        }
        // Here b - c is INT32_MAX - (-1). In 32 bits this wraps to INT32_MIN, which the
        // expectation below reproduces.
        FlowB(newest.flow[2], 4) = INT32_MAX;  // b - c wraps in 32 bits
        FlowC(newest.flow[2], 4) = -1;
        ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
        // The bar-closed flag is cleared in every case, seeded or not.
        EXPECT_EQ(f.feed.live.barClosed, 0);
        for (int t = 0; t < kTradeFilters; ++t) {
            for (int g = 0; g < kFlowGroups; ++g) {
                // For example, filter 1 with group 2 seeds to 1000 + 20 + (9 - 2) = 1027. The
                // running totals then add the bar before's 1020 to that, giving 2047.
                const double diff = (t == 2 && g == 4) ? double(INT32_MIN) : double(5 + g);
                const double value = c.seeded ? 1000.0 * t + 10 * g + diff : -1;
                EXPECT_EQ(FlowValue(block.bars[2].flow[t], g), value) << t << "/" << g;
                EXPECT_EQ(FlowValue(f.feed.live.barTotals.flow[t], g), c.seeded ? 1000.0 * t + 10 * g + value : 0.0);
            }
        }
        ReComputeStockRecord(&f.feed, &f.chart);
        const int n = f.chart.barCount - 1;
        // The expected 16 is 10 + 6 when seeded; otherwise the unreplaced -1 remains.
        EXPECT_EQ(f.chart.series[0].f64[5][n], c.seeded ? 10.0 + 6 : -1.0);
    }
}

// --- Which blocks are kept ---------------------------------------------------------

TEST(HistoryHandshake, OnlyAMatchingAnswerToAWaitingRequestIsKept) {
    struct Case {
        const char* name;
        bool request;
        bool connected;
        bool withdraw;
        const char* symbol;
        const char* code;
        BarDataDisposition expected;
    };
    // A block is kept only while a request waits, the session is connected, and both the whole
    // symbol and the interval match. "ABCD" checks that a longer symbol does not pass as a prefix
    // match.
    const std::vector<Case> cases = {
        {"answer", true, true, false, "ABC", "5", BarDataDisposition::kKept},
        {"late, nothing requested", false, true, false, "ABC", "5", BarDataDisposition::kRelease},
        {"not connected", true, false, false, "ABC", "5", BarDataDisposition::kRelease},
        {"other symbol", true, true, false, "ABD", "5", BarDataDisposition::kRelease},
        {"longer symbol", true, true, false, "ABCD", "5", BarDataDisposition::kRelease},
        {"other interval", true, true, false, "ABC", "1", BarDataDisposition::kRelease},
        {"after withdrawal", true, true, true, "ABC", "5", BarDataDisposition::kRelease},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(5);
        if (c.request) {
            ASSERT_TRUE(f.Request("ABC", "5"));
        }
        if (c.withdraw) {
            EXPECT_TRUE(WithdrawHistoryRequest(&f.feed));
        }
        f.feed.session.connected = c.connected ? 1 : 0;
        Block block(c.symbol, c.code);
        block.Add(10, 0, 1);
        block.Add(10, 5, 2);
        const bool kept = c.expected == BarDataDisposition::kKept;
        EXPECT_EQ(f.Deliver(block.get()), c.expected);
        // A kept 5-minute block is re-stamped to its bar ends (10:05 becomes 10:10), while a
        // released block keeps 10:05.
        EXPECT_EQ(block.bars[1].minute, kept ? 10 : 5) << "a released block is not touched";
        EXPECT_EQ(f.feed.history.success.load(), kept ? 1 : 0);
        EXPECT_EQ(f.feed.history.block, kept ? block.get() : nullptr);
        // A released mismatching answer does not end the wait; only a kept answer or a withdrawal
        // does.
        EXPECT_EQ(f.feed.history.waiting.load(), c.request && !c.withdraw && !kept ? 1 : 0);
        EXPECT_EQ(f.feed.live.sessionYear, kept ? 2026 : 0);
    }
}

TEST(HistoryHandshake, ASecondAnswerIsReleasedAndAWithdrawalAfterAnAnswerFails) {
    Fixture f(5);
    ASSERT_TRUE(f.Request("ABC", "5"));
    Block first("ABC", "5"), duplicate("ABC", "5");
    first.Add(10, 0, 1);
    duplicate.Add(10, 0, 1);
    EXPECT_EQ(f.Deliver(first.get()), BarDataDisposition::kKept);
    EXPECT_EQ(f.Deliver(duplicate.get()), BarDataDisposition::kRelease);
    // Once an answer has been kept, withdrawing fails, and the answer stays the result.
    EXPECT_FALSE(WithdrawHistoryRequest(&f.feed));  // the answer came: use it
    EXPECT_EQ(f.feed.history.success.load(), 1);
    // The delivered block is handed out once; a second take yields nullptr.
    EXPECT_EQ(TakeDeliveredBlock(&f.feed), first.get());
    EXPECT_EQ(TakeDeliveredBlock(&f.feed), nullptr);

    // A second sending after a time-out: the request can be answered again.
    Fixture g(5);
    ASSERT_TRUE(g.Request("ABC", "5"));
    EXPECT_TRUE(WithdrawHistoryRequest(&g.feed));
    // Re-arming after a withdrawal puts the request back into the waiting state, so the same block
    // is accepted again.
    ArmHistoryRequest(&g.feed);
    EXPECT_EQ(g.feed.history.waiting.load(), 1);
    EXPECT_EQ(g.Deliver(first.get()), BarDataDisposition::kKept);
}

TEST(HistoryHandshake, ErrorCodesAnswerOnlyAWaitingRequest) {
    // Each listed code counts as an error answer. With nothing waiting, the code changes nothing.
    for (int code : {int(QORR_BD_SYMBOLERROR), -11, -5, -4, 115}) {
        SCOPED_TRACE(code);
        Fixture f(5);
        EXPECT_EQ(HandleBarDataEvent(&f.feed, code, nullptr), BarDataDisposition::kNoBlock);
        EXPECT_EQ(f.feed.history.error.load(), 0) << "no request waits";
        ASSERT_TRUE(f.Request("ABC", "5"));
        HandleBarDataEvent(&f.feed, code, nullptr);
        EXPECT_EQ(f.feed.history.error.load(), 1);
        EXPECT_EQ(f.feed.history.success.load(), 0);
        EXPECT_EQ(f.feed.history.waiting.load(), 0);
        Block late("ABC", "5");
        late.Add(10, 0, 1);
        // After an error has answered the request, a late block is released.
        EXPECT_EQ(f.Deliver(late.get()), BarDataDisposition::kRelease);
    }
    Fixture other(5);
    ASSERT_TRUE(other.Request("ABC", "5"));
    // Code 7 is not an error answer, so the request keeps waiting.
    EXPECT_EQ(HandleBarDataEvent(&other.feed, 7, nullptr), BarDataDisposition::kNoBlock);
    EXPECT_EQ(other.feed.history.waiting.load(), 1);
}

TEST(HistoryRequest, BuildsTheRequestAndRefusesTextsThatDoNotFit) {
    Fixture f(5);
    f.feed.live.lastPrice = 12;
    f.feed.live.barClosed = 1;
    f.feed.live.newDay = 1;
    f.feed.live.second50 = 1;
    FlowValue(f.feed.live.barTotals.flow[1], 3) = 5;
    f.feed.live.previous.volume = 9;
    // Thirty-one characters is the longest symbol that still leaves room for the terminator in
    // bytes 0 to 31.
    const std::string longest(31, 'X');
    ASSERT_TRUE(f.Request(longest.c_str(), "240"));

    uint8_t bytes[sizeof(HistoryRequest)];
    std::memcpy(bytes, &f.feed.history.request, sizeof bytes);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(bytes[i], 'X');
    EXPECT_EQ(bytes[31], 0);
    // The interval text starts at byte 32, and bytes 35 to 39 stay zero as padding.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 32)), "240");
    for (int i = 35; i < 40; ++i) EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(f.feed.history.request.flags, 1u);
    // The bar count is taken from the chart record given to the request, which here has the
    // fixture's 30 slots.
    EXPECT_EQ(f.feed.history.request.barCount, 30);
    for (int i = 48; i < 88; ++i) EXPECT_EQ(bytes[i], 0);
    EXPECT_EQ(f.feed.history.waiting.load(), 1);
    EXPECT_EQ(f.feed.history.targetRecord, &f.chart);
    // Beginning a request resets the live state: last price, flags, bar totals and the previous
    // volume.
    EXPECT_EQ(f.feed.live.lastPrice, 0.0);
    EXPECT_EQ(f.feed.live.barClosed, 0);
    EXPECT_EQ(f.feed.live.newDay, 0);
    EXPECT_EQ(f.feed.live.second50, 0);
    EXPECT_EQ(FlowValue(f.feed.live.barTotals.flow[1], 3), 0.0);
    EXPECT_EQ(f.feed.live.previous.volume, 0);

    // Too long: refused, the request that waits is left as it was.
    const std::string tooLong(32, 'Y');
    EXPECT_FALSE(f.Request(tooLong.c_str(), "5"));
    // Eight characters exceed the interval bytes 32 to 39 once the terminator is counted.
    EXPECT_FALSE(f.Request("ABC", "12345678"));
    EXPECT_FALSE(f.Request(nullptr, "5"));
    EXPECT_EQ(f.feed.history.request.symbol[0], 'X');
    EXPECT_EQ(std::string(f.feed.history.request.interval), "240");
}

// --- Effects ---------------------------------------------------------------------------

TEST(HistoryLoad, LoadChecksLimitsOnSmallMovesAndAnnouncesTheSetsWithTheLockFree) {
    Fixture f(5, 30);
    ASSERT_TRUE(f.Request("ABC", "5"));
    Block block("ABC", "5");
    std::strcpy(block.block.description, "Apple_Inc__Common");
    // Here are the steps. 100.5 against 100 is a 0.5 % move. 100.6 against 100.5 is about 0.1 %,
    // and 100.65 against 100.6 is smaller still, so both pass.
    const double closes[] = {1, 100, 100, 100.5, 100.6, 100.65};  // bar 0 never read
    for (double c : closes) block.Add(10, 0, c);
    ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
    // The sends from delivery are cleared, so only those from the copy into the chart are counted.
    f.notifier.sent.clear();
    EXPECT_EQ(ReComputeStockRecord(&f.feed, &f.chart), 1);

    // The first positive close never passes, an equal one does, 0.5 % does not.
    EXPECT_EQ(f.alerts.limits, (std::vector<double>{100, 100.6, 100.65}));
    EXPECT_EQ(f.feed.live.lastPrice, 100.65);
    // Underscores in the delivered description become spaces.
    EXPECT_STREQ(f.feed.history.description, "Apple Inc  Common");
    ASSERT_EQ(f.notifier.sent.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.notifier.sent[i].command, CMD_LIMIT_ALERT);
    EXPECT_EQ(f.notifier.sent[3].command, CMD_SETS_LOADED);
    EXPECT_EQ(f.notifier.sent[3].target, CommandTarget::kNotifyWindow);
    // Every send made during the load is lock-free.
    for (const auto& s : f.notifier.sent) EXPECT_TRUE(s.lockFree);
}

TEST(HistoryLoad, DateNoticeAnnouncesBurstsOnlyWhenOnAndIntervalTwoOrMore) {
    struct Case {
        uint8_t burstsOn;
        int interval;
        size_t sends;
    };
    // Bursts are announced only when they are on and the interval is at least 2. Interval 1 and
    // bursts off both send nothing.
    for (const Case& c : {Case{1, 5, 1}, Case{1, 1, 0}, Case{0, 5, 0}}) {
        Fixture f(c.interval);
        f.feed.burstsOn = c.burstsOn;
        DateNotice notice{};
        EXPECT_EQ(HandleBarDataEvent(&f.feed, QORR_BD_DATENOTICE, &notice), BarDataDisposition::kNoBlock);
        ASSERT_EQ(f.notifier.sent.size(), c.sends);
        if (c.sends == 1) {
            EXPECT_EQ(f.notifier.sent[0].command, CMD_BURSTS_TOGGLED);
            EXPECT_EQ(f.notifier.sent[0].target, CommandTarget::kMainWindow);
            EXPECT_TRUE(f.notifier.sent[0].lockFree);
        }
    }
}

TEST(HistoryLoad, IntervalZeroIsLoadedAsOneMinute) {
    Fixture f(0);
    ASSERT_TRUE(f.Request("ABC", "1"));
    Block block("ABC", "1");
    block.Add(10, 0, 1);
    block.Add(10, 7, 2);
    ASSERT_EQ(f.Deliver(block.get()), BarDataDisposition::kKept);
    ReComputeStockRecord(&f.feed, &f.chart);
    // Interval 0 is handled as one minute, so the bar starting at 10:07 ends at 10:08 in slot 29.
    EXPECT_EQ(f.chart.minute[29], 8);
}

// --- Bar-end arithmetic -------------------------------------------------------------

TEST(BarTime, MinuteArithmeticEqualsTheLocalTimeConversionOnItsFixedDate) {
    // Interval 0 is left out of the loop, because m / interval would divide by zero; the check at
    // the end covers it on its own.
    for (int interval : {1, 2, 3, 4, 5, 10, 15, 30, 60, 240, 390, 1000, 10000}) {
        for (int h = 0; h < 24; ++h) {
            for (int m = 0; m < 60; ++m) {
                std::tm tm{};
                // The date is 1 February 2000, since tm_year counts from 1900 and tm_mon from 0. A
                // tm_isdst of -1 lets the library decide daylight saving.
                tm.tm_year = 100;
                tm.tm_mon = 1;
                tm.tm_mday = 1;
                tm.tm_hour = h;
                tm.tm_min = (m / interval) * interval;
                tm.tm_isdst = -1;
                std::time_t t = std::mktime(&tm) + interval * 60;
                std::tm* local = std::localtime(&t);
                ASSERT_NE(local, nullptr);
                ASSERT_EQ(BarEndMinuteOfDay(h, m, interval), local->tm_hour * 60 + local->tm_min)
                    << h << ":" << m << " interval " << interval;
            }
        }
    }
    EXPECT_EQ(BarEndMinuteOfDay(10, 37, 5), 10 * 60 + 40);
    EXPECT_EQ(BarEndMinuteOfDay(23, 58, 5), 0);
    // The bar start is rounded to 9:00 because 31 / 1000 is 0. Adding 1000 minutes gives 25:40,
    // which wraps to 1:40, or 100.
    EXPECT_EQ(BarEndMinuteOfDay(9, 31, 1000), 100);  // daily: 1:40
    EXPECT_EQ(BarEndMinuteOfDay(10, 37, 0), 10 * 60 + 38);
}

}  // namespace
