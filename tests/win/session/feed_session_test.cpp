// The trade-flow client's feed session against the feed service in this process,
// on the real ports: log-on outcomes, a history load with live updates, retries,
// reconnects and the midnight roll, as the notify window sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chart_record.h"
#include "command_codes.h"
#include "feed_service.h"
#include "feed_session.h"
#include "login_file_win.h"

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD thread;
};
std::vector<Received> g_received;

LRESULT CALLBACK SinkProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_ARM_FEED_TIMER) {
        g_received.push_back({message, wParam, lParam, GetCurrentThreadId()});
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int CountCommand(WPARAM code) {
    return int(std::count_if(g_received.begin(), g_received.end(),
                             [&](const Received& r) { return r.message == WM_COMMAND && r.wParam == code; }));
}

int CountTimer(WPARAM id) {
    return int(std::count_if(g_received.begin(), g_received.end(),
                             [&](const Received& r) { return r.message == WM_ARM_FEED_TIMER && r.wParam == id; }));
}

void Pump(DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, 0);
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

template <typename Cond>
bool PumpUntil(Cond cond, DWORD ms = 5000) {
    DWORD start = GetTickCount();
    while (!cond()) {
        if (GetTickCount() - start > ms) return false;
        Pump(10);
    }
    return true;
}

class FeedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = SinkProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "FeedSessionSink";
        RegisterClassA(&wc);
        sink_ = CreateWindowA("FeedSessionSink", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(sink_, nullptr);
        SetFeedWindows(sink_, nullptr);
        g_received.clear();

        GetCurrentDirectoryA(MAX_PATH, previousDir_);
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        std::snprintf(dir_, sizeof dir_, "%spvlk_session_%lu", temp, GetCurrentProcessId());
        CreateDirectoryA(dir_, nullptr);
        ASSERT_TRUE(SetCurrentDirectoryA(dir_));
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));

        FeedWaits() = FeedWaitLimits{};
        FeedWaits().connectPolls = 100;  // 1 s
        FeedWaits().historyPolls = 40;   // 2 s

        ServiceConfig config;
        config.users["trader"] = "pw 1";
        config.streaming = false;
        ParseSimDateTime("2026-12-14 10:31:45", &config.start);
        config.speed = 0;
        service_ = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;

        ProgramTradeFlowFeed().interval = 1;
        std::snprintf(ProgramChartSymbols().symbol, kRequestSymbolSize, "SPY");
        ProgramChartSymbols().previous[0] = '\0';
        ASSERT_TRUE(AllocChartRecord(2500, &record_));
    }

    void TearDown() override {
        LogOutSection();
        ShutDownFeedClients();
        FeedSessionState& s = ProgramTradeFlowFeed().session;
        s.connected = s.loggedIn = s.interest = 0;
        s.barDataAnswered = s.barDataReady = s.streamingAnswered = s.streamingReady = 0;
        service_->Stop();
        Pump(50);
        FreeChartRecord(&record_);
        DestroyWindow(sink_);
        DeleteFileA(kLoginFileName);
        SetCurrentDirectoryA(previousDir_);
        RemoveDirectoryA(dir_);
    }

    bool LogOn() { return LogInSection(sink_) && ProgramTradeFlowFeed().session.connected == 1; }

    HWND sink_ = nullptr;
    char previousDir_[MAX_PATH];
    char dir_[MAX_PATH];
    std::unique_ptr<FeedService> service_;
    ChartRecord record_ = {};
};

TEST_F(FeedSessionTest, LogOnAndLogOff) {
    ASSERT_TRUE(LogOn());
    EXPECT_EQ(CountCommand(CMD_CONNECTED_TRADEFLOW), 1);
    EXPECT_EQ(CountCommand(CMD_ONLINE), 1);
    EXPECT_EQ(ProgramTradeFlowFeed().session.loggedIn, 1);
    EXPECT_TRUE(service_->WaitForLog("login channel=bd user=trader app=SKVSB1 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("login channel=st user=trader app=SKVSB1 result=1", 100));
    // The password left our memory once the libraries had it.
    EXPECT_EQ(ProgramTradeFlowFeed().session.password[0], '\0');

    ASSERT_TRUE(LogOutSection());
    EXPECT_EQ(CountCommand(CMD_LOGGED_OFF), 1);
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
    EXPECT_TRUE(service_->WaitForLog("stop channel=st user=trader", 2000));
    EXPECT_FALSE(LogOutSection());  // already off: nothing more
    EXPECT_EQ(CountCommand(CMD_LOGGED_OFF), 1);
    for (const Received& r : g_received) EXPECT_EQ(r.thread, GetCurrentThreadId());
}

TEST_F(FeedSessionTest, RefusedLogOns) {
    struct Case {
        const char* script;
        bool loginFileKept;
        bool streamingTried;
    };
    const Case cases[] = {
        {"login bd refuse 3", false, false},
        {"login bd duplicate 5", true, false},
        {"login st silent", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_received.clear();
        service_->Command("login both normal");
        service_->ClearLog();
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));
        ASSERT_EQ(service_->Command(c.script), "OK");
        EXPECT_FALSE(LogInSection(sink_));
        EXPECT_EQ(CountCommand(CMD_UNAVAILABLE), 1);
        EXPECT_EQ(CountCommand(CMD_ONLINE), 0);
        EXPECT_EQ(ProgramTradeFlowFeed().session.loggedIn, 0);
        EXPECT_EQ(GetFileAttributesA(kLoginFileName) != INVALID_FILE_ATTRIBUTES, c.loginFileKept);
        EXPECT_EQ(service_->CountLog("login channel=st"), c.streamingTried ? 1 : 0);
        if (c.streamingTried) {
            // The bar-data library that came up alone is stopped again.
            EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
        }
    }
}

TEST_F(FeedSessionTest, HistoryLoadThenLiveUpdatesRollABar) {
    ASSERT_TRUE(LogOn());
    ASSERT_TRUE(ChartHistRequest("SPY", "1", 2500, &record_));
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 1);
    EXPECT_TRUE(service_->WaitForLog("request symbol=SPY interval=1 flags=1 count=2500 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("interest-set symbol=SPY type=1 arg=0", 2000));
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    EXPECT_EQ(ProgramTradeFlowFeed().session.interest, 1);
    const int newest = record_.barCount - 1;
    EXPECT_GT(record_.close[newest], 0.0);
    EXPECT_EQ(record_.hour[newest], 10);
    EXPECT_EQ(record_.minute[newest], 32);  // the bar that started 10:31 ends 10:32

    service_->Command("trade SPY 10:31:50 close=650.25");
    ASSERT_TRUE(PumpUntil([] { return CountCommand(CMD_BAR_UPDATED) == 1; }));
    EXPECT_EQ(record_.close[newest], 650.25);

    // An update of a symbol without our interest changes nothing.
    service_->Command("trade! QQQ 10:31:50 close=1.5");
    ASSERT_TRUE(PumpUntil([] { return CountCommand(CMD_BAR_UPDATED) == 2; }));
    EXPECT_EQ(record_.close[newest], 650.25);

    service_->Command("trade SPY 10:32:00 close=651.5");
    ASSERT_TRUE(PumpUntil([] { return CountCommand(CMD_LAST_JPG) == 1; }));
    EXPECT_EQ(CountCommand(CMD_NEW_BAR), 1);
    EXPECT_EQ(record_.close[newest], 651.5);
    EXPECT_EQ(record_.close[newest - 1], 650.25);
    EXPECT_EQ(record_.minute[newest], 33);
}

TEST_F(FeedSessionTest, ASilentFirstAnswerIsRequestedOnceMore) {
    ASSERT_TRUE(LogOn());
    service_->Command("history silent");
    std::thread answerLater([this] {
        if (service_->WaitForLog("result=silent", 5000)) service_->Command("history normal");
    });
    bool loaded = ChartHistRequest("SPY", "5", 2500, &record_);
    answerLater.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5"), 2);
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 1);
}

TEST_F(FeedSessionTest, UnknownSymbolGivesNoData) {
    ASSERT_TRUE(LogOn());
    EXPECT_FALSE(ChartHistRequest("NOSUCH", "1", 2500, &record_));
    EXPECT_EQ(CountCommand(CMD_NO_DATA), 1);
    EXPECT_EQ(service_->CountLog("interest-set"), 0);
    EXPECT_EQ(CountTimer(TIMER_MIDNIGHT_ROLL), 0);
}

TEST_F(FeedSessionTest, LateAnswersAreReleasedAndRetriesBackOff) {
    ASSERT_TRUE(LogOn());
    FeedWaits().historyPolls = 4;  // 200 ms a sending
    service_->Command("history delay 1500");
    EXPECT_FALSE(ChartHistRequest("SPY", "5", 100, &record_));
    service_->Command("history silent");
    EXPECT_FALSE(ChartHistRequest("SPY", "5", 100, &record_));
    // The answer to the first sending comes late and is released at once (the
    // service reads the second sending after it switched to silence).
    ASSERT_TRUE(PumpUntil(
        [this] { return service_->CountLog("request symbol=SPY interval=5 flags=1 count=2500 result=1") == 1; }, 8000))
        << ::testing::PrintToString(service_->Log());
    Pump(300);
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 0);
    ASSERT_EQ(CountTimer(TIMER_MIDNIGHT_ROLL), 2);
    std::vector<LPARAM> delays;
    for (const Received& r : g_received)
        if (r.message == WM_ARM_FEED_TIMER) delays.push_back(r.lParam);
    EXPECT_EQ(delays[0], kFeedTimerPeriodMs);
    EXPECT_GT(delays[1], delays[0]);
    // A symbol that does not fit the request is refused, not cut.
    EXPECT_FALSE(ChartHistRequest("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "5", 100, &record_));
}

TEST_F(FeedSessionTest, ReconnectOfBothLibrariesArmsOneReRequest) {
    ASSERT_TRUE(LogOn());
    service_->Command("accept off");
    service_->Command("drop both");
    Pump(700);
    EXPECT_EQ(ProgramTradeFlowFeed().session.connected, 1);  // the libraries retry by themselves
    service_->Command("accept on");
    ASSERT_TRUE(PumpUntil([] { return CountTimer(TIMER_RECONNECT) >= 1; }));
    Pump(800);
    EXPECT_EQ(CountTimer(TIMER_RECONNECT), 1);
    EXPECT_EQ(CountCommand(CMD_DROPPED), 0);
}

TEST_F(FeedSessionTest, AnAnnouncedDisconnectIsShownAndTheMidnightRollArmsItsTimer) {
    ASSERT_TRUE(LogOn());
    service_->Command("midnight");
    ASSERT_TRUE(PumpUntil([] { return CountTimer(TIMER_MIDNIGHT_ROLL) == 1; }));
    service_->Command("drop st 2");
    ASSERT_TRUE(PumpUntil([] { return CountCommand(CMD_DROPPED) == 1; }));
    EXPECT_EQ(ProgramTradeFlowFeed().session.connected, 0);
    service_->Command("drop bd 12");
    Pump(300);
    EXPECT_EQ(CountCommand(CMD_DROPPED), 1);  // told once
    EXPECT_FALSE(LogOutSection());
}

}  // namespace
