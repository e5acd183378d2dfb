// One session lifecycle for both programs, checked on the whole client against
// the feed service: a log-off and log-on, an announced drop, a restarted
// service, an unknown symbol, a request while the libraries retry, Clear
// All, an interval button and the roll while a library retries, the roll
// itself and an empty symbol. After each the status tells what happened, the symbol shown is
// requested again where it should be and the chart is live, a line drawn
// before is in its file and back on the chart (a cleared one stays cleared),
// and no figure of the symbol before stays on the strip.
//
// The same table runs against each program: this file is built once per
// program, with the program's driver (tradeflow_program.h, breadth_program.h).
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "program.h"
#include "symbol_dialog.h"
#include "whole_client_fixture.h"
#include "winharness.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

constexpr const char* kNotConnected = "The system is not currently connected to a live source!";

// Every text the status field was given, in order.
std::vector<std::string> g_statusTexts;
WNDPROC g_statusProc = nullptr;

LRESULT CALLBACK RecordingStatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0) g_statusTexts.emplace_back(reinterpret_cast<const char*>(lParam));
    return CallWindowProcA(g_statusProc, hwnd, message, wParam, lParam);
}

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

enum class Event {
    kLogOffThenOn,
    kAnnouncedDropThenLogOn,
    kServiceRestarted,
    kUnknownSymbolThenRedraw,
    kReRequestWhileReconnecting,
    kClearAll,
    kIntervalWhileReconnecting,
    kRoll,
    kRollWhileReconnecting,
    kEmptySymbol,
};

class LifecycleTest : public win_test::WholeClientFixture {
protected:
    const char* FolderPrefix() const override { return Program::kFolderPrefix; }
    void EndClient() override { program_.reset(); }
    void TearDown() override {
        WholeClientFixture::TearDown();
        g_statusTexts.clear();
    }

    // A fresh program showing SPY, with nothing in its folder from the case before.
    void StartShowingSpy() {
        program_.reset();
        std::error_code ignored;
        for (const char* folder : {"Trendlines", "DataSets"}) std::filesystem::remove_all(InFolder(folder), ignored);
        program_ = std::make_unique<Program>();
        ASSERT_TRUE(program_->StartShowingSpy()) << ::testing::PrintToString(service_->Log());
        winharness::PumpPending();
    }

    void RecordStatusField() {
        g_statusTexts.clear();
        g_statusProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            program_->StatusField(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingStatusProc)));
    }

    int SpyRequests() { return service_->CountLog(Program::kSpyRequest); }

    // The files in the test's folder whose names hold `symbol`.
    std::vector<std::string> FilesNamedAfter(const std::string& symbol) {
        std::vector<std::string> found;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_, ignored))
            if (entry.path().filename().string().find(symbol) != std::string::npos)
                found.push_back(entry.path().string());
        return found;
    }

    // A live update of SPY reaches the chart's newest bar.
    void ExpectLive(double close) {
        char line[96];
        std::snprintf(line, sizeof line, "trade SPY 10:31:50 close=%.2f", close);
        // The client marks its interest when it asks for it; the service may
        // take the request a moment later, so the trade is sent until it
        // reaches one subscriber.
        std::string sent_to;
        ASSERT_TRUE(winharness::PumpUntil([&] { return (sent_to = service_->Command(line)) == "OK 1"; }, 5000))
            << line << ": " << sent_to;
        const double sent = std::strtod(std::strchr(line, '=') + 1, nullptr);
        EXPECT_TRUE(winharness::PumpUntil([&] { return std::fabs(program_->NewestClose() - sent) < 1e-9; }, 5000))
            << line << ": newest close " << program_->NewestClose();
        winharness::PumpPending();
    }

    // The texts appear in this order among those the status field showed.
    static void ExpectShownInOrder(const std::vector<std::string>& texts) {
        size_t at = 0;
        for (const std::string& text : texts) {
            while (at < g_statusTexts.size() && g_statusTexts[at] != text) ++at;
            EXPECT_LT(at, g_statusTexts.size()) << "\"" << text << "\" not shown in order among "
                                                << ::testing::PrintToString(g_statusTexts);
        }
    }

    void ExpectNoFigureOfTheSymbolBefore() {
        EXPECT_EQ(winharness::WindowText(program_->SymbolField()), "ZZZZ");
        for (HWND field : program_->Figures())
            EXPECT_TRUE(Blank(winharness::WindowText(field))) << "\"" << winharness::WindowText(field) << "\"";
        EXPECT_FALSE(program_->ChartLoaded());
    }

    void RunEvent(Event event) {
        HWND main = program_->main();
        switch (event) {
        case Event::kLogOffThenOn:
            winharness::KeyDown(main, VK_F2);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Offline"; }, 5000));
            winharness::KeyDown(main, VK_F1);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Online(); }, 10000));
            return;
        case Event::kAnnouncedDropThenLogOn:
            ASSERT_EQ(service_->Command("drop both 2").rfind("OK", 0), 0u);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Service Dropped"; }, 5000));
            EXPECT_FALSE(program_->Online());
            winharness::KeyDown(main, VK_F1);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Online(); }, 10000))
                << ::testing::PrintToString(service_->Log());
            return;
        case Event::kServiceRestarted: {
            service_->Stop();
            ASSERT_TRUE(winharness::PumpUntil(
                [&] { return program_->LibrariesLost() && program_->Status() == "Reconnecting"; }, 5000));
            std::string error;
            ASSERT_TRUE(service_->Start(&error)) << error;
            return;
        }
        case Event::kUnknownSymbolThenRedraw: {
            winharness::DialogDriver dialogs;
            program_->IgnoreOwnDialogs(dialogs);
            dialogs.Expect("New Issue", [](winharness::Dialog& d) {
                d.SetItemText(IDC_GETSYM_SYMBOL, "zzzz");
                d.Command(IDOK);
            });
            winharness::KeyDown(main, VK_F3);
            ASSERT_TRUE(winharness::PumpUntil(
                [&] {
                    return service_->CountLog("request symbol=ZZZZ") >= 1 &&
                           program_->Status() == "Unrecognized Symbol!";
                },
                10000));
            winharness::PumpPending();
            ExpectNoFigureOfTheSymbolBefore();
            // A redraw brings nothing of the symbol before back.
            winharness::KeyDown(main, VK_LEFT);
            winharness::PumpPending();
            ExpectNoFigureOfTheSymbolBefore();
            // Nor do the parameters' Ok, and the status goes on saying why.
            {
                winharness::DialogDriver parameters;
                program_->IgnoreOwnDialogs(parameters);
                parameters.Expect("System Settings", winharness::DialogDriver::Press(IDOK));
                winharness::MenuCommand(main, Program::kParametersCommand);
                ASSERT_EQ(parameters.Seen().size(), 1u);
            }
            winharness::PumpPending();
            ExpectNoFigureOfTheSymbolBefore();
            EXPECT_EQ(program_->Status(), "Unrecognized Symbol!");
            EXPECT_EQ(winharness::WindowText(program_->StatusField()), "Unrecognized Symbol!");
            // With no symbol shown, neither save for a symbol writes a file.
            winharness::MenuCommand(main, Program::kSaveForSymbolCommand);
            winharness::MenuCommand(main, Program::kSaveWindowPositionCommand);
            winharness::PumpPending();
            EXPECT_EQ(FilesNamedAfter("ZZZZ"), std::vector<std::string>{});
            return;
        }
        case Event::kReRequestWhileReconnecting: {
            ASSERT_EQ(service_->Command("admin bd 20").rfind("OK", 0), 0u);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Reconnecting"; }, 5000));
            {
                winharness::DialogDriver dialogs;
                program_->IgnoreOwnDialogs(dialogs);
                dialogs.Expect("Pendrake RQ Message", winharness::DialogDriver::Press(IDOK));
                winharness::KeyDown(main, VK_F4);
                ASSERT_EQ(dialogs.Seen().size(), 1u);
                EXPECT_EQ(dialogs.Seen()[0].text, kNotConnected);
            }
            // Refused like a request made offline: the chart, its symbol and
            // its lines stay, and so does the status.
            EXPECT_EQ(program_->Status(), "Reconnecting");
            EXPECT_EQ(winharness::WindowText(program_->StatusField()), "Reconnecting");
            EXPECT_TRUE(program_->ShowsSpyLive());
            EXPECT_EQ(program_->LinesHeld(), 1);
            EXPECT_EQ(service_->CountLog("request symbol="), 0);
            ASSERT_EQ(service_->Command("admin bd 21").rfind("OK", 0), 0u);
            return;
        }
        case Event::kClearAll:
            winharness::MenuCommand(main, Program::kClearAllCommand);
            winharness::PumpPending();
            return;
        case Event::kIntervalWhileReconnecting:
        case Event::kRollWhileReconnecting: {
            ASSERT_EQ(service_->Command("admin bd 20").rfind("OK", 0), 0u);
            ASSERT_TRUE(winharness::PumpUntil([&] { return program_->Status() == "Reconnecting"; }, 5000));
            {
                // Refused without a box: the reconnect's own request follows.
                winharness::DialogDriver none;
                program_->IgnoreOwnDialogs(none);
                if (event == Event::kRollWhileReconnecting) {
                    program_->FireRollTimer();
                } else {
                    ASSERT_TRUE(winharness::ClickButton(program_->FiveMinuteButton()));
                }
                winharness::PumpPending();
                EXPECT_TRUE(none.Seen().empty());
            }
            // The chart keeps its interval, its button, its symbol and its lines.
            EXPECT_EQ(program_->ShownInterval(), Program::kShownInterval);
            EXPECT_EQ(SendMessageA(program_->FiveMinuteButton(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
            EXPECT_EQ(program_->Status(), "Reconnecting");
            EXPECT_TRUE(program_->ShowsSpyLive());
            EXPECT_EQ(program_->LinesHeld(), 1);
            EXPECT_EQ(service_->CountLog("request symbol="), 0);
            ASSERT_EQ(service_->Command("admin bd 21").rfind("OK", 0), 0u);
            return;
        }
        case Event::kRoll:
            program_->FireRollTimer();
            return;
        case Event::kEmptySymbol: {
            winharness::DialogDriver dialogs;
            program_->IgnoreOwnDialogs(dialogs);
            dialogs.Expect("New Issue", [](winharness::Dialog& d) {
                d.SetItemText(IDC_GETSYM_SYMBOL, "");
                d.Command(IDOK);
            });
            winharness::KeyDown(main, VK_F3);
            winharness::PumpPending();
            EXPECT_EQ(dialogs.Seen().size(), 1u);
            EXPECT_TRUE(program_->ShowsSpyLive());
            EXPECT_EQ(winharness::WindowText(program_->SymbolField()), "SPY");
            return;
        }
        }
    }

    std::unique_ptr<Program> program_;
};

TEST_F(LifecycleTest, EveryTurnOfTheSessionKeepsTheChartLiveAndTheLinesDrawn) {
    const struct {
        const char* name;
        Event event;
        std::vector<std::string> statuses;  // shown in this order after the event began
        bool requestedAgain;                // SPY is requested again by itself
        int lines;                          // on the chart and in SPY's file afterwards
    } cases[] = {
        {"F2 then F1", Event::kLogOffThenOn, {"Offline", "Online"}, true, 1},
        {"announced drop then F1", Event::kAnnouncedDropThenLogOn, {"Service Dropped", "Online"}, true, 1},
        {"service restarted", Event::kServiceRestarted, {"Reconnecting", "Online"}, true, 1},
        {"unknown symbol then a redraw", Event::kUnknownSymbolThenRedraw, {"Unrecognized Symbol!"}, false, 1},
        {"F4 while Reconnecting", Event::kReRequestWhileReconnecting, {"Reconnecting", "Online"}, true, 1},
        {"Clear All", Event::kClearAll, {}, false, 0},
        {"5 M while Reconnecting", Event::kIntervalWhileReconnecting, {"Reconnecting", "Online"}, true, 1},
        {"the roll", Event::kRoll, {}, true, 1},
        {"the roll while Reconnecting", Event::kRollWhileReconnecting, {"Reconnecting", "Online"}, true, 1},
        {"F3 with an empty symbol", Event::kEmptySymbol, {}, false, 1},
    };
    double close = 401.25;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Program::kName) + ": " + c.name);
        StartShowingSpy();
        if (HasFatalFailure()) return;
        program_->DrawLineAcrossTheChart();
        ASSERT_EQ(program_->LinesHeld(), 1);
        ASSERT_EQ(program_->LinesInFile(), -1);  // nothing written yet
        RecordStatusField();
        service_->ClearLog();

        RunEvent(c.event);
        if (HasFatalFailure()) return;
        const bool failure = c.event == Event::kUnknownSymbolThenRedraw;
        if (c.requestedAgain) {
            EXPECT_TRUE(winharness::PumpUntil([&] { return SpyRequests() >= 1 && program_->ShowsSpyLive(); }, 10000))
                << ::testing::PrintToString(service_->Log());
            EXPECT_EQ(SpyRequests(), 1);
        } else {
            EXPECT_EQ(SpyRequests(), 0);
        }
        winharness::PumpPending();
        ExpectShownInOrder(c.statuses);
        if (!failure) {
            for (const std::string& shown : g_statusTexts) {
                EXPECT_NE(shown, "Unrecognized Symbol!");
                EXPECT_NE(shown, "No Data For Symbol");
            }
        }
        EXPECT_NE(program_->Status(), "Reconnecting");
        EXPECT_EQ(program_->LinesInFile(), c.lines);
        if (!failure) {
            EXPECT_EQ(program_->LinesHeld(), c.lines);
            ExpectLive(close += 0.5);
        } else {
            EXPECT_EQ(program_->LinesHeld(), 0);  // the unknown symbol has none
        }

        // The next load of SPY brings its lines back; a cleared one stays cleared.
        service_->ClearLog();
        winharness::KeyDown(program_->main(), VK_F4);
        EXPECT_TRUE(winharness::PumpUntil([&] { return SpyRequests() >= 1 && program_->ShowsSpyLive(); }, 10000))
            << ::testing::PrintToString(service_->Log());
        EXPECT_EQ(program_->LinesHeld(), c.lines);
        ExpectLive(close += 0.5);
    }
}

// The chart holds the mouse while a button is held: however the press ends
// (released outside the window, released where the chart did not hear of it,
// the mouse taken by another window), the crosshair ends with it, a line
// being drawn is dropped, and a plain left drag afterwards draws nothing.
TEST_F(LifecycleTest, TheChartHoldsTheMouseWhileAButtonIsHeld) {
    enum class Ending { kReleasedOutside, kMovedWithTheButtonUp, kMouseTakenByAnotherWindow };
    const struct {
        const char* what;
        Ending ending;
        bool drawing;  // a line is being drawn when it ends
    } cases[] = {
        {"released outside the window", Ending::kReleasedOutside, false},
        {"a move with the right button up", Ending::kMovedWithTheButtonUp, false},
        {"a move with the right button up while drawing", Ending::kMovedWithTheButtonUp, true},
        {"the mouse taken by another window", Ending::kMouseTakenByAnotherWindow, false},
        {"the mouse taken while drawing", Ending::kMouseTakenByAnotherWindow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Program::kName) + ": " + c.what);
        StartShowingSpy();
        if (HasFatalFailure()) return;
        program_->DrawLineAcrossTheChart();
        ASSERT_EQ(program_->LinesHeld(), 1);
        const HWND chart = program_->chart();
        RECT client{};
        GetClientRect(chart, &client);
        const int x1 = client.right / 5, y1 = client.bottom / 5, x2 = client.right / 2, y2 = client.bottom / 4;
        winharness::RightDown(chart, x1, y1, MK_RBUTTON);
        EXPECT_EQ(GetCapture(), chart);
        if (c.drawing) {
            winharness::LeftDown(chart, x1, y1, MK_RBUTTON | MK_LBUTTON);
            winharness::MouseMove(chart, x2, y2, MK_RBUTTON | MK_LBUTTON);
            ASSERT_EQ(program_->LinesHeld(), 2);
        } else {
            winharness::MouseMove(chart, x2, y2, MK_RBUTTON);
        }
        ASSERT_TRUE(program_->GestureHeld());
        switch (c.ending) {
        case Ending::kReleasedOutside:
            // Held by the chart, the release comes to it wherever it happens.
            winharness::RightUp(chart, -40, -30);
            break;
        case Ending::kMovedWithTheButtonUp:
            winharness::MouseMove(chart, x2, y2 + 10);
            break;
        case Ending::kMouseTakenByAnotherWindow:
            SetCapture(program_->main());
            ReleaseCapture();
            break;
        }
        winharness::PumpPending();
        EXPECT_FALSE(program_->GestureHeld());
        EXPECT_NE(GetCapture(), chart);
        EXPECT_EQ(program_->LinesHeld(), 1);
        // A plain left drag is no gesture.
        winharness::LeftDown(chart, x1, y2, MK_LBUTTON);
        winharness::MouseMove(chart, x2, y1, MK_LBUTTON);
        winharness::LeftUp(chart, x2, y1);
        winharness::PumpPending();
        EXPECT_EQ(program_->LinesHeld(), 1);
        EXPECT_NE(GetCapture(), chart);
    }
}

}  // namespace
