// The trade-flow client in this process against the feed service when the
// feed goes away and comes back, and when a symbol is unknown: a log-off and
// log-on requests the shown symbol again, the status tells while the libraries
// retry, the flat price levels survive every request of the same symbol, and
// a failed request leaves no figure of the symbol before beside the new name.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "command_codes.h"
#include "debug_log.h"
#include "flat_trendline.h"
#include "history_outcome.h"
#include "log_folder.h"
#include "menu_ids.h"
#include "settings_files.h"
#include "symbol_dialog.h"
#include "tradeflow/trendline_dialogs_ids.h"
#include "trendlines.h"
#include "winharness.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

constexpr const char* kTitle = "Skelvane Sumbrook Ver 3.3.C CL";

// Every text the strip's status field was given, in order (a field is set
// only when its text changes).
std::vector<std::string> g_statusTexts;
WNDPROC g_statusProc = nullptr;

LRESULT CALLBACK RecordingStatusProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT && lParam != 0) g_statusTexts.emplace_back(reinterpret_cast<const char*>(lParam));
    return CallWindowProcA(g_statusProc, hwnd, message, wParam, lParam);
}

class RecoveryClientTest : public tradeflow_test::ClientFixture {
protected:
    void TearDown() override {
        g_statusTexts.clear();
        ClientFixture::TearDown();
    }

    // Records what the status field shows from now on.
    void RecordStatusField() {
        g_statusTexts.clear();
        HWND status = Strip().status;
        g_statusProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingStatusProc)));
    }

    // Index of the first recorded status text equal to `text` at or after `from`; -1 when none.
    static int StatusShown(const std::string& text, int from = 0) {
        for (int i = from; i < int(g_statusTexts.size()); ++i)
            if (g_statusTexts[i] == text) return i;
        return -1;
    }

    std::string StripStatus() { return winharness::WindowText(Strip().status); }

    // Lines of the session's debugging log that hold `text`.
    static int TraceCount(DebugLogState& log, const char* text) {
        char path[MAX_PATH * 2];
        if (!DebugLogPath(&log, path, sizeof path)) return 0;
        int n = 0;
        for (const std::string& line : ReadLines(path)) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // A trend line drawn with the mouse across the middle of the chart.
    void DrawTrendline() {
        HWND chart = Main().chart.handle();
        RECT client;
        GetClientRect(chart, &client);
        const int x1 = client.right / 3, y1 = client.bottom / 3;
        const int x2 = client.right * 2 / 3, y2 = client.bottom / 2;
        winharness::RightDown(chart, x1, y1, MK_RBUTTON);
        winharness::MouseMove(chart, x1, y1, MK_RBUTTON);
        winharness::LeftDown(chart, x1, y1, MK_RBUTTON | MK_LBUTTON);
        winharness::MouseMove(chart, x2, y2, MK_RBUTTON | MK_LBUTTON);
        winharness::LeftUp(chart, x2, y2, MK_RBUTTON);
        winharness::RightUp(chart, x2, y2);
    }

    const FlatTrendlineTable& Flat() { return app_->trendlines().flat().table(); }

    // The first flat level set through the dialog, in use.
    void SetFirstFlatLevel(const char* price) {
        winharness::DialogDriver dialogs;
        dialogs.Expect("Flat Trendline Settings", [&](winharness::Dialog& d) {
            EXPECT_TRUE(d.SetItemText(IDC_FLATTL_PRICE(1), price));
            EXPECT_TRUE(d.SetCheck(IDC_FLATTL_USE(1), true));
            d.Click(IDOK);
        });
        winharness::MenuCommand(main_, IDM_FLAT_TRENDLINES);
        EXPECT_EQ(dialogs.Seen().size(), 1u);
    }

    // Stops the service until both libraries retry, then starts it again.
    void RestartService() {
        service_->Stop();
        ASSERT_TRUE(winharness::PumpUntil([&] { return LibrariesLostTheService(); }, 5000));
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
    }

    void LogOffAndOn() {
        winharness::KeyDown(main_, VK_F2);
        ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Offline"; }, 3000));
        winharness::KeyDown(main_, VK_F1);
        ASSERT_TRUE(winharness::PumpUntil([&] { return Online(); }, 5000));
    }
};

// After a log-off and a log-on the chart is live again without F4: the shown
// symbol is requested once more and the lines drawn on it come back with it.
TEST_F(RecoveryClientTest, LogOffAndLogOnRequestTheShownSymbolAgainWithItsLines) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    DrawTrendline();
    const TrendlineEntry* table = app_->trendlines().lines().table;
    ASSERT_EQ(table[0].lastIndex, 0);
    const TrendlineEntry drawn = table[0];

    LogOffAndOn();
    ASSERT_TRUE(WaitForLoad("SPY", "1", 2)) << ::testing::PrintToString(service_->Log());
    EXPECT_TRUE(service_->WaitForLog("interest-set symbol=SPY", 2000));
    EXPECT_EQ(service_->CountLog("request symbol="), 2);
    EXPECT_EQ(winharness::WindowText(main_), std::string("SPY - ") + kTitle);
    table = app_->trendlines().lines().table;
    ASSERT_EQ(table[0].lastIndex, 0);
    EXPECT_EQ(table[0].bar1, drawn.bar1);
    EXPECT_EQ(table[0].bar2, drawn.bar2);

    // Without a symbol shown a log-on requests nothing.
    Start("");
    winharness::KeyDown(main_, VK_F1);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Online(); }, 5000));
    // Neither request timer was armed (KillTimer finds a timer that is), so
    // nothing is going to be requested.
    EXPECT_FALSE(KillTimer(main_, TIMER_RECONNECT));
    EXPECT_FALSE(KillTimer(main_, TIMER_AUTO_REQUEST));
    EXPECT_EQ(service_->CountLog("request symbol="), 2);
    EXPECT_EQ(StatusText(), "Online");
}

// While the libraries retry the lost service the status says so; once both
// are back it is "Online" again, and the reconnect loads the symbol anew.
TEST_F(RecoveryClientTest, StatusSaysReconnectingWhileTheLibrariesRetry) {
    const struct {
        const char* how;
        bool restartService;  // else one library reports retrying and back
    } cases[] = {{"service restarted", true}, {"bar-data library retried", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Start("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        RecordStatusField();
        service_->ClearLog();
        if (c.restartService) {
            service_->Stop();
            ASSERT_TRUE(winharness::PumpUntil([&] { return StripStatus() == "Reconnecting"; }, 5000));
            EXPECT_EQ(StatusText(), "Reconnecting");
            EXPECT_TRUE(Online());  // still logged on: the libraries come back by themselves
            std::string error;
            ASSERT_TRUE(service_->Start(&error)) << error;
        } else {
            // The client's handling of the library's notices is traced, so
            // the test sees when it took each one.
            DebugLogState& log = Session().debugLog();
            log.tracing = 1;
            ASSERT_TRUE(CreateDebugFolder(&log));
            ASSERT_EQ(service_->Command("admin bd 20").rfind("OK", 0), 0u);
            ASSERT_TRUE(winharness::PumpUntil([&] { return StripStatus() == "Reconnecting"; }, 5000));
            const int reconnecting = StatusShown("Reconnecting");
            // The library retries on: once the client has taken its second
            // notice and everything queued before, nothing may have turned
            // the status back meanwhile.
            ASSERT_EQ(service_->Command("admin bd 20").rfind("OK", 0), 0u);
            ASSERT_TRUE(winharness::PumpUntil([&] { return TraceCount(log, "EXIT ADMIN MSG") >= 2; }, 5000));
            winharness::PumpPending();
            EXPECT_EQ(TraceCount(log, "QORR_QZX_SLAVERETRYCONNECTION"), 2);
            EXPECT_EQ(StatusShown("Online", reconnecting), -1) << ::testing::PrintToString(g_statusTexts);
            EXPECT_EQ(StripStatus(), "Reconnecting");
            // The streaming side is up: its update reaches the strip, and the
            // day's percentage does not take the status while the retry lasts.
            ASSERT_EQ(service_->Command("trade SPY 10:31:50 close=612.34"), "OK 1");
            ASSERT_TRUE(winharness::PumpUntil(
                [&] { return winharness::WindowText(Strip().lastPrice) == "612.3400"; }, 5000));
            winharness::PumpPending();
            EXPECT_EQ(StripStatus(), "Reconnecting") << ::testing::PrintToString(g_statusTexts);
            log.tracing = 0;
            ASSERT_EQ(service_->Command("admin bd 21").rfind("OK", 0), 0u);
        }
        ASSERT_TRUE(WaitForLoad("SPY", "1", 1, 10000)) << ::testing::PrintToString(service_->Log());
        const int reconnecting = StatusShown("Reconnecting");
        ASSERT_GE(reconnecting, 0);
        const int online = StatusShown("Online", reconnecting);
        ASSERT_GT(online, reconnecting) << ::testing::PrintToString(g_statusTexts);
        // "Online" only once both were back, before the reconnect's request.
        EXPECT_GT(StatusShown("Sending Request", online), online);
        EXPECT_EQ(StatusShown("Online"), online);
        EXPECT_NE(StatusText(), "Reconnecting");
    }
}

// The flat levels are the user's for the symbol: every request of the same
// symbol keeps them, also unsaved ones; another symbol starts from its own
// file, and the saved levels come back from it.
TEST_F(RecoveryClientTest, FlatLevelsSurviveEveryRequestOfTheSameSymbol) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    SetFirstFlatLevel("450.25");
    ASSERT_EQ(Flat().places[0].price, 450.25f);

    int spyLoads = 1;
    const struct {
        const char* how;
        std::function<void()> run;
        const char* code;
    } cases[] = {
        {"the service dropped both connections", [&] { service_->Command("drop both"); }, "1"},
        {"the service restarted", [&] { RestartService(); }, "1"},
        {"F4", [&] { winharness::KeyDown(main_, VK_F4); }, "1"},
        {"log off and on", [&] { LogOffAndOn(); }, "1"},
        {"another interval", [&] { Main().ChangeInterval(5); }, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const int before = service_->CountLog("request symbol=SPY interval=" + std::string(c.code) + " ");
        c.run();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(WaitForLoad("SPY", c.code, before + 1)) << ::testing::PrintToString(service_->Log());
        ++spyLoads;
        EXPECT_EQ(Flat().places[0].price, 450.25f);
        EXPECT_EQ(Flat().places[0].use, 1);
        EXPECT_NE(Flat().count, 0);
        EXPECT_NE(app_->trendlines().flat().pen(0), nullptr);
    }

    // Another symbol has none of them; saved levels come back with their symbol.
    winharness::DialogDriver dialogs;
    dialogs.Expect("Flat Trendline Settings", [](winharness::Dialog& d) {
        d.Click(IDC_FLATTL_SAVE_SYMBOL);
        d.Click(IDOK);
    });
    winharness::MenuCommand(main_, IDM_FLAT_TRENDLINES);
    SetWindowTextA(Strip().symbol, "QQQ");
    Main().RequestFromStrip();
    ASSERT_TRUE(WaitForLoad("QQQ", "5"));
    EXPECT_EQ(Flat().places[0].price, 0.0f);
    EXPECT_EQ(Flat().count, 0);
    SetWindowTextA(Strip().symbol, "SPY");
    Main().RequestFromStrip();
    ASSERT_TRUE(WaitForLoad("SPY", "5", 2));
    EXPECT_EQ(Flat().places[0].price, 450.25f);
    EXPECT_EQ(Flat().places[0].use, 1);
}

// A symbol whose settings file holds another number of bars than the record
// has: the record is made anew at that size, and the levels read from the
// same file are still there after it; a second request of the symbol keeps
// them and "Save Current for Symbol" writes them, not zeros.
TEST_F(RecoveryClientTest, FlatLevelsOfAFileWithAnotherBarCountSurviveTheNewRecordSize) {
    Start("SPY 1");
    ASSERT_TRUE(WaitForLoad("SPY", "1"));
    SetFirstFlatLevel("450.25");
    winharness::MenuCommand(main_, IDM_SAVE_FOR_SYMBOL);
    const std::string file = InFolder("SymbolSettings\\SPY_QV.set");
    TradeflowSettings saved;
    uint8_t flat[kFlatTrendlineTableBytes] = {};
    bool flatRead = false;
    ASSERT_TRUE(ReadSymbolSettingsFile(file.c_str(), &saved, flat, &flatRead, false));
    ASSERT_TRUE(flatRead);
    ASSERT_EQ(Main().record.barCount, saved.barsHeld);
    saved.barsHeld -= 500;
    ASSERT_TRUE(WriteSymbolSettingsFile(file.c_str(), saved, flat));

    // Another symbol first, so that SPY's request reads its file.
    SetWindowTextA(Strip().symbol, "QQQ");
    Main().RequestFromStrip();
    ASSERT_TRUE(WaitForLoad("QQQ", "1"));
    EXPECT_EQ(Flat().places[0].price, 0.0f);
    for (int load = 2; load <= 3; ++load) {  // from the file, then kept
        SCOPED_TRACE(load);
        SetWindowTextA(Strip().symbol, "SPY");
        Main().RequestFromStrip();
        ASSERT_TRUE(WaitForLoad("SPY", "1", load));
        EXPECT_EQ(Main().record.barCount, saved.barsHeld);
        EXPECT_EQ(Flat().places[0].price, 450.25f);
        EXPECT_EQ(Flat().places[0].use, 1);
        EXPECT_NE(app_->trendlines().flat().pen(0), nullptr);
    }
    winharness::MenuCommand(main_, IDM_SAVE_FOR_SYMBOL);
    TradeflowSettings again;
    FlatTrendlineTable written;
    ASSERT_TRUE(ReadSymbolSettingsFile(file.c_str(), &again, flat, &flatRead, false));
    DecodeFlatTrendlineTable(flat, &written);
    EXPECT_EQ(written.places[0].price, 450.25f);
    EXPECT_EQ(written.places[0].use, 1);
}

// A retry belongs to the load it retries: once a load went unanswered, the
// next load (another symbol, or the same one again) or the session's end (a
// log-off, a drop) ends it, so it never clears and loads the chart again for
// nothing. A request the user gives up (the symbol dialog cancelled, an
// empty field) is no load and leaves it.
TEST_F(RecoveryClientTest, AFailedLoadsRetryEndsWithTheNextLoadOrTheSession) {
    const struct {
        const char* what;
        std::function<void()> run;
        bool retryStays;
    } cases[] = {
        {"another symbol from the strip",
         [&] {
             SetWindowTextA(Strip().symbol, "QQQ");
             Main().RequestFromStrip();
             ASSERT_TRUE(WaitForLoad("QQQ", "1")) << ::testing::PrintToString(service_->Log());
         },
         false},
        {"F4",
         [&] {
             winharness::KeyDown(main_, VK_F4);
             ASSERT_TRUE(WaitForLoad("SPY", "1")) << ::testing::PrintToString(service_->Log());
         },
         false},
        {"F2",
         [&] {
             winharness::KeyDown(main_, VK_F2);
             ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Offline"; }, 5000));
         },
         false},
        // Else it would come due offline with a "not connected" box, or after
        // the next log-on's own load.
        {"an announced drop",
         [&] {
             ASSERT_EQ(service_->Command("drop both 2").rfind("OK", 0), 0u);
             ASSERT_TRUE(winharness::PumpUntil([&] { return StatusText() == "Service Dropped"; }, 5000));
         },
         false},
        {"the symbol dialog cancelled",
         [&] {
             winharness::DialogDriver dialogs;
             dialogs.Expect("New Issue", [](winharness::Dialog& d) { d.Command(IDCANCEL); });
             winharness::KeyDown(main_, VK_F3);
             EXPECT_EQ(dialogs.Seen().size(), 1u);
         },
         true},
        {"an empty strip field",
         [&] {
             SetWindowTextA(Strip().symbol, "");
             Main().RequestFromStrip();
             winharness::PumpPending();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        // The load goes unanswered at once; its retry would come long after the test.
        const int historyPolls = Session().waits().historyPolls;
        Session().waits().historyPolls = 2;
        Session().waits().retryFirstMs = 600000;
        service_->Command("history silent");
        winharness::KeyDown(main_, VK_F4);
        ASSERT_TRUE(winharness::PumpUntil(
            [&] { return StatusText() == kNoAnswerStatus && Feed().session.requestRunning == 0; }, 10000))
            << StatusText();
        winharness::PumpPending();
        // The next load is answered: it waits as long as a busy machine may need.
        Session().waits().historyPolls = historyPolls;
        service_->Command("history normal");
        service_->ClearLog();
        c.run();
        if (HasFatalFailure()) return;
        // KillTimer finds the retry only while it is armed.
        EXPECT_EQ(KillTimer(main_, TIMER_MIDNIGHT_ROLL) != FALSE, c.retryStays);
    }
}

// An unknown symbol, by the symbol command or the strip, leaves the strip
// naming it and showing no figure of the symbol loaded before; the caption
// names it too, and every status text fits the status field.
TEST_F(RecoveryClientTest, UnknownSymbolLeavesNoFigureOfTheSymbolBefore) {
    const struct {
        const char* how;
        bool strip;
    } cases[] = {{"symbol command", false}, {"strip field", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Start("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1"));
        winharness::PumpPending();
        const tradeflow_test::StripHandles strip = Strip();
        ASSERT_NE(winharness::WindowText(strip.lastPrice), "");
        ASSERT_NE(winharness::WindowText(strip.description), "");
        winharness::DialogDriver dialogs;
        if (c.strip) {
            SetWindowTextA(strip.symbol, "zzzz");
            Main().RequestFromStrip();
        } else {
            dialogs.Expect("New Issue", [](winharness::Dialog& d) {
                d.SetItemText(IDC_GETSYM_SYMBOL, "zzzz");
                d.Command(IDOK);
            });
            winharness::KeyDown(main_, VK_F3);
        }
        ASSERT_TRUE(winharness::PumpUntil([&] { return service_->CountLog("request symbol=ZZZZ") >= 1; }, 5000));
        ASSERT_TRUE(winharness::PumpUntil([&] { return Main().chartLoaded == 0 && Main().requests.previous[0] == '\0'; },
                                          5000));
        winharness::PumpPending();
        if (!c.strip) {
            EXPECT_EQ(StatusText(), "Unrecognized Symbol!");
        }
        EXPECT_EQ(winharness::WindowText(strip.symbol), "ZZZZ");
        EXPECT_EQ(winharness::WindowText(strip.description), "");
        for (HWND figure : {strip.lastPrice, strip.clock, strip.barVolume, strip.accVolume, strip.barNetChange,
                            strip.dailyNetChange})
            EXPECT_EQ(winharness::WindowText(figure), " ");
        // The caption names the symbol the strip names, however it was asked for.
        EXPECT_EQ(winharness::WindowText(main_), std::string("ZZZZ - ") + kTitle);
    }

    // Every status text the program shows fits the status field whole.
    HWND status = Strip().status;
    HFONT font = winharness::ControlFont(status);
    ASSERT_NE(font, nullptr);
    const int room = winharness::EditTextRoom(status);
    for (const char* s : {"Unrecognized Symbol!", "Service Unavailable", "No Data For Symbol", "Logging to Skelvane",
                          "Setting Record Sets", "Sending Request", "Service Dropped", "Request Pending...|",
                          "Request Pending.../", "Request Pending...-", "Request Pending...\\", "Reconnecting",
                          "Offline", "Online", "-100.00 %", "+999.99 %"})
        EXPECT_LE(winharness::TextWidth(font, s), room) << s;
}

}  // namespace
