// The statistics strip and the chart window of the whole trade-flow client,
// run in this process with the alerts, bursts and trend lines installed as
// WinMain installs them, against the feed service on the real ports: the
// strip's buttons and symbol field, the chart's pixels after a load and after
// a live update, trend lines drawn with the mouse, F12 during a limit sound,
// and the burst pane of a fixture folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "alerts.h"
#include "burst_files.h"
#include "burst_pane.h"
#include "client_fixture.h"
#include "command_codes.h"
#include "flow_scale.h"
#include "menu_ids.h"
#include "price_scale.h"
#include "trendlines.h"
#include "winharness.h"
#include "../common/crosshair_at_once.h"
#include "../common/data_box_on_top.h"

namespace fs = std::filesystem;

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

// Colours no text, axis or bar uses, so that their pixels can only come from
// what a test looks for.
constexpr COLORREF kTrendlineColour = RGB(0, 200, 255);
constexpr COLORREF kBurstLowColour = RGB(10, 250, 130);
constexpr COLORREF kBurstModerateColour = RGB(250, 130, 10);
constexpr COLORREF kBurstHighColour = RGB(130, 10, 250);
constexpr COLORREF kBurstCapperColour = RGB(250, 10, 130);

// PlaySoundA stand-in: every call, on the test's thread.
struct SoundCall {
    std::string sound;  // "" for a stop (no sound named)
    DWORD flags = 0;
    bool stop = false;
};
std::vector<SoundCall> g_sounds;

BOOL FakePlaySound(const char* sound, DWORD flags) {
    g_sounds.push_back({sound != nullptr ? sound : "", flags, sound == nullptr});
    return TRUE;
}

std::string FixtureFolder(const char* name) {
    std::string p = (fs::path(PVLK_FIXTURES_DIR) / "bursts" / name).generic_string();
    if (!p.empty() && p[0] == '/') p = "Z:" + p;  // the sources as Wine names them
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

class WindowClientTest : public tradeflow_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        TradeflowSettings& s = Main().settings;
        s.trendlineColor = kTrendlineColour;
        s.burstLowColor = kBurstLowColour;
        s.burstModerateColor = kBurstModerateColour;
        s.burstHighColor = kBurstHighColour;
        s.burstCapperColor = kBurstCapperColour;
        g_sounds.clear();
        app_->alerts().waves().SetPlayFunction(FakePlaySound);
    }

    std::mutex& RecordLock() { return Feed().recordLock; }

    // The load, then the repaints that follow it.
    bool WaitForLoad(const std::string& symbol, const std::string& code, int n = 1, int ms = 10000) {
        const bool loaded = ClientFixture::WaitForLoad(symbol, code, n, ms);
        winharness::PumpPending();
        return loaded;
    }

    HWND Chart() { return Main().chart.handle(); }

    // The chart's client area as the window shows it (pending paints done).
    winharness::Bitmap Shot() { return winharness::CaptureClient(Chart()); }

    // Where the last repaint drew bar i, and a price's row.
    int Column(int bar) {
        const ChartGeometry& g = Main().chart.geometry();
        return ClampPixel(
            BarColumn(bar, g.lastVisible, Main().settings.barsShown, g.pixelsPerBar, Main().view.rightMargin));
    }
    int Row(double price) { return GeometryPriceRow(Main().chart.geometry(), price, Main().settings.priceScaler); }

    int NewestBar() { return Main().record.barCount - 1; }
    double NewestClose() {
        std::lock_guard<std::mutex> lock(RecordLock());
        const ChartRecord& r = Main().record;
        return r.close[r.barCount - 1];
    }

    // One live update of the shown symbol, applied once the newest close shows
    // it; an update of the newest bar also once the windows show it (a new bar
    // is repainted later, as a whole).
    bool Trade(const std::string& fields, double close, bool newBar = false) {
        // The load's interest may still be on its way to the service: until it
        // is in, the update reaches no session ("OK 0") and goes again.
        std::string answer;
        winharness::PumpUntil([&] { return (answer = service_->Command("trade SPY " + fields)) != "OK 0"; }, 5000);
        if (answer.rfind("OK 1", 0) != 0) {
            ADD_FAILURE() << answer;
            return false;
        }
        // Applied and shown: the main window's handling of the update ends with
        // the strip, after the chart's newest bar was drawn.
        char shown[48];
        std::snprintf(shown, sizeof shown, "%0.4f", close);
        return winharness::PumpUntil(
            [&] { return NewestClose() == close && (newBar || winharness::WindowText(Strip().lastPrice) == shown); },
            3000);
    }

    // Requests a symbol through the strip's symbol field, as Enter there does.
    void RequestThroughStrip(const char* symbol) {
        SetWindowTextA(Strip().symbol, symbol);
        SendMessageA(Main().strip.handle(), WM_COMMAND, IDOK, 0);
    }
};

bool SameColour(COLORREF a, COLORREF b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

TEST_F(WindowClientTest, StripShowsTheNewestBarAndPlacesTheChartBelowIt) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const tradeflow_test::StripHandles s = Strip();
    EXPECT_EQ(winharness::WindowText(s.symbol), "SPY");
    char price[48];
    std::snprintf(price, sizeof price, "%0.4f", NewestClose());
    EXPECT_EQ(winharness::WindowText(s.lastPrice), price);
    EXPECT_NE(winharness::WindowText(s.barVolume), "");
    EXPECT_EQ(winharness::WindowText(Chart()), "SPY");  // the chart's caption after its first repaint
    // Interval 1 M, display mode 2 ("Mkt Pressure"), all trades.
    EXPECT_EQ(SendMessageA(s.interval[0], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(s.mode[1], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(s.filter[0], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(s.mode[3]));
    EXPECT_FALSE(IsWindowVisible(s.interval[1]));

    RECT strip, chart, client;
    GetWindowRect(Main().strip.handle(), &strip);
    GetWindowRect(Chart(), &chart);
    GetClientRect(main_, &client);
    MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&strip), 2);
    MapWindowPoints(HWND_DESKTOP, main_, reinterpret_cast<POINT*>(&chart), 2);
    EXPECT_EQ(strip.top, 0);
    EXPECT_EQ(strip.bottom - strip.top, kStripHeight);
    EXPECT_EQ(chart.top, kStripHeight);
    EXPECT_EQ(chart.bottom, client.bottom);
    EXPECT_EQ(chart.right - chart.left, client.right - 2);
    // The back buffer follows the chart's client size.
    RECT chartClient;
    GetClientRect(Chart(), &chartClient);
    EXPECT_EQ(Main().chart.window().backBuffer().width(), chartClient.right);
    EXPECT_EQ(Main().chart.window().backBuffer().height(), chartClient.bottom);

    // The price scaler steps and the chart follows it.
    const float before = Main().settings.priceScaler;
    SendMessageA(Main().strip.handle(), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(s.priceScaler));
    EXPECT_FLOAT_EQ(Main().settings.priceScaler, before + 0.01f);
    EXPECT_EQ(GetScrollPos(s.priceScaler, SB_CTL), 71);

    // The clock field: green while updates come, red after three quiet
    // periods of its timer, green again with the next update.
    auto clockBack = [&] {
        const winharness::Bitmap b = winharness::CaptureClient(s.clock);
        const RECT all{0, 0, b.width(), b.height()};
        return b.empty() ? CLR_INVALID : b.Histogram(all)[0].first;
    };
    EXPECT_EQ(clockBack(), RGB(0, 200, 0));
    for (int k = 0; k < 3; ++k) SendMessageA(Main().strip.handle(), WM_TIMER, TIMER_STALE_CLOCK, 0);
    EXPECT_EQ(clockBack(), RGB(200, 0, 0));
    const double close = NewestClose();
    ASSERT_TRUE(Trade("10:31:50 close=" + std::to_string(close + 0.5), close + 0.5));
    EXPECT_EQ(winharness::WindowText(s.clock), "10:32:00");  // the update's stamp + 10 s
    EXPECT_EQ(clockBack(), RGB(0, 200, 0));
}

TEST_F(WindowClientTest, IntervalButtonRequestsTheNewIntervalOnce) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const tradeflow_test::StripHandles s = Strip();
    ASSERT_TRUE(winharness::ClickButton(s.interval[4]));  // "5 M"
    ASSERT_TRUE(WaitForLoad("SPY", "5"));
    EXPECT_EQ(Main().CurrentInterval(), 5);
    EXPECT_EQ(Main().strip.intervalIndex, 4);
    EXPECT_EQ(SendMessageA(s.interval[4], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(s.interval[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), main_);
    // The current interval's button does nothing.
    ASSERT_TRUE(winharness::ClickButton(s.interval[4]));  // a request would run inside the click
    winharness::PumpPending();
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5 "), 1);
    EXPECT_EQ(service_->CountLog("request symbol="), 2);
}

// The spike checks run on the feed threads; they read the display choice only
// from the feed's copy, which the main window writes under the record lock
// whenever the mode, the filter or the flip-trades setting changes.
TEST_F(WindowClientTest, TheFeedSeesEveryDisplayChoiceThroughItsCopy) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    auto choice = [&] {
        std::lock_guard<std::mutex> lock(RecordLock());
        return Feed().spikeChoice;
    };
    EXPECT_EQ(choice().displayMode, 2);
    EXPECT_EQ(choice().tradeFilter, 0);
    EXPECT_TRUE(choice().flipTradesRemoved);
    winharness::ClickButton(Strip().mode[0]);  // "Buy/Sell"
    EXPECT_EQ(choice().displayMode, 1);
    winharness::ClickButton(Strip().filter[2]);  // "Dark Pool Only"
    EXPECT_EQ(choice().tradeFilter, 2);
    winharness::MenuCommand(main_, IDM_FLIP_TRADES_COUNT);
    EXPECT_FALSE(choice().flipTradesRemoved);
    winharness::MenuCommand(main_, IDM_DISPLAY_MODE_3);
    EXPECT_EQ(choice().displayMode, 3);
}

TEST_F(WindowClientTest, EnterInTheSymbolFieldRequestsTheSymbol) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    // The program's own message loop offers each message to the children first.
    winharness::SetMessageFilter([&](MSG& m) { return OfferToDialogWindows(app_->main(), &m); });
    HWND field = Strip().symbol;
    SetFocus(field);
    SetWindowTextA(field, "");
    winharness::TypeChars(field, "qqq", winharness::Via::Post);
    winharness::KeyDown(field, VK_RETURN, winharness::Via::Post);
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(winharness::WindowText(field), "QQQ");
    EXPECT_EQ(GetFocus(), main_);
    EXPECT_EQ(winharness::WindowText(Chart()), "QQQ");
}

TEST_F(WindowClientTest, BarsAreColouredByTradeFlow) {
    // Nothing drawn over the price bars but the bars themselves.
    Main().settings.flipColors = 1;
    Main().settings.sumbrookLineOn = 0;
    Main().settings.volumeOnPriceOn = 0;
    Main().settings.separatorsOn = 0;
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const winharness::Bitmap shot = Shot();
    ASSERT_FALSE(shot.empty());
    const ChartGeometry& g = Main().chart.geometry();
    int checked = 0, matched = 0, up = 0, down = 0;
    std::lock_guard<std::mutex> lock(RecordLock());
    const ChartRecord& r = Main().record;
    for (int i = g.firstVisible; i <= g.lastVisible; ++i) {
        const int top = Row(r.high[i]) + 1;
        if (Row(r.low[i]) <= top + 1 || Row(r.close[i]) == top) continue;  // too short to probe
        const BarPen pen = ChooseBarPenAt(r, Main().settings.tradeFilter, true, i);
        const COLORREF want = pen == BarPen::FlowUp     ? RGB(0, 255, 0)
                              : pen == BarPen::FlowDown ? RGB(255, 0, 0)
                                                        : Main().settings.priceBarColor;
        up += pen == BarPen::FlowUp ? 1 : 0;
        down += pen == BarPen::FlowDown ? 1 : 0;
        ++checked;
        matched += SameColour(shot.Pixel(Column(i), top), want) ? 1 : 0;
    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(up, 20);
    EXPECT_GT(down, 20);
    EXPECT_GE(matched, checked - checked / 50);  // the Sumbrook-free plot: (nearly) every bar
}

TEST_F(WindowClientTest, NewestBarRedrawChangesNothingWhileScrolledBack) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const double close = NewestClose();
    const int newest = NewestBar();

    // Scrolled back ten bars (Ctrl+Left): a live update leaves the window as it was.
    winharness::KeyDown(main_, VK_CONTROL);
    winharness::KeyDown(main_, VK_LEFT);
    winharness::KeyUp(main_, VK_CONTROL);
    ASSERT_EQ(Main().view.lastBarShown, newest - 10);
    const winharness::Bitmap back = Shot();
    ASSERT_FALSE(back.empty());
    ASSERT_TRUE(
        Trade("10:31:50 close=" + std::to_string(close + 0.5) + " high=" + std::to_string(close + 3), close + 0.5));
    SendMessageA(Chart(), WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    const winharness::Bitmap after = Shot();
    EXPECT_TRUE(back.raw() == after.raw());
    EXPECT_EQ(NewestBar(), newest);  // the same bar was updated

    // With the newest bar in view, the same kind of update redraws it.
    winharness::KeyDown(main_, VK_CONTROL);
    winharness::KeyDown(main_, VK_RIGHT);
    winharness::KeyUp(main_, VK_CONTROL);
    ASSERT_EQ(Main().view.lastBarShown, newest);
    const winharness::Bitmap front = Shot();
    ASSERT_TRUE(Trade("10:31:55 close=" + std::to_string(close + 1) + " high=" + std::to_string(close + 6), close + 1));
    const winharness::Bitmap moved = Shot();
    EXPECT_FALSE(front.raw() == moved.raw());
}

// The crosshair held while the clock runs: the newest bar that a live update
// draws on the window goes under the data box, not through it.
TEST_F(WindowClientTest, LiveUpdateLeavesTheDataBoxOnTop) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    Main().settings.dataBoxFlat = 1;
    const ChartGeometry g = Main().chart.geometry();
    const double close = NewestClose();
    const double high = double(g.topPrice) + double(g.topPrice - g.bottomPrice);
    win_test::ExpectDataBoxStaysOnTopOfALiveUpdate(Chart(), Main().settings.dataBoxFontSize + 6, [&] {
        ASSERT_TRUE(
            Trade("10:31:50 close=" + std::to_string(close + 0.5) + " high=" + std::to_string(high), close + 0.5));
    });
}

// The right button pressed without a move shows the crosshair over the bar
// under the pointer at once, as a move there does.
TEST_F(WindowClientTest, TheRightButtonShowsTheCrosshairWhereThePointerIs) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    win_test::ExpectCrosshairAtOnceWhereThePointerIs(Chart());
}

TEST_F(WindowClientTest, TrendlineDrawnWithTheMouseIsSavedReloadedAndMovesWithANewBar) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    HWND chart = Chart();
    RECT client;
    GetClientRect(chart, &client);
    EXPECT_EQ(Shot().CountColor(kTrendlineColour), 0);

    // Right button held: crosshair; left press, drag, release: a line.
    const int x1 = client.right / 3, y1 = client.bottom / 3;
    const int x2 = client.right * 2 / 3, y2 = client.bottom / 2;
    winharness::RightDown(chart, x1, y1, MK_RBUTTON);
    winharness::MouseMove(chart, x1, y1, MK_RBUTTON);
    winharness::PumpPending();
    EXPECT_TRUE(Main().chart.state().mouse.crosshairOn);
    winharness::LeftDown(chart, x1, y1, MK_RBUTTON | MK_LBUTTON);
    EXPECT_TRUE(Main().chart.state().mouse.drawingTrendline);
    winharness::MouseMove(chart, (x1 + x2) / 2, y2, MK_RBUTTON | MK_LBUTTON);
    winharness::MouseMove(chart, x2, y2, MK_RBUTTON | MK_LBUTTON);
    winharness::LeftUp(chart, x2, y2, MK_RBUTTON);
    EXPECT_FALSE(Main().chart.state().mouse.drawingTrendline);
    winharness::RightUp(chart, x2, y2);
    EXPECT_FALSE(Main().chart.state().mouse.crosshairOn);

    const TrendlineEntry* table = app_->trendlines().lines().table;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table[0].lastIndex, 0);
    const TrendlineEntry drawn = table[0];
    EXPECT_LT(drawn.bar1, drawn.bar2);
    EXPECT_GT(Shot().CountColor(kTrendlineColour), client.right / 4);

    // Another symbol saves the line in its file and shows none of it.
    RequestThroughStrip("QQQ");
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(fs::file_size(fs::path(dir_) / "Trendlines" / "SPY-1"), kTrendlineFileBytes);
    EXPECT_EQ(app_->trendlines().lines().table[0].lastIndex, -1);
    EXPECT_EQ(Shot().CountColor(kTrendlineColour), 0);

    // Back on SPY the line stands on the same bars again.
    RequestThroughStrip("SPY");
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2));
    table = app_->trendlines().lines().table;
    ASSERT_EQ(table[0].lastIndex, 0);
    EXPECT_EQ(table[0].bar1, drawn.bar1);
    EXPECT_EQ(table[0].bar2, drawn.bar2);
    EXPECT_GT(Shot().CountColor(kTrendlineColour), client.right / 4);
    RECT before;
    ASSERT_TRUE(Shot().ColorBounds(kTrendlineColour, &before));

    // A new bar rolls in: the line keeps its bars, one place further left.
    const double close = NewestClose();
    ASSERT_TRUE(Trade("10:33:10 close=" + std::to_string(close + 0.25), close + 0.25, true));
    winharness::PumpUntil([&] { return table[0].bar1 == drawn.bar1 - 1; }, 3000);
    EXPECT_EQ(table[0].bar1, drawn.bar1 - 1);
    EXPECT_EQ(table[0].bar2, drawn.bar2 - 1);
    RECT after;
    ASSERT_TRUE(Shot().ColorBounds(kTrendlineColour, &after));
    const float step = Main().chart.geometry().pixelsPerBar;
    EXPECT_NEAR(after.left, before.left - step, 1.5);
}

TEST_F(WindowClientTest, AFullTableRefusesANewLine) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    TrendlineEntry* table = app_->trendlines().lines().table;
    ASSERT_NE(table, nullptr);
    HWND chart = Chart();
    // 25 short lines fill the table.
    for (int k = 0; k < kTrendlineCount; ++k) {
        const int x = 100 + 10 * k;
        winharness::RightDown(chart, x, 100, MK_RBUTTON);
        winharness::LeftDown(chart, x, 100, MK_RBUTTON | MK_LBUTTON);
        winharness::MouseMove(chart, x + 30, 140, MK_RBUTTON | MK_LBUTTON);
        winharness::LeftUp(chart, x + 30, 140, MK_RBUTTON);
        winharness::RightUp(chart, x + 30, 140);
    }
    ASSERT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    winharness::RightDown(chart, 400, 200, MK_RBUTTON);
    winharness::LeftDown(chart, 400, 200, MK_RBUTTON | MK_LBUTTON);
    EXPECT_FALSE(Main().chart.state().mouse.drawingTrendline);
    winharness::MouseMove(chart, 450, 250, MK_RBUTTON | MK_LBUTTON);
    winharness::LeftUp(chart, 450, 250, MK_RBUTTON);
    winharness::RightUp(chart, 450, 250);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    // A line cancelled by releasing the right button first leaves the table as it was.
    winharness::MenuCommand(main_, IDM_CLEAR_LAST_TRENDLINE);
    ASSERT_EQ(table[0].lastIndex, kTrendlineCount - 2);
    winharness::RightDown(chart, 400, 200, MK_RBUTTON);
    winharness::LeftDown(chart, 400, 200, MK_RBUTTON | MK_LBUTTON);
    winharness::MouseMove(chart, 450, 250, MK_RBUTTON | MK_LBUTTON);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    winharness::RightUp(chart, 450, 250);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 2);
    EXPECT_FALSE(Main().chart.state().mouse.drawingTrendline);
}

TEST_F(WindowClientTest, F12DuringALimitSoundStopsItOpensTheDialogAndRearmsBothLimits) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const double close = NewestClose();
    {
        // An up limit below the price, sounding in a loop; the down limit is
        // fired (no limits file for SPY).
        std::lock_guard<std::mutex> lock(RecordLock());
        TradeflowAlerts& a = app_->alerts().alarms().alerts();
        AlarmRecord& up = a.limits[kLimitUp];
        std::snprintf(up.path, sizeof up.path, "up.wav");
        up.use = 1;
        up.loop = 1;
        up.level = close - 1;
        up.word1 = 0;
        a.limitToFront = 0;
        EXPECT_EQ(a.limits[kLimitDown].word1, 1);
    }
    ASSERT_TRUE(Trade("10:31:50 close=" + std::to_string(close + 0.5), close + 0.5));
    ASSERT_TRUE(winharness::PumpUntil([&] { return !g_sounds.empty(); }, 2000));
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0].sound, "up.wav");
    EXPECT_NE(g_sounds[0].flags & SND_LOOP, 0u);

    winharness::DialogDriver dialogs;
    bool stoppedBeforeDialog = false;
    dialogs.Expect("Limit Settings", [&](winharness::Dialog& d) {
        stoppedBeforeDialog = g_sounds.size() == 2 && g_sounds[1].stop;
        d.Click(IDCANCEL);
    });
    winharness::KeyDown(main_, VK_F12);
    ASSERT_EQ(dialogs.Seen().size(), 1u);
    EXPECT_TRUE(stoppedBeforeDialog);
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        EXPECT_EQ(app_->alerts().alarms().alerts().limits[kLimitUp].word1, 0);
        EXPECT_EQ(app_->alerts().alarms().alerts().limits[kLimitDown].word1, 0);
    }
    // Re-armed: the next update above the limit sounds again.
    ASSERT_TRUE(Trade("10:31:55 close=" + std::to_string(close + 0.75), close + 0.75));
    ASSERT_TRUE(winharness::PumpUntil([&] { return g_sounds.size() == 3; }, 2000));
    EXPECT_EQ(g_sounds[2].sound, "up.wav");
}

// The burst fixture's days are 3 to 5 January 2024: the service's market
// starts on the 5th.
class BurstClientTest : public WindowClientTest {
protected:
    const char* StartTime() const override { return "2024-01-05 10:31:45"; }
};

TEST_F(BurstClientTest, BurstPaneShowsTheCountsOfTheFixtureFolder) {
    {
        std::FILE* f = std::fopen("BurstLocation.txt", "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "%s\n", FixtureFolder("days").c_str());
        std::fclose(f);
    }
    // No "Username or Password is invalid!", no "No Burst Data Files Found!".
    winharness::DialogDriver none;
    Start("SPY 1 2 0");
    // A file dialog may move the current folder: the log-on and the burst
    // files still find their files in the start folder.
    const std::string elsewhere = InFolder("elsewhere");
    ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    ASSERT_TRUE(winharness::ClickButton(Strip().bursts));  // the load runs inside the click
    winharness::PumpPending();
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(Feed().burstsOn.load(), 1);
    EXPECT_EQ(SendMessageA(Strip().bursts, BM_GETCHECK, 0, 0), BST_CHECKED);

    // The bars of 5 January ending 9:32 (two lines: categories 0 and 1), 9:41
    // (category 2) and 9:46 (another category), as the burst pens show them.
    struct Want {
        int hour, minute;
        uint32_t count;
        COLORREF pen;
        int bar = -1;
    } wants[] = {{9, 32, 2, kBurstCapperColour}, {9, 41, 1, kBurstModerateColour}, {9, 46, 1, kBurstLowColour}};
    uint32_t total = 0;
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        const ChartRecord& r = Main().record;
        for (int i = 0; i < r.barCount; ++i) {
            total += r.bursts.count[kBurstLines][i];
            for (Want& w : wants) {
                if (r.year[i] == 2024 && r.month[i] == 1 && r.day[i] == 5 && r.hour[i] == w.hour &&
                    r.minute[i] == w.minute)
                    w.bar = i;
            }
        }
        for (const Want& w : wants) {
            ASSERT_GE(w.bar, 0) << w.hour << ":" << w.minute;
            EXPECT_EQ(r.bursts.count[kBurstLines][w.bar], w.count) << w.hour << ":" << w.minute;
        }
    }
    // The three above, 9:36 on the 4th, and 16:00 on the 3rd unless that is bar 0's day.
    EXPECT_GE(total, 5u);
    EXPECT_LE(total, 6u);

    const winharness::Bitmap shot = Shot();
    ASSERT_FALSE(shot.empty());
    int length[3] = {};
    for (int k = 0; k < 3; ++k) {
        const int x = Column(wants[k].bar);
        const RECT column{x - 1, 0, x + 2, shot.height()};
        RECT bounds{};
        ASSERT_TRUE(shot.ColorBounds(wants[k].pen, &bounds)) << k;
        EXPECT_GE(bounds.left, column.left) << k;
        EXPECT_LE(bounds.right, column.right) << k;
        length[k] = bounds.bottom - bounds.top;
    }
    // Line heights follow the counts: two bursts reach twice as high as one.
    EXPECT_NEAR(length[0], 2 * length[1], 2);
    EXPECT_NEAR(length[1], length[2], 1);
    EXPECT_GT(length[1], 10);
    // No burst line anywhere else.
    EXPECT_EQ(shot.CountColor(kBurstHighColour), 0);
}

}  // namespace
