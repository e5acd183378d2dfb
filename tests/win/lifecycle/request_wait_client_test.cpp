// The waits of a request or a log-on, on the whole client against the feed
// service: the window goes on answering and painting while the service keeps
// silent, a second request or log-on meanwhile is refused, a lost connection
// ends the wait, and so does a library that stops being ready, a time-out
// says so in the status, and closing the window during a wait ends the
// program cleanly. What a wait lets in leaves the load's state alone: a
// dialog or a command that would change it is unavailable until the load has
// ended (greyed, disabled, refused; nothing of it runs later), the cleared
// records are not shown, a timer's load waits for an open box or dialog and
// for the chart's mouse, a timer asked for by an ended session is not armed,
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
#include "symbol_dialog.h"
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

    // The service's log holds SPY's interest after the last history request.
    bool SpyInterestAfterTheLastRequest() {
        const std::vector<std::string> log = service_->Log();
        int lastRequest = -1;
        int interest = -1;
        for (int k = 0; k < int(log.size()); ++k) {
            if (log[k].rfind("request symbol=", 0) == 0) lastRequest = k;
            if (log[k].rfind("interest-set symbol=SPY ", 0) == 0) interest = k;
        }
        return interest > lastRequest;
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
            // The program counts SPY as watched before its library has sent
            // the interest: wait until the service has it from the reconnect's
            // load, which sends it after its last set.
            EXPECT_TRUE(winharness::PumpUntil([&] { return SpyInterestAfterTheLastRequest(); }, 10000))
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
// Commands chosen during the load before it (a dialog, the lines cleared, a
// save) were refused: none of them runs after it, before the close or
// log-off or instead of it, and SPY's line stays in its file.
TEST_F(RequestWaitTest, ACloseOrALogOffDuringAWaitEndsTheWaitAndRunsAfterIt) {
    SCOPED_TRACE(Program::kName);
    const struct {
        const char* what;
        bool close;
    } cases[] = {{"close", true}, {"log-off", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service_->Command("history normal");
        StartShowingSpy();
        ASSERT_FALSE(HasFatalFailure());
        // A line more than SPY's file held (a case before may have left one).
        program_->DrawLineAcrossTheChart();
        const int lines = program_->LinesHeld();
        ASSERT_GE(lines, 1);
        program_->Waits().historyPolls = 1200;  // a minute: longer than the test waits
        service_->Command("history silent");
        service_->ClearLog();
        winharness::DialogDriver dialogs;
        program_->IgnoreOwnDialogs(dialogs);
        winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
        for (UINT command : {Program::kParametersCommand, Program::kClearAllCommand, Program::kSaveWindowPositionCommand})
            PostMessageA(program_->main(), WM_COMMAND, command, 0);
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
            winharness::PumpPending();
            EXPECT_FALSE(program_->Closed());
            EXPECT_FALSE(program_->Online());
            EXPECT_EQ(program_->Status(), "Offline");
        }
        EXPECT_EQ(program_->Session().requestRunning, 0);
        // Both libraries were stopped, after the one request the load sent.
        EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 3000))
            << ::testing::PrintToString(service_->Log());
        EXPECT_TRUE(service_->WaitForLog("stop channel=st user=trader", 3000));
        EXPECT_EQ(service_->CountLog("request symbol="), 1);
        EXPECT_TRUE(dialogs.Seen().empty()) << dialogs.Seen().front().caption;
        EXPECT_EQ(program_->LinesInFile(), lines);
        winharness::ClearQuit();
        EndClient();
    }
}

// Every input unavailable while a load runs (the table is the driver's, written
// out apart from the program's list): during a load its menu item is greyed
// when the menu opens, its button or box is disabled, and its command, sent
// all the same (as another window or a queued click would), is refused. What
// the load relies on is as a load with nothing chosen leaves it, and nothing
// runs once the load has ended: no dialog, no file written, the lines, the
// model, the limits and the lists as they were. Then everything is available
// again.
TEST_F(RequestWaitTest, EveryInputUnavailableDuringALoadIsGreyedOrDisabledAndRefused) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(100);
    ASSERT_FALSE(HasFatalFailure());
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    HWND main = program_->main();
    // One load with nothing chosen: what each row's load must leave.
    auto load = [&](const std::function<void()>& duringTheLoad) {
        program_->ClearDataWindow();
        g_during.onProbe = [&] {
            g_during.onProbe = nullptr;
            duringTheLoad();
        };
        winharness::PressKey(main, VK_F4, winharness::Via::Post);
        PostMessageA(main, kProbe, 0, 0);
        const bool shown = PumpUntilSpyIsShownAgain();
        winharness::PumpPending();
        return shown;
    };
    ASSERT_TRUE(load([] {}));
    std::string asLoaded = program_->LoadReliesOn();
    ASSERT_EQ(program_->LinesHeld(), 1);
    for (const auto& input : program_->UnavailableInputs()) {
        SCOPED_TRACE(input.name);
        if (input.prepare) {
            input.prepare();
            ASSERT_TRUE(load([] {}));
            asLoaded = program_->LoadReliesOn();
        }
        bool chosen = false;
        int greyed = -2;
        bool enabled = true;
        ASSERT_TRUE(load([&] {
            chosen = program_->Session().requestRunning != 0;
            if (input.command != 0) greyed = program_->MenuItemGreyed(input.command);
            if (input.control != nullptr) enabled = IsWindowEnabled(input.control) != FALSE;
            if (input.command != 0) SendMessageA(input.to, WM_COMMAND, input.command, 0);
            if (input.key != 0) winharness::PressKey(main, input.key);
        })) << ::testing::PrintToString(service_->Log());
        EXPECT_TRUE(chosen);
        if (input.command != 0) EXPECT_EQ(greyed, input.menuItem ? 1 : -1);
        if (input.control != nullptr) EXPECT_FALSE(enabled);
        EXPECT_EQ(program_->LoadReliesOn(), asLoaded);
        EXPECT_TRUE(dialogs.Seen().empty()) << dialogs.Seen().front().caption;
        // Available again.
        if (input.menuItem) EXPECT_EQ(program_->MenuItemGreyed(input.command), 0);
        if (input.control != nullptr) EXPECT_TRUE(IsWindowEnabled(input.control));
    }
}

// Clear All chosen while F3 loads another symbol, pressed twice, and Clear
// Last: the window still shows SPY's lines, so none of them may empty the
// other symbol's lines it is loading (they did, once the load had ended).
// Both symbols' files and the lines shown after the load are as they were.
TEST_F(RequestWaitTest, ClearingChosenDuringALoadOfAnotherSymbolLeavesBothSymbolsLines) {
    SCOPED_TRACE(Program::kName);
    service_->Command("history normal");
    StartShowingSpy();
    ASSERT_FALSE(HasFatalFailure());
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    HWND main = program_->main();
    const std::string other = Program::kOtherSymbol;
    // Two lines on the other symbol, one on SPY, each written by the switch.
    program_->AskForOtherSymbol(dialogs);
    ASSERT_TRUE(winharness::PumpUntil([&] { return program_->ShowsLive(other); }, 10000));
    program_->DrawLineAcrossTheChart();
    program_->DrawLineAcrossTheChart();
    ASSERT_EQ(program_->LinesHeld(), 2);
    program_->AskForSpy(dialogs);
    ASSERT_TRUE(winharness::PumpUntil([&] { return program_->ShowsSpyLive(); }, 10000));
    program_->DrawLineAcrossTheChart();
    ASSERT_EQ(program_->LinesHeld(), 1);
    ASSERT_EQ(program_->LinesInFileOf(other.c_str()), 2);

    service_->Command("history delay 300");
    g_during.onProbe = [&] {
        g_during.onProbe = nullptr;
        for (UINT command : {Program::kClearAllCommand, Program::kClearAllCommand, Program::kClearLastCommand})
            PostMessageA(main, WM_COMMAND, command, 0);
    };
    program_->AskForOtherSymbol(dialogs);
    PostMessageA(main, kProbe, 0, 0);
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return program_->Session().requestRunning == 0 && program_->ShowsLive(other); }, 20000))
        << ::testing::PrintToString(service_->Log());
    winharness::PumpPending();
    ASSERT_GE(g_during.probes, 1);
    EXPECT_EQ(program_->LinesHeld(), 2);
    EXPECT_EQ(program_->LinesInFileOf(other.c_str()), 2);
    EXPECT_EQ(program_->LinesInFile(), 1);
    EXPECT_EQ(dialogs.Seen().size(), Program::kSymbolDialogs);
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

// A load a timer starts (a reconnect, the roll) waits while a box or dialog
// of the program is open, owned or not (an ownerless box disables no window,
// and the load ran inside it), and while the chart's mouse is held (a line
// being drawn was saved cut short where the mouse was when the load began).
// Once the box is closed or the mouse released, the timer loads the symbol.
TEST_F(RequestWaitTest, ALoadATimerStartsWaitsForEveryBoxAndForTheChartsMouse) {
    enum class Holder { kOwnedDialog, kOwnerlessBox, kCrosshair, kLineBeingDrawn };
    const struct {
        const char* what;
        Holder holder;
        int lines;  // on the chart once the timer's load is in
    } cases[] = {
        {"the parameters dialog", Holder::kOwnedDialog, 1},
        {"the Bursts box's ownerless box", Holder::kOwnerlessBox, 1},
        {"the crosshair held", Holder::kCrosshair, 1},
        {"a line being drawn", Holder::kLineBeingDrawn, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Program::kName) + ": " + c.what);
        // Nothing of the case before: its lines are in SPY's file.
        std::error_code ignored;
        for (const char* folder : {"Trendlines", "DataSets"}) std::filesystem::remove_all(InFolder(folder), ignored);
        StartShowingSpyWithALineThenSlowHistory(0);
        ASSERT_FALSE(HasFatalFailure());
        int requestsWhileHeld = -1;
        auto fireTheTimer = [&] {
            program_->ArmRollTimer();
            program_->FireRollTimer();
            requestsWhileHeld = service_->CountLog("request symbol=");
        };
        winharness::DialogDriver dialogs;
        program_->IgnoreOwnDialogs(dialogs);
        const HWND chart = program_->chart();
        RECT client{};
        GetClientRect(chart, &client);
        const int x1 = client.right / 4, y1 = client.bottom / 4, x2 = client.right / 2, y2 = client.bottom / 3;
        switch (c.holder) {
        case Holder::kOwnedDialog:
        case Holder::kOwnerlessBox:
            dialogs.Expect(c.holder == Holder::kOwnedDialog ? "System Settings" : kNoBurstFilesCaption,
                           [&](winharness::Dialog& d) {
                               fireTheTimer();
                               // Cancel: the dialog's Ok would write settings the next case reads.
                               d.Command(c.holder == Holder::kOwnedDialog ? IDCANCEL : IDOK);
                           });
            if (c.holder == Holder::kOwnedDialog) winharness::MenuCommand(program_->main(), Program::kParametersCommand);
            if (c.holder == Holder::kOwnerlessBox) ASSERT_TRUE(winharness::ClickButton(program_->BurstsBox()));
            ASSERT_TRUE(winharness::PumpUntil([&] { return !dialogs.Seen().empty(); }, 5000));
            ASSERT_EQ(dialogs.Seen().size(), 1u);
            EXPECT_FALSE(dialogs.Seen()[0].forcedClosed);
            break;
        case Holder::kCrosshair:
            winharness::RightDown(chart, x1, y1, MK_RBUTTON);
            winharness::MouseMove(chart, x2, y2, MK_RBUTTON);
            fireTheTimer();
            winharness::RightUp(chart, x2, y2);
            break;
        case Holder::kLineBeingDrawn:
            winharness::RightDown(chart, x1, y1, MK_RBUTTON);
            winharness::LeftDown(chart, x1, y1, MK_RBUTTON | MK_LBUTTON);
            winharness::MouseMove(chart, (x1 + x2) / 2, (y1 + y2) / 2, MK_RBUTTON | MK_LBUTTON);
            fireTheTimer();
            winharness::MouseMove(chart, x2, y2, MK_RBUTTON | MK_LBUTTON);
            winharness::LeftUp(chart, x2, y2, MK_RBUTTON);
            winharness::RightUp(chart, x2, y2);
            break;
        }
        EXPECT_EQ(requestsWhileHeld, 0);
        EXPECT_TRUE(winharness::PumpUntil(
            [&] { return service_->CountLog(Program::kSpyRequest) >= 1 && program_->ShowsSpyLive(); }, 10000))
            << ::testing::PrintToString(service_->Log());
        EXPECT_EQ(program_->LinesHeld(), c.lines);
        EXPECT_EQ(program_->LinesInFile(), c.lines);
        EndClient();
    }
}

// A load that starts anyway while a line is being drawn (a key, which the
// timers' wait does not hold) ends the gesture first: the unfinished line is
// dropped, not saved where the mouse was, and the release that follows on the
// newly loaded chart draws nothing.
TEST_F(RequestWaitTest, ALoadFromAKeyWhileALineIsBeingDrawnDropsTheUnfinishedLine) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyWithALineThenSlowHistory(0);
    ASSERT_FALSE(HasFatalFailure());
    const HWND chart = program_->chart();
    RECT client{};
    GetClientRect(chart, &client);
    const int x1 = client.right / 4, y1 = client.bottom / 4, x2 = client.right / 2, y2 = client.bottom / 3;
    winharness::RightDown(chart, x1, y1, MK_RBUTTON);
    winharness::LeftDown(chart, x1, y1, MK_RBUTTON | MK_LBUTTON);
    winharness::MouseMove(chart, x2, y2, MK_RBUTTON | MK_LBUTTON);
    ASSERT_EQ(program_->LinesHeld(), 2);  // the line being drawn
    winharness::PressKey(program_->main(), VK_F4, winharness::Via::Post);
    ASSERT_TRUE(winharness::PumpUntil([&] { return service_->CountLog(Program::kSpyRequest) >= 1; }, 10000));
    ASSERT_TRUE(PumpUntilSpyIsShownAgain());
    EXPECT_FALSE(program_->GestureHeld());
    EXPECT_EQ(program_->LinesHeld(), 1);
    EXPECT_EQ(program_->LinesInFile(), 1);
    winharness::MouseMove(chart, client.right * 2 / 3, y2, MK_RBUTTON | MK_LBUTTON);
    winharness::LeftUp(chart, client.right * 2 / 3, y2, MK_RBUTTON);
    winharness::RightUp(chart, client.right * 2 / 3, y2);
    winharness::PumpPending();
    EXPECT_EQ(program_->LinesHeld(), 1);
    SendMessageA(program_->main(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(program_->Closed());
    EXPECT_EQ(program_->LinesInFile(), 1);
}

// A timer a feed thread asked for in a session that has ended since (the
// arm was posted before a log-off that was handled first) arms nothing; one
// asked for in the session that runs arms its timer.
TEST_F(RequestWaitTest, ATimerArmOfASessionThatHasEndedArmsNothing) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpy();
    ASSERT_FALSE(HasFatalFailure());
    HWND main = program_->main();
    const uint16_t before = program_->Session().sessionsEnded;
    // A period longer than the test: the timer is looked at, never fired.
    const LPARAM period = 10 * 60 * 1000;
    PostMessageA(main, WM_ARM_FEED_TIMER, FeedTimerArm(TIMER_RECONNECT, before), period);
    winharness::PumpPending();
    EXPECT_TRUE(KillTimer(main, TIMER_RECONNECT));
    winharness::PressKey(main, VK_F2, winharness::Via::Post);
    ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Offline"; }, 5000)) << program_->Status();
    PostMessageA(main, WM_ARM_FEED_TIMER, FeedTimerArm(TIMER_RECONNECT, before), period);
    winharness::PumpPending();
    EXPECT_FALSE(KillTimer(main, TIMER_RECONNECT));
    PostMessageA(main, WM_ARM_FEED_TIMER, FeedTimerArm(TIMER_RECONNECT, program_->Session().sessionsEnded), period);
    winharness::PumpPending();
    EXPECT_TRUE(KillTimer(main, TIMER_RECONNECT));
}

// The symbol the window's caption names, the text before " - ".
std::string CaptionSymbol(HWND main) {
    const std::string caption = winharness::WindowText(main);
    return caption.substr(0, caption.find(" - "));
}

// The caption and the strip name the same symbol while a new symbol loads,
// after a log-off ended that load, and after the next log-on.
TEST_F(RequestWaitTest, TheCaptionAndTheStripNameTheSameSymbolThroughALoadEndedByALogOff) {
    SCOPED_TRACE(Program::kName);
    StartShowingSpyThenSilence(1200);  // a minute: longer than the test waits
    ASSERT_FALSE(HasFatalFailure());
    HWND main = program_->main();
    ASSERT_EQ(CaptionSymbol(main), "SPY");
    ASSERT_EQ(winharness::WindowText(program_->SymbolField()), "SPY");
    winharness::DialogDriver dialogs;
    program_->IgnoreOwnDialogs(dialogs);
    dialogs.Expect("New Issue", [&](winharness::Dialog& d) {
        d.SetItemText(IDC_GETSYM_SYMBOL, "QQQ");
        d.Command(IDOK);
        // Taken once the load waits.
        PostMessageA(main, kProbe, 0, 0);
    });
    std::string captionDuring, stripDuring;
    g_during.onProbe = [&] {
        if (service_->CountLog("request symbol=QQQ") == 0) {
            PostMessageA(main, kProbe, 0, 0);
            return;
        }
        g_during.onProbe = nullptr;
        captionDuring = CaptionSymbol(main);
        stripDuring = winharness::WindowText(program_->SymbolField());
        winharness::PressKey(main, VK_F2, winharness::Via::Post);
    };
    winharness::PressKey(main, VK_F3, winharness::Via::Post);
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return g_during.onProbe == nullptr && program_->Session().requestRunning == 0 &&
                     program_->Status() == "Offline"; },
        15000))
        << program_->Status() << " " << ::testing::PrintToString(service_->Log());
    winharness::PumpPending();
    EXPECT_EQ(captionDuring, stripDuring);
    EXPECT_EQ(CaptionSymbol(main), winharness::WindowText(program_->SymbolField()));
    service_->Command("history normal");
    winharness::PressKey(main, VK_F1, winharness::Via::Post);
    ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Online(); }, 10000)) << program_->Status();
    winharness::PumpPending();
    EXPECT_EQ(CaptionSymbol(main), winharness::WindowText(program_->SymbolField()));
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
