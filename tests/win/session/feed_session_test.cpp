// The trade-flow client's feed session against the feed service in this process,
// on the real ports: log-on outcomes, a history load with live updates, retries,
// reconnects and the midnight roll, as the notify window sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chart_record.h"
#include "command_codes.h"
#include "command_sink.h"
#include "debug_log.h"
#include "feed_service.h"
#include "feed_session.h"
#include "login_file_win.h"
#include "winharness.h"
#include "temp_folder.h"

namespace {

using win_test::Received;

class FeedSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = std::make_unique<win_test::CommandSink>();
        ASSERT_NE(sink_->window(), nullptr);

        ASSERT_TRUE(folder_.entered());
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));

        ServiceConfig config;
        config.users["trader"] = "pw 1";
        config.streaming = false;
        ParseSimDateTime("2026-12-14 10:31:45", &config.start);
        config.speed = 0;
        service_ = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;

        session_ = std::make_unique<TradeflowSession>(feed_);
        session_->SetWindows(sink_->window(), nullptr);
        session_->waits().connectPolls = 100;  // 1 s
        session_->waits().historyPolls = 40;   // 2 s
        feed_.interval = 1;
        std::snprintf(session_->symbols().symbol, kRequestSymbolSize, "SPY");
        session_->symbols().previous[0] = '\0';
        ASSERT_TRUE(AllocChartRecord(2500, &record_));
    }

    void TearDown() override {
        session_->LogOut();
        session_->ShutDown();
        session_.reset();
        service_->Stop();
        winharness::PumpPending();
        sink_.reset();
    }

    bool LogOn() { return session_->LogIn(sink_->window()) && feed_.session.connected == 1; }
    bool LogInSection(HWND notify) { return session_->LogIn(notify); }
    bool LogOutSection() { return session_->LogOut(); }
    HistoryOutcome ChartHistRequest(const char* symbol, const char* code, ChartRecord* record) {
        return session_->ChartHistRequest(symbol, code, record);
    }
    int CountCommand(WPARAM code) const { return sink_->CountCommand(code); }
    int CountTimer(WPARAM id) const { return sink_->CountTimer(id); }
    std::vector<Received>& Log() { return sink_->received(); }
    template <typename Cond>
    bool PumpUntil(Cond cond, int ms = 5000) {
        return winharness::PumpUntil(cond, ms);
    }
    FeedSessionState& Session() { return feed_.session; }
    void DetachWhileACallbackIsHeldInASend(bool windowCloses);

    // Traces the session into the test's folder, so a test can wait for what
    // the callbacks did with a block nobody waits for any more.
    void Trace() {
        DebugLogState& log = session_->debugLog();
        std::snprintf(log.folder, sizeof log.folder, "%s", folder_.base().c_str());
        log.tracing = 1;
        SetDebugLogSubject(&log, "SPY", 5);
        CreateDebugFolder(&log);
    }
    int TraceCount(const std::string& text) {
        char path[MAX_PATH * 2];
        if (!DebugLogPath(&session_->debugLog(), path, sizeof path)) return 0;
        std::FILE* f = std::fopen(path, "r");
        if (f == nullptr) return 0;
        int n = 0;
        char line[512];
        while (std::fgets(line, sizeof line, f) != nullptr) n += std::strstr(line, text.c_str()) != nullptr ? 1 : 0;
        std::fclose(f);
        return n;
    }

    // First, so that it goes last, after everything that wrote into it.
    TempFolder folder_{"pvlk_session", TempFolder::Enter::kYes};
    std::unique_ptr<win_test::CommandSink> sink_;
    std::unique_ptr<FeedService> service_;
    TradeflowFeed feed_;
    std::unique_ptr<TradeflowSession> session_;
    ChartRecord record_ = {};
};

TEST_F(FeedSessionTest, LogOnAndLogOff) {
    ASSERT_TRUE(LogOn());
    EXPECT_EQ(CountCommand(CMD_CONNECTED_TRADEFLOW), 1);
    EXPECT_EQ(CountCommand(CMD_ONLINE), 1);
    EXPECT_EQ(Session().loggedIn, 1);
    EXPECT_TRUE(service_->WaitForLog("login channel=bd user=trader app=SKVSB1 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("login channel=st user=trader app=SKVSB1 result=1", 100));
    // The password left our memory once the libraries had it.
    EXPECT_EQ(Session().password[0], '\0');

    ASSERT_TRUE(LogOutSection());
    EXPECT_EQ(CountCommand(CMD_LOGGED_OFF), 1);
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
    EXPECT_TRUE(service_->WaitForLog("stop channel=st user=trader", 2000));
    EXPECT_FALSE(LogOutSection());  // already off: nothing more
    EXPECT_EQ(CountCommand(CMD_LOGGED_OFF), 1);
    for (const Received& r : Log()) EXPECT_EQ(r.thread, GetCurrentThreadId());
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
        sink_->Clear();
        service_->Command("login both normal");
        service_->ClearLog();
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));
        ASSERT_EQ(service_->Command(c.script), "OK");
        EXPECT_FALSE(LogInSection(sink_->window()));
        EXPECT_EQ(CountCommand(CMD_UNAVAILABLE), 1);
        EXPECT_EQ(CountCommand(CMD_ONLINE), 0);
        EXPECT_EQ(Session().loggedIn, 0);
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
    ASSERT_EQ(ChartHistRequest("SPY", "1", &record_), HistoryOutcome::kLoaded);
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 1);
    EXPECT_TRUE(service_->WaitForLog("request symbol=SPY interval=1 flags=1 count=2500 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("interest-set symbol=SPY type=1 arg=0", 2000));
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    EXPECT_EQ(Session().interest, 1);
    const int newest = record_.barCount - 1;
    EXPECT_GT(record_.close[newest], 0.0);
    EXPECT_EQ(record_.hour[newest], 10);
    EXPECT_EQ(record_.minute[newest], 32);  // the bar that started 10:31 ends 10:32

    service_->Command("trade SPY 10:31:50 close=650.25");
    ASSERT_TRUE(PumpUntil([&] { return CountCommand(CMD_BAR_UPDATED) == 1; }));
    EXPECT_EQ(record_.close[newest], 650.25);

    // An update of a symbol without our interest changes nothing.
    service_->Command("trade! QQQ 10:31:50 close=1.5");
    ASSERT_TRUE(PumpUntil([&] { return CountCommand(CMD_BAR_UPDATED) == 2; }));
    EXPECT_EQ(record_.close[newest], 650.25);

    service_->Command("trade SPY 10:32:00 close=651.5");
    ASSERT_TRUE(PumpUntil([&] { return CountCommand(CMD_LAST_JPG) == 1; }));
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
    const HistoryOutcome outcome = ChartHistRequest("SPY", "5", &record_);
    answerLater.join();
    EXPECT_EQ(outcome, HistoryOutcome::kLoaded);
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5"), 2);
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 1);
}

TEST_F(FeedSessionTest, UnknownSymbolGivesNoData) {
    ASSERT_TRUE(LogOn());
    EXPECT_EQ(ChartHistRequest("NOSUCH", "1", &record_), HistoryOutcome::kNoData);
    EXPECT_EQ(CountCommand(CMD_NO_DATA), 1);
    EXPECT_EQ(service_->CountLog("interest-set"), 0);
    // Nothing is retried: no retry is armed (KillTimer finds a timer that is).
    EXPECT_FALSE(KillTimer(sink_->window(), TIMER_MIDNIGHT_ROLL));
}

TEST_F(FeedSessionTest, LateAnswersAreReleasedAndRetriesBackOff) {
    ASSERT_TRUE(LogOn());
    Trace();
    session_->waits().historyPolls = 4;  // 200 ms a sending
    service_->Command("history delay 1500");
    std::vector<int> delays;
    EXPECT_EQ(ChartHistRequest("SPY", "5", &record_), HistoryOutcome::kTimedOut);
    delays.push_back(session_->LastHistoryRetryPauseMs());
    service_->Command("history silent");
    EXPECT_EQ(ChartHistRequest("SPY", "5", &record_), HistoryOutcome::kTimedOut);
    delays.push_back(session_->LastHistoryRetryPauseMs());
    // The answer to the first sending comes late and is released at once (the
    // service reads the second sending after it switched to silence).
    ASSERT_TRUE(PumpUntil(
        [this] { return service_->CountLog("request symbol=SPY interval=5 flags=1 count=2500 result=1") == 1; }, 8000))
        << ::testing::PrintToString(service_->Log());
    ASSERT_TRUE(PumpUntil([&] { return TraceCount("BD EXIT DATA MSG") == 1; }, 5000));
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    EXPECT_EQ(CountCommand(CMD_SETS_LOADED), 0);
    // A pause a user can read the status in, then each failure in a row
    // waits twice as long. The retry is armed on the window at once, not
    // asked for by a post that could come after a later load.
    EXPECT_EQ(delays[0], kHistoryRetryFirstMs);
    EXPECT_EQ(delays[1], 2 * kHistoryRetryFirstMs);
    EXPECT_EQ(CountTimer(TIMER_MIDNIGHT_ROLL), 0);
    EXPECT_TRUE(KillTimer(sink_->window(), TIMER_MIDNIGHT_ROLL));
    // A symbol that does not fit the request is refused, not cut.
    EXPECT_EQ(ChartHistRequest("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "5", &record_), HistoryOutcome::kRefused);
}

TEST_F(FeedSessionTest, ReconnectOfBothLibrariesArmsOneReRequest) {
    ASSERT_TRUE(LogOn());
    service_->Command("accept off");
    service_->Command("drop both");
    ASSERT_TRUE(PumpUntil([&] { return Session().barDataReady == 0 && Session().streamingReady == 0; }));
    EXPECT_EQ(Session().connected, 1);  // the libraries retry by themselves
    service_->Command("accept on");
    // Both libraries are back: the second of them arms the one re-request.
    ASSERT_TRUE(PumpUntil([&] { return Session().barDataReady == 1 && Session().streamingReady == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return CountTimer(TIMER_RECONNECT) >= 1; }));
    EXPECT_EQ(CountTimer(TIMER_RECONNECT), 1);
    EXPECT_EQ(CountCommand(CMD_DROPPED), 0);
}

TEST_F(FeedSessionTest, AnAnnouncedDisconnectIsShownAndTheMidnightRollArmsItsTimer) {
    ASSERT_TRUE(LogOn());
    service_->Command("midnight");
    ASSERT_TRUE(PumpUntil([&] { return CountTimer(TIMER_MIDNIGHT_ROLL) == 1; }));
    service_->Command("drop st 2");
    ASSERT_TRUE(PumpUntil([&] { return CountCommand(CMD_DROPPED) == 1; }));
    EXPECT_EQ(Session().connected, 0);
    service_->Command("drop bd 12");
    ASSERT_TRUE(PumpUntil([&] { return Session().barDataReady == 0; }));
    EXPECT_EQ(CountCommand(CMD_DROPPED), 1);  // told once
    EXPECT_FALSE(LogOutSection());
}

// A callback blocked in a send to the notify window while that window closes
// and the session lets go of the link: the link goes only after the callback
// has ended, and the wait lets the blocked send through (else both wait for
// each other).
// A feed thread's callback is held in its send to the notify window, which
// this thread has not handled yet; the window may then close, and the link is
// detached. Whether a closing window answers the held send at once depends on
// the platform and on scheduling, so only what Detach promises is checked:
// it returns, and by then no callback runs and no send waits for this thread.
void FeedSessionTest::DetachWhileACallbackIsHeldInASend(bool windowCloses) {
    ASSERT_TRUE(LogOn());
    sink_->Clear();
    std::atomic<bool> ended{false};
    std::thread feedThread([&] {
        // The streaming library's retry notice: the status is sent to the notify window.
        FeedLink::StreamingCallback(QORR_KIND_ADMIN, QORR_QZX_SLAVERETRYCONNECTION, 0, nullptr, 0, nullptr);
        ended = true;
    });
    // This thread handles nothing yet: the callback stays inside its send.
    // The look leaves the send new to this thread's waits (GetQueueStatus
    // would mark it seen, and a wait for new sends would never wake for it).
    const auto sendWaiting = [] {
        return MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
    };
    const DWORD deadline = GetTickCount() + 5000;
    while (!sendWaiting() && GetTickCount() < deadline) SwitchToThread();
    ASSERT_TRUE(sendWaiting());
    EXPECT_EQ(FeedLink::CallbacksRunning(), 1);
    if (windowCloses) sink_.reset();
    session_->link().Detach();
    EXPECT_EQ(FeedLink::CallbacksRunning(), 0);
    EXPECT_FALSE(sendWaiting());
    // An open window got the status the callback sent, handled by the wait.
    if (!windowCloses) EXPECT_EQ(CountCommand(CMD_FEED_READINESS), 1);
    EXPECT_TRUE(PumpUntil([&] { return ended.load(); }));
    feedThread.join();
}

TEST_F(FeedSessionTest, TheLinkOutlivesACallbackHeldInASend) { DetachWhileACallbackIsHeldInASend(false); }

TEST_F(FeedSessionTest, TheLinkOutlivesACallbackHeldInASendWhileTheWindowCloses) {
    DetachWhileACallbackIsHeldInASend(true);
}

}  // namespace
