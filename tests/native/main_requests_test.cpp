// The request sequences of the six callers against fake history outcomes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "request_logic.h"

namespace {

enum class Outcome { kOk, kError, kTimeOut, kRefused, kDropped };

const char* OutcomeName(Outcome o) {
    switch (o) {
    case Outcome::kOk:
        return "ok";
    case Outcome::kError:
        return "error";
    case Outcome::kTimeOut:
        return "time-out";
    case Outcome::kRefused:
        return "refused";
    case Outcome::kDropped:
        return "dropped";
    }
    return "?";
}

// Records every effect as a line; the history request answers with `outcome`.
class FakeEffects : public RequestEffects {
public:
    explicit FakeEffects(RequestState* state) : state_(state) {}

    Outcome outcome = Outcome::kOk;
    bool dialogOk = true;
    std::string dialogSymbol = "msft";
    std::string stripField;
    int barsHeld = 2500;
    int settingsBarsHeld = 2500;  // what the next settings read asks for
    std::vector<std::string> log;
    std::string status;
    // Runs inside the history request (a message handled during its wait).
    std::function<void()> duringRequest;

    void ShowNotConnected(BoxOwner owner) override {
        log.push_back(owner == BoxOwner::kMainWindow ? "box main"
                      : owner == BoxOwner::kStrip    ? "box strip"
                                                     : "box none");
    }
    void SaveTrendlines(const char* symbol, const char* code) override {
        log.push_back(std::string("save ") + symbol + " " + code);
    }
    bool AskForSymbol(char* symbol, size_t size) override {
        log.push_back("dialog");
        if (!dialogOk) return false;
        snprintf(symbol, size, "%s", dialogSymbol.c_str());
        return true;
    }
    void ReadStripSymbol(char* symbol, size_t size) override {
        log.push_back("field");
        snprintf(symbol, size, "%s", stripField.c_str());
    }
    void SetStatus(const char* text) override {
        status = text;
        log.push_back(std::string("status '") + text + "'");
    }
    void DropInterest(InterestDrop how) override {
        log.push_back(how == InterestDrop::kFromNewSymbol   ? "drop new"
                      : how == InterestDrop::kFromReconnect ? "drop reconnect"
                                                            : "drop current");
    }
    void StopClockCheck() override { log.push_back("stop clock"); }
    void StopRequestPending() override { log.push_back("stop pending"); }
    void ArmRequestPending() override { log.push_back("arm pending"); }
    void ClearRecord() override { log.push_back("clear record"); }
    void ClearTrendlines() override { log.push_back("clear lines"); }
    void ReadSymbolSettings(const char* symbol, bool keep) override {
        log.push_back(std::string("settings ") + symbol + (keep ? " keep" : ""));
        barsHeld = settingsBarsHeld;
    }
    void ReadLimitsAndAlerts(const char* symbol) override { log.push_back(std::string("limits ") + symbol); }
    HistoryOutcome RequestHistory(const char* symbol, const char* code) override {
        log.push_back(std::string("history ") + symbol + " " + code);
        EXPECT_EQ(state_->historyRequest, 1);
        if (duringRequest) duringRequest();
        switch (outcome) {
        case Outcome::kOk:
            // CMD_SETS_LOADED clears the flag while the request runs.
            state_->historyRequest = 0;
            return HistoryOutcome::kLoaded;
        case Outcome::kError:
            // CMD_NO_DATA during the request.
            state_->previous[0] = '\0';
            SetStatus("No Data For Symbol");
            return HistoryOutcome::kNoData;
        case Outcome::kTimeOut:
            return HistoryOutcome::kTimedOut;
        case Outcome::kRefused:
            return HistoryOutcome::kRefused;
        case Outcome::kDropped:
            // CMD_DROPPED during the request's wait.
            state_->previous[0] = '\0';
            SetStatus("Service Dropped");
            return HistoryOutcome::kDisconnected;
        }
        return HistoryOutcome::kRefused;
    }
    void ForgetInterest() override { log.push_back("forget interest"); }
    void ShowNoSymbol() override { log.push_back("show no symbol"); }
    void SetCaption(const char* symbol) override { log.push_back(std::string("caption ") + symbol); }
    void ApplyWindowPosition(const char* symbol, int interval) override {
        log.push_back(std::string("position ") + symbol + " " + std::to_string(interval));
    }
    int BarsHeld() override { return barsHeld; }

private:
    RequestState* state_;
};

class RequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.symbol = symbol;
        state.previous = previous;
        state.symbolSize = sizeof symbol;
        state.interval = &interval;
        state.pending = &pending;
        state.view = &view;
        state.session = &session;
        state.online = &online;
        SetOnline(true);
        SetIntervalCode(&state, 1);
        // SPY is loaded.
        std::strcpy(symbol, "SPY");
        std::strcpy(previous, "SPY");
    }

    // Logged on with both libraries up, or logged off.
    void SetOnline(bool on) {
        session.loggedIn = on ? 1 : 0;
        session.barDataReady = on ? 1 : 0;
        session.streamingReady = on ? 1 : 0;
        online = on ? 1 : 0;
    }

    FeedSessionState session;
    uint8_t online = 1;
    char symbol[32] = {};
    char previous[32] = {};
    std::atomic<int> interval{1};
    RequestPendingState pending;
    ChartView view;
    RequestState state;
    FakeEffects fx{&state};
};

using Log = std::vector<std::string>;

TEST_F(RequestTest, EachCallerRunsItsStepsInOrder) {
    struct Case {
        RequestCaller caller;
        Log expected;
    };
    const Case cases[] = {
        {RequestCaller::kSymbolCommand,
         {"save SPY 1", "dialog", "status ' '", "drop new", "stop clock", "clear record", "clear lines",
          "status 'Sending Request'", "settings MSFT", "limits MSFT", "history MSFT 1", "caption MSFT",
          "position MSFT 1"}},
        {RequestCaller::kReRequest,
         {"save SPY 1", "caption SPY", "status ' '", "drop new", "stop clock", "clear record", "clear lines",
          "status 'Sending Request'", "settings SPY", "limits SPY", "history SPY 1", "position SPY 1"}},
        {RequestCaller::kStripEnter,
         {"save SPY 1", "field", "caption QQQ", "drop new", "stop clock", "clear record", "clear lines",
          "status 'Sending Request'", "settings QQQ", "limits QQQ", "status 'Sending Request'", "history QQQ 1"}},
        {RequestCaller::kReconnect,
         {"save SPY 1", "status ' '", "drop reconnect", "clear record", "clear lines", "status 'Sending Request'",
          "history SPY 1", "caption SPY"}},
        {RequestCaller::kMidnightRoll,
         {"save SPY 1", "status ' '", "drop current", "clear record", "status 'Sending Request'", "history SPY 1",
          "caption SPY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.caller));
        SetUp();
        fx.log.clear();
        fx.stripField = "qqq";
        pending = RequestPendingState{};
        if (c.caller == RequestCaller::kReconnect)
            ReconnectAfterDisconnect(&state, &fx);
        else
            EXPECT_TRUE(RunRequestSequence(c.caller, &state, &fx));
        EXPECT_EQ(fx.log, c.expected);
        // Success: both load flags, the history-request flag, the previous symbol.
        EXPECT_EQ(pending.loadFlags[0], 1);
        EXPECT_EQ(pending.loadFlags[1], 1);
        EXPECT_EQ(state.historyRequest, 1);
        EXPECT_STREQ(previous, symbol);
        EXPECT_EQ(state.reconnectBusy, 0);
    }
}

TEST_F(RequestTest, EveryFailureLeavesThePreviousSymbolEmpty) {
    struct Case {
        RequestCaller caller;
        const char* status;  // the status text left at the end
        bool stopsPending;   // TIMER_REQUEST_PENDING stopped
    };
    const Case cases[] = {
        {RequestCaller::kSymbolCommand, "Unrecognized Symbol!", true},
        {RequestCaller::kReRequest, "Unrecognized Symbol!", true},
        {RequestCaller::kStripEnter, nullptr, true},  // nothing shown
        {RequestCaller::kReconnect, "Unrecognized Symbol!", true},
        {RequestCaller::kMidnightRoll, "Unrecognized Symbol!", false},
        {RequestCaller::kIntervalChange, nullptr, false},
    };
    for (const Case& c : cases) {
        for (Outcome outcome : {Outcome::kError, Outcome::kTimeOut, Outcome::kRefused, Outcome::kDropped}) {
            SCOPED_TRACE(std::to_string(int(c.caller)) + " " + OutcomeName(outcome));
            SetUp();
            fx.log.clear();
            fx.status = "before";
            fx.stripField = "QQQ";
            fx.outcome = outcome;
            pending = RequestPendingState{};
            if (c.caller == RequestCaller::kIntervalChange) {
                ChangeInterval(&state, &fx, 5);
            } else if (c.caller == RequestCaller::kReconnect) {
                ReconnectAfterDisconnect(&state, &fx);
            } else {
                EXPECT_FALSE(RunRequestSequence(c.caller, &state, &fx));
            }
            EXPECT_STREQ(previous, "");
            // A service that never answered is not said to have refused the
            // symbol; a lost connection keeps the lifecycle's own text.
            const std::string expectedStatus = outcome == Outcome::kDropped               ? "Service Dropped"
                                               : c.status != nullptr && outcome == Outcome::kTimeOut ? kNoAnswerStatus
                                               : c.status != nullptr                      ? c.status
                                               : outcome == Outcome::kError               ? "No Data For Symbol"
                                               : c.caller == RequestCaller::kStripEnter   ? "Sending Request"
                                                                                          : "before";
            EXPECT_EQ(fx.status, expectedStatus);
            const bool stoppedAnywhere = std::find(fx.log.begin(), fx.log.end(), "stop pending") != fx.log.end();
            if (c.stopsPending) {
                EXPECT_TRUE(stoppedAnywhere);
            } else if (c.caller == RequestCaller::kMidnightRoll) {
                EXPECT_FALSE(stoppedAnywhere);
            }
            // No window position after a failure.
            EXPECT_EQ(std::count(fx.log.begin(), fx.log.end(), "position SPY 1") +
                          std::count(fx.log.begin(), fx.log.end(), "position MSFT 1"),
                      0);
            // The symbol command names its symbol in the caption only once it
            // is loaded: a failed one leaves the caption alone.
            const auto caption = std::find_if(fx.log.rbegin(), fx.log.rend(),
                                              [](const std::string& e) { return e.rfind("caption ", 0) == 0; });
            if (c.caller == RequestCaller::kSymbolCommand) EXPECT_EQ(caption, fx.log.rend()) << *caption;
        }
    }
}

TEST_F(RequestTest, AFailedRequestSavesNoLinesOverTheOldSymbolsFile) {
    fx.outcome = Outcome::kTimeOut;
    EXPECT_FALSE(RunRequestSequence(RequestCaller::kSymbolCommand, &state, &fx));
    EXPECT_EQ(fx.status, kNoAnswerStatus);
    // The lines on the chart were cleared with the record; the next request
    // must not write them over anything.
    fx.log.clear();
    fx.outcome = Outcome::kOk;
    fx.dialogSymbol = "IBM";
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kSymbolCommand, &state, &fx));
    for (const std::string& line : fx.log) EXPECT_NE(line.rfind("save ", 0), 0u) << line;
    EXPECT_STREQ(previous, "IBM");
}

TEST_F(RequestTest, NotConnected) {
    SetOnline(false);
    const struct {
        RequestCaller caller;
        const char* box;
    } cases[] = {
        {RequestCaller::kSymbolCommand, "box main"}, {RequestCaller::kReRequest, "box main"},
        {RequestCaller::kStripEnter, "box strip"},   {RequestCaller::kReconnect, "box none"},
        {RequestCaller::kMidnightRoll, "box none"},
    };
    for (const auto& c : cases) {
        fx.log.clear();
        if (c.caller == RequestCaller::kReconnect)
            ReconnectAfterDisconnect(&state, &fx);
        else
            EXPECT_FALSE(RunRequestSequence(c.caller, &state, &fx));
        EXPECT_EQ(fx.log, Log{c.box});
        EXPECT_STREQ(previous, "SPY");
    }
    EXPECT_EQ(state.reconnectBusy, 0);

    // An interval change that cannot be requested changes nothing and shows
    // nothing: the chart keeps one interval, its lines and its symbol.
    fx.log.clear();
    EXPECT_FALSE(ChangeInterval(&state, &fx, 15));
    EXPECT_EQ(fx.log, Log{});
    EXPECT_EQ(interval.load(), 1);
    EXPECT_STREQ(state.intervalCode, "1");
    EXPECT_STREQ(previous, "SPY");
    // The request after the reconnect writes the lines shown and loads what is shown.
    fx.log.clear();
    SetOnline(true);
    ReconnectAfterDisconnect(&state, &fx);
    ASSERT_FALSE(fx.log.empty());
    EXPECT_EQ(fx.log.front(), "save SPY 1");
    EXPECT_NE(std::find(fx.log.begin(), fx.log.end(), "history SPY 1"), fx.log.end());
}

// A library that retries: what the user asked for is refused with the box,
// what a timer or a button asked for is refused without a word (the
// reconnect's own request follows), and nothing changes either way.
TEST_F(RequestTest, WhileALibraryRetriesNothingChanges) {
    session.barDataReady = 0;
    const struct {
        RequestCaller caller;
        Log log;
    } cases[] = {
        {RequestCaller::kSymbolCommand, {"box main"}}, {RequestCaller::kReRequest, {"box main"}},
        {RequestCaller::kStripEnter, {"box strip"}},   {RequestCaller::kListPick, {"box main"}},
        {RequestCaller::kReconnect, {}},               {RequestCaller::kMidnightRoll, {}},
        {RequestCaller::kIntervalChange, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.caller));
        fx.log.clear();
        if (c.caller == RequestCaller::kReconnect) {
            ReconnectAfterDisconnect(&state, &fx);
        } else if (c.caller == RequestCaller::kIntervalChange) {
            EXPECT_FALSE(ChangeInterval(&state, &fx, 5));
        } else if (c.caller == RequestCaller::kListPick) {
            EXPECT_FALSE(PickFromList(&state, &fx, "AAPL"));
        } else {
            EXPECT_FALSE(RunRequestSequence(c.caller, &state, &fx));
        }
        EXPECT_EQ(fx.log, c.log);
        EXPECT_STREQ(symbol, "SPY");
        EXPECT_STREQ(previous, "SPY");
        EXPECT_EQ(interval.load(), 1);
    }
}

// While one sequence runs (its waits let messages through), every other
// request is refused without a word and changes nothing.
TEST_F(RequestTest, ARequestInsideARunningOneIsRefusedSilently) {
    Log nested;
    fx.duringRequest = [&] {
        const size_t before = fx.log.size();
        EXPECT_FALSE(RunRequestSequence(RequestCaller::kSymbolCommand, &state, &fx));
        EXPECT_FALSE(RunRequestSequence(RequestCaller::kMidnightRoll, &state, &fx));
        EXPECT_FALSE(ChangeInterval(&state, &fx, 15));
        EXPECT_FALSE(PickFromList(&state, &fx, "AAPL"));
        nested.assign(fx.log.begin() + long(before), fx.log.end());
        EXPECT_EQ(interval.load(), 1);
        EXPECT_STREQ(symbol, "SPY");
    };
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kReRequest, &state, &fx));
    EXPECT_EQ(nested, Log{});
    EXPECT_EQ(session.requestRunning.load(), 0);
    // Once it ended, the next goes out.
    fx.duringRequest = nullptr;
    EXPECT_TRUE(ChangeInterval(&state, &fx, 5));
    EXPECT_EQ(interval.load(), 5);
}

// A List Reader pick loads the symbol the way a typed one loads, or leaves
// the shown one alone: the caption names a picked symbol only once it is loaded.
TEST_F(RequestTest, AListPickLoadsThroughTheRequestPath) {
    EXPECT_TRUE(PickFromList(&state, &fx, "aapl"));
    EXPECT_EQ(fx.log, (Log{"save SPY 1", "status ' '", "drop new", "stop clock", "clear record", "clear lines",
                           "status 'Sending Request'", "settings AAPL", "limits AAPL", "history AAPL 1",
                           "caption AAPL", "position AAPL 1"}));
    EXPECT_STREQ(previous, "AAPL");

    fx.log.clear();
    EXPECT_FALSE(PickFromList(&state, &fx, ""));
    EXPECT_EQ(fx.log, (Log{"save AAPL 1"}));
    EXPECT_STREQ(symbol, "AAPL");

    fx.log.clear();
    fx.outcome = Outcome::kRefused;
    EXPECT_FALSE(PickFromList(&state, &fx, "ZZZZ"));
    EXPECT_EQ(fx.status, "Unrecognized Symbol!");
    EXPECT_STREQ(previous, "");
    EXPECT_EQ(std::count_if(fx.log.begin(), fx.log.end(),
                            [](const std::string& e) { return e.rfind("caption ", 0) == 0; }),
              0);
}

TEST_F(RequestTest, IntervalChangeFromOneToFive) {
    ChangeInterval(&state, &fx, 5);
    EXPECT_EQ(fx.log, (Log{"save SPY 1", "stop pending", "drop current", "clear record", "clear lines", "settings SPY",
                           "arm pending", "history SPY 5"}));
    EXPECT_EQ(interval.load(), 5);
    EXPECT_STREQ(state.intervalCode, "5");
    // The timer's first tick recomputes twice.
    EXPECT_EQ(pending.loadFlags[0], 1);
    EXPECT_EQ(pending.loadFlags[1], 1);
    EXPECT_STREQ(previous, "SPY");
}

TEST_F(RequestTest, IntervalCodes) {
    const struct {
        int interval;
        const char* code;
    } cases[] = {{2, "2"}, {10, "10"}, {240, "240"}, {1000, "D"}, {10000, "W"}, {7, "W"}, {390, "W"}, {4, "4"}};
    for (const auto& c : cases) {
        SetIntervalCode(&state, c.interval);
        EXPECT_EQ(interval.load(), c.interval);
        EXPECT_STREQ(state.intervalCode, c.code) << c.interval;
    }
}

TEST_F(RequestTest, CommandLineStart) {
    // A start with "ibm" and no read-symbol-settings flag: nothing is loaded yet.
    previous[0] = '\0';
    symbol[0] = '\0';
    state.withArguments = 1;
    state.readSymbolSettings = 0;
    state.commandLineSymbol = "ibm";
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kReRequest, &state, &fx));
    // No lines saved over ibm's file before it was read; the symbol as typed;
    // no symbol settings read.
    EXPECT_EQ(fx.log, (Log{"caption ibm", "status ' '", "drop new", "stop clock", "clear record", "clear lines",
                           "status 'Sending Request'", "limits ibm", "history ibm 1", "position ibm 1"}));
    EXPECT_EQ(state.withArguments, 0);
    EXPECT_STREQ(previous, "ibm");

    // The next F4 requests SPY.
    fx.log.clear();
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kReRequest, &state, &fx));
    EXPECT_EQ(fx.log[0], "save ibm 1");
    EXPECT_EQ(fx.log[1], "caption SPY");
    EXPECT_NE(std::find(fx.log.begin(), fx.log.end(), "settings SPY"), fx.log.end());
}

TEST_F(RequestTest, CommandLineStartThatReadsSymbolSettingsKeepsModeAndFilter) {
    previous[0] = '\0';
    state.withArguments = 1;
    state.readSymbolSettings = 1;
    state.commandLineSymbol = "IBM";
    fx.outcome = Outcome::kRefused;
    EXPECT_FALSE(RunRequestSequence(RequestCaller::kReRequest, &state, &fx));
    EXPECT_NE(std::find(fx.log.begin(), fx.log.end(), "settings IBM keep"), fx.log.end());
    // Cleared whatever the result.
    EXPECT_EQ(state.withArguments, 0);
}

TEST_F(RequestTest, StripField) {
    // Only 7 characters count; the symbol goes to upper case.
    fx.stripField = "abcdefghij";
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kStripEnter, &state, &fx));
    EXPECT_STREQ(symbol, "ABCDEFG");
    // An empty field ends the sequence after the lines were saved.
    fx.log.clear();
    fx.stripField = "";
    EXPECT_FALSE(RunRequestSequence(RequestCaller::kStripEnter, &state, &fx));
    EXPECT_EQ(fx.log, (Log{"save ABCDEFG 1", "field"}));
    EXPECT_STREQ(previous, "ABCDEFG");
}

TEST_F(RequestTest, SymbolDialogCancelled) {
    fx.dialogOk = false;
    EXPECT_FALSE(RunRequestSequence(RequestCaller::kSymbolCommand, &state, &fx));
    EXPECT_EQ(fx.log, (Log{"save SPY 1", "dialog"}));
    EXPECT_STREQ(symbol, "SPY");
    EXPECT_STREQ(previous, "SPY");
}

TEST_F(RequestTest, ANewBarCountMovesTheViewToTheNewNewestBar) {
    view.lastBarShown = 100;
    fx.settingsBarsHeld = 500;
    EXPECT_TRUE(RunRequestSequence(RequestCaller::kSymbolCommand, &state, &fx));
    EXPECT_EQ(view.lastBarShown, 499);
}

TEST_F(RequestTest, AReconnectDuringAReconnectDoesNothing) {
    int nested = 0;
    fx.duringRequest = [&] {
        const size_t before = fx.log.size();
        ReconnectAfterDisconnect(&state, &fx);
        nested += int(fx.log.size() - before);
    };
    ReconnectAfterDisconnect(&state, &fx);
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(state.reconnectBusy, 0);
}

TEST_F(RequestTest, NothingChartedNothingRequested) {
    // A reconnect or midnight roll before any symbol was requested asks for nothing.
    symbol[0] = '\0';
    previous[0] = '\0';
    ReconnectAfterDisconnect(&state, &fx);
    EXPECT_FALSE(RunRequestSequence(RequestCaller::kMidnightRoll, &state, &fx));
    ChangeInterval(&state, &fx, 5);
    for (const std::string& line : fx.log) EXPECT_NE(line.rfind("history", 0), 0u) << line;
}

}  // namespace

// Whether a request keeps the flat levels: the symbol they belong to, whatever
// the case a command line typed it in; nothing belongs to an empty symbol.
TEST(SameSymbolTest, IgnoresTheCaseOfLettersOnly) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"SPY", "SPY", true}, {"ibm", "IBM", true},   {"BRK.b", "BRK.B", true}, {"SPY", "SPYX", false},
        {"SPYX", "SPY", false}, {"SPY", "QQQ", false}, {"", "", false},         {"", "SPY", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SameSymbol(c.a, c.b), c.same) << c.a << " " << c.b;
}
