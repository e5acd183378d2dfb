// The two feed libraries as the programs use them, against the feed service run
// in this process: every callback arrives on a library thread, in order, and the
// calls the user-interface thread makes never wait for that thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "feed_service.h"
#include "net.h"
#include "qorr_api.h"
#include "wire_client.h"

namespace {

struct Event {
    char lib;  // 'B' bar data, 'S' streaming
    int kind;
    int code;
    std::string symbol;
    DWORD thread;
    int bars = -1;          // bar count of a delivered block
    UpdateRecord update{};  // extracted inside a trade callback
    int extracted = -1;
    DateNotice notice{};
};

class Recorder {
public:
    void Add(Event e) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(std::move(e));
        changed_.notify_all();
    }
    // Waits for an event of lib with (kind, code); returns its index or -1.
    int Wait(char lib, int kind, int code, int timeoutMs = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        int found = -1;
        changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            for (size_t i = 0; i < events_.size(); ++i) {
                const Event& e = events_[i];
                if (e.lib == lib && e.kind == kind && e.code == code) {
                    found = int(i);
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<Event> Events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::vector<std::pair<int, int>> Codes(char lib) {
        std::vector<std::pair<int, int>> out;
        for (const Event& e : Events())
            if (e.lib == lib) out.emplace_back(e.kind, e.code);
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Event> events_;
};

Recorder g_events;
bool g_keepBlocks = false;
BarDataBlock* g_lastBlock = nullptr;
HANDLE g_block = nullptr;  // when set, callbacks wait on it (a send blocked in the program)
HANDLE g_inCallback = nullptr;

int QORR_CALL BarDataCallback(int kind, int code, intptr_t, const char* symbol, intptr_t, void* data) {
    Event e{'B', kind, code, symbol ? symbol : "", GetCurrentThreadId()};
    if (kind == QORR_KIND_BAR_DATA && code == QORR_BD_BARDATAINFO) {
        auto* block = static_cast<BarDataBlock*>(data);
        e.bars = block->barCount;
        g_lastBlock = block;
        if (!g_keepBlocks) QORR_BDClient_DeleteBarData(block);  // legal inside the callback
    }
    if (kind == QORR_KIND_BAR_DATA && code == QORR_BD_DATENOTICE) e.notice = *static_cast<DateNotice*>(data);
    g_events.Add(e);
    if (g_block) {
        SetEvent(g_inCallback);
        WaitForSingleObject(g_block, 10000);
    }
    return 1;
}

int QORR_CALL StreamingCallback(int kind, int code, intptr_t, const char* symbol, intptr_t, void* data) {
    Event e{'S', kind, code, symbol ? symbol : "", GetCurrentThreadId()};
    if (kind == QORR_KIND_STREAM_DATA && code == QORR_SS_TRADE)
        e.extracted = QORR_SClient_ExtractTrade(symbol, data, &e.update);
    g_events.Add(e);
    return 1;
}

class FeedLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServiceConfig config;
        config.barDataPort = 0;
        config.streamingPort = 0;
        config.users["trader"] = "pw 1";
        config.streaming = false;
        ParseSimDateTime("2026-12-14 10:31:45", &config.start);
        config.speed = 0;
        service = std::make_unique<FeedService>(config);
        std::string error;
        ASSERT_TRUE(service->Start(&error)) << error;
        g_events.Clear();
        g_keepBlocks = false;
    }
    void TearDown() override {
        QORR_BDClient_ShutDown();
        QORR_SClient_ShutDown();
        service->Stop();
    }

    void StartBarData(const char* password = "pw 1") {
        QORR_BDClient_SetParms("127.0.0.1", service->BarDataPort(), "trader", password, "SKVSB1");
        QORR_BDClient_Init();
        QORR_BDClient_SetCallback(BarDataCallback);
        ASSERT_EQ(QORR_BDClient_Start(), 0);
    }
    void StartStreaming() {
        QORR_SClient_SetParms("127.0.0.1", service->StreamingPort(), "trader", "pw 1", "SKVSB1");
        QORR_SClient_Init(5000, 1000);
        QORR_SClient_SetDPakControl(1);
        QORR_SClient_SetCallback(StreamingCallback);
        QORR_SClient_SetGlobalListenFlag(1);
        ASSERT_EQ(QORR_SClient_Start(), 0);
    }
    static HistoryRequest Request(const char* symbol, const char* interval, int count) {
        HistoryRequest r;
        std::memset(&r, 0, sizeof r);
        std::snprintf(r.symbol, sizeof r.symbol, "%s", symbol);
        std::snprintf(r.interval, sizeof r.interval, "%s", interval);
        r.flags = kRequestFlagHistory;
        r.barCount = count;
        return r;
    }

    // Waits until the service logged `needle` at least `n` times.
    bool WaitForLogCount(const std::string& needle, int n, int timeoutMs) {
        const ULONGLONG deadline = GetTickCount64() + ULONGLONG(timeoutMs);
        while (service->CountLog(needle) < n) {
            if (GetTickCount64() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::unique_ptr<FeedService> service;
};

using Codes = std::vector<std::pair<int, int>>;

TEST_F(FeedLibraryTest, StartOutcomesArriveOnALibraryThread) {
    struct Case {
        const char* script;
        const char* password;
        int finalCode;
    };
    const Case cases[] = {
        {"login bd normal", "pw 1", QORR_QZX_READY},
        {"login bd normal", "wrong", QORR_QZX_BADPASSWORD},
        {"login bd refuse 3", "pw 1", QORR_QZX_BADUSER},
        {"login bd refuse 7", "pw 1", QORR_QZX_BADAPP},
        {"login bd duplicate 5", "pw 1", QORR_QZX_DUPLICATEUSER},
        {"login bd duplicate 6", "pw 1", QORR_QZX_DUPLICATEAPP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " / " + c.password);
        g_events.Clear();
        ASSERT_EQ(service->Command(c.script), "OK");
        StartBarData(c.password);
        ASSERT_GE(g_events.Wait('B', QORR_KIND_ADMIN, c.finalCode), 0);
        EXPECT_EQ(g_events.Codes('B'), (Codes{{3, 11}, {3, c.finalCode}}));
        for (const Event& e : g_events.Events()) EXPECT_NE(e.thread, GetCurrentThreadId());
        QORR_BDClient_Stop();
    }
    for (const std::string& line : service->Log()) EXPECT_EQ(line.find("pw 1"), std::string::npos);
}

TEST_F(FeedLibraryTest, NoServiceGivesConnectionErrorAndSilenceGivesOnlyTheConnection) {
    QORR_BDClient_SetParms("127.0.0.1", 1, "trader", "pw 1", "SKVSB1");  // nothing listens on port 1
    QORR_BDClient_Init();
    QORR_BDClient_SetCallback(BarDataCallback);
    QORR_BDClient_Start();
    ASSERT_GE(g_events.Wait('B', QORR_KIND_ADMIN, QORR_QZX_CONNECTIONERROR), 0);
    EXPECT_EQ(g_events.Codes('B'), (Codes{{3, 12}}));

    g_events.Clear();
    service->Command("login st silent");
    StartStreaming();
    ASSERT_GE(g_events.Wait('S', QORR_KIND_ADMIN, QORR_QZX_CONNECTIONESTABLISH), 0);
    // The service has read the log-on and answers nothing.
    ASSERT_TRUE(service->WaitForLog("result=silent", 5000));
    EXPECT_EQ(g_events.Codes('S'), (Codes{{3, 11}}));
    EXPECT_EQ(QORR_SClient_SetInterest("SPY", 1, 0), -1);  // not up: not accepted
}

TEST_F(FeedLibraryTest, HistoryBlocksAreDeliveredAndEveryOneIsReleased) {
    HistoryRequest r = Request("SPY", "1", 2500);
    EXPECT_EQ(QORR_BDClient_GetBarData(&r, 0, 0), -1);  // never started
    StartBarData();
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);

    EXPECT_EQ(QORR_BDClient_GetBarData(&r, 0, 0), 0);
    int i = g_events.Wait('B', QORR_KIND_BAR_DATA, QORR_BD_BARDATAINFO);
    ASSERT_GE(i, 0);
    EXPECT_EQ(g_events.Events()[size_t(i)].bars, 2500);
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);

    // A kept block stays valid until released; a second release is refused.
    g_keepBlocks = true;
    g_events.Clear();
    r = Request("QQQ", "D", 40);
    ASSERT_EQ(QORR_BDClient_GetBarData(&r, 0, 0), 0);
    ASSERT_GE(g_events.Wait('B', QORR_KIND_BAR_DATA, QORR_BD_BARDATAINFO), 0);
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 1);
    BarDataBlock* block = g_lastBlock;
    EXPECT_STREQ(block->symbol, "QQQ");
    EXPECT_STREQ(block->interval, "D");
    ASSERT_EQ(block->barCount, 40);
    EXPECT_GT(block->bars[39].close, 0.0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->bars) % 8, 0u);
    EXPECT_EQ(QORR_BDClient_DeleteBarData(block), 0);
    EXPECT_EQ(QORR_BDClient_DeleteBarData(block), -1);
    EXPECT_EQ(QORR_BDClient_OutstandingBlocks(), 0);

    r = Request("NOSUCH", "5", 10);
    QORR_BDClient_GetBarData(&r, 0, 0);
    EXPECT_GE(g_events.Wait('B', QORR_KIND_BAR_DATA, QORR_BD_SYMBOLERROR), 0);
    EXPECT_TRUE(service->WaitForLog("request symbol=NOSUCH interval=5 flags=1 count=10 result=-1", 1000));
}

TEST_F(FeedLibraryTest, StopAndShutDownNeverWaitForABlockedCallback) {
    StartBarData();
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);
    g_block = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_inCallback = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HistoryRequest r = Request("SPY", "5", 10);
    ASSERT_EQ(QORR_BDClient_GetBarData(&r, 0, 0), 0);
    ASSERT_EQ(WaitForSingleObject(g_inCallback, 5000), WAIT_OBJECT_0);  // the callback now waits on us

    DWORD before = GetTickCount();
    QORR_BDClient_Stop();
    QORR_BDClient_Stop();  // idempotent
    QORR_BDClient_ShutDown();
    QORR_BDClient_ShutDown();
    EXPECT_LT(GetTickCount() - before, 1000u);
    size_t seen = g_events.Events().size();

    // Anything the service sends now must not come through.
    service->Command("admin bd 26");
    SetEvent(g_block);
    // The reading thread closes its connection only after its last chance to call back.
    EXPECT_TRUE(service->WaitForLog("disconnect channel=bd", 5000));
    EXPECT_EQ(g_events.Events().size(), seen);
    CloseHandle(g_block);
    CloseHandle(g_inCallback);
    g_block = g_inCallback = nullptr;

    // Stop and ShutDown are legal on a library that was never started.
    QORR_SClient_Stop();
    QORR_SClient_ShutDown();
}

// A service that accepts and then neither sends nor closes anything more: the
// library thread, blocked in its receive, still ends at once on Stop and closes
// the connection, after the log-off it owes. Both libraries share the loop; the
// streaming one runs it here.
TEST_F(FeedLibraryTest, StopEndsTheConnectionAtOnceWhenTheServiceNeverCloses) {
    struct Case {
        const char* name;
        bool acceptLogOn;  // the service says ready before it falls silent
    };
    for (const Case& c : {Case{"silent from the start", false}, Case{"silent once logged on", true}}) {
        SCOPED_TRACE(c.name);
        int port = 0;
        net::Socket listener = net::Listen(0, &port);
        ASSERT_TRUE(listener.Valid());
        g_events.Clear();
        QORR_SClient_SetParms("127.0.0.1", port, "trader", "pw 1", "SKVSB1");
        QORR_SClient_Init(5000, 1000);
        QORR_SClient_SetCallback(StreamingCallback);
        ASSERT_EQ(QORR_SClient_Start(), 0);
        ASSERT_EQ(net::WaitReadable(listener, 5000), 1);
        WireClient service;
        service.Socket() = net::Accept(listener);
        wire::Frame f;
        ASSERT_TRUE(service.Next(f, 5000));
        EXPECT_EQ(f.type, wire::kLogin);
        if (c.acceptLogOn) {
            wire::AdminMsg ready;
            ready.code = QORR_QZX_READY;
            ASSERT_TRUE(service.Send(wire::Encode(ready)));
            ASSERT_GE(g_events.Wait('S', 3, QORR_QZX_READY), 0);
        } else {
            ASSERT_GE(g_events.Wait('S', 3, QORR_QZX_CONNECTIONESTABLISH), 0);
        }
        const size_t seen = g_events.Events().size();

        const DWORD before = GetTickCount();
        QORR_SClient_Stop();
        EXPECT_LT(GetTickCount() - before, 1000u);
        if (c.acceptLogOn) {
            ASSERT_TRUE(service.Next(f, 2000));
            EXPECT_EQ(f.type, wire::kLogout);
        }
        // Well before the service could be said to have given up.
        EXPECT_TRUE(service.WaitClosed(2000));
        EXPECT_EQ(g_events.Events().size(), seen);
        QORR_SClient_ShutDown();
    }
}

// What the library sent before its Stop reaches the service whole while the
// service streams to it: the library reads on until the service closes, so its
// close resets nothing the service had not read yet (the last interest drops,
// the log-off).
TEST_F(FeedLibraryTest, TheServiceReadsEveryFrameSentBeforeAStop) {
    const char* const symbols[] = {"SPY", "QQQ", "IWM"};
    ASSERT_EQ(service->Command("stream on"), "OK");
    ASSERT_EQ(service->Command("stream rate 2000"), "OK");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        g_events.Clear();
        service->ClearLog();
        StartStreaming();
        ASSERT_GE(g_events.Wait('S', 3, QORR_QZX_READY), 0);
        for (const char* symbol : symbols) ASSERT_EQ(QORR_SClient_SetInterest(symbol, 1, 0), 0);
        ASSERT_GE(g_events.Wait('S', QORR_KIND_STREAM_DATA, QORR_SS_TRADE), 0);

        for (const char* symbol : symbols) ASSERT_EQ(QORR_SClient_DelInterest(symbol, 0), 0);
        QORR_SClient_Stop();
        ASSERT_TRUE(service->WaitForLog("disconnect channel=st", 5000));
        for (const char* symbol : symbols)
            EXPECT_GE(service->CountLog(std::string("interest-del symbol=") + symbol), 1) << symbol;
        EXPECT_EQ(service->CountLog("stop channel=st"), 1) << ::testing::PrintToString(service->Log());
        QORR_SClient_ShutDown();
    }
}

TEST_F(FeedLibraryTest, StartingAgainWithoutShutDownLeavesOneLogOn) {
    for (int i = 0; i < 3; ++i) {
        g_events.Clear();
        StartBarData();
        ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);
    }
    for (DWORD start = GetTickCount();
         service->ActiveLogins(wire::kBarDataChannel) != 1 && GetTickCount() - start < 10000;)
        Sleep(25);
    EXPECT_EQ(service->ActiveLogins(wire::kBarDataChannel), 1);
    EXPECT_EQ(g_events.Codes('B'), (Codes{{3, 11}, {3, 1}}));
}

TEST_F(FeedLibraryTest, ALostConnectionIsRetriedAndReconnected) {
    StartBarData();
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);
    g_events.Clear();
    service->Command("accept off");
    const ULONGLONG dropped = GetTickCount64();
    service->Command("drop bd");
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_SLAVERETRYCONNECTION), 0);
    // A retry the service refuses says nothing more.
    ASSERT_TRUE(service->WaitForLog("connection-refused channel=bd", 10000));
    // The first retry follows the loss at once; each one after a retry the
    // service took and closed at once waits half a second. So the service
    // sees a third attempt no sooner than two pauses after the drop (a busy
    // machine only makes it later); without the pause it would come at once.
    ASSERT_TRUE(WaitForLogCount("connection-refused channel=bd", 3, 10000));
    EXPECT_GE(GetTickCount64() - dropped, 2 * 450u) << "a retry came without the pause";
    service->Command("accept on");
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_SLAVERECONNECT), 0);
    EXPECT_EQ(g_events.Codes('B'), (Codes{{3, 20}, {3, 21}}));
    HistoryRequest r = Request("SPY", "5", 10);
    EXPECT_EQ(QORR_BDClient_GetBarData(&r, 0, 0), 0);
    EXPECT_GE(g_events.Wait('B', QORR_KIND_BAR_DATA, QORR_BD_BARDATAINFO), 0);

    // A disconnect the service announces is final: no retry.
    g_events.Clear();
    service->ClearLog();
    service->Command("drop bd 2");
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_DISCONNECT), 0);
    // A retry would log on again well within this time.
    EXPECT_FALSE(service->WaitForLog("login channel=bd", 1500));
    EXPECT_EQ(g_events.Codes('B'), (Codes{{3, 2}}));
}

// Tests and demos that share a machine move the programs' standard ports through
// the environment; the library reads it when the parameters are set. Stop ends
// the idle reading thread, which closes its connection.
TEST_F(FeedLibraryTest, TheStandardPortsMoveWithTheEnvironment) {
    ASSERT_TRUE(SetEnvironmentVariableA("PVLK_BAR_DATA_PORT", std::to_string(service->BarDataPort()).c_str()));
    ASSERT_TRUE(SetEnvironmentVariableA("PVLK_STREAMING_PORT", std::to_string(service->StreamingPort()).c_str()));
    QORR_BDClient_SetParms("127.0.0.1", 26011, "trader", "pw 1", "SKVSB1");
    QORR_SClient_SetParms("127.0.0.1", 26007, "trader", "pw 1", "SKVSB1");
    SetEnvironmentVariableA("PVLK_BAR_DATA_PORT", nullptr);
    SetEnvironmentVariableA("PVLK_STREAMING_PORT", nullptr);
    QORR_BDClient_Init();
    QORR_BDClient_SetCallback(BarDataCallback);
    QORR_SClient_Init(5000, 1000);
    QORR_SClient_SetCallback(StreamingCallback);
    ASSERT_EQ(QORR_BDClient_Start(), 0);
    ASSERT_EQ(QORR_SClient_Start(), 0);
    EXPECT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);
    EXPECT_GE(g_events.Wait('S', 3, QORR_QZX_READY), 0);
    QORR_BDClient_Stop();
    QORR_SClient_Stop();
    EXPECT_TRUE(service->WaitForLog("disconnect channel=bd user=trader", 5000));
    EXPECT_TRUE(service->WaitForLog("disconnect channel=st user=trader", 5000));

    // Another port is taken as given, whatever the environment says.
    ASSERT_TRUE(SetEnvironmentVariableA("PVLK_BAR_DATA_PORT", std::to_string(service->BarDataPort()).c_str()));
    g_events.Clear();
    QORR_BDClient_SetParms("127.0.0.1", 1, "trader", "pw 1", "SKVSB1");
    SetEnvironmentVariableA("PVLK_BAR_DATA_PORT", nullptr);
    ASSERT_EQ(QORR_BDClient_Start(), 0);
    EXPECT_GE(g_events.Wait('B', 3, QORR_QZX_CONNECTIONERROR), 0);
}

TEST_F(FeedLibraryTest, TradesInterestsAndTheMidnightRoll) {
    StartBarData();
    StartStreaming();
    ASSERT_GE(g_events.Wait('S', 3, QORR_QZX_READY), 0);
    ASSERT_GE(g_events.Wait('B', 3, QORR_QZX_READY), 0);
    ASSERT_EQ(QORR_SClient_SetInterest("SPY", 1, 0), 0);
    int i = g_events.Wait('S', QORR_KIND_STREAM_DATA, QORR_SS_INTERESTSET);
    ASSERT_GE(i, 0);
    EXPECT_EQ(g_events.Events()[size_t(i)].symbol, "SPY");
    EXPECT_TRUE(service->WaitForLog("interest-set symbol=SPY type=1 arg=0 result=50", 1000));

    ASSERT_EQ(service->Command("trade SPY 10:34:50 close=601.25"), "OK 1");
    i = g_events.Wait('S', QORR_KIND_STREAM_DATA, QORR_SS_TRADE);
    ASSERT_GE(i, 0);
    Event t = g_events.Events()[size_t(i)];
    EXPECT_EQ(t.symbol, "SPY");
    EXPECT_EQ(t.extracted, 1);
    EXPECT_EQ(t.update.hour, 10);
    EXPECT_EQ(t.update.minute, 34);
    EXPECT_EQ(t.update.second, 50);
    EXPECT_EQ(t.update.close, 601.25);
    EXPECT_EQ(t.update.unused472[0], 0);

    // Outside its callback an update handle is worthless.
    UpdateRecord u;
    std::memset(&u, 0x5A, sizeof u);
    EXPECT_EQ(QORR_SClient_ExtractTrade("SPY", &u, &u), 0);
    EXPECT_EQ(u.close, 0.0);

    service->Command("midnight");
    EXPECT_GE(g_events.Wait('S', 3, QORR_QZX_MIDNIGHTROLL), 0);
    i = g_events.Wait('B', QORR_KIND_BAR_DATA, QORR_BD_DATENOTICE);
    ASSERT_GE(i, 0);
    EXPECT_EQ(g_events.Events()[size_t(i)].notice.day, 14);
    EXPECT_EQ(g_events.Events()[size_t(i)].notice.year, 2026);

    ASSERT_EQ(QORR_SClient_DelInterest("SPY", 0), 0);
    EXPECT_GE(g_events.Wait('S', QORR_KIND_STREAM_DATA, QORR_SS_INTERESTDEL), 0);
    EXPECT_EQ(QORR_SClient_SendHeartbeat(), 0);
    EXPECT_EQ(QORR_BDClient_SendHeartbeat(), 0);
    EXPECT_TRUE(service->WaitForLog("heartbeat channel=st user=trader", 1000));
    EXPECT_TRUE(service->WaitForLog("heartbeat channel=bd user=trader", 1000));

    // Events of one library arrive in order, all on one thread that is not ours.
    std::vector<Event> all = g_events.Events();
    DWORD streamThread = 0;
    for (const Event& e : all) {
        EXPECT_NE(e.thread, GetCurrentThreadId());
        if (e.lib == 'S') {
            if (streamThread == 0) streamThread = e.thread;
            EXPECT_EQ(e.thread, streamThread);
        }
    }
    QORR_SClient_Stop();
    QORR_BDClient_Stop();
    EXPECT_TRUE(service->WaitForLog("stop channel=st user=trader", 1000));
}

}  // namespace
