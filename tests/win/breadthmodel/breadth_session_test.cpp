// The breadth-model client's feed session against the feed service in this
// process, on the real ports: log-on with its own identifier and the
// heartbeat, a preset's six record sets and the interest in its three
// symbols, live updates of all three, the log-off order, a reconnect that
// reloads everything, and a silent service or an unknown symbol.
#include <gtest/gtest.h>

#include <thread>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "breadth_feed.h"
#include "breadth_session.h"
#include "command_codes.h"
#include "command_sink.h"
#include "feed_service.h"
#include "login_file_win.h"
#include "winharness.h"
#include "temp_folder.h"

namespace {

// What ReloadSymbol reaches of the main window, recorded.
class FakeRefreshHost : public RefreshHost {
public:
    FakeRefreshHost(BreadthFeed& feed, BreadthRecords& records) : feed_(feed), records_(records) {}
    const char* Symbol() override { return symbol.c_str(); }
    int Preset() override { return preset; }
    void ReallocateRecords() override {
        calls.push_back("reallocate");
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        ReallocBreadthRecords(&records_, records_.barCount, true);
    }
    void ClearSignalsAndTrendlines() override { calls.push_back("clear-signals"); }

    std::string symbol = "SPY";
    int preset = 1;
    std::vector<std::string> calls;

private:
    BreadthFeed& feed_;
    BreadthRecords& records_;
};

class BreadthSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink_ = std::make_unique<win_test::CommandSink>();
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

        ASSERT_TRUE(AllocBreadthRecords(&records_, 2500));
        SetFeedRecords(&feed_, &records_);
        SetWorkingInterval(&feed_, 30);
        feed_.preset = 1;
        session_ = std::make_unique<BreadthSession>(feed_);
        session_->SetWindows(sink_->window(), nullptr);
        session_->waits().connectPolls = 100;  // 1 s
        session_->waits().historyPolls = 60;   // 3 s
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

    // The newest close of a record, read as the windows read it.
    double NewestClose(int record) {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        const BarRecord& r = records_.bar[record];
        return r.close[r.barCount - 1];
    }
    double NewestInputA() {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        const ModelRecord& m = records_.model[0];
        return m.inputA[m.barCount - 1];
    }

    std::unique_ptr<win_test::CommandSink> sink_;
    TempFolder folder_{"pvlk_breadth_session", TempFolder::Enter::kYes};
    std::unique_ptr<FeedService> service_;
    BreadthFeed feed_;
    BreadthRecords records_;
    std::unique_ptr<BreadthSession> session_;
};

TEST_F(BreadthSessionTest, LogOnUsesItsIdentifierAndArmsTheHeartbeat) {
    ASSERT_TRUE(LogOn());
    EXPECT_TRUE(service_->WaitForLog("login channel=bd user=trader app=SKVVL1 result=1", 100));
    EXPECT_TRUE(service_->WaitForLog("login channel=st user=trader app=SKVVL1 result=1", 100));
    EXPECT_EQ(sink_->CountCommand(CMD_CONNECTED_BREADTH), 1);
    EXPECT_EQ(sink_->CountCommand(CMD_ONLINE), 1);
    ASSERT_TRUE(winharness::PumpUntil([&] { return sink_->CountTimer(TIMER_HEARTBEAT) == 1; }, 2000));
    EXPECT_EQ(sink_->TimerPeriods(TIMER_HEARTBEAT)[0], kHeartbeatPeriodMs);
    session_->Heartbeat();
}

TEST_F(BreadthSessionTest, APresetLoadsSixSetsAndWatchesThreeSymbols) {
    ASSERT_TRUE(LogOn());
    ASSERT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kLoaded);
    for (const char* line : {"request symbol=SPY interval=30 ", "request symbol=SPY interval=D ",
                             "request symbol=$@IINA interval=30 ", "request symbol=$@IIND interval=30 ",
                             "request symbol=$@IINA interval=D ", "request symbol=$@IIND interval=D "}) {
        EXPECT_EQ(service_->CountLog(line), 1) << line;
    }
    EXPECT_EQ(sink_->CountCommand(CMD_SETS_LOADED), 1);
    EXPECT_EQ(feed_.adLoaded.load(), 1);
    EXPECT_EQ(feed_.session.interest.load(), 1);
    EXPECT_EQ(session_->requestFlag, 1);
    for (const char* symbol : {"SPY", "$@IINA", "$@IIND"}) {
        EXPECT_TRUE(service_->WaitForLog(std::string("interest-set symbol=") + symbol + " type=1", 2000)) << symbol;
    }
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        for (int k = 0; k < kBarRecordCount; ++k) EXPECT_EQ(records_.bar[k].loaded, 1) << k;
        // The advance and decline counts feed the models.
        const ModelRecord& m1 = records_.model[0];
        const int n = m1.barCount - 1;
        EXPECT_GT(m1.inputA[n], 0.0);
        EXPECT_GT(m1.inputB[n], 0.0);
        EXPECT_EQ(m1.weight[n], m1.inputA[n] - m1.inputB[n]);
    }

    // Another symbol with the advance and decline sets still loaded: only its two sets.
    service_->ClearLog();
    session_->KillSymbolInterestSingle(0);
    session_->KillSymbolInterestSingle(1);
    ClearMainRecords(&feed_);
    ASSERT_EQ(session_->SetNewSymbolInterestFull("QQQ", 30, 1), HistoryOutcome::kLoaded);
    EXPECT_EQ(service_->CountLog("request symbol="), 2);
    EXPECT_EQ(service_->CountLog("request symbol=QQQ interval=30 "), 1);
    EXPECT_EQ(service_->CountLog("request symbol=QQQ interval=D "), 1);
    EXPECT_TRUE(service_->WaitForLog("interest-del symbol=SPY", 2000));
}

// A load that misses a set: an advancing input leaves the model empty and
// unloaded (asked for again next time) and no interest in the missing symbol;
// a missing main symbol leaves no interest at all, so no other symbol's
// update reaches the records.
TEST_F(BreadthSessionTest, AMissingSetLeavesNoInterestInItAndNoModelOfIt) {
    ASSERT_TRUE(LogOn());
    // An unknown symbol is answered at once; the others only need time on a
    // busy machine.
    session_->waits().historyPolls = 200;
    const struct {
        const char* name;
        const char* unknown;
        bool mainLoaded;
        std::vector<const char*> watched;
        std::vector<const char*> notWatched;
    } cases[] = {
        {"advancing input unknown", "$@IINA", true, {"SPY", "$@IIND"}, {"$@IINA"}},
        {"main symbol unknown", "SPY", false, {}, {"SPY", "$@IINA", "$@IIND"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        feed_.adLoaded = 0;
        feed_.session.interest = 0;
        ASSERT_EQ(service_->Command(std::string("unknown ") + c.unknown).rfind("OK", 0), 0u);
        service_->ClearLog();
        RecordSetLoad load;
        EXPECT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1, &load) == HistoryOutcome::kLoaded, c.mainLoaded);
        EXPECT_EQ(load.mainLoaded, c.mainLoaded);
        EXPECT_EQ(feed_.adLoaded.load(), c.mainLoaded ? 0 : 1);
        EXPECT_EQ(load.inputsMissing, c.mainLoaded);
        for (const char* symbol : c.watched)
            EXPECT_TRUE(service_->WaitForLog(std::string("interest-set symbol=") + symbol + " ", 2000)) << symbol;
        winharness::PumpPending();
        for (const char* symbol : c.notWatched)
            EXPECT_EQ(service_->CountLog(std::string("interest-set symbol=") + symbol + " "), 0) << symbol;
        {
            std::lock_guard<std::mutex> lock(feed_.recordLock);
            for (int k = 0; k < kBarRecordCount; ++k) {
                if (std::string(records_.bar[k].symbol) == c.unknown) ADD_FAILURE() << "record " << k << " kept it";
            }
            if (c.mainLoaded) {
                const ModelRecord& m1 = records_.model[0];
                EXPECT_EQ(m1.weight[m1.barCount - 1], 0.0) << "no model of a missing input";
            }
        }
        ASSERT_EQ(service_->Command(std::string("known ") + c.unknown).rfind("OK", 0), 0u);
        session_->KillSymbolInterestFULL();
    }
    // The next load asks for the missing sets again and fills the model.
    service_->ClearLog();
    ASSERT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kLoaded);
    EXPECT_EQ(service_->CountLog("request symbol=$@IINA interval=30 "), 1);
    EXPECT_EQ(feed_.adLoaded.load(), 1);
}

TEST_F(BreadthSessionTest, LiveUpdatesOfAllThreeSymbolsMoveTheRecordsAndTheModel) {
    ASSERT_TRUE(LogOn());
    ASSERT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kLoaded);
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND", 2000));
    sink_->Clear();

    service_->Command("trade SPY 10:31:50 close=650.25");
    ASSERT_TRUE(winharness::PumpUntil([&] { return sink_->CountCommand(CMD_BAR_UPDATED) >= 1; }, 3000));
    EXPECT_EQ(NewestClose(0), 650.25);

    service_->Command("trade $@IINA 10:31:55 close=2345");
    ASSERT_TRUE(winharness::PumpUntil([&] { return NewestClose(2) == 2345.0; }, 3000));
    EXPECT_EQ(NewestInputA(), 2345.0);
    service_->Command("trade $@IIND 10:31:55 close=1111");
    ASSERT_TRUE(winharness::PumpUntil([&] { return NewestClose(3) == 1111.0; }, 3000));
    {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        const ModelRecord& m1 = records_.model[0];
        EXPECT_EQ(m1.weight[m1.barCount - 1], 2345.0 - 1111.0);
    }

    // A main-symbol trade of the next 30-minute bar rolls the bars.
    service_->Command("trade SPY 11:00:10 close=651.5");
    ASSERT_TRUE(winharness::PumpUntil([&] { return sink_->CountCommand(CMD_NEW_BAR) == 1; }, 3000));
    EXPECT_EQ(NewestClose(0), 651.5);
}

TEST_F(BreadthSessionTest, LogOffDropsTheThreeInterestsBeforeTheLibrariesStop) {
    ASSERT_TRUE(LogOn());
    ASSERT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kLoaded);
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND", 2000));
    ASSERT_TRUE(session_->LogOut());
    EXPECT_EQ(sink_->CountCommand(CMD_LOGGED_OFF), 1);
    // The streaming session ends (its stop, or the closed connection, whichever
    // the service sees first).
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return service_->CountLog("stop channel=st") + service_->CountLog("disconnect channel=st") > 0; }, 3000))
        << ::testing::PrintToString(service_->Log());
    const std::vector<std::string> log = service_->Log();
    auto at = [&](const std::string& text) {
        for (size_t k = 0; k < log.size(); ++k)
            if (log[k].find(text) != std::string::npos) return int(k);
        return -1;
    };
    const int stopped = at("stop channel=st");
    const int closed = at("disconnect channel=st");
    const int stop = stopped >= 0 && (closed < 0 || stopped < closed) ? stopped : closed;
    for (const char* symbol : {"SPY", "$@IINA", "$@IIND"}) {
        const int del = at(std::string("interest-del symbol=") + symbol);
        ASSERT_GE(del, 0) << symbol << ::testing::PrintToString(log);
        EXPECT_LT(del, stop) << symbol;
    }
    EXPECT_EQ(feed_.session.interest.load(), 0);
    EXPECT_EQ(feed_.adLoaded.load(), 0);
    // Off already: nothing more, and nothing to drop.
    EXPECT_FALSE(session_->LogOut());
}

TEST_F(BreadthSessionTest, AReconnectArmsOneReloadThatRefreshesEverything) {
    ASSERT_TRUE(LogOn());
    ASSERT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kLoaded);
    service_->Command("drop both");
    ASSERT_TRUE(winharness::PumpUntil([&] { return sink_->CountTimer(TIMER_RECONNECT) >= 1; }, 10000));
    // Both libraries are back on new sessions (the old ones seen closing).
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            return service_->CountLog("disconnect channel=bd") == 1 &&
                   service_->CountLog("disconnect channel=st") == 1 && service_->CountLog("login channel=bd") == 2 &&
                   service_->CountLog("login channel=st") == 2 && feed_.session.barDataReady == 1 &&
                   feed_.session.streamingReady == 1;
        },
        10000))
        << ::testing::PrintToString(service_->Log());
    // The main window's timer runs the reload: all six sets again.
    service_->ClearLog();
    FakeRefreshHost host(feed_, records_);
    EXPECT_EQ(session_->ReloadSymbol(host), HistoryOutcome::kLoaded);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"reallocate", "clear-signals"}));
    EXPECT_EQ(service_->CountLog("request symbol="), 6) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(feed_.session.interest.load(), 1);
    EXPECT_STREQ(session_->StatusText(), "");
}

TEST_F(BreadthSessionTest, ASilentServiceOrAnUnknownSymbolEndsTheRequestWithNoData) {
    ASSERT_TRUE(LogOn());
    session_->waits().historyPolls = 10;  // half a second
    EXPECT_EQ(session_->SetNewSymbolInterestFull("NOSUCH", 30, 1), HistoryOutcome::kNoData);
    EXPECT_GE(sink_->CountCommand(CMD_NO_DATA), 2);      // both main-symbol sets
    EXPECT_EQ(sink_->CountCommand(CMD_SETS_LOADED), 1);  // the load goes on with what it has

    sink_->Clear();
    service_->Command("history silent");
    EXPECT_EQ(session_->ChartHistRequest("SPY", 30, 0), HistoryOutcome::kTimedOut);
    EXPECT_EQ(sink_->CountCommand(CMD_NO_DATA), 1);
    // The answer that comes after the wait gave up lands in no record. An
    // answer the service gives has the fixture's 3 s again: half a second is
    // not enough on a loaded machine.
    service_->Command("history normal");
    session_->waits().historyPolls = 60;
    EXPECT_EQ(session_->ChartHistRequest("SPY", 30, 0), HistoryOutcome::kLoaded);
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);
    // A symbol longer than its record holds is refused, not cut.
    EXPECT_EQ(session_->ChartHistRequest("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30, 0), HistoryOutcome::kRefused);
}

TEST_F(BreadthSessionTest, ALostConnectionEndsTheWaitForAnAnswer) {
    ASSERT_TRUE(LogOn());
    session_->waits().historyPolls = 1200;  // a minute: far longer than the test may take
    service_->Command("history silent");
    std::thread dropDuringTheWait([this] {
        if (service_->WaitForLog("result=silent", 5000)) service_->Command("drop both 2");
    });
    const HistoryOutcome outcome = session_->ChartHistRequest("SPY", 30, 0);
    dropDuringTheWait.join();
    EXPECT_EQ(outcome, HistoryOutcome::kDisconnected);
    // The wait ends on the library's lost readiness; the drop it then sends
    // the window may still be on its way.
    EXPECT_TRUE(winharness::PumpUntil([&] { return sink_->CountCommand(CMD_DROPPED) >= 1; }, 5000));
    EXPECT_EQ(sink_->CountCommand(CMD_DROPPED), 1);
    // The drop told the window already; no "no data" clean-up follows it.
    EXPECT_EQ(sink_->CountCommand(CMD_NO_DATA), 0);
    // Whatever follows in the same load asks nothing more of the lost service.
    service_->ClearLog();
    EXPECT_EQ(session_->SetNewSymbolInterestFull("SPY", 30, 1), HistoryOutcome::kDisconnected);
    EXPECT_EQ(service_->CountLog("request symbol="), 0);
}

}  // namespace
