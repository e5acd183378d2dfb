// What live updates cost the statistics strip of the whole trade-flow client
// (run in this process against the feed service): a field whose text did not
// change is not set again, a burst of updates is shown once or twice and
// always ends on the newest figures (also when the feed threads leave out
// their notices while a showing is pending), and a text that arrives while a
// showing is still pending is not overwritten by it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "client_fixture.h"
#include "command_codes.h"
#include "winharness.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

// WM_SETTEXT counted per field, through a subclass of each edit control.
struct Counted {
    WNDPROC previous = nullptr;
    int sets = 0;
};
std::map<HWND, Counted> g_fields;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Counted& c = g_fields[hwnd];
    if (message == WM_SETTEXT) ++c.sets;
    return CallWindowProcA(c.previous, hwnd, message, wParam, lParam);
}

class StripRefreshTest : public tradeflow_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        g_fields.clear();
        Start("SPY 1 2 0");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        winharness::PumpPending();
        for (int k = kClockField; k <= kDailyNetChangeField; ++k) {
            HWND f = Main().strip.window().field(k);
            ASSERT_NE(f, nullptr);
            g_fields[f].previous = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(f, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
        }
    }

    void TearDown() override {
        for (auto& [hwnd, c] : g_fields) {
            if (IsWindow(hwnd)) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(c.previous));
        }
        ClientFixture::TearDown();
        g_fields.clear();
    }

    HWND Field(int k) { return Main().strip.window().field(k); }
    int Sets(int k) { return g_fields[Field(k)].sets; }
    void ResetCounts() {
        for (auto& [hwnd, c] : g_fields) c.sets = 0;
    }
    HWND StripHandle() { return Main().strip.handle(); }

    // Moves the newest close by delta, as a live update of the newest bar does.
    double MoveNewestClose(double delta) {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        ChartRecord& r = Main().record;
        r.close[r.barCount - 1] += delta;
        return r.close[r.barCount - 1];
    }

    static std::string Price(double close) {
        char shown[48];
        std::snprintf(shown, sizeof shown, "%0.4f", close);
        return shown;
    }
};

TEST_F(StripRefreshTest, OnlyFieldsWhoseTextChangedAreSet) {
    SendMessageA(StripHandle(), WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    ResetCounts();
    // The same figures again: nothing is set.
    SendMessageA(StripHandle(), WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    for (int k = kClockField; k <= kDailyNetChangeField; ++k) EXPECT_EQ(Sets(k), 0) << "field " << k;

    // A new close changes the price and the net changes, nothing else.
    const double close = MoveNewestClose(0.25);
    SendMessageA(StripHandle(), WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    const struct {
        int field;
        int sets;
    } want[] = {
        {kClockField, 0},      {kSymbolField, 0},   {kDescriptionField, 0},  {kLastPriceField, 1},
        {kStatusField, 1},     {kBarVolumeField, 0}, {kAccVolumeField, 0},   {kBarNetChangeField, 1},
        {kDailyNetChangeField, 1},
    };
    for (const auto& w : want) EXPECT_EQ(Sets(w.field), w.sets) << "field " << w.field;
    EXPECT_EQ(winharness::WindowText(Field(kLastPriceField)), Price(close));
}

TEST_F(StripRefreshTest, BurstOfUpdatesIsShownAtMostTwiceAndEndsOnTheNewest) {
    ResetCounts();
    double close = 0;
    // Fifty updates before the test thread looks at its messages again.
    for (int k = 0; k < 50; ++k) {
        close = MoveNewestClose(0.01);
        SendMessageA(main_, WM_COMMAND, CMD_BAR_UPDATED, 0);
    }
    EXPECT_LE(Sets(kLastPriceField), 1);
    // Once the messages run, the newest figure shows without another update.
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return winharness::WindowText(Field(kLastPriceField)) == Price(close); }, 3000));
    winharness::PumpPending();
    EXPECT_LE(Sets(kLastPriceField), 2);
    EXPECT_FALSE(Main().barUpdates.pending());
}

TEST_F(StripRefreshTest, TextArrivingWhileARefreshIsPendingIsNotOverwritten) {
    double close = 0;
    for (int k = 0; k < 200 && !Main().barUpdates.pending(); ++k) {
        close = MoveNewestClose(0.01);
        SendMessageA(main_, WM_COMMAND, CMD_BAR_UPDATED, 0);
    }
    ASSERT_TRUE(Main().barUpdates.pending());
    // Meanwhile the feed threads leave their notices out.
    EXPECT_FALSE(Feed().barNoticeWanted.load());
    // The pending refresh runs first, then the text.
    Session().SetStatusText("Hold on");
    EXPECT_EQ(winharness::WindowText(Field(kStatusField)), "Hold on");
    EXPECT_EQ(winharness::WindowText(Field(kLastPriceField)), Price(close));
    EXPECT_FALSE(Main().barUpdates.pending());
    EXPECT_TRUE(Feed().barNoticeWanted.load());
    winharness::PumpPending();
    EXPECT_EQ(winharness::WindowText(Field(kStatusField)), "Hold on");

    // Clearing the strip likewise comes after the figures it clears.
    for (int k = 0; k < 200 && !Main().barUpdates.pending(); ++k) {
        MoveNewestClose(0.01);
        SendMessageA(main_, WM_COMMAND, CMD_BAR_UPDATED, 0);
    }
    ASSERT_TRUE(Main().barUpdates.pending());
    SendMessageA(StripHandle(), WM_COMMAND, CMD_STRIP_CLEAR, 0);
    winharness::PumpPending();
    EXPECT_EQ(winharness::WindowText(Field(kBarVolumeField)), " ");
    EXPECT_EQ(winharness::WindowText(Field(kDailyNetChangeField)), " ");
}

// Trades from the service as fast as it takes them: whichever notices the
// feed thread leaves out, the strip ends on the last trade.
TEST_F(StripRefreshTest, FastTradesFromTheServiceEndOnTheLastOne) {
    double close = 0;
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        close = Main().record.close[Main().record.barCount - 1];
    }
    const long cents = std::lround(close * 100);
    std::string last;
    for (int k = 1; k <= 30; ++k) {
        char value[32];
        std::snprintf(value, sizeof value, "%ld.%02ld", (cents + k) / 100, (cents + k) % 100);
        // The load's interest may still be on its way to the service: until it
        // is in, the update reaches no session ("OK 0") and goes again.
        std::string answer;
        winharness::PumpUntil(
            [&] { return (answer = service_->Command(std::string("trade SPY 10:31:50 close=") + value)) != "OK 0"; },
            5000);
        ASSERT_EQ(answer.rfind("OK 1", 0), 0u) << answer;
        last = value;
        if (k % 10 == 0) winharness::PumpPending();
    }
    const std::string want = Price(std::strtod(last.c_str(), nullptr));
    ASSERT_TRUE(
        winharness::PumpUntil([&] { return winharness::WindowText(Field(kLastPriceField)) == want; }, 5000));
    EXPECT_TRUE(winharness::PumpUntil([&] { return !Main().barUpdates.pending(); }, 3000));
    EXPECT_TRUE(Feed().barNoticeWanted.load());
}

}  // namespace
