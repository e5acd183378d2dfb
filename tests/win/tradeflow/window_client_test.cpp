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
#include "child_windows.h"
#include "command_hooks.h"
#include "commands.h"
#include "feed_service.h"
#include "feed_session.h"
#include "graph_window.h"
#include "login_file_win.h"
#include "main_window.h"
#include "menu_ids.h"
#include "flow_scale.h"
#include "price_scale.h"
#include "requests.h"
#include "settings.h"
#include "sound.h"
#include "start_up.h"
#include "stat_window.h"
#include "trendline_hooks.h"
#include "trendlines.h"
#include "winharness.h"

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

std::mutex& RecordLock() { return ProgramTradeFlowFeed().recordLock; }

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
    std::string p =
        (fs::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" / "bursts" / name).generic_string();
    if (!p.empty() && p[0] == '/') p = "Z:" + p;  // the sources as Wine names them
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

class WindowClientTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        GetCurrentDirectoryA(MAX_PATH, previousDir_);
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        static int run = 0;
        std::snprintf(dir_, sizeof dir_, "%spvlk_windows_%lu_%d", temp, GetCurrentProcessId(), ++run);
        fs::remove_all(dir_);
        CreateDirectoryA(dir_, nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(dir_));
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));

        FeedWaits() = FeedWaitLimits{};
        FeedWaits().connectPolls = 200;
        FeedWaits().historyPolls = 60;
        g_settings = TradeflowSettings{};
        g_settings.trendlineColor = kTrendlineColour;
        g_settings.burstLowColor = kBurstLowColour;
        g_settings.burstModerateColor = kBurstModerateColour;
        g_settings.burstHighColor = kBurstHighColour;
        g_settings.burstCapperColor = kBurstCapperColour;
        ProgramTradeFlowFeed().burstsOn = 0;
        // As WinMain does before it creates the main window.
        ProgramCommandHooks() = CommandHooks{};
        InstallAlertBurstTrendlineHooks();
        g_sounds.clear();
        previousPlay_ = SetPlaySoundFunction(FakePlaySound);

        ServiceConfig config;
        config.users["trader"] = "pw 1";
        config.streaming = false;
        ParseSimDateTime(StartTime(), &config.start);
        config.speed = 0;
        config.echoLog = std::getenv("PVLK_ECHO_SERVICE") != nullptr;
        service_ = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
    }

    void TearDown() override {
        if (main_ != nullptr && IsWindow(main_) && ProgramMainWindow().closed == 0) SendMessageA(main_, WM_CLOSE, 0, 0);
        LogOutSection();
        ShutDownFeedClients();
        FeedSessionState& s = ProgramTradeFlowFeed().session;
        s.connected = s.loggedIn = s.interest = 0;
        s.barDataAnswered = s.barDataReady = s.streamingAnswered = s.streamingReady = 0;
        service_->Stop();
        winharness::PumpFor(50);
        winharness::SetMessageFilter(nullptr);
        SetPlaySoundFunction(previousPlay_);
        ProgramCommandHooks() = CommandHooks{};
        ProgramTradeFlowFeed().burstsOn = 0;
        GuiTest::TearDown();
        SetCurrentDirectoryA(previousDir_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    virtual const char* StartTime() const { return "2026-12-14 10:31:45"; }

    void Start(const char* commandLine) {
        main_ = StartTradeFlowClient(GetModuleHandleA(nullptr), commandLine);
        ASSERT_NE(main_, nullptr);
    }

    bool WaitForLoad(const std::string& symbol, const std::string& code, int n = 1, int ms = 10000) {
        const std::string request = "request symbol=" + symbol + " interval=" + code + " ";
        const bool loaded = winharness::PumpUntil(
            [&] {
                return service_->CountLog(request) >= n && ProgramMainWindow().chartLoaded == 1 &&
                       ProgramTradeFlowFeed().session.interest == 1 &&
                       std::string(ProgramRequests().previous) == symbol;
            },
            ms);
        winharness::PumpFor(100);  // the repaints that follow the load
        return loaded;
    }

    HWND Chart() const { return ProgramMainWindow().chart; }

    // The chart's client area as the window shows it (pending paints done).
    winharness::Bitmap Shot() const { return winharness::CaptureClient(Chart()); }

    // Where the last repaint drew bar i, and a price's row.
    int Column(int bar) const {
        const ChartGeometry& g = ProgramChartGeometry();
        return ClampPixel(
            BarColumn(bar, g.lastVisible, g_settings.barsShown, g.pixelsPerBar, ProgramMainWindow().view.rightMargin));
    }
    int Row(double price) const { return GeometryPriceRow(ProgramChartGeometry(), price, g_settings.priceScaler); }

    int NewestBar() const { return ProgramMainWindow().record.barCount - 1; }
    double NewestClose() const {
        std::lock_guard<std::mutex> lock(RecordLock());
        const ChartRecord& r = ProgramMainWindow().record;
        return r.close[r.barCount - 1];
    }

    // One live update of the shown symbol, applied once the newest close shows it.
    bool Trade(const std::string& fields, double close) {
        const std::string answer = service_->Command("trade SPY " + fields);
        if (answer.rfind("OK 1", 0) != 0) {
            ADD_FAILURE() << answer;
            return false;
        }
        return winharness::PumpUntil([&] { return NewestClose() == close; }, 3000);
    }

    // Requests a symbol through the strip's symbol field, as Enter there does.
    void RequestThroughStrip(const char* symbol) {
        SetWindowTextA(ProgramStrip().symbol, symbol);
        SendMessageA(ProgramMainWindow().strip, WM_COMMAND, IDOK, 0);
    }

    char previousDir_[MAX_PATH];
    char dir_[MAX_PATH];
    std::unique_ptr<FeedService> service_;
    HWND main_ = nullptr;
    PlaySoundFunction previousPlay_ = nullptr;
};

bool SameColour(COLORREF a, COLORREF b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

TEST_F(WindowClientTest, StripShowsTheNewestBarAndPlacesTheChartBelowIt) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const StripControls& s = ProgramStrip();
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
    GetWindowRect(ProgramMainWindow().strip, &strip);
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
    EXPECT_EQ(ProgramMainWindow().offscreen.width, chartClient.right);
    EXPECT_EQ(ProgramMainWindow().offscreen.height, chartClient.bottom);

    // The price scaler steps and the chart follows it.
    const float before = g_settings.priceScaler;
    SendMessageA(ProgramMainWindow().strip, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(s.priceScaler));
    EXPECT_FLOAT_EQ(g_settings.priceScaler, before + 0.01f);
    EXPECT_EQ(GetScrollPos(s.priceScaler, SB_CTL), 71);

    // The clock field: green while updates come, red after three quiet
    // periods of its timer, green again with the next update.
    auto clockBack = [&] {
        const winharness::Bitmap b = winharness::CaptureClient(s.clock);
        const RECT all{0, 0, b.width(), b.height()};
        return b.empty() ? CLR_INVALID : b.Histogram(all)[0].first;
    };
    EXPECT_EQ(clockBack(), RGB(0, 200, 0));
    for (int k = 0; k < 3; ++k) SendMessageA(ProgramMainWindow().strip, WM_TIMER, TIMER_STALE_CLOCK, 0);
    EXPECT_EQ(clockBack(), RGB(200, 0, 0));
    const double close = NewestClose();
    ASSERT_TRUE(Trade("10:31:50 close=" + std::to_string(close + 0.5), close + 0.5));
    EXPECT_EQ(winharness::WindowText(s.clock), "10:32:00");  // the update's stamp + 10 s
    EXPECT_EQ(clockBack(), RGB(0, 200, 0));
}

TEST_F(WindowClientTest, IntervalButtonRequestsTheNewIntervalOnce) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const StripControls& s = ProgramStrip();
    ASSERT_TRUE(winharness::ClickButton(s.interval[4]));  // "5 M"
    ASSERT_TRUE(WaitForLoad("SPY", "5"));
    EXPECT_EQ(CurrentInterval(), 5);
    EXPECT_EQ(StripIntervalIndex(), 4);
    EXPECT_EQ(SendMessageA(s.interval[4], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(s.interval[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), main_);
    // The current interval's button does nothing.
    ASSERT_TRUE(winharness::ClickButton(s.interval[4]));
    winharness::PumpFor(500);
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5 "), 1);
    EXPECT_EQ(service_->CountLog("request symbol="), 2);
}

TEST_F(WindowClientTest, EnterInTheSymbolFieldRequestsTheSymbol) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    // The program's own message loop offers each message to the children first.
    winharness::SetMessageFilter([](MSG& m) { return OfferToChildWindows(&m); });
    HWND field = ProgramStrip().symbol;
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
    g_settings.flipColors = 1;
    g_settings.sumbrookLineOn = 0;
    g_settings.volumeOnPriceOn = 0;
    g_settings.separatorsOn = 0;
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const winharness::Bitmap shot = Shot();
    ASSERT_FALSE(shot.empty());
    const ChartGeometry& g = ProgramChartGeometry();
    int checked = 0, matched = 0, up = 0, down = 0;
    std::lock_guard<std::mutex> lock(RecordLock());
    const ChartRecord& r = ProgramMainWindow().record;
    for (int i = g.firstVisible; i <= g.lastVisible; ++i) {
        const int top = Row(r.high[i]) + 1;
        if (Row(r.low[i]) <= top + 1 || Row(r.close[i]) == top) continue;  // too short to probe
        const BarPen pen = ChooseBarPenAt(r, g_settings.tradeFilter, true, i);
        const COLORREF want = pen == BarPen::FlowUp     ? RGB(0, 255, 0)
                              : pen == BarPen::FlowDown ? RGB(255, 0, 0)
                                                        : g_settings.priceBarColor;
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
    ASSERT_EQ(ProgramMainWindow().view.lastBarShown, newest - 10);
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
    ASSERT_EQ(ProgramMainWindow().view.lastBarShown, newest);
    const winharness::Bitmap front = Shot();
    ASSERT_TRUE(Trade("10:31:55 close=" + std::to_string(close + 1) + " high=" + std::to_string(close + 6), close + 1));
    const winharness::Bitmap moved = Shot();
    EXPECT_FALSE(front.raw() == moved.raw());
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
    winharness::RightDown(chart, x1, y1);
    winharness::MouseMove(chart, x1, y1);
    winharness::PumpPending();
    EXPECT_TRUE(ProgramChartWindow().mouse.crosshairOn);
    winharness::LeftDown(chart, x1, y1);
    EXPECT_TRUE(ProgramChartWindow().mouse.drawingTrendline);
    winharness::MouseMove(chart, (x1 + x2) / 2, y2);
    winharness::MouseMove(chart, x2, y2);
    winharness::LeftUp(chart, x2, y2);
    EXPECT_FALSE(ProgramChartWindow().mouse.drawingTrendline);
    winharness::RightUp(chart, x2, y2);
    EXPECT_FALSE(ProgramChartWindow().mouse.crosshairOn);

    const TrendlineEntry* table = ProgramTrendlines().table;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table[0].lastIndex, 0);
    const TrendlineEntry drawn = table[0];
    EXPECT_LT(drawn.bar1, drawn.bar2);
    EXPECT_GT(Shot().CountColor(kTrendlineColour), client.right / 4);

    // Another symbol saves the line in its file and shows none of it.
    RequestThroughStrip("QQQ");
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(fs::file_size(fs::path(dir_) / "Trendlines" / "SPY-1"), kTrendlineFileBytes);
    EXPECT_EQ(ProgramTrendlines().table[0].lastIndex, -1);
    EXPECT_EQ(Shot().CountColor(kTrendlineColour), 0);

    // Back on SPY the line stands on the same bars again.
    RequestThroughStrip("SPY");
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2));
    table = ProgramTrendlines().table;
    ASSERT_EQ(table[0].lastIndex, 0);
    EXPECT_EQ(table[0].bar1, drawn.bar1);
    EXPECT_EQ(table[0].bar2, drawn.bar2);
    EXPECT_GT(Shot().CountColor(kTrendlineColour), client.right / 4);
    RECT before;
    ASSERT_TRUE(Shot().ColorBounds(kTrendlineColour, &before));

    // A new bar rolls in: the line keeps its bars, one place further left.
    const double close = NewestClose();
    ASSERT_TRUE(Trade("10:33:10 close=" + std::to_string(close + 0.25), close + 0.25));
    winharness::PumpFor(100);
    EXPECT_EQ(table[0].bar1, drawn.bar1 - 1);
    EXPECT_EQ(table[0].bar2, drawn.bar2 - 1);
    RECT after;
    ASSERT_TRUE(Shot().ColorBounds(kTrendlineColour, &after));
    const float step = ProgramChartGeometry().pixelsPerBar;
    EXPECT_NEAR(after.left, before.left - step, 1.5);
}

TEST_F(WindowClientTest, AFullTableRefusesANewLine) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    TrendlineEntry* table = ProgramTrendlines().table;
    ASSERT_NE(table, nullptr);
    HWND chart = Chart();
    // 25 short lines fill the table.
    for (int k = 0; k < kTrendlineCount; ++k) {
        const int x = 100 + 10 * k;
        winharness::RightDown(chart, x, 100);
        winharness::LeftDown(chart, x, 100);
        winharness::MouseMove(chart, x + 30, 140);
        winharness::LeftUp(chart, x + 30, 140);
        winharness::RightUp(chart, x + 30, 140);
    }
    ASSERT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    winharness::RightDown(chart, 400, 200);
    winharness::LeftDown(chart, 400, 200);
    EXPECT_FALSE(ProgramChartWindow().mouse.drawingTrendline);
    winharness::MouseMove(chart, 450, 250);
    winharness::LeftUp(chart, 450, 250);
    winharness::RightUp(chart, 450, 250);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    // A line cancelled by releasing the right button first leaves the table as it was.
    winharness::MenuCommand(main_, IDM_CLEAR_LAST_TRENDLINE);
    ASSERT_EQ(table[0].lastIndex, kTrendlineCount - 2);
    winharness::RightDown(chart, 400, 200);
    winharness::LeftDown(chart, 400, 200);
    winharness::MouseMove(chart, 450, 250);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 1);
    winharness::RightUp(chart, 450, 250);
    EXPECT_EQ(table[0].lastIndex, kTrendlineCount - 2);
    EXPECT_FALSE(ProgramChartWindow().mouse.drawingTrendline);
}

TEST_F(WindowClientTest, F12DuringALimitSoundStopsItOpensTheDialogAndRearmsBothLimits) {
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    const double close = NewestClose();
    {
        // An up limit below the price, sounding in a loop; the down limit is
        // fired (no limits file for SPY).
        std::lock_guard<std::mutex> lock(RecordLock());
        TradeflowAlerts& a = ProgramAlerts();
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
    ASSERT_TRUE(winharness::PumpUntil([] { return !g_sounds.empty(); }, 2000));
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
        EXPECT_EQ(ProgramAlerts().limits[kLimitUp].word1, 0);
        EXPECT_EQ(ProgramAlerts().limits[kLimitDown].word1, 0);
    }
    // Re-armed: the next update above the limit sounds again.
    ASSERT_TRUE(Trade("10:31:55 close=" + std::to_string(close + 0.75), close + 0.75));
    ASSERT_TRUE(winharness::PumpUntil([] { return g_sounds.size() == 3; }, 2000));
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
    Start("SPY 1 2 0");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    winharness::DialogDriver none;  // no "No Burst Data Files Found!"
    ASSERT_TRUE(winharness::ClickButton(ProgramStrip().bursts));
    winharness::PumpFor(100);
    EXPECT_TRUE(none.Seen().empty());
    EXPECT_EQ(ProgramTradeFlowFeed().burstsOn.load(), 1);
    EXPECT_EQ(SendMessageA(ProgramStrip().bursts, BM_GETCHECK, 0, 0), BST_CHECKED);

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
        const ChartRecord& r = ProgramMainWindow().record;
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
