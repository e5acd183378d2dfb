// The trade-flow client in this process (started as WinMain starts it, its
// messages pumped by the test) against the feed service on the real ports:
// log-on and first request from the command line, re-requests, interval
// change, reconnect, closing, and the first start without a login file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client_fixture.h"
#include "command_codes.h"
#include "email_files.h"
#include "tradeflow/email_dialogs_ids.h"
#include "login_file_win.h"
#include "menu_ids.h"
#include "symbol_dialog.h"
#include "username_dialog_ids.h"
#include "winharness.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

constexpr const char* kTitle = "Skelvane Sumbrook Ver 3.3.C CL";

// Trend lines that only count what the main window asks of them.
class CountingTrendlines : public TrendlineFeature {
public:
    std::vector<std::pair<std::string, std::string>> writes;
    int reads = 0;
    int shifts = 0;
    bool Alloc() override { return true; }
    void Release() override {}
    void Clear() override {}
    void DeleteLast() override {}
    void Write(const char* symbol, const char* code) override { writes.emplace_back(symbol, code); }
    bool Read(const char*, const char*) override {
        ++reads;
        return false;
    }
    void Reanchor(const ChartRecord&) override {}
    void Shift(const ChartRecord&) override { ++shifts; }
    void FlatTrendlineDialog(HWND) override {}
    void DeleteFlatPens() override {}
    void StoreFlat(uint8_t*) override {}
    void LoadFlat(const uint8_t*) override {}
    void Draw(HDC, const ChartGeometry&, const RECT&, const ChartPaneContext&) override {}
    void DrawFlat(HDC, const ChartGeometry&, const RECT&, const ChartPaneContext&) override {}
    TrendlineGestures& Gestures() override { return gestures_; }

private:
    TrendlineGestures gestures_;
};

class ClientTest : public tradeflow_test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        UseCountingTrendlines();
    }
    void UseCountingTrendlines() {
        lines_ = CountingTrendlines{};
        app_->features().trendlines = &lines_;
    }
    // A fresh client with the counting trend lines again.
    void Restart(const char* commandLine) {
        NewApp();
        UseCountingTrendlines();
        Start(commandLine);
    }
    CountingTrendlines lines_;
};

TEST_F(ClientTest, CommandLineStartLogsOnRequestsLoadsAndGoesOnline) {
    Start("SPY 1");
    EXPECT_EQ(winharness::WindowText(main_), kTitle);
    ASSERT_TRUE(WaitForLoad("SPY", "1")) << ::testing::PrintToString(service_->Log());
    EXPECT_TRUE(Online());
    EXPECT_TRUE(service_->WaitForLog("login channel=bd user=trader app=SKVSB1 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("login channel=st user=trader app=SKVSB1 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("request symbol=SPY interval=1 flags=1 count=2500 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("interest-set symbol=SPY type=1 arg=0", 2000));
    EXPECT_EQ(winharness::WindowText(main_), std::string("SPY - ") + kTitle);
    EXPECT_EQ(Main().requests.withArguments, 0);
    const ChartRecord& r = Main().record;
    ASSERT_EQ(r.barCount, 2500);
    EXPECT_GT(r.close[r.barCount - 1], 0.0);
    EXPECT_EQ(Main().view.lastBarShown, 2499);
    // The symbol's saved lines were not overwritten before they were read.
    EXPECT_TRUE(lines_.writes.empty());
    // The children exist and are placed below each other.
    EXPECT_EQ(winharness::ClassName(Main().strip.handle()), "STATCLASS");
    EXPECT_EQ(winharness::ClassName(Main().chart.handle()), "GRAPHCLASS");
    EXPECT_TRUE(IsWindowVisible(Main().chart.handle()));
    EXPECT_TRUE(winharness::MenuItemChecked(main_, IDM_FLIP_TRADES_REMOVE));
    EXPECT_FALSE(winharness::MenuItemChecked(main_, IDM_FLIP_TRADES_COUNT));
    EXPECT_EQ(winharness::MenuItemText(main_, IDM_SYMBOL), "&Symbol");
}

// The e-mail, list and JPEG features through the program's own wiring: their
// commands open their dialogs and windows, and TIMER_AUTO_JPG takes the seven
// pictures of the loaded chart.
TEST_F(ClientTest, MailListAndJpegFeaturesAnswerTheirCommandsAndTimer) {
    {
        EmailSettings settings;
        std::snprintf(settings.host, sizeof settings.host, "mail.wiring.test");
        ASSERT_TRUE(WriteEmailConfigFile(kEmailConfigFileName, settings));
    }
    CreateDirectoryA("5MIN", nullptr);
    Start("SPY 5");
    ASSERT_TRUE(WaitForLoad("SPY", "5")) << ::testing::PrintToString(service_->Log());

    winharness::DialogDriver dialogs;
    dialogs.Expect("Email Server Configuration", [](winharness::Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_EMAIL_HOST), "mail.wiring.test");  // loaded at creation
        d.Click(IDCANCEL);
    });
    winharness::MenuCommand(main_, IDM_EMAIL_SERVER);
    dialogs.Expect("Email User-List Configuration", winharness::DialogDriver::Press(IDOK));
    winharness::MenuCommand(main_, IDM_EMAIL_USERS);
    dialogs.Expect("User List Manager", winharness::DialogDriver::Press(IDOK));
    winharness::MenuCommand(main_, IDM_LIST_CREATOR);
    EXPECT_EQ(dialogs.Seen().size(), 3u);

    winharness::MenuCommand(main_, IDM_LIST_READER);
    HWND reader = winharness::FindThreadWindow("List Reader", "LISTREADERCLASS");
    ASSERT_NE(reader, nullptr);
    dialogs.Ignore(reader);
    SendMessageA(reader, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(reader));

    // The sequence: started here by arming its timer, as nothing in the program does.
    SetTimer(main_, TIMER_AUTO_JPG, kAutoJpgPeriodMs, nullptr);
    const char* names[] = {"sumbr_SPY_1", "sumbr_SPY_2", "sumbr_SPY_3", "sumbr_SPY_4",
                           "sumbr_SPY_5", "sumbr_SPY_6", "sumbr_SPY"};
    auto all = [&] {
        for (const char* n : names) {
            const std::string path = std::string(dir_) + "\\5MIN\\" + n + ".jpg";
            if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
        }
        return true;
    };
    ASSERT_TRUE(winharness::PumpUntil(all, 10000));
    // The last picture leaves mode 1 and filter 0 behind, and no timer.
    EXPECT_TRUE(winharness::PumpUntil(
        [&] { return Main().settings.displayMode == 1 && Main().settings.tradeFilter == 0; }, 2000));
    EXPECT_TRUE(dialogs.Unexpected().empty());
    for (const char* n : names) DeleteFileA((std::string("5MIN\\") + n + ".jpg").c_str());
    RemoveDirectoryA("5MIN");
    DeleteFileA(kEmailConfigFileName);
}

// The loaded chart's own repaint (into its back buffer, then onto the
// window) and a WM_PRINTCLIENT into a memory DC give the same pixels, the
// crosshair and data box included; the repaint a JPEG snapshot asks for
// after its picture fills the back buffer it reads with the same pixels.
TEST_F(ClientTest, PrintClientAndSnapshotsPaintAsTheWindowsRepaint) {
    CreateDirectoryA("5MIN", nullptr);
    Start("SPY 5");
    ASSERT_TRUE(WaitForLoad("SPY", "5")) << ::testing::PrintToString(service_->Log());
    winharness::PumpPending();
    HWND chart = Main().chart.handle();
    const OffscreenBitmap& back = Main().chart.window().backBuffer();
    ChartMouseState& mouse = Main().chart.state().mouse;
    auto printed = [&] {
        winharness::DrawingSurface surface(back.width(), back.height(), RGB(1, 2, 3));
        SendMessageA(chart, WM_PRINTCLIENT, WPARAM(surface.dc()), PRF_CLIENT);
        return surface.Capture();
    };
    auto buffer = [&] { return winharness::CaptureDC(back.dc(), 0, 0, back.width(), back.height()); };
    for (bool crosshair : {false, true}) {
        SCOPED_TRACE(crosshair ? "crosshair" : "none");
        mouse.crosshairOn = crosshair;
        mouse.crosshairX = back.width() / 3;
        mouse.crosshairY = back.height() / 3;
        RedrawWindow(chart, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(back);
        const winharness::Bitmap repainted = buffer();
        const winharness::Bitmap got = printed();
        EXPECT_EQ(got.CountColor(RGB(1, 2, 3)), 0);
        EXPECT_TRUE(got.raw() == repainted.raw());
        const winharness::Bitmap shown = winharness::CaptureClient(chart);
        if (!shown.empty()) {
            EXPECT_TRUE(shown.raw() == repainted.raw());
        }
    }
    mouse.crosshairOn = false;

    // One snapshot step: its picture, the switch to the next filter, its
    // repaint. A back buffer left unpainted would keep the colour put in it.
    RECT all{0, 0, back.width(), back.height()};
    FillRect(back.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    app_->features().snapshots->AutoJpgStep(main_);
    KillTimer(main_, TIMER_AUTO_JPG);
    EXPECT_EQ(Main().settings.tradeFilter, 1);
    const winharness::Bitmap snapshot = buffer();
    EXPECT_TRUE(snapshot.raw() == printed().raw());
    DeleteFileA("5MIN\\sumbr_SPY_1.jpg");
    RemoveDirectoryA("5MIN");
}

TEST_F(ClientTest, UnknownSymbolFromTheCommandLineLeavesNothingLoaded) {
    Start("NOSUCH 1");
    ASSERT_TRUE(winharness::PumpUntil([&] { return service_->CountLog("request symbol=NOSUCH") >= 1; }, 10000));
    ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Unrecognized Symbol!"; }, 3000));
    EXPECT_EQ(Main().chartLoaded, 0);
    EXPECT_STREQ(Main().requests.previous, "");
    EXPECT_EQ(service_->CountLog("interest-set"), 0);
}

TEST_F(ClientTest, KeysLogOnAndReRequest) {
    Start("");
    // No automatic log-on without arguments: its timer was never armed.
    EXPECT_FALSE(KillTimer(main_, TIMER_AUTO_LOGON));
    EXPECT_EQ(service_->CountLog("login channel=bd"), 0);
    // The clock alert sounded for some bar before: the log-on arms it again.
    const auto clockAlertMinute = [&] {
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        return app_->alerts().alarms().alerts().clock.clockAlertMinute();
    };
    {
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        app_->alerts().alarms().alerts().clock.clockAlertMinute() = 42;
    }
    winharness::KeyDown(main_, VK_F1);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Online(); }, 5000));
    EXPECT_EQ(StatusText(), "Online");
    EXPECT_EQ(clockAlertMinute(), -1);
    // Nor an automatic request.
    EXPECT_FALSE(KillTimer(main_, TIMER_AUTO_REQUEST));
    EXPECT_EQ(service_->CountLog("request symbol="), 0);

    winharness::KeyDown(main_, VK_F4);
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    EXPECT_EQ(winharness::WindowText(main_), std::string("SPY - ") + kTitle);
    winharness::KeyDown(main_, VK_F4);
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2));
    // The second request saved the loaded symbol's lines first.
    ASSERT_EQ(lines_.writes.size(), 1u);
    EXPECT_EQ(lines_.writes[0], std::make_pair(std::string("SPY"), std::string("1")));

    // F2 logs off.
    winharness::KeyDown(main_, VK_F2);
    ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Offline"; }, 3000));
    EXPECT_FALSE(Online());
    EXPECT_STREQ(Main().requests.previous, "");
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
}

TEST_F(ClientTest, SymbolCommandRequestsTheTypedSymbol) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    winharness::DialogDriver dialogs;
    dialogs.Expect("New Issue", [](winharness::Dialog& d) {
        d.SetItemText(IDC_GETSYM_SYMBOL, "qqq");
        d.Command(IDOK);  // Enter: the dialog has no button
    });
    winharness::KeyDown(main_, VK_F3);
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(winharness::WindowText(main_), std::string("QQQ - ") + kTitle);
    EXPECT_TRUE(service_->WaitForLog("interest-del symbol=SPY", 2000));
    ASSERT_EQ(lines_.writes.size(), 1u);
    EXPECT_EQ(lines_.writes[0].first, "SPY");
}

TEST_F(ClientTest, StripFieldRequestsItsFirstSevenCharacters) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    HWND field = Strip().symbol;
    ASSERT_NE(field, nullptr);
    SetWindowTextA(field, "qqqwxyz9");
    Main().RequestFromStrip();
    EXPECT_TRUE(service_->WaitForLog("request symbol=QQQWXYZ interval=1 ", 100));
    EXPECT_EQ(winharness::WindowText(main_), std::string("QQQWXYZ - ") + kTitle);
}

TEST_F(ClientTest, ParametersOkNeitherShiftsNorReloadsTheTrendlines) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    EXPECT_EQ(lines_.reads, 1);  // the load read the symbol's lines
    Main().view.rightMargin = 3;
    for (int i = 0; i < 2; ++i) {
        winharness::DialogDriver dialogs;
        dialogs.Expect("System Settings", winharness::DialogDriver::Press(IDOK));
        winharness::MenuCommand(main_, IDM_PARAMETERS);
        EXPECT_EQ(dialogs.Seen().size(), 1u);
    }
    EXPECT_EQ(lines_.reads, 1);
    EXPECT_EQ(lines_.shifts, 0);
    EXPECT_EQ(Main().view.rightMargin, 3);
    EXPECT_EQ(Main().chartLoaded, 1);
}

// F2 and a close while logged on end the session once: the loaded symbol's
// lines are written once, by the session's own end.
TEST_F(ClientTest, ALogOffOrACloseWritesTheLinesOnce) {
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "close" : "F2");
        Restart("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        lines_.writes.clear();
        if (close) {
            SendMessageA(main_, WM_CLOSE, 0, 0);
            EXPECT_EQ(Main().closed, 1);
        } else {
            winharness::KeyDown(main_, VK_F2);
            ASSERT_TRUE(winharness::PumpUntil([&] { return !Online(); }, 5000));
        }
        winharness::PumpPending();
        EXPECT_EQ(lines_.writes, (std::vector<std::pair<std::string, std::string>>{{"SPY", "1"}}));
    }
}

// A List Reader pick (what its list's selection hands the main window) loads the symbol picked, caption and data alike; one
// made offline leaves the symbol shown alone, so "Save Settings For Symbol"
// never writes one symbol's settings under another's name.
TEST_F(ClientTest, AListPickLoadsTheSymbolOrLeavesTheShownOneAlone) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    app_->main().ListsHost().TakeListSymbol("QQQ");
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(winharness::WindowText(main_).rfind("QQQ - ", 0), 0u) << winharness::WindowText(main_);
    EXPECT_STREQ(Main().requests.symbol, "QQQ");

    winharness::KeyDown(main_, VK_F2);
    ASSERT_TRUE(winharness::PumpUntil([&] { return !Online(); }, 5000));
    service_->ClearLog();
    {
        winharness::DialogDriver dialogs;
        dialogs.Expect("Pendrake RQ Message", winharness::DialogDriver::Press(IDOK));
        app_->main().ListsHost().TakeListSymbol("AAPL");
        EXPECT_EQ(dialogs.Seen().size(), 1u);
    }
    EXPECT_STREQ(Main().requests.symbol, "QQQ");
    EXPECT_EQ(winharness::WindowText(main_).rfind("QQQ - ", 0), 0u) << winharness::WindowText(main_);
    EXPECT_EQ(service_->CountLog("request symbol="), 0);
}

TEST_F(ClientTest, IntervalChangeFromOneToFiveRequestsFive) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    Main().ChangeInterval(5);
    ASSERT_TRUE(WaitForLoad("SPY", "5"));
    EXPECT_STREQ(Main().CurrentIntervalCode(), "5");
    EXPECT_EQ(Main().CurrentInterval(), 5);
    ASSERT_EQ(lines_.writes.size(), 1u);
    EXPECT_EQ(lines_.writes[0], std::make_pair(std::string("SPY"), std::string("1")));
    // TIMER_REQUEST_PENDING ticks once after the request: both recomputes, then
    // the status is cleared and the load flags are down.
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            const RequestPendingState& p = Main().pending;
            return p.loadFlags[0] == 0 && p.loadFlags[1] == 0 && p.spinner == 2;
        },
        3000));
    EXPECT_EQ(StatusText(), " ");
}

// With tracing on, the start makes the "Debugging" folder and empties the
// file of the symbol and interval shown, and each request's trace goes to the
// file of what it requests. With tracing off (as always in use) there is no
// folder.
TEST_F(ClientTest, DebugLogFollowsTheShownSymbolAndInterval) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    EXPECT_EQ(GetFileAttributesA(InFolder("Debugging").c_str()), INVALID_FILE_ATTRIBUTES);

    NewApp();
    UseCountingTrendlines();
    CreateDirectoryA(InFolder("Debugging").c_str(), nullptr);
    std::FILE* old = std::fopen(InFolder("Debugging\\SPY_1.txt").c_str(), "w");
    ASSERT_NE(old, nullptr);
    std::fputs("from an earlier run\n", old);
    std::fclose(old);
    RemoveDirectoryA(InFolder("Debugging").c_str());  // not empty: stays
    app_->session().debugLog().tracing = 1;
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2));
    Main().ChangeInterval(5);
    ASSERT_TRUE(WaitForLoad("SPY", "5"));
    SetWindowTextA(Strip().symbol, "QQQ");
    Main().RequestFromStrip();
    ASSERT_TRUE(WaitForLoad("QQQ", "5"));
    auto text = [&](const char* name) {
        std::string all;
        if (std::FILE* f = std::fopen(InFolder(std::string("Debugging\\") + name).c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof line, f) != nullptr) all += line;
            std::fclose(f);
        }
        return all;
    };
    const struct {
        const char* file;
        const char* request;
    } files[] = {{"SPY_1.txt", "|REQUEST=SPY,1,2500"},
                 {"SPY_5.txt", "|REQUEST=SPY,5,2500"},
                 {"QQQ_5.txt", "|REQUEST=QQQ,5,2500"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string t = text(f.file);
        EXPECT_NE(t.find(f.request), std::string::npos) << t;
        EXPECT_NE(t.find("|CHART HIST EXIT GOOD"), std::string::npos) << t;
        EXPECT_EQ(t.find("from an earlier run"), std::string::npos);
    }
    EXPECT_EQ(text("SPY_1.txt").find("QQQ"), std::string::npos);
}

TEST_F(ClientTest, ADroppedAndReconnectedFeedRequestsAgain) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    service_->ClearLog();
    ASSERT_EQ(service_->Command("drop both").rfind("OK", 0), 0u);
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            return service_->CountLog("request symbol=SPY interval=1") >= 1 &&
                   service_->CountLog("interest-set symbol=SPY") >= 1;
        },
        10000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_TRUE(Online());
    EXPECT_STREQ(Main().requests.previous, "SPY");
}

TEST_F(ClientTest, RefusedRequestsAreRetriedWithABackOff) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    // The service takes every request and answers none, while both libraries
    // stay up (a request while a library retries is not sent at all: see the
    // lifecycle test). Short waits keep the retries quick.
    Session().waits().historyPolls = 2;
    Session().waits().retryFirstMs = kFeedTimerPeriodMs;
    service_->Command("history silent");
    // The pause of each retry, as its timer fires.
    std::vector<int> delays;
    winharness::SetMessageFilter([&](MSG& m) {
        if (m.hwnd == main_ && m.message == WM_TIMER && m.wParam == WPARAM(TIMER_MIDNIGHT_ROLL))
            delays.push_back(Session().LastHistoryRetryPauseMs());
        return false;
    });
    winharness::KeyDown(main_, VK_F4);
    ASSERT_TRUE(winharness::PumpUntil([&] { return delays.size() >= 5; }, 10000));
    winharness::SetMessageFilter(nullptr);
    // Retries at 25, 50, 100, ... ms: each failure waits twice as long as the one before.
    for (size_t k = 0; k < delays.size(); ++k) EXPECT_EQ(delays[k], kFeedTimerPeriodMs << k) << k;
    EXPECT_GE(Session().HistoryFailuresInARow(), 5);
    // The service said nothing about the symbol: the status says so.
    EXPECT_EQ(StatusText(), kNoAnswerStatus);
    EXPECT_STREQ(Main().requests.previous, "");
    // Once the service answers again, the next retry loads the symbol again.
    service_->Command("history normal");
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2, 40000));
    EXPECT_EQ(Session().HistoryFailuresInARow(), 0);
}

TEST_F(ClientTest, CloseWhileConnectedLogsOffAndEnds) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    SendMessageA(main_, WM_CLOSE, 0, 0);
    int code = -1;
    ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::QuitReceived(&code); }, 3000));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(StatusText(), "Offline");
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
    EXPECT_TRUE(service_->WaitForLog("stop channel=st user=trader", 2000));
    EXPECT_EQ(Main().closed, 1);
    EXPECT_EQ(Main().record.barCount, 0);
}

TEST_F(ClientTest, CloseAfterTheFeedWasLostEndsToo) {
    const struct {
        const char* how;
        bool stopService;
        const char* command;
    } cases[] = {
        {"service vanished", true, nullptr},
        {"dropped with a disconnect", false, "drop both 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Restart("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        if (c.stopService) service_->Stop();
        if (c.command != nullptr) {
            service_->Command(c.command);
            ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Service Dropped"; }, 3000));
        }
        ASSERT_TRUE(winharness::PumpUntil([&] { return LibrariesLostTheService(); }, 5000));
        SendMessageA(main_, WM_CLOSE, 0, 0);
        int code = -1;
        ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::QuitReceived(&code); }, 3000));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Main().closed, 1);
        EXPECT_FALSE(IsWindow(main_));  // the close destroyed the windows
        main_ = nullptr;
        if (c.stopService) {
            std::string error;
            ASSERT_TRUE(service_->Start(&error)) << error;
        }
    }
}

TEST_F(ClientTest, FirstStartWithoutLoginFileAsksForIt) {
    ASSERT_TRUE(DeleteFileA("QZXUSER.txt"));
    {
        winharness::DialogDriver dialogs;
        dialogs.Expect("Username/Password",
                       winharness::DialogDriver::Fill({{IDC_LOGIN_USERNAME, "trader"}, {IDC_LOGIN_PASSWORD, "pw 1"}}));
        Start("");
        ASSERT_EQ(dialogs.Seen().size(), 1u);
        EXPECT_TRUE(dialogs.Seen()[0].expected);
    }
    char user[64], password[64];
    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "trader");
    EXPECT_STREQ(password, "pw 1");
    SecureZeroMemory(password, sizeof password);

    // The file works: F1 logs on with it.
    winharness::KeyDown(main_, VK_F1);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Online(); }, 5000));
    SendMessageA(main_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::QuitReceived(); }, 3000));

    // A second start finds the file: no dialog (the driver fails on any; the
    // dialog would come during the start itself).
    winharness::DialogDriver none;
    Restart("");
    winharness::PumpPending();
    EXPECT_TRUE(none.Seen().empty());
}

// The program itself: WinMain, its message loop and its exit code.
TEST_F(ClientTest, TheProgramEndsWithExitCodeZero) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string program(exe);
    program = program.substr(0, program.find_last_of("\\/") + 1) + "PVLK_QV_CL.exe";
    char commandLine[] = "PVLK_QV_CL.exe SPY 1";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(CreateProcessA(program.c_str(), commandLine, nullptr, nullptr, FALSE, 0, nullptr, dir_, &si, &pi))
        << program;
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=SPY", 15000)) << ::testing::PrintToString(service_->Log());
    HWND window = nullptr;
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            window = nullptr;
            for (HWND w = FindWindowA("GENERIC", nullptr); w != nullptr;
                 w = FindWindowExA(nullptr, w, "GENERIC", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == pi.dwProcessId) window = w;
            }
            return window != nullptr;
        },
        5000));
    EXPECT_EQ(winharness::WindowText(window), std::string("SPY - ") + kTitle);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
    if (exitCode == STILL_ACTIVE) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The client made its folders in its own current folder.
    char folder[MAX_PATH];
    std::snprintf(folder, sizeof folder, "%s\\SymbolSettings", dir_);
    EXPECT_NE(GetFileAttributesA(folder), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
