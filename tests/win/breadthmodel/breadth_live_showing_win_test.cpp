// How the breadth-model client shows live updates, in the real program,
// in-process and without a feed: records of a made-up 30-minute symbol and its
// issues, both models computed from them, every pane on and a trend line
// across the newest bars.
// - The chart's redraw of a live update (CMD_REFRESH_NEWEST) is drawn onto a
//   surface that holds the last repaint, then compared pixel by pixel with a
//   full repaint of the new state: a move of the models' newest point within
//   their scales redraws its segment alone; a move that changes a scale, a
//   roll and each pane switch repaint the whole chart.
// - The chart window and the strip show a burst of updates paced, ending on
//   the newest state; the limit check runs on every update, so a weight that
//   passes a limit and comes back between two showings still sounds.
// - While both showings wait, the feed thread tells the main window only of
//   updates that may fire a limit; the chart's own paced refresh brings the
//   newest average of the updates it was not told of.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_history.h"
#include "breadth_made_up_chart.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "indicators.h"
#include "live_trades.h"
#include "login_file_win.h"
#include "winharness.h"
#include "temp_folder.h"

namespace {

constexpr int kWidth = 953;
constexpr int kHeight = 667;

using Redraw = BreadthChart::NewestRedraw;

std::vector<std::string> g_played;  // PlaySoundA's file names

BOOL FakePlaySound(const char* sound, DWORD) {
    if (sound != nullptr) g_played.push_back(sound);
    return TRUE;
}

class BreadthLiveShowingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(winharness::EnsureGui(), "");
        folder_ = std::make_unique<TempFolder>("pvlk_breadth_chart", TempFolder::Enter::kYes);
        ASSERT_TRUE(folder_->entered());
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));
        app_ = std::make_unique<BreadthApp>(GetModuleHandleA(nullptr));
        g_played.clear();
        app_->waves().SetPlayFunction(FakePlaySound);
        main_ = app_->Start();
        ASSERT_NE(main_, nullptr);
        AllChartPanesOn(&Main().settings);
        Fill(0);
        Main().chartLoaded = 1;
        // The window's own paints are done; from here the test draws alone
        // (nothing pumps the window's messages until the end).
        winharness::PumpPending();
    }

    void TearDown() override {
        if (app_ != nullptr && main_ != nullptr && IsWindow(main_)) SendMessageA(main_, WM_CLOSE, 0, 0);
        app_.reset();
        winharness::PumpPending();
        DeleteFileA(kLoginFileName);
        folder_.reset();
    }

    BreadthMainView Main() { return app_->main().Inspect(); }
    std::mutex& Lock() { return app_->feed().recordLock; }

    // Every record filled after `rolls` rolls, both models computed, the
    // newest bars shown, and a trend line through the newest bars on to the
    // right edge.
    void Fill(int rolls) {
        {
            std::lock_guard<std::mutex> lock(Lock());
            FillMadeUpRecords(&Main().records, rolls);
        }
        FillModelsAfterLoad(&app_->feed());
        Main().RecomputeShownValues();
        std::lock_guard<std::mutex> lock(Lock());
        const BarRecord& shown = Main().records.bar[0];
        const int n = shown.barCount;
        Main().chartView.lastBarShown = n - 1;
        TrendlineEntry& t = Main().trendlines.table[0];
        t = TrendlineEntry{};
        t.lastIndex = 0;
        t.bar1 = n - 30;
        t.bar2 = n + 5;
        t.runsPast = 1;
        t.price1 = static_cast<float>(shown.low[n - 30]);
        t.slope = static_cast<float>((shown.high[n - 1] - shown.low[n - 30]) / 29.0);
        t.price2 = t.price1 + t.slope * 35;
    }

    // The newest slope and value of the shown model set to a share of the
    // largest of each over the visible bars (which stays the scale).
    void SetNewest(double slopeShare, double valueShare) {
        std::lock_guard<std::mutex> lock(Lock());
        ModelRecord& m = Main().records.model[Main().ShownModel()];
        const int n = m.barCount - 1;
        const int first = n - Main().settings.barsShown + 1;
        double slope = 0, value = 0;
        for (int i = first; i < n; ++i) {
            slope = std::max(slope, std::abs(m.slope[i]));
            value = std::max(value, std::abs(m.value[i]));
        }
        m.slope[n] = slope * slopeShare;
        m.value[n] = value * valueShare;
    }

    void Change(const std::function<void(BreadthRecords&)>& change) {
        std::lock_guard<std::mutex> lock(Lock());
        change(Main().records);
    }

    // The chart window's one repaint into the surface.
    bool Paint(winharness::DrawingSurface& surface) {
        return Main().chart.window().PaintInto(surface.dc(), RECT{0, 0, kWidth, kHeight});
    }

    // What the redraw left on the surface against a full repaint of the same
    // state; a full repaint asked for is first drawn, as WM_PAINT would.
    void ExpectAFullRepaintsPixels(winharness::DrawingSurface& window, Redraw redraw, const char* name) {
        if (redraw == Redraw::kFullRepaint) Paint(window);
        winharness::DrawingSurface reference(kWidth, kHeight);
        Paint(reference);
        winharness::Bitmap got = window.Capture();
        winharness::Bitmap want = reference.Capture();
        int differ = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) differ += got.RawPixel(x, y) != want.RawPixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(differ, 0) << name;
        if (differ != 0) {
            got.SaveBmp(std::string(name) + "_redrawn.bmp");
            want.SaveBmp(std::string(name) + "_repainted.bmp");
        }
    }

    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<BreadthApp> app_;
    HWND main_ = nullptr;
};

}  // namespace

// Each case starts from a full repaint of the same records, changes them as
// a live update (or a command) would, and runs the redraw of CMD_REFRESH_NEWEST.
// A moved newest bar redraws the volume-on-price profile over the whole plot,
// over the model lines too, until the next repaint: those cases run without it.
TEST_F(BreadthLiveShowingTest, ALiveRedrawLeavesTheFullRepaintsPixels) {
    const int n = Main().records.barCount - 1;
    constexpr bool kProfile = true;
    const struct {
        const char* name;
        std::function<void(HDC)> change;  // given the window's surface
        Redraw redraw;
        bool profile;
    } cases[] = {
        {"slope_and_value_within_scale", [&](HDC) { SetNewest(-0.4, 0.5); }, Redraw::kSegment, kProfile},
        {"back_from_far_to_the_bar_before",
         [&](HDC window) {
             SetNewest(-0.9, 0.9);
             ASSERT_EQ(Main().chart.RefreshNewestInto(window), Redraw::kSegment);
             Change([&](BreadthRecords& r) {
                 r.model[0].slope[n] = r.model[0].slope[n - 1];
                 r.model[0].value[n] = r.model[0].value[n - 1];
             });
         },
         Redraw::kSegment, kProfile},
        {"value_turn_arrow_and_compress_ring",
         [&](HDC) {
             Change([&](BreadthRecords& r) {
                 r.model[0].valueTurn[n] = kTurnUp;
                 r.model[0].largeMoveSlope[n] = kTurnDown;
                 r.model[0].compress[n] = 1;
             });
         },
         Redraw::kSegment, kProfile},
        {"weight_past_the_up_limit",
         [&](HDC) { Change([&](BreadthRecords& r) { r.model[0].weight[n] = 5000.0; }); }, Redraw::kSegment,
         kProfile},
        {"newest_bar_within_the_price_scale",
         [&](HDC) {
             Change([&](BreadthRecords& r) {
                 BarRecord& b = r.bar[0];
                 b.close[n] = (b.high[n] + b.low[n]) / 2;
                 b.high[n] = b.close[n] + 0.01;
                 b.volume[n] += 1000;
             });
         },
         Redraw::kNewestBar, !kProfile},
        {"bar_and_model_together",
         [&](HDC) {
             SetNewest(0.7, -0.6);
             Change([&](BreadthRecords& r) { r.bar[0].low[n] = r.bar[0].close[n] - 0.01; });
         },
         Redraw::kSegment, !kProfile},
        {"slope_beyond_its_scale", [&](HDC) { SetNewest(3.0, 0.2); }, Redraw::kFullRepaint, kProfile},
        {"value_beyond_its_scale", [&](HDC) { SetNewest(0.2, -2.5); }, Redraw::kFullRepaint, kProfile},
        {"a_roll", [&](HDC) { Fill(1); }, Redraw::kFullRepaint, kProfile},
        {"secondary_shown",
         [&](HDC) { SendMessageA(main_, WM_COMMAND, CMD_SHOW_SECONDARY, 0); }, Redraw::kFullRepaint, kProfile},
        {"primary_shown_again",
         [&](HDC) { SendMessageA(main_, WM_COMMAND, CMD_SHOW_PRIMARY, 0); }, Redraw::kFullRepaint, kProfile},
        {"nothing_moved", [](HDC) {}, Redraw::kNothing, kProfile},
    };
    for (int barsShown : {120, 400}) {
        Main().settings.barsShown = barsShown;
        for (const auto& c : cases) {
            const std::string name = std::string(c.name) + "_" + std::to_string(barsShown);
            SCOPED_TRACE(name);
            Main().settings.volumeOnPriceOn = c.profile ? 1 : 0;
            Fill(0);
            SetNewest(0.3, 0.2);
            winharness::DrawingSurface window(kWidth, kHeight);
            ASSERT_TRUE(Paint(window));
            c.change(window.dc());
            const Redraw redraw = Main().chart.RefreshNewestInto(window.dc());
            EXPECT_EQ(redraw, c.redraw);
            ExpectAFullRepaintsPixels(window, redraw, name.c_str());
        }
        SendMessageA(main_, WM_COMMAND, CMD_SHOW_PRIMARY, 0);
    }
}

// With the crosshair shown, a move of the model repaints, so the crosshair
// and its data box stay whole; a scrolled-back chart draws nothing.
TEST_F(BreadthLiveShowingTest, CrosshairOrAScrolledChartTakeNoSegment) {
    const int n = Main().records.barCount - 1;
    SetNewest(0.3, 0.2);
    winharness::DrawingSurface window(kWidth, kHeight);
    ASSERT_TRUE(Paint(window));
    Main().chart.window().state().mouse.crosshairOn = true;
    SetNewest(-0.4, 0.5);
    EXPECT_EQ(Main().chart.RefreshNewestInto(window.dc()), Redraw::kFullRepaint);
    Main().chart.window().state().mouse.crosshairOn = false;

    Main().chartView.lastBarShown = n - 10;
    ASSERT_TRUE(Paint(window));
    winharness::Bitmap before = window.Capture();
    SetNewest(0.1, 0.1);
    Change([&](BreadthRecords& r) { r.bar[0].close[n] = r.bar[0].low[n]; });
    EXPECT_EQ(Main().chart.RefreshNewestInto(window.dc()), Redraw::kNothing);
    winharness::Bitmap after = window.Capture();
    EXPECT_TRUE(after.raw() == before.raw());
}

// The chart window's own repaint (into its back buffer, then onto the window)
// and a WM_PRINTCLIENT into a memory DC give the same pixels, with and
// without the crosshair and its data box.
TEST_F(BreadthLiveShowingTest, PrintClientDrawsWhatTheWindowsRepaintDrew) {
    HWND chart = Main().chart.handle();
    const OffscreenBitmap& back = Main().chart.window().backBuffer();
    ChartMouseState& mouse = Main().chart.window().state().mouse;
    for (bool crosshair : {false, true}) {
        SCOPED_TRACE(crosshair ? "crosshair" : "none");
        {
            std::lock_guard<std::mutex> lock(Lock());
            mouse.crosshairOn = crosshair;
            mouse.crosshairX = back.width() / 3;
            mouse.crosshairY = back.height() / 3;
        }
        RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(back);
        const winharness::Bitmap repainted = winharness::CaptureDC(back.dc(), 0, 0, back.width(), back.height());
        winharness::DrawingSurface printed(back.width(), back.height(), RGB(1, 2, 3));
        SendMessageA(chart, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
        const winharness::Bitmap got = printed.Capture();
        EXPECT_EQ(got.CountColor(RGB(1, 2, 3)), 0);
        EXPECT_TRUE(got.raw() == repainted.raw());
        const winharness::Bitmap shown = winharness::CaptureClient(chart);
        if (!shown.empty()) {
            EXPECT_TRUE(shown.raw() == repainted.raw());
        }
    }
    std::lock_guard<std::mutex> lock(Lock());
    mouse.crosshairOn = false;
}

// Fifty updates before the messages run: the chart window draws the first at
// once and the rest in one paced redraw of the newest state.
TEST_F(BreadthLiveShowingTest, TheChartDrawsABurstPacedAndEndsOnTheNewest) {
    HWND chart = Main().chart.handle();
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    const int n = Main().records.barCount - 1;
    for (int k = 0; k < 50; ++k) {
        Change([&](BreadthRecords& r) {
            BarRecord& b = r.bar[0];
            b.close[n] = b.low[n] + (b.high[n] - b.low[n]) * (k % 10) / 10.0;
        });
        SendMessageA(chart, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    }
    EXPECT_TRUE(Main().chart.window().refreshPending());
    ASSERT_TRUE(winharness::PumpUntil([&] { return !Main().chart.window().refreshPending(); }, 3000));
    // The newest state is drawn: nothing is left to redraw.
    HDC dc = GetDC(chart);
    EXPECT_EQ(Main().chart.RefreshNewestInto(dc), Redraw::kNothing);
    ReleaseDC(chart, dc);
}

// The up limit 500 above the weight: updates come until one waits for its
// showing, then the weight passes the limit and comes back before the showing.
TEST_F(BreadthLiveShowingTest, AWeightPastALimitBetweenTwoShowingsStillSounds) {
    const int n = Main().records.barCount - 1;
    double weight = 0;
    Change([&](BreadthRecords& r) { weight = r.model[0].inputA[n] - r.model[0].inputB[n]; });
    AlarmRecord& up = app_->limits().limits().limits[kLimitUp];
    AlarmRecord& down = app_->limits().limits().limits[kLimitDown];
    std::snprintf(up.path, sizeof up.path, "up.wav");
    up.level = weight + 500;
    up.use = 1;
    down.level = weight - 100000;
    SendMessageA(main_, WM_COMMAND, IDM_B_RESET_LIMITS, 0);
    ASSERT_EQ(up.word1, 0);

    HWND strip = Main().strip.handle();
    for (int k = 0; k < 200 && !Main().strip.showingPending(); ++k)
        SendMessageA(strip, WM_COMMAND, CMD_STRIP_MODEL, 0);
    ASSERT_TRUE(Main().strip.showingPending());
    // Meanwhile the feed thread leaves its CMD_STRIP_MODEL out; the
    // CMD_BAR_UPDATED of each update still brings CMD_REFRESH_NEWEST.
    EXPECT_FALSE(app_->feed().modelNoticeWanted.load());
    char shown[32];
    std::snprintf(shown, sizeof shown, "%0.0f", weight);
    HWND field = Main().strip.window().field(kBSignalWeightField);
    ASSERT_EQ(winharness::WindowText(field), shown);

    Change([&](BreadthRecords& r) { r.model[0].inputA[n] += 600; });
    SendMessageA(strip, WM_COMMAND, CMD_STRIP_MODEL, 0);
    Change([&](BreadthRecords& r) { r.model[0].inputA[n] -= 600; });
    SendMessageA(strip, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    // Neither was shown, yet the limit fired and sounded.
    EXPECT_TRUE(Main().strip.showingPending());
    EXPECT_EQ(winharness::WindowText(field), shown);
    EXPECT_EQ(up.word1, 1);
    EXPECT_EQ(g_played, std::vector<std::string>{"up.wav"});

    // The showing comes by itself, with the newest weight; the limit stays fired.
    Change([&](BreadthRecords& r) { r.model[0].inputA[n] += 7; });
    SendMessageA(strip, WM_COMMAND, CMD_STRIP_MODEL, 0);
    std::snprintf(shown, sizeof shown, "%0.0f", weight + 7);
    ASSERT_TRUE(winharness::PumpUntil([&] { return !Main().strip.showingPending(); }, 3000));
    EXPECT_EQ(winharness::WindowText(field), shown);
    EXPECT_EQ(g_played.size(), 1u);
    EXPECT_TRUE(app_->feed().modelNoticeWanted.load());

    // Another command to the strip shows a pending showing first.
    for (int k = 0; k < 200 && !Main().strip.showingPending(); ++k)
        SendMessageA(strip, WM_COMMAND, CMD_STRIP_MODEL, 0);
    ASSERT_TRUE(Main().strip.showingPending());
    SendMessageA(strip, WM_COMMAND, CMD_STRIP_CLEAR, 0);
    EXPECT_FALSE(Main().strip.showingPending());
    EXPECT_EQ(winharness::WindowText(field), " ");
}

TEST_F(BreadthLiveShowingTest, WhileBothShowingsWaitOnlyAnUpdateReachingALimitIsTold) {
    BreadthFeed& feed = app_->feed();
    ASSERT_TRUE(Main().AdLoaded());
    const int n = Main().records.barCount - 1;
    double weight = 0;
    Change([&](BreadthRecords& r) { weight = r.model[0].inputA[n] - r.model[0].inputB[n]; });
    AlarmRecord& up = app_->limits().limits().limits[kLimitUp];
    std::snprintf(up.path, sizeof up.path, "up.wav");
    up.level = weight + 500;
    up.use = 1;
    app_->limits().limits().limits[kLimitDown].level = weight - 100000;
    SendMessageA(main_, WM_COMMAND, IDM_B_RESET_LIMITS, 0);

    HWND chart = Main().chart.handle();
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    auto bothWait = [&] { return Main().chart.window().refreshPending() && Main().strip.showingPending(); };
    auto updatesUntilBothWait = [&] {
        for (int k = 0; k < 200 && !bothWait(); ++k) SendMessageA(main_, WM_COMMAND, CMD_BAR_UPDATED, 0);
        ASSERT_TRUE(bothWait());
        EXPECT_FALSE(feed.chartRefreshWanted.load());
        EXPECT_FALSE(feed.modelNoticeWanted.load());
        EXPECT_FALSE(BarNoticeDue(&feed));
    };

    // A new close nobody is told of, and the average shown afterwards: the
    // newest one, not the one before the close.
    double averageBefore = 0;
    auto closeNobodyIsToldOf = [&] {
        updatesUntilBothWait();
        Change([&](BreadthRecords& r) {
            BarRecord& b = r.bar[0];
            averageBefore = b.movingAverage[n];
            b.close[n] = b.high[n] = b.close[n] + 50 * (b.high[n] - b.low[n] + 1);
        });
        EXPECT_FALSE(BarNoticeDue(&feed));
    };
    auto expectNewestAverage = [&] {
        Change([&](BreadthRecords& r) {
            BarRecord& b = r.bar[0];
            const double shown = b.movingAverage[n];
            EXPECT_NE(shown, averageBefore);
            ComputeIndicatorsNewest(&b, Main().settings.movingAveragePeriod);
            EXPECT_EQ(shown, b.movingAverage[n]);
        });
    };

    // The chart's refresh averages it in.
    closeNobodyIsToldOf();
    ASSERT_TRUE(winharness::PumpUntil([&] { return !Main().chart.window().refreshPending(); }, 3000));
    expectNewestAverage();

    // So does a repaint that takes the place of the pending refresh.
    closeNobodyIsToldOf();
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    EXPECT_FALSE(Main().chart.window().refreshPending());
    expectNewestAverage();

    // The weight reaches the up limit: that update is told, and sounds.
    updatesUntilBothWait();
    Change([&](BreadthRecords& r) { r.model[0].inputA[n] += 600; });
    ASSERT_TRUE(BarNoticeDue(&feed));
    SendMessageA(main_, WM_COMMAND, CMD_BAR_UPDATED, 0);
    EXPECT_EQ(up.word1, 1);
    EXPECT_EQ(g_played, std::vector<std::string>{"up.wav"});
    // Fired, it needs no notice any more; a reset asks for them again.
    EXPECT_FALSE(BarNoticeDue(&feed));
    SendMessageA(main_, WM_COMMAND, IDM_B_RESET_LIMITS, 0);
    EXPECT_TRUE(BarNoticeDue(&feed));
}
