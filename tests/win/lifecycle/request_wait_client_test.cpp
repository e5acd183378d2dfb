// The waits of a request or a log-on, on the whole client against the feed
// service: the window goes on answering and painting while the service keeps
// silent, a second request or log-on meanwhile is refused, a lost connection
// ends the wait, and so does a library that stops being ready, a time-out
// says so in the status, and closing the window during a wait ends the
// program cleanly. What a wait lets in leaves the load's state alone: a
// dialog or a command that would change it waits for the load's end, the
// cleared records are not shown, a timer's load waits for an open dialog,
// and F2 during a log-on ends it as a log-off.
//
// Built once per program, with the program's driver, like the lifecycle table.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "burst_day_files.h"
#include "history_outcome.h"
#include "program.h"
#include "whole_client_fixture.h"
#include "winharness.h"

namespace {

// A message of the test's own, posted to the main window and taken by the
// recorder before the window sees it.
constexpr UINT kProbe = WM_APP + 0x3E0;

// What the program's windows did while a request sequence (or log-on) ran,
// that is inside one of its waits.
struct DuringWait {
    const FeedSessionState* session = nullptr;
    HWND chart = nullptr;
    WNDPROC mainProc = nullptr;
    WNDPROC chartProc = nullptr;
    int probes = 0;  // posted probes the main window took while waiting
    int paints = 0;  // chart paints while waiting
    // What a test does when a probe arrives during the wait (after the count).
    std::function<void()> onProbe;
    bool Waiting() const { return session != nullptr && session->requestRunning != 0; }
};
DuringWait g_during;

// Every text the status field was given, in order.
std::vector<std::string> g_statusTexts;
WNDPROC g_statusProc = nullptr;
HWND g_statusField = nullptr;
// When the status field is given this text, the service is told to answer no
// history request from then on: the load shows it before it sends the request.
const char* g_silenceAt = nullptr;
FeedService* g_silencedService = nullptr;

LRESULT CALLBACK RecordingStatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0) {
        g_statusTexts.emplace_back(reinterpret_cast<const char*>(lParam));
        if (g_silenceAt != nullptr && g_statusTexts.back() == g_silenceAt) {
            g_silencedService->Command("history silent");
            g_silenceAt = nullptr;
        }
    }
    return CallWindowProcA(g_statusProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RecordingMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        if (g_during.Waiting()) {
            ++g_during.probes;
            // The answer to the probe: the chart draws again, still within the wait.
            InvalidateRect(g_during.chart, nullptr, FALSE);
            // A copy runs: the test's action may replace or clear its own.
            if (const std::function<void()> action = g_during.onProbe) action();
        }
        return 0;
    }
    return CallWindowProcA(g_during.mainProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK RecordingChartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT && g_during.Waiting()) ++g_during.paints;
    return CallWindowProcA(g_during.chartProc, hwnd, message, wParam, lParam);
}

class RequestWaitTest : public win_test::WholeClientFixture {
protected:
    const char* FolderPrefix() const override { return Program::kFolderPrefix; }
    void EndClient() override {
        // The window procedures are the program's own again before it closes.
        if (program_ != nullptr && IsWindow(program_->main()) && g_during.mainProc != nullptr) {
            SetWindowLongPtrA(program_->main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_during.mainProc));
            SetWindowLongPtrA(g_during.chart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_during.chartProc));
            if (g_statusProc != nullptr)
                SetWindowLongPtrA(g_statusField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_statusProc));
        }
        g_during = DuringWait{};
        g_statusTexts.clear();
        g_statusProc = nullptr;
        g_statusField = nullptr;
        g_silenceAt = nullptr;
        g_silencedService = nullptr;
        program_.reset();
    }

    void StartShowingSpy() {
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(program_->StartShowingSpy()) << ::testing::PrintToString(service_->Log());
        winharness::PumpPending();
        g_during = DuringWait{};
        g_during.session = &program_->Session();
        g_during.chart = program_->chart();
        g_during.mainProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            program_->main(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingMainProc)));
        g_during.chartProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(g_during.chart, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingChartProc)));
    }

    // Showing SPY, then the service takes every history request and answers
    // none; a sending waits `historyPolls` x 50 ms.
    void StartShowingSpyThenSilence(int historyPolls) {
        service_->Command("history normal");
        StartShowingSpy();
        if (HasFatalFailure()) return;
        program_->Waits().historyPolls = historyPolls;
        service_->Command("history silent");
        service_->ClearLog();
    }

    // Records what the status field shows from now on.
    void RecordStatusField() {
        g_statusTexts.clear();
        g_statusField = program_->StatusField();
        g_statusProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(g_statusField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingStatusProc)));
    }

    // Queues `key` and, behind it, what the window must handle while the wait
    // that key starts goes on: the probe, and the same key again.
    void QueueKeyThenProbeAndKeyAgain(UINT key) {
        winharness::PressKey(program_->main(), key, winharness::Via::Post);
        PostMessageA(program_->main(), kProbe, 0, 0);
        winharness::PressKey(program_->main(), key, winharness::Via::Post);
    }

    // Showing SPY with a line drawn and its file written, then the service
    // answers each history request `ms` late.
    void StartShowingSpyWithALineThenSlowHistory(int ms) {
        service_->Command("history normal");
        StartShowingSpy();
        if (HasFatalFailure()) return;
        program_->DrawLineAcrossTheChart();
        ASSERT_EQ(program_->LinesHeld(), 1);
        service_->Command("history delay " + std::to_string(ms));
        service_->ClearLog();
    }

    // Until the load that F4 started has ended with SPY shown and live.
    bool PumpUntilSpyIsShownAgain() {
        return winharness::PumpUntil(
            [&] { return program_->Session().requestRunning == 0 && program_->ShowsSpyLive(); }, 20000);
    }

    // Pumps until `started` held and no sequence runs any more.
    template <class Started>
    bool PumpUntilTheWaitEnded(Started started, int ms) {
        return winharness::PumpUntil([&] { return started() && program_->Session().requestRunning == 0; }, ms);
    }

    std::unique_ptr<Program> program_;
};

TEST_F(RequestWaitTest, ASilentServiceLeavesTheWindowAnsweringAndIsToldAsNoAnswer) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyThenSilence(20);  // 1 s a sending
    ASSERT_FALSE(HasFatalFailure());
    QueueKeyThenProbeAndKeyAgain(VK_F4);
    ASSERT_TRUE(PumpUntilTheWaitEnded([&] { return service_->CountLog("result=silent") >= 1; }, 20000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_GE(g_during.probes, 1);
    EXPECT_GE(g_during.paints, 1);
    // The second F4 came during the first load and was refused: one load's
    // requests, no more.
    EXPECT_EQ(service_->CountLog("request symbol="), Program::kRequestsOfASilentLoad)
        << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(program_->Status(), kNoAnswerStatus);
}

TEST_F(RequestWaitTest, ALogOnWaitLeavesTheWindowAnsweringAndASecondLogOnIsRefused) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpy();
    winharness::PressKey(program_->main(), VK_F2, winharness::Via::Post);
    ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Offline"; }, 5000)) << program_->Status();
    program_->Waits().connectPolls = 150;  // 1.5 s
    service_->Command("login both silent");
    service_->ClearLog();
    QueueKeyThenProbeAndKeyAgain(VK_F1);
    ASSERT_TRUE(PumpUntilTheWaitEnded([&] { return service_->CountLog("login channel=bd") >= 1; }, 10000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_GE(g_during.probes, 1);
    EXPECT_GE(g_during.paints, 1);
    EXPECT_EQ(service_->CountLog("login channel=bd"), 1) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(program_->Status(), "Service Unavailable");
}

TEST_F(RequestWaitTest, ALostConnectionEndsTheWaitAndKeepsItsStatus) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyThenSilence(1200);  // a minute: longer than the test waits
    ASSERT_FALSE(HasFatalFailure());
    std::thread dropDuringTheWait([this] {
        if (service_->WaitForLog("result=silent", 10000)) service_->Command("drop both 2");
    });
    winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
    const bool ended = PumpUntilTheWaitEnded([&] { return service_->CountLog("drop channel=bd") >= 1; }, 20000);
    dropDuringTheWait.join();
    ASSERT_TRUE(ended) << ::testing::PrintToString(service_->Log());
    EXPECT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Service Dropped"; }, 3000))
        << program_->Status();
    // Nothing more is asked of the lost service.
    EXPECT_EQ(service_->CountLog("request symbol="), 1) << ::testing::PrintToString(service_->Log());
}

// A library that stops being ready while a load waits has lost the request
// with the connection it went out on, even when it is back before the load
// looks again: the load ends as it does when the connection goes. The
// status goes on saying "Reconnecting", nothing tells of a failed symbol,
// nothing more is sent to the library meanwhile (neither the request again
// nor the breadth client's further record sets) and nothing is armed to load
// again; once the library is back, the reconnect loads the symbol once. A
// breadth load that loses the library at its advancing set fails whole too:
// it asks for none of the sets after it, and watches nothing.
TEST_F(RequestWaitTest, ALibraryThatStopsBeingReadyEndsTheWaitAsALostConnection) {
    SCOPED_TRACE(Program::kName);
    const struct {
        const char* how;
        bool backBeforeTheNextLook;
        bool atTheAdvanceSet;  // else at the load's first request
    } cases[] = {
        {"the library retries until the service takes it again", false, false},
        {"the library is back before the load looks again", true, false},
        {"the library is lost at the advancing set and back before the load looks again", true, true},
    };
    for (const auto& c : cases) {
        const char* lostAt = c.atTheAdvanceSet ? Program::kAdvanceSetStatus : nullptr;
        if (c.atTheAdvanceSet && lostAt == nullptr) continue;  // the program loads no such set
        SCOPED_TRACE(c.how);
        service_->Command("accept on");
        StartShowingSpyThenSilence(200);  // 10 s a sending
        ASSERT_FALSE(HasFatalFailure());
        if (lostAt != nullptr) {
            // The sets before it are answered.
            service_->Command("history normal");
            g_silenceAt = lostAt;
            g_silencedService = service_.get();
        }
        if (c.backBeforeTheNextLook) {
            // The load looks every 2 s: the library is back within one look.
            program_->Waits().historyPollMs = 2000;
            program_->Waits().historyPolls = 5;
        }
        RecordStatusField();
        winharness::DialogDriver noBox;
        program_->IgnoreOwnDialogs(noBox);
        std::thread dropDuringTheWait([&] {
            if (!service_->WaitForLog("result=silent", 10000)) return;
            if (!c.backBeforeTheNextLook) service_->Command("accept off");
            service_->Command("drop bd");
            if (c.backBeforeTheNextLook) service_->Command("history normal");
        });
        winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
        const bool ended = PumpUntilTheWaitEnded([&] { return service_->CountLog("drop channel=bd") >= 1; }, 30000);
        dropDuringTheWait.join();
        ASSERT_TRUE(ended) << ::testing::PrintToString(service_->Log());
        if (!c.backBeforeTheNextLook) {
            winharness::PumpPending();
            EXPECT_EQ(program_->Status(), "Reconnecting");
            EXPECT_EQ(winharness::WindowText(program_->StatusField()), "Reconnecting");
            EXPECT_EQ(service_->CountLog("request symbol="), 1) << ::testing::PrintToString(service_->Log());
            EXPECT_FALSE(program_->KillReloadTimers());
            service_->Command("history normal");
            service_->Command("accept on");
        }
        EXPECT_TRUE(winharness::PumpUntil(
            [&] { return service_->CountLog(Program::kSpyRequest) >= 2 && program_->ShowsSpyLive(); }, 15000))
            << ::testing::PrintToString(service_->Log());
        winharness::PumpPending();
        // The silent request and the reconnect's: nothing loads SPY again.
        EXPECT_EQ(service_->CountLog(Program::kSpyRequest), 2) << ::testing::PrintToString(service_->Log());
        if (lostAt != nullptr) {
            // The lost load's sets up to the lost one, then the reconnect's
            // load; only the reconnect's load watches SPY.
            EXPECT_EQ(service_->CountLog("request symbol="),
                      Program::kSetsBeforeTheAdvanceSet + 1 + Program::kRequestsOfASilentLoad)
                << ::testing::PrintToString(service_->Log());
            EXPECT_EQ(service_->CountLog("interest-set symbol=SPY "), 1) << ::testing::PrintToString(service_->Log());
        }
        EXPECT_FALSE(program_->KillReloadTimers());
        EXPECT_NE(program_->Status(), "Reconnecting");
        EXPECT_TRUE(noBox.Seen().empty());
        for (const std::string& shown : g_statusTexts) {
            EXPECT_NE(shown, "Unrecognized Symbol!");
            EXPECT_NE(shown, "No Data For Symbol");
            EXPECT_NE(shown, kNoAnswerStatus);
        }
        EndClient();
    }
}

// What a close or a log-off takes away is not pulled from under the load
// that waits: the wait ends, the load unwinds, then the close or log-off runs.
TEST_F(RequestWaitTest, ACloseOrALogOffDuringAWaitEndsTheWaitAndRunsAfterIt) {
    SCOPED_TRACE(Program::kName);
    const struct {
        const char* what;
        bool close;
    } cases[] = {{"close", true}, {"log-off", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartShowingSpyThenSilence(1200);  // a minute: longer than the test waits
        ASSERT_FALSE(HasFatalFailure());
        winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
        if (c.close) {
            PostMessageA(program_->main(), WM_CLOSE, 0, 0);
            int code = -1;
            ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::QuitReceived(&code); }, 15000))
                << ::testing::PrintToString(service_->Log());
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(program_->Closed());
        } else {
            winharness::PressKey(program_->main(), VK_F2, winharness::Via::Post);
            ASSERT_TRUE(winharness::PumpUntil(
                [&] { return program_->Session().requestRunning == 0 && program_->Status() == "Offline"; }, 15000))
                << program_->Status() << " " << ::testing::PrintToString(service_->Log());
            EXPECT_FALSE(program_->Closed());
            EXPECT_FALSE(program_->Online());
        }
        EXPECT_EQ(program_->Session().requestRunning, 0);
        // Both libraries were stopped, after the one request the load sent.
        EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 3000))
            << ::testing::PrintToString(service_->Log());
        EXPECT_TRUE(service_->WaitForLog("stop channel=st user=trader", 3000));
        EXPECT_EQ(service_->CountLog("request symbol="), 1);
        winharness::ClearQuit();
    }
}

// A dialog chosen during a load opens once the load has ended: its Ok would
// change what the load relies on (the trade-flow client's parameters dialog
// took the load's history flag, and the line was lost for good).
TEST_F(RequestWaitTest, ASettingsDialogChosenDuringALoadOpensAfterItAndTheLineStays) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(300);
    ASSERT_FALSE(HasFatalFailure());
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    bool openedDuringTheLoad = false;
    dialogs.Expect("System Settings", [&](winharness::Dialog& d) {
        openedDuringTheLoad = program_->Session().requestRunning != 0;
        d.Command(IDOK);
    });
    winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
    PostMessageA(program_->main(), WM_COMMAND, Program::kParametersCommand, 0);
    ASSERT_TRUE(winharness::PumpUntil([&] { return !dialogs.Seen().empty(); }, 20000))
        << ::testing::PrintToString(service_->Log());
    ASSERT_TRUE(PumpUntilSpyIsShownAgain());
    EXPECT_FALSE(openedDuringTheLoad);
    EXPECT_EQ(program_->LinesHeld(), 1);
    SendMessageA(program_->main(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(program_->Closed());
    EXPECT_EQ(program_->LinesInFile(), 1);
}

// Every dialog of the menu chosen during one load, and the strip's Bursts box
// (its counting finds no burst file here and says so in a box): none opens
// while the load runs (a modal dialog would hold its wait below it); after it
// they open in the order chosen, one at a time.
TEST_F(RequestWaitTest, EveryDialogChosenDuringALoadOpensAfterItOneAtATime) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(300);
    ASSERT_FALSE(HasFatalFailure());
    auto commands = Program::DialogCommands();
    commands.push_back({0, kNoBurstFilesCaption});  // 0: the Bursts box
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    std::vector<std::string> duringTheLoad;
    std::vector<std::string> overAnother;
    for (const auto& c : commands) {
        dialogs.Expect(c.caption, [&, caption = std::string(c.caption)](winharness::Dialog& d) {
            if (program_->Session().requestRunning != 0) duringTheLoad.push_back(caption);
            for (const auto& other : commands) {
                HWND open = FindWindowA(nullptr, other.caption);
                if (other.caption != caption && open != nullptr && IsWindowVisible(open))
                    overAnother.push_back(caption + " over " + other.caption);
            }
            d.Command(IDCANCEL);
        });
    }
    winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
    for (const auto& c : commands) {
        if (c.id != 0) PostMessageA(program_->main(), WM_COMMAND, c.id, 0);
        if (c.id == 0) PostMessageA(program_->BurstsBox(), BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(winharness::PumpUntil([&] { return dialogs.Seen().size() >= commands.size(); }, 30000))
        << dialogs.Seen().size() << " of " << commands.size();
    ASSERT_TRUE(PumpUntilSpyIsShownAgain());
    EXPECT_EQ(duringTheLoad, std::vector<std::string>{});
    EXPECT_EQ(overAnother, std::vector<std::string>{});
    ASSERT_EQ(dialogs.Seen().size(), commands.size());
    for (size_t k = 0; k < commands.size(); ++k) {
        EXPECT_EQ(dialogs.Seen()[k].caption, commands[k].caption);
        EXPECT_FALSE(dialogs.Seen()[k].forcedClosed) << commands[k].caption;
    }
    EXPECT_EQ(program_->LinesHeld(), 1);
}

// A redraw or a line drawn during a load: the records the load cleared are not
// shown as loaded (the chart showed "00:00" and zero figures), the strip keeps
// its figures, and a line drawn on the empty chart is not taken.
TEST_F(RequestWaitTest, ARedrawOrALineDuringALoadLeavesTheClearedRecordsUnshown) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(300);
    ASSERT_FALSE(HasFatalFailure());
    const std::string lastPrice = winharness::WindowText(program_->LastPriceField());
    ASSERT_FALSE(lastPrice.empty());
    bool shownAsLoaded = true;
    std::string lastPriceDuring;
    int linesDuring = -1;
    g_during.onProbe = [&] {
        g_during.onProbe = nullptr;
        program_->DrawLineAcrossTheChart();
        linesDuring = program_->LinesHeld();
        shownAsLoaded = program_->ChartLoaded();
        lastPriceDuring = winharness::WindowText(program_->LastPriceField());
    };
    winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
    PostMessageA(program_->main(), WM_COMMAND, Program::kRedrawingToggle, 0);
    PostMessageA(program_->main(), kProbe, 0, 0);
    ASSERT_TRUE(PumpUntilSpyIsShownAgain()) << ::testing::PrintToString(service_->Log());
    ASSERT_GE(g_during.probes, 1);
    EXPECT_FALSE(shownAsLoaded);
    EXPECT_EQ(lastPriceDuring, lastPrice);
    EXPECT_EQ(linesDuring, 0);
    EXPECT_EQ(program_->LinesHeld(), 1);  // the one in SPY's file
}

// A request asked for during a load is refused and changes nothing: no
// symbol dialog, and the window keeps its caption and its place (the
// breadth-model client's F3 moved it to the symbol's saved place).
TEST_F(RequestWaitTest, F3DuringALoadIsRefusedAndLeavesTheCaptionAndThePlace) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(300);
    ASSERT_FALSE(HasFatalFailure());
    HWND main = program_->main();
    // SPY's saved place, then the window elsewhere.
    SetWindowPos(main, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    winharness::MenuCommand(main, Program::kSaveWindowPositionCommand);
    SetWindowPos(main, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    winharness::PumpPending();
    RECT before{};
    GetWindowRect(main, &before);
    const std::string caption = winharness::WindowText(main);
    RECT during{};
    std::string captionDuring;
    g_during.onProbe = [&] {
        GetWindowRect(main, &during);
        captionDuring = winharness::WindowText(main);
    };
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    winharness::PressKey(main, VK_F4, winharness::Via::Post);
    winharness::PressKey(main, VK_F3, winharness::Via::Post);
    PostMessageA(main, kProbe, 0, 0);
    ASSERT_TRUE(PumpUntilSpyIsShownAgain());
    ASSERT_GE(g_during.probes, 1);
    EXPECT_TRUE(dialogs.Seen().empty());
    EXPECT_EQ(captionDuring, caption);
    EXPECT_EQ(during.left, before.left);
    EXPECT_EQ(during.top, before.top);
}

// A load a timer starts (a reconnect, the roll) while a dialog is open waits
// for the dialog: its Ok would land in the middle of the load.
TEST_F(RequestWaitTest, ALoadATimerStartsWaitsForAnOpenDialog) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(0);
    ASSERT_FALSE(HasFatalFailure());
    int requestsWhileOpen = -1;
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    dialogs.Expect("System Settings", [&](winharness::Dialog& d) {
        program_->ArmRollTimer();
        program_->FireRollTimer();
        requestsWhileOpen = service_->CountLog("request symbol=");
        d.Command(IDOK);
    });
    winharness::MenuCommand(program_->main(), Program::kParametersCommand);
    ASSERT_EQ(dialogs.Seen().size(), 1u);
    EXPECT_EQ(requestsWhileOpen, 0);
    // Once the dialog is closed, the timer loads the symbol.
    EXPECT_TRUE(winharness::PumpUntil(
        [&] { return service_->CountLog(Program::kSpyRequest) >= 1 && program_->ShowsSpyLive(); }, 10000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(program_->LinesHeld(), 1);
}

// F2 during a log-on ends it as a log-off: both libraries stop (one still
// waiting for its answer would log on later and stay logged on unseen), and
// the status says "Offline", not that the service is unavailable. A bar-data
// library that logged on by the time F2 ends the wait starts no streaming
// library after it.
TEST_F(RequestWaitTest, F2DuringALogOnEndsItAsALogOff) {
    SCOPED_TRACE(Program::kName);
    const struct {
        const char* slow;     // the library whose log-on the service answers late
        const char* command;  // how
        bool answeredFirst;   // F2 comes once the late answer is in, still within the wait
    } cases[] = {{"bar data", "login bd delay 1500", false},
                 {"streaming", "login st delay 1500", false},
                 {"bar data, in as F2 comes", "login bd delay 300", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        StartShowingSpy();
        ASSERT_FALSE(HasFatalFailure());
        HWND main = program_->main();
        winharness::PressKey(main, VK_F2, winharness::Via::Post);
        ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Offline"; }, 5000));
        program_->Waits().connectPolls = 500;  // 5 s: longer than the late answer
        service_->Command(c.command);
        service_->ClearLog();
        // F2 comes while the service holds the slow library's answer back.
        const bool streamingSlow = std::string(c.command).find(" st ") != std::string::npos;
        const char* held = streamingSlow ? "login-delayed channel=st" : "login-delayed channel=bd";
        bool answerSeen = false;
        const int startsBefore = program_->LibraryStarts();
        g_during.onProbe = [&] {
            if (service_->CountLog(held) == 0) {
                PostMessageA(main, kProbe, 0, 0);
                return;
            }
            g_during.onProbe = nullptr;
            if (!c.answeredFirst) {
                winharness::PressKey(main, VK_F2, winharness::Via::Post);
                return;
            }
            // This thread stays inside the wait until the library has its
            // answer (the wait counts its looks, not the time, so it goes on
            // after this); F2 is handled before the wait looks at the answer.
            const FeedSessionState& session = program_->Session();
            const ULONGLONG deadline = GetTickCount64() + 20000;
            while (session.barDataAnswered == 0 && GetTickCount64() < deadline) SwitchToThread();
            answerSeen = session.barDataAnswered != 0 && session.barDataReady != 0;
            winharness::PressKey(main, VK_F2, winharness::Via::Send);
        };
        winharness::PressKey(main, VK_F1, winharness::Via::Post);
        PostMessageA(main, kProbe, 0, 0);
        ASSERT_TRUE(winharness::PumpUntil(
            [&] { return program_->Session().requestRunning == 0 && g_during.onProbe == nullptr; }, 10000));
        winharness::PumpPending();
        EXPECT_EQ(program_->Status(), "Offline");
        EXPECT_FALSE(program_->Online());
        if (c.answeredFirst) EXPECT_TRUE(answerSeen);
        // The streaming library starts only after the bar-data library's wait.
        EXPECT_EQ(program_->LibraryStarts() - startsBefore, streamingSlow ? 2 : 1);
        // The late answer comes, and then nobody stays logged on.
        EXPECT_TRUE(service_->WaitForLog(streamingSlow ? "login channel=st user=trader app=" :
                                                        "login channel=bd user=trader app=", 5000))
            << ::testing::PrintToString(service_->Log());
        for (const char* channel : {"logins bd", "logins st"}) {
            std::string answer;
            EXPECT_TRUE(winharness::PumpUntil([&] { return (answer = service_->Command(channel)) == "OK 0"; }, 5000))
                << channel << ": " << answer << " " << ::testing::PrintToString(service_->Log());
        }
        // The next F1 logs on.
        service_->Command("login both normal");
        winharness::PressKey(main, VK_F1, winharness::Via::Post);
        EXPECT_TRUE(winharness::PumpUntil([&] { return program_->Online(); }, 10000)) << program_->Status();
        EndClient();
    }
}

}  // namespace
