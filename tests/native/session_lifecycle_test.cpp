// The session lifecycle both main windows run: what each feed status code does
// and in which order, and when a request may go out.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "command_codes.h"
#include "session_lifecycle.h"

namespace {

using Calls = std::vector<std::string>;

// Records the calls; "save" writes the lines only while a symbol is loaded,
// as both programs do.
class RecordingHost : public SessionHost {
public:
    explicit RecordingHost(bool cleaning) : cleaning_(cleaning) {}
    Calls calls;
    bool loaded = true;
    int savesOfLoaded = 0;
    bool gestureEnded = false;

    void SetStatus(const char* text) override { calls.push_back(std::string("status ") + text); }
    bool ShowsCleaningText() override { return cleaning_; }
    void StopSymbolTimers() override { calls.push_back("stop timers"); }
    // "save" only after the mouse gesture has ended: a half-drawn line is
    // never written cut short.
    void EndMouseGesture() override { gestureEnded = true; }
    void SaveLoadedTrendlines() override {
        calls.push_back(gestureEnded ? "save" : "save during a gesture");
        if (loaded) ++savesOfLoaded;
    }
    void DropStreamingInterest(bool byLogOff) override { calls.push_back(byLogOff ? "drop (log-off)" : "drop"); }
    void ForgetLoadedSymbol() override {
        calls.push_back("forget");
        loaded = false;
    }
    void RequestShownSymbolAgain() override { calls.push_back("request again"); }
    void ShowNoSymbol() override { calls.push_back("show no symbol"); }
    void LoggedOff() override { calls.push_back("logged off"); }
    void LoadRunning(bool running) override {
        // The mark is the host's to read at either end.
        calls.push_back(std::string(running ? "running" : "ended") + (mark != nullptr && *mark != 0 ? " (marked)" : ""));
    }
    const std::atomic<uint8_t>* mark = nullptr;

private:
    bool cleaning_;
};

// Every way a session ends writes the loaded symbol's lines before it is
// forgotten (else they are lost), ends logged off and offline, and shows its
// text last; no data never saves (the table was cleared for the request).
TEST(SessionLifecycleTest, EachStatusCodeRunsItsStepsInOrder) {
    const struct {
        int code;
        bool cleaning;  // the breadth-model client's "...Cleaning Up" step
        Calls calls;
    } cases[] = {
        {CMD_LOGGED_OFF,
         false,
         {"stop timers", "save", "drop (log-off)", "forget", "status Offline", "logged off"}},
        {CMD_DROPPED, false, {"stop timers", "save", "drop", "forget", "status Service Dropped"}},
        {CMD_UNAVAILABLE, false, {"stop timers", "save", "drop", "forget", "status Service Unavailable"}},
        {CMD_NO_LOGIN, false, {"stop timers", "save", "drop", "forget", "status Service Unavailable"}},
        {CMD_DROPPED,
         true,
         {"stop timers", "status DROPPED...Cleaning Up", "save", "drop", "forget", "status Service Dropped"}},
        {CMD_LOGGED_OFF,
         true,
         {"stop timers", "status LOGOFF...Cleaning Up", "save", "drop (log-off)", "forget", "status Offline",
          "logged off"}},
        {CMD_ONLINE, false, {"status Online", "request again"}},
        {CMD_NO_DATA, false, {"stop timers", "drop", "forget", "show no symbol", "status No Data For Symbol"}},
        {CMD_NO_DATA,
         true,
         {"status FAILED...Cleaning Up", "stop timers", "drop", "forget", "show no symbol",
          "status No Data For Symbol"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.code << (c.cleaning ? " cleaning" : ""));
        FeedSessionState session;
        session.loggedIn = 1;
        uint8_t online = c.code == CMD_ONLINE ? 0 : 1;
        RecordingHost host(c.cleaning);
        EXPECT_TRUE(RunFeedStatus(c.code, session, &online, host));
        EXPECT_EQ(host.calls, c.calls);
        if (c.code == CMD_ONLINE) {
            EXPECT_EQ(online, 1);
            EXPECT_EQ(session.loggedIn.load(), 1);
        } else if (c.code != CMD_NO_DATA) {
            EXPECT_EQ(online, 0);
            EXPECT_EQ(session.loggedIn.load(), 0);
            EXPECT_EQ(host.savesOfLoaded, 1);
        } else {
            EXPECT_EQ(host.savesOfLoaded, 0);
        }
    }
}

TEST(SessionLifecycleTest, OtherCodesAndReadinessLeaveTheSessionAlone) {
    FeedSessionState session;
    session.loggedIn = 1;
    uint8_t online = 1;
    RecordingHost host(false);
    for (int code : {CMD_CONNECTED_TRADEFLOW, CMD_CONNECTED_BREADTH, CMD_NEW_BAR, 0})
        EXPECT_FALSE(RunFeedStatus(code, session, &online, host)) << code;
    EXPECT_TRUE(host.calls.empty());

    session.barDataReady = 0;
    session.streamingReady = 1;
    EXPECT_TRUE(RunFeedStatus(CMD_FEED_READINESS, session, &online, host));
    session.barDataReady = 1;
    EXPECT_TRUE(RunFeedStatus(CMD_FEED_READINESS, session, &online, host));
    EXPECT_EQ(host.calls, (Calls{"status Reconnecting", "status Online"}));
    EXPECT_EQ(online, 1);
    EXPECT_EQ(session.loggedIn.load(), 1);
}

// A request goes out only while logged on, online and with both libraries
// ready; one while a library retries is refused apart from offline.
TEST(SessionLifecycleTest, RequestsGoOutOnlyWhileBothLibrariesAreReady) {
    const struct {
        int loggedIn, barData, streaming;
        bool online;
        RequestGate gate;
    } cases[] = {
        {1, 1, 1, true, RequestGate::kGo},        {1, 0, 1, true, RequestGate::kNotReady},
        {1, 1, 0, true, RequestGate::kNotReady},  {1, 0, 0, true, RequestGate::kNotReady},
        {0, 1, 1, true, RequestGate::kOffline},   {1, 1, 1, false, RequestGate::kOffline},
        {0, 0, 0, false, RequestGate::kOffline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loggedIn << c.barData << c.streaming << c.online);
        FeedSessionState s;
        s.loggedIn = uint8_t(c.loggedIn);
        s.barDataReady = uint8_t(c.barData);
        s.streamingReady = uint8_t(c.streaming);
        EXPECT_EQ(RequestGateOf(s, c.online), c.gate);
        EXPECT_EQ(FeedReady(s), c.barData == 1 && c.streaming == 1);
    }
}

// While one request sequence runs, every other is refused, whatever the
// connection; the mark goes with the sequence that took it, not a refused one.
// The host hears once that a load runs, once the mark is taken, and once that
// it ended, with the mark given back (what is unavailable meanwhile comes back
// there): a refused sequence tells it nothing.
TEST(SessionLifecycleTest, ASecondRequestIsRefusedWhileOneRuns) {
    FeedSessionState s;
    s.loggedIn = 1;
    s.barDataReady = 1;
    s.streamingReady = 1;
    RecordingHost host(false);
    host.mark = &s.requestRunning;
    {
        RunningRequest first(s, host);
        ASSERT_TRUE(first.Taken());
        EXPECT_EQ(RequestGateOf(s, true), RequestGate::kBusy);
        EXPECT_EQ(RequestGateOf(s, false), RequestGate::kBusy);
        {
            RunningRequest nested(s, host);
            EXPECT_FALSE(nested.Taken());
        }
        EXPECT_EQ(RequestGateOf(s, true), RequestGate::kBusy);
        EXPECT_EQ(host.calls, (Calls{"running (marked)"}));
    }
    EXPECT_EQ(RequestGateOf(s, true), RequestGate::kGo);
    EXPECT_EQ(host.calls, (Calls{"running (marked)", "ended"}));
}

}  // namespace
