// The request path both programs run for every caller: the gate and how a
// refusal is told, the running mark over the whole sequence, the lines
// written first, and the one success and one failure step; and the log-off
// both programs end their sessions with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "breadth_requests.h"
#include "command_codes.h"
#include "request_logic.h"
#include "request_path.h"

namespace {

using Calls = std::vector<std::string>;

class RecordingHost : public RequestHost {
public:
    Calls calls;
    bool shown = true;  // a symbol is shown
    bool takes = true;  // the caller chose something
    HistoryOutcome outcome = HistoryOutcome::kLoaded;
    bool libraryReports = true;  // the log-off reports CMD_LOGGED_OFF
    std::function<void()> duringRequest;
    bool gestureEnded = false;

    void SetStatus(const char* text) override { calls.push_back(std::string("status ") + text); }
    void StopSymbolTimers() override { calls.push_back("stop timers"); }
    // "save" only after the mouse gesture has ended: a half-drawn line is
    // never written cut short.
    void EndMouseGesture() override { gestureEnded = true; }
    void SaveLoadedTrendlines() override { calls.push_back(gestureEnded ? "save" : "save during a gesture"); }
    void DropStreamingInterest(bool byLogOff) override { calls.push_back(byLogOff ? "drop (log-off)" : "drop"); }
    void ForgetLoadedSymbol() override { calls.push_back("forget"); }
    void RequestShownSymbolAgain() override { calls.push_back("request again"); }
    void ShowNoSymbol() override { calls.push_back("show no symbol"); }
    void LoggedOff() override { calls.push_back("logged off"); }
    bool LogOutLibraries() override {
        calls.push_back("log out");
        return libraryReports;
    }

    void ShowNotConnected(RefusalNotice notice) override {
        calls.push_back(notice == RefusalNotice::kBoxOfMain    ? "box main"
                        : notice == RefusalNotice::kBoxOfStrip ? "box strip"
                                                               : "box ownerless");
    }
    bool HasShownSymbol() override { return shown; }
    bool TakeRequest(const RequestRow&) override {
        calls.push_back("take");
        return takes;
    }
    void PrepareRequest(const RequestRow&) override { calls.push_back("prepare"); }
    HistoryOutcome RequestHistory(const RequestRow&) override {
        calls.push_back("history");
        if (duringRequest) duringRequest();
        return outcome;
    }
    void Loaded(const RequestRow&) override { calls.push_back("loaded"); }
    void AfterFailure(const RequestRow&) override { calls.push_back("after failure"); }
};

// A user's command and a timer's request, as the programs' rows have them.
constexpr RequestRow kUserRow = {"user", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain, false, true, true, true};
constexpr RequestRow kStripRow = {"strip", RefusalNotice::kBoxOfStrip, RefusalNotice::kBoxOfStrip,
                                  false, true, false, true};
constexpr RequestRow kTimerRow = {"timer", RefusalNotice::kOwnerlessBox, RefusalNotice::kSilent,
                                  true, false, true, false};
constexpr RequestRow kButtonRow = {"button", RefusalNotice::kSilent, RefusalNotice::kSilent, true, true, false, false};

enum class Gate { kReady, kRetrying, kLoggedOff, kNotOnline, kBusy };

void SetGate(FeedSessionState& s, Gate gate) {
    s.loggedIn = gate == Gate::kLoggedOff ? 0 : 1;
    s.barDataReady = 1;
    s.streamingReady = gate == Gate::kRetrying ? 0 : 1;
    s.requestRunning = gate == Gate::kBusy ? 1 : 0;
}

// A refused request changes nothing: not the lines, not the symbol, not the
// chart. Only what the row says is told, and a running request refuses
// every other without a word.
TEST(RequestPathTest, ARefusedRequestTellsWhatItsRowSaysAndChangesNothing) {
    const struct {
        const RequestRow* row;
        Gate gate;
        Calls calls;
    } cases[] = {
        {&kUserRow, Gate::kLoggedOff, {"box main"}},      {&kUserRow, Gate::kNotOnline, {"box main"}},
        {&kUserRow, Gate::kRetrying, {"box main"}},       {&kUserRow, Gate::kBusy, {}},
        {&kStripRow, Gate::kRetrying, {"box strip"}},     {&kStripRow, Gate::kBusy, {}},
        {&kTimerRow, Gate::kLoggedOff, {"box ownerless"}}, {&kTimerRow, Gate::kRetrying, {}},
        {&kTimerRow, Gate::kBusy, {}},                    {&kButtonRow, Gate::kLoggedOff, {}},
        {&kButtonRow, Gate::kRetrying, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row->name) + " " + std::to_string(int(c.gate)));
        FeedSessionState session;
        SetGate(session, c.gate);
        RecordingHost host;
        EXPECT_EQ(RunRequest(*c.row, session, c.gate != Gate::kNotOnline, host), RequestResult::kRefused);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(session.requestRunning.load(), c.gate == Gate::kBusy ? 1 : 0);
    }
}

// Every caller of both programs, as its row makes it: refused logged off, while
// a library retries and while another request runs; and, let through, it
// writes the loaded symbol's lines before anything else. A timer's or a
// button's request never opens a box while a library retries.
TEST(RequestPathTest, EveryCallerOfBothProgramsIsGatedAsItsRowSays) {
    const struct {
        const char* name;
        const RequestRow& row;
        Calls loggedOff;
        Calls retrying;
    } cases[] = {
        {"trade-flow symbol command", TradeflowRequestRow(RequestCaller::kSymbolCommand), {"box main"}, {"box main"}},
        {"trade-flow F4", TradeflowRequestRow(RequestCaller::kReRequest), {"box main"}, {"box main"}},
        {"trade-flow strip entry", TradeflowRequestRow(RequestCaller::kStripEnter), {"box strip"}, {"box strip"}},
        {"trade-flow list pick", TradeflowRequestRow(RequestCaller::kListPick), {"box main"}, {"box main"}},
        {"trade-flow reconnect", TradeflowRequestRow(RequestCaller::kReconnect), {"box ownerless"}, {}},
        {"trade-flow midnight roll", TradeflowRequestRow(RequestCaller::kMidnightRoll), {"box ownerless"}, {}},
        {"trade-flow interval change", TradeflowRequestRow(RequestCaller::kIntervalChange), {}, {}},
        {"breadth symbol", BreadthRequestRow(BreadthCaller::kSymbol), {"box main"}, {"box main"}},
        {"breadth preset", BreadthRequestRow(BreadthCaller::kPreset), {"box main"}, {"box main"}},
        {"breadth interval switch", BreadthRequestRow(BreadthCaller::kIntervalSwitch), {}, {}},
        {"breadth reconnect", BreadthRequestRow(BreadthCaller::kReconnect), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Gate gate : {Gate::kLoggedOff, Gate::kRetrying, Gate::kBusy, Gate::kReady}) {
            FeedSessionState session;
            SetGate(session, gate);
            RecordingHost host;
            const RequestResult result = RunRequest(c.row, session, true, host);
            switch (gate) {
            case Gate::kLoggedOff:
                EXPECT_EQ(host.calls, c.loggedOff);
                break;
            case Gate::kRetrying:
                EXPECT_EQ(host.calls, c.retrying);
                break;
            case Gate::kBusy:
                EXPECT_EQ(host.calls, Calls{});
                break;
            default:
                EXPECT_EQ(result, RequestResult::kLoaded);
                ASSERT_FALSE(host.calls.empty());
                EXPECT_EQ(host.calls.front(), "save");
                break;
            }
        }
    }
}

// Every request writes the loaded symbol's lines before anything else
// changes; what the caller chose, or nothing chosen, comes after.
TEST(RequestPathTest, TheLinesAreWrittenFirstAndTheOutcomeHasOneStep) {
    const struct {
        const char* name;
        const RequestRow* row;
        bool shown;
        bool takes;
        HistoryOutcome outcome;
        RequestResult result;
        Calls calls;
    } cases[] = {
        {"loaded", &kUserRow, true, true, HistoryOutcome::kLoaded, RequestResult::kLoaded,
         {"save", "take", "prepare", "history", "loaded"}},
        {"cancelled", &kUserRow, true, false, HistoryOutcome::kLoaded, RequestResult::kNothingToLoad, {"save", "take"}},
        {"nothing shown", &kTimerRow, false, true, HistoryOutcome::kLoaded, RequestResult::kNothingToLoad, {"save"}},
        {"no data", &kUserRow, true, true, HistoryOutcome::kNoData, RequestResult::kFailed,
         {"save", "take", "prepare", "history", "stop timers", "drop", "forget", "show no symbol",
          "status Unrecognized Symbol!", "after failure"}},
        {"no answer", &kUserRow, true, true, HistoryOutcome::kTimedOut, RequestResult::kFailed,
         {"save", "take", "prepare", "history", "stop timers", "drop", "forget", "show no symbol",
          "status Server Not Answering", "after failure"}},
        // A lost connection: the lifecycle's own text stays.
        {"connection lost", &kUserRow, true, true, HistoryOutcome::kDisconnected, RequestResult::kFailed,
         {"save", "take", "prepare", "history", "stop timers", "drop", "forget", "show no symbol", "after failure"}},
        {"refused, shown by no status", &kStripRow, true, true, HistoryOutcome::kRefused, RequestResult::kFailed,
         {"save", "take", "prepare", "history", "stop timers", "drop", "forget", "show no symbol", "after failure"}},
        {"timer's failure keeps its timers", &kTimerRow, true, true, HistoryOutcome::kNoData, RequestResult::kFailed,
         {"save", "take", "prepare", "history", "drop", "forget", "show no symbol", "status Unrecognized Symbol!",
          "after failure"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedSessionState session;
        SetGate(session, Gate::kReady);
        RecordingHost host;
        host.shown = c.shown;
        host.takes = c.takes;
        host.outcome = c.outcome;
        EXPECT_EQ(RunRequest(*c.row, session, true, host), c.result);
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(session.requestRunning.load(), 0);
    }
}

// The running mark covers the whole sequence: a request asked for during the
// history wait is refused silently, and a no-data notice that arrives then
// only shows its text (the request's own failure step cleans up, and only
// for what it loads).
TEST(RequestPathTest, WhileARequestRunsOthersAreRefusedAndNoDataOnlyShowsItsText) {
    FeedSessionState session;
    SetGate(session, Gate::kReady);
    RecordingHost host;
    RecordingHost nested;
    uint8_t online = 1;
    host.duringRequest = [&] {
        EXPECT_EQ(RunRequest(kUserRow, session, true, nested), RequestResult::kRefused);
        EXPECT_TRUE(RunFeedStatus(CMD_NO_DATA, session, &online, nested));
    };
    EXPECT_EQ(RunRequest(kUserRow, session, true, host), RequestResult::kLoaded);
    EXPECT_EQ(nested.calls, Calls{"status No Data For Symbol"});
    EXPECT_EQ(session.requestRunning.load(), 0);
    // Outside a request the notice cleans up as before.
    nested.calls.clear();
    EXPECT_TRUE(RunFeedStatus(CMD_NO_DATA, session, &online, nested));
    EXPECT_EQ(nested.calls, (Calls{"stop timers", "drop", "forget", "show no symbol", "status No Data For Symbol"}));
}

// F2 and a close end the session once: the libraries' CMD_LOGGED_OFF runs the
// steps, or, from a feed lost already, the log-off runs them itself.
TEST(RequestPathTest, ALogOffEndsTheSessionOnce) {
    const struct {
        const char* name;
        bool loggedIn;
        bool libraryReports;
        Calls calls;
    } cases[] = {
        {"libraries report", true, true, {"log out"}},
        {"feed lost already", true, false,
         {"log out", "stop timers", "save", "drop (log-off)", "forget", "status Offline", "logged off"}},
        {"logged off already", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FeedSessionState session;
        SetGate(session, Gate::kReady);
        session.loggedIn = c.loggedIn ? 1 : 0;
        uint8_t online = c.loggedIn ? 1 : 0;
        RecordingHost host;
        host.libraryReports = c.libraryReports;
        RunLogOff(session, &online, host);
        EXPECT_EQ(host.calls, c.calls);
        if (c.loggedIn && !c.libraryReports) {
            EXPECT_EQ(session.loggedIn.load(), 0);
            EXPECT_EQ(online, 0);
        }
    }
}

}  // namespace
