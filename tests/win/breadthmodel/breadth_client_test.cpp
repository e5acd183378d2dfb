// The breadth-model client as a whole against the feed service on the real
// ports: started as WinMain starts it (in this process, its messages pumped
// by the test), driven by its keys, the strip's buttons and the mouse:
// log-on, a preset's six record sets, the chart's bars and model lines, live
// updates, the daily model and back, trend lines across presets and views,
// the preset keys while offline, and the close. The program itself runs once
// as a child process, driven from outside through the same steps.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "breadthmodel/list_windows_ids.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "list_windows.h"
#include "live_trades.h"
#include "strip_figures.h"
#include "symbol_dialog.h"
#include "winharness.h"
#include "../common/chart_mouse.h"
#include "../common/crosshair_at_once.h"
#include "../common/data_box_on_top.h"
#include "../common/whole_client_fixture.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

constexpr const char* kSpyCaption = "SPY - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL";
constexpr const char* kStartCaption = "Skelvane Veltrane Varnel Model #3 Ver 3.3.C CL";
const char* const kPresetOneSets[] = {"request symbol=SPY interval=30 ",    "request symbol=SPY interval=D ",
                                      "request symbol=$@IINA interval=30 ", "request symbol=$@IIND interval=30 ",
                                      "request symbol=$@IINA interval=D ",  "request symbol=$@IIND interval=D "};

// Pixels of the chart's plot (left of the price axis) in any of the colours.
int CountInPlot(const winharness::Bitmap& b, int plotWidth, std::initializer_list<COLORREF> colours) {
    const RECT plot = {0, 0, plotWidth, b.height()};
    int n = 0;
    for (COLORREF c : colours) n += b.CountColor(c, plot);
    return n;
}

// Every text a field is given while this lives, in order.
class FieldTexts {
public:
    explicit FieldTexts(HWND field) : field_(field) { SetWindowSubclass(field_, Record, kId, DWORD_PTR(this)); }
    ~FieldTexts() { RemoveWindowSubclass(field_, Record, kId); }
    FieldTexts(const FieldTexts&) = delete;
    FieldTexts& operator=(const FieldTexts&) = delete;
    const std::vector<std::string>& texts() const { return texts_; }

private:
    static constexpr UINT_PTR kId = 1;
    static LRESULT CALLBACK Record(HWND w, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self) {
        if (message == WM_SETTEXT && lParam != 0)
            reinterpret_cast<FieldTexts*>(self)->texts_.emplace_back(reinterpret_cast<const char*>(lParam));
        return DefSubclassProc(w, message, wParam, lParam);
    }
    HWND field_;
    std::vector<std::string> texts_;
};

// What the screen shows of a window's client rectangle r: other windows over
// it included, as the user sees it.
winharness::Bitmap OnScreen(HWND window, const RECT& r) {
    POINT at{r.left, r.top};
    ClientToScreen(window, &at);
    HDC screen = GetDC(nullptr);
    winharness::Bitmap shown = winharness::CaptureDC(screen, at.x, at.y, r.right - r.left, r.bottom - r.top);
    ReleaseDC(nullptr, screen);
    return shown;
}

// The day's change in percent, as the strip writes it into the status field.
bool IsPercent(const std::string& text) { return text.size() > 2 && text.compare(text.size() - 2, 2, " %") == 0; }

class BreadthClientTest : public win_test::WholeClientFixture {
protected:
    const char* FolderPrefix() const override { return "pvlk_breadth_client"; }

    void EndClient() override {
        if (app_ != nullptr && main_ != nullptr && IsWindow(main_) && Main().closed == 0)
            SendMessageA(main_, WM_CLOSE, 0, 0);
        main_ = nullptr;
        app_.reset();
        winharness::ClearQuit();
    }

    // A fresh program, started as WinMain starts it.
    void Start() {
        EndClient();
        app_ = std::make_unique<BreadthApp>(GetModuleHandleA(nullptr));
        app_->session().waits().connectPolls = 200;  // 2 s
        app_->session().waits().historyPolls = 60;   // 3 s
        main_ = app_->Start();
        ASSERT_NE(main_, nullptr);
    }

    BreadthMainView Main() { return app_->main().Inspect(); }
    BreadthFeed& Feed() { return app_->feed(); }
    bool Online() { return Feed().session.loggedIn == 1 && Main().online == 1; }

    void LogOn() {
        winharness::PressKey(main_, VK_F1);
        ASSERT_TRUE(winharness::PumpUntil([&] { return Online(); }, 10000)) << ::testing::PrintToString(service_->Log());
    }

    // A preset key, and the load it starts: its sets in, the chart loaded and
    // the three symbols watched.
    void LoadPreset(UINT key, const char* symbol) {
        winharness::PressKey(main_, key);
        ASSERT_TRUE(winharness::PumpUntil(
            [&] {
                return Main().chartLoaded == 1 && Feed().session.interest == 1 && Feed().adLoaded == 1 &&
                       std::string(Main().previous) == symbol && app_->session().requestFlag == 0;
            },
            10000))
            << ::testing::PrintToString(service_->Log());
    }

    // A preset key whose load finds an advancing or declining set missing: the
    // symbol is in and watched, the model is not.
    void LoadPresetWithAnInputMissing(UINT key, const char* symbol) {
        winharness::PressKey(main_, key);
        ASSERT_TRUE(winharness::PumpUntil(
            [&] {
                return Main().chartLoaded == 1 && std::string(Main().previous) == symbol &&
                       app_->session().requestFlag == 0 && Feed().session.interest == 1;
            },
            10000))
            << ::testing::PrintToString(service_->Log());
    }

    // F3 with `symbol` typed into "New Issue", and the load it starts, until
    // it has ended.
    void ChangeSymbol(const char* symbol) {
        winharness::DialogDriver dialogs;
        dialogs.Ignore(app_->features().lists->DataWindow());
        dialogs.Ignore(app_->features().lists->StatsCalculator());
        dialogs.Expect("New Issue", [symbol](winharness::Dialog& d) {
            d.SetItemText(IDC_GETSYM_SYMBOL, symbol);
            d.Command(IDOK);
        });
        winharness::PressKey(main_, VK_F3);
        ASSERT_TRUE(winharness::PumpUntil(
            [&] {
                return std::string(Main().previous) == symbol && app_->session().requestFlag == 0 &&
                       Feed().session.requestRunning == 0;
            },
            10000))
            << ::testing::PrintToString(service_->Log());
    }

    // The chart as shown once its paced redraw of live updates has run.
    winharness::Bitmap Chart() {
        winharness::PumpUntil([&] { return !Main().chart.window().refreshPending(); }, 3000);
        winharness::PumpPending();
        return winharness::CaptureClient(Main().chart.handle());
    }
    int PlotWidth() { return Main().chart.window().geometry().plotWidth; }

    double Newest(HeapArray<double> BarRecord::*series, int record) {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        const BarRecord& r = Main().records.bar[record];
        return (r.*series)[r.barCount - 1];
    }
    double NewestSlope(int model) {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        const ModelRecord& m = Main().records.model[model];
        return m.slope[m.barCount - 1];
    }

    // A trade through the service, and the pump until the record shows it.
    void Trade(const std::string& symbol, const std::string& stamp, double close, int record,
               const std::string& extra = "") {
        char line[160];
        std::snprintf(line, sizeof line, "trade %s %s close=%.2f %s", symbol.c_str(), stamp.c_str(), close,
                      extra.c_str());
        // The load's interests may still be on their way to the service: until
        // they are in, the update reaches no session ("OK 0") and goes again.
        std::string answer;
        winharness::PumpUntil([&] { return (answer = service_->Command(line)) != "OK 0"; }, 5000);
        ASSERT_EQ(answer, "OK 1") << line;
        // The service takes the price as written.
        close = std::strtod(std::strchr(line, '=') + 1, nullptr);
        ASSERT_TRUE(winharness::PumpUntil([&] { return Newest(&BarRecord::close, record) == close; }, 5000))
            << line << " newest " << Newest(&BarRecord::close, record);
        winharness::PumpPending();
    }

    // The lines in the chart's table (entry 0 keeps the last one in use).
    int TrendlinesHeld() { return Main().trendlines.table[0].lastIndex + 1; }

    // Draws a trend line as a user does: right button held for the crosshair,
    // left button dragged from one point to the other.
    void DrawTrendline(int x1, int y1, int x2, int y2) {
        win_test::DrawTrendlineWithMouse(Main().chart.handle(), x1, y1, x2, y2);
    }

    std::unique_ptr<BreadthApp> app_;
    HWND main_ = nullptr;
};

// A file dialog may move the current folder: the log-on still finds the login
// file, and the files of the symbol still go to the start folder.
TEST_F(BreadthClientTest, TheLogOnAndTheFilesKeepToTheStartFolderWhenTheCurrentFolderMoves) {
    Start();
    winharness::DialogDriver none;  // no "Username or Password is invalid!"
    none.Ignore(app_->features().lists->DataWindow());
    none.Ignore(app_->features().lists->StatsCalculator());
    const std::string elsewhere = InFolder("elsewhere");
    ASSERT_TRUE(CreateDirectoryA(elsewhere.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.c_str()));
    LogOn();
    LoadPreset(VK_F4, "SPY");
    SendMessageA(main_, WM_COMMAND, IDM_B_SAVE_DEFAULT, 0);
    SendMessageA(main_, WM_COMMAND, IDM_B_SAVE_FOR_SYMBOL, 0);
    SendMessageA(main_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(none.Seen().empty());
    for (const char* file : {kBreadthSettingsFileName, "VeltrSymDefaults\\SPY.set", "DataSets\\SPY-30"}) {
        EXPECT_NE(GetFileAttributesA(InFolder(file).c_str()), INVALID_FILE_ATTRIBUTES) << file;
        EXPECT_EQ(GetFileAttributesA((elsewhere + "\\" + file).c_str()), INVALID_FILE_ATTRIBUTES) << file;
    }
}

// Each toggle command flips its own settings flag, sets its own check mark to
// match (the five of the menus the window never loads have none to show) and
// redraws what shows the flag; twice, it is back where it began.
// A load whose advancing input the service does not know: the symbol's own
// description and chart stay, the notice stays readable after the load's
// own texts, the model shows no figure (nor fires a limit: the sets count as
// not loaded), no interest goes out for the missing symbol, and the next load
// asks for the missing sets again. A failed load of another index then
// leaves no interest of either index behind.
TEST_F(BreadthClientTest, AMissingBreadthInputShowsNoModelAndIsAskedForAgain) {
    Start();
    LogOn();
    ASSERT_EQ(service_->Command("unknown $@IINA"), "OK");
    service_->ClearLog();
    LoadPresetWithAnInputMissing(VK_F4, "SPY");
    winharness::PumpPending();
    EXPECT_EQ(Feed().adLoaded.load(), 0);
    EXPECT_STREQ(app_->session().StatusText(), "No Data For Symbol");
    StripWindow& strip = Main().strip.window();
    EXPECT_NE(winharness::WindowText(strip.field(kBDescriptionField)).find_first_not_of(' '), std::string::npos);
    for (int f : {kBSlopeField, kBSignalWeightField, kBValueField, kBChangeOfSlopeField}) {
        const std::string shown = winharness::WindowText(strip.field(f));
        EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << f << " \"" << shown << "\"";
    }
    EXPECT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND ", 2000));
    EXPECT_EQ(service_->CountLog("interest-set symbol=$@IINA "), 0);

    // Known again: the next load asks for all six sets and shows the model.
    ASSERT_EQ(service_->Command("known $@IINA 1500"), "OK");
    service_->ClearLog();
    LoadPreset(VK_F4, "SPY");
    for (const char* line : kPresetOneSets) EXPECT_EQ(service_->CountLog(line), 1) << line;
    winharness::PumpPending();
    EXPECT_NE(winharness::WindowText(strip.field(kBSlopeField)).find_first_not_of(' '), std::string::npos);

    // QQQ unknown: its preset fails, and no interest in SPY's or QQQ's
    // breadth symbols is set by it.
    ASSERT_EQ(service_->Command("unknown QQQ"), "OK");
    // The last of SPY's three interests, which go out in order: none of them
    // may reach the log after it is cleared.
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND ", 2000));
    service_->ClearLog();
    winharness::PressKey(main_, VK_F5);
    ASSERT_TRUE(winharness::PumpUntil([&] { return app_->session().StatusText() == std::string("Unrecognized Symbol!"); },
                                      10000))
        << ::testing::PrintToString(service_->Log());
    winharness::PumpPending();
    EXPECT_EQ(service_->CountLog("interest-set symbol="), 0) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(Feed().session.interest.load(), 0);
    EXPECT_EQ(Main().chartLoaded, 0);
}

// With the advancing input missing, the declining set still takes its live
// updates, but no model comes of them: the models stay blank, the strip shows
// no figure of them, and the data window and the stats calculator say there
// is no model. The notice stays in the status field through the live
// figures, which leave the day's percentage out.
TEST_F(BreadthClientTest, WithAnInputMissingLiveUpdatesKeepTheNoticeAndComputeNoModel) {
    Start();
    LogOn();
    ASSERT_EQ(service_->Command("unknown $@IINA"), "OK");
    LoadPresetWithAnInputMissing(VK_F4, "SPY");
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND ", 2000));
    winharness::PumpPending();
    StripWindow& strip = Main().strip.window();
    ASSERT_EQ(strip.FieldText(kBStatusField), "No Data For Symbol");

    Trade("$@IIND", "10:31:55", 1234, 3);
    Trade("SPY", "10:31:58", Newest(&BarRecord::close, 0) + 0.25, 0);
    ASSERT_TRUE(winharness::PumpUntil([&] { return !Main().strip.showingPending(); }, 3000));
    winharness::PumpPending();
    EXPECT_EQ(strip.FieldText(kBStatusField), "No Data For Symbol");
    EXPECT_NE(strip.FieldText(kBLastPriceField).find_first_not_of(' '), std::string::npos) << "the live figures came";
    for (int m : {0, 1}) {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        const ModelRecord& model = Main().records.model[m];
        const int n = model.barCount - 1;
        EXPECT_EQ(model.slope[n], 0.0) << m;
        EXPECT_EQ(model.inputB[n], 0.0) << m;
        EXPECT_EQ(model.weight[n], 0.0) << m;
    }
    for (int f : {kBSlopeField, kBSignalWeightField, kBValueField, kBChangeOfSlopeField}) {
        const std::string shown = strip.FieldText(f);
        EXPECT_EQ(shown.find_first_not_of(' '), std::string::npos) << f << " \"" << shown << "\"";
    }

    const HWND data = app_->features().lists->DataWindow();
    const HWND stats = app_->features().lists->StatsCalculator();
    SendMessageA(GetDlgItem(data, IDC_DATA_CLEAR), BM_CLICK, 0, 0);  // the load's "SWEIGHT LIMITS RESET"
    SendMessageA(GetDlgItem(data, IDC_DATA_GENERATOR), BM_CLICK, 0, 0);
    winharness::PumpPending();
    EXPECT_EQ(winharness::ListBoxItems(GetDlgItem(data, IDC_DATA_LIST)), std::vector<std::string>{kNoModelDataLine});
    EXPECT_FALSE(Feed().signalStepWanted.load());
    SendMessageA(GetDlgItem(stats, IDC_STATS_RECALC), BM_CLICK, 0, 0);
    for (int list : {IDC_STATS_LIST1, IDC_STATS_LIST2})
        EXPECT_EQ(winharness::ListBoxItems(GetDlgItem(stats, list)), std::vector<std::string>{kNoModelTableLine});
}

// During a load its own texts stand in the status field: a redraw asked for
// meanwhile (here every 50 ms) brings the bar figures but leaves the day's
// percentage out until the load has ended. A preset drops the advancing and
// declining sets and loads them again; a symbol typed in keeps them. Once a
// load has ended, the percentage comes without a live update, also after an
// interval button's load, whose last text is a blank.
TEST_F(BreadthClientTest, TheDaysPercentageWaitsForTheLoadsOwnTexts) {
    Start();
    LogOn();
    StripWindow& strip = Main().strip.window();
    auto percentShown = [&] {
        return winharness::PumpUntil([&] { return IsPercent(strip.FieldText(kBStatusField)); }, 3000);
    };
    LoadPreset(VK_F4, "SPY");
    EXPECT_TRUE(percentShown()) << "after F4: \"" << strip.FieldText(kBStatusField) << "\"";
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButton5M)));
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return Main().WorkingInterval() == 5 && Feed().adLoaded == 1 && Feed().session.requestRunning == 0; },
        10000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_TRUE(percentShown()) << "after 5 M: \"" << strip.FieldText(kBStatusField) << "\"";

    ASSERT_EQ(service_->Command("history delay 150"), "OK");
    winharness::RecordingWindow ticks;
    ticks.Watch(WM_TIMER);
    int redrawsDuringTheLoad = 0;
    ticks.SetHandler([&](const winharness::RecordedMessage& m) {
        if (m.message != WM_TIMER || main_ == nullptr) return;
        if (Feed().session.requestRunning != 0) ++redrawsDuringTheLoad;
        SendMessageA(main_, WM_COMMAND, CMD_REDRAW, 0);
    });
    const struct {
        const char* name;
        std::function<void()> load;
    } loads[] = {
        {"F4", [&] { LoadPreset(VK_F4, "SPY"); }},
        {"F3", [&] { ChangeSymbol("SPY"); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.name);
        redrawsDuringTheLoad = 0;
        std::vector<std::string> shown;
        {
            const FieldTexts status(strip.field(kBStatusField));
            ASSERT_NE(SetTimer(ticks.hwnd(), 1, 50, nullptr), 0u);
            l.load();
            KillTimer(ticks.hwnd(), 1);
            if (HasFatalFailure()) return;
            shown = status.texts();
        }
        EXPECT_GT(redrawsDuringTheLoad, 2);
        const auto in = std::find(shown.rbegin(), shown.rend(), "Record Sets In!");
        ASSERT_NE(in, shown.rend()) << ::testing::PrintToString(shown);
        EXPECT_EQ(std::count_if(in, shown.rend(), IsPercent), 0) << ::testing::PrintToString(shown);
        EXPECT_TRUE(percentShown()) << strip.FieldText(kBStatusField);
    }
}

// While a load waits for any of its sets, the live updates neither compute
// the models nor step the signals: the records are being cleared and filled.
// Once the models are filled from what came in, both run again.
TEST_F(BreadthClientTest, NoLiveModelPassOrSignalStepWhileALoadWaitsForItsSets) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    auto liveModelRuns = [&] {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        return LiveModelRuns(Feed());
    };
    ASSERT_TRUE(liveModelRuns());
    ASSERT_EQ(service_->Command("history delay 150"), "OK");
    winharness::RecordingWindow ticks;
    ticks.Watch(WM_TIMER);
    int waits = 0, waitsWithTheModelRunning = 0;
    ticks.SetHandler([&](const winharness::RecordedMessage& m) {
        if (m.message != WM_TIMER || Feed().history.waiting.load() == 0) return;
        ++waits;
        if (liveModelRuns()) ++waitsWithTheModelRunning;
    });
    const struct {
        const char* name;
        std::function<void()> load;
    } loads[] = {
        {"F5", [&] { LoadPreset(VK_F5, "QQQ"); }},
        {"F3, the advancing and declining sets kept", [&] { ChangeSymbol("SPY"); }},
    };
    for (const auto& l : loads) {
        SCOPED_TRACE(l.name);
        waits = waitsWithTheModelRunning = 0;
        ASSERT_NE(SetTimer(ticks.hwnd(), 1, 30, nullptr), 0u);
        l.load();
        KillTimer(ticks.hwnd(), 1);
        if (HasFatalFailure()) return;
        EXPECT_GT(waits, 2);
        EXPECT_EQ(waitsWithTheModelRunning, 0);
        EXPECT_TRUE(winharness::PumpUntil([&] { return Feed().session.requestRunning == 0; }, 5000));
        EXPECT_TRUE(liveModelRuns());
    }
}

// A symbol change keeps the advancing and declining records; when its main
// set is answered after a bar's end, they follow into the new bar, so the
// records and the model hold the same bars, newest last, each once.
TEST_F(BreadthClientTest, ASymbolAnsweredAfterABarsEndKeepsTheKeptRecordsOnItsBars) {
    Start();
    LogOn();
    ASSERT_EQ(service_->Command("clock set 2026-12-14 13:29:15").substr(0, 2), "OK");
    LoadPreset(VK_F4, "SPY");
    ASSERT_EQ(service_->Command("clock set 2026-12-14 13:30:15").substr(0, 2), "OK");
    ChangeSymbol("QQQ");
    std::lock_guard<std::mutex> lock(Feed().recordLock);
    const BreadthRecords& r = Main().records;
    const int n = r.barCount - 1;
    auto minute = [](const auto& rec, int i) { return rec.hour[i] * 60 + rec.minute[i]; };
    EXPECT_EQ(minute(r.bar[0], n), 14 * 60);
    for (int i = 1; i <= n; ++i) {
        for (int k : {2, 3}) {
            ASSERT_EQ(minute(r.bar[k], i), minute(r.bar[0], i)) << "record " << k << " bar " << i;
            ASSERT_EQ(r.bar[k].day[i], r.bar[0].day[i]) << "record " << k << " bar " << i;
        }
        ASSERT_EQ(minute(r.model[0], i), minute(r.bar[0], i)) << "bar " << i;
        if (r.bar[0].year[i - 1] != 0 && r.bar[0].day[i - 1] == r.bar[0].day[i])
            ASSERT_LT(minute(r.bar[0], i - 1), minute(r.bar[0], i)) << "bar " << i;
    }
}

TEST_F(BreadthClientTest, EachToggleCommandFlipsItsFlagItsMarkAndRedraws) {
    Start();
    BreadthSettings& s = Main().settings;
    struct Row {
        UINT id;
        uint8_t* flag;
        bool repaints;  // the chart window is invalidated
        bool inMenu;    // an item of the window's menu
    };
    const Row rows[] = {
        {IDM_B_GRID, &s.gridOn, false, true},  // drawn straight over the chart
        {IDM_B_FAST_GRID, &s.fastGridOn, true, true},
        {IDM_B_SLOW_GRID, &s.slowGridOn, true, true},
        {IDM_B_VOLUME_ON, &s.volumePaneOn, true, true},
        {IDM_B_VOLUME_ON_PRICE, &s.volumeOnPriceOn, true, true},
        {IDM_B_SEPARATORS, &s.separatorsOn, true, true},
        {IDM_B_SLOPE, &s.slopeLineOn, true, true},
        {IDM_B_VELTRANE, &s.valueLineOn, true, true},
        {IDM_B_LEVEL1_MARKERS, &s.level1MarkersOn, true, true},
        {IDM_B_LEVEL2_MARKERS, &s.level2MarkersOn, true, true},
        {IDM_B_AUTO_JPG, &s.autoJpegOn, true, false},
        {IDM_B_SPREAD_COLOURS, &s.spreadColorsOn, true, false},
        {IDM_B_OUT_ON_COMPRESS, &s.outOnCompress, true, false},
        {IDM_B_SECOND_OVERLAY, &s.overlayLine2On, true, false},
        {IDM_B_NEW_LEGEND, &s.newLegend, false, false},  // read at the next repaint
    };
    const HMENU menu = GetMenu(main_);
    ASSERT_NE(menu, nullptr);
    const HWND chart = Main().chart.handle();
    for (const Row& r : rows) {
        const uint8_t before = *r.flag;
        for (int press = 1; press <= 2; ++press) {
            // Nothing else flips: the other flags keep their values.
            std::vector<uint8_t> others;
            for (const Row& o : rows)
                if (o.flag != r.flag) others.push_back(*o.flag);
            ValidateRect(chart, nullptr);
            SendMessageA(main_, WM_COMMAND, r.id, 0);
            const uint8_t want = press == 1 ? (before != 0 ? 0 : 1) : before;
            EXPECT_EQ(*r.flag, want) << r.id << " press " << press;
            const UINT state = GetMenuState(menu, r.id, MF_BYCOMMAND);
            if (r.inMenu)
                EXPECT_EQ((state & MF_CHECKED) != 0, want != 0) << r.id;
            else
                EXPECT_EQ(state, UINT(-1)) << r.id;
            RECT dirty = {};
            EXPECT_EQ(GetUpdateRect(chart, &dirty, FALSE) != 0, r.repaints) << r.id;
            size_t k = 0;
            for (const Row& o : rows)
                if (o.flag != r.flag) EXPECT_EQ(*o.flag, others[k++]) << r.id << " changed " << o.id;
        }
    }
}

TEST_F(BreadthClientTest, F4LoadsSixSetsAndTheChartShowsBarsAndBothModelLines) {
    Start();
    EXPECT_EQ(winharness::WindowText(main_), kStartCaption);
    // The trend-line folder exists from the start, so lines drawn on the first
    // chart are kept.
    for (const char* folder : {"DataSets", "VeltrLimits", "VeltrWinPos", "VeltrSymDefaults"})
        EXPECT_NE(GetFileAttributesA(InFolder(folder).c_str()), INVALID_FILE_ATTRIBUTES) << folder;
    LogOn();
    EXPECT_TRUE(service_->WaitForLog("login channel=bd user=trader app=SKVVL1 result=1", 100));

    LoadPreset(VK_F4, "SPY");
    for (const char* line : kPresetOneSets) EXPECT_EQ(service_->CountLog(line), 1) << line;
    for (const char* symbol : {"SPY", "$@IINA", "$@IIND"})
        EXPECT_TRUE(service_->WaitForLog(std::string("interest-set symbol=") + symbol + " type=1", 2000)) << symbol;
    EXPECT_EQ(winharness::WindowText(main_), kSpyCaption);
    EXPECT_EQ(Main().records.bar[0].barCount, 2500);

    const BreadthSettings& s = Main().settings;
    const winharness::Bitmap chart = Chart();
    ASSERT_FALSE(chart.empty());
    const int plot = PlotWidth();
    ASSERT_GT(plot, 100);
    // Price bars, the slope line with its circles, the value line's dots in
    // whatever colour its runs give them.
    EXPECT_GT(CountInPlot(chart, plot, {s.priceBarColor}), 500);
    EXPECT_GT(CountInPlot(chart, plot, {s.fastLineColor}), 100);
    EXPECT_GT(CountInPlot(chart, plot, {s.fastOutlineColor}), 100);
    EXPECT_GT(CountInPlot(chart, plot,
                          {s.risingColor, s.fallingColor, s.flatColor, s.sigThresUpColor, s.sigThresDownColor,
                           s.slowLineColor, RGB(192, 192, 192)}),
              100);
}

TEST_F(BreadthClientTest, ALiveUpdateMovesTheNewestBarAndTheModel) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    const BreadthSettings& s = Main().settings;
    const winharness::Bitmap before = Chart();
    const ChartGeometry g = Main().chart.window().geometry();
    ASSERT_GT(g.pixelsPerPrice, 0.0f);

    // The newest bar is the rightmost column of price-bar colour; a high at the
    // top of the visible range stretches it up to the band's top row.
    auto newestBarTop = [&](const winharness::Bitmap& b, int* column) {
        RECT bounds;
        if (!b.ColorBounds(s.priceBarColor, &bounds)) return -1;
        *column = bounds.right - 1;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = *column - 2; x <= *column; ++x)
                if (b.Pixel(x, y) == s.priceBarColor) return y;
        }
        return -1;
    };
    int columnBefore = 0;
    const int topBefore = newestBarTop(before, &columnBefore);
    RECT band;
    ASSERT_TRUE(before.ColorBounds(s.priceBarColor, &band));
    ASSERT_GT(topBefore, band.top + 5) << "the newest bar already reaches the top";

    char high[64];
    std::snprintf(high, sizeof high, "high=%.2f", double(g.topPrice) - 0.01);
    Trade("SPY", "10:31:50", double(g.topPrice) - 0.02, 0, high);
    // The records hold the update before the feed thread tells the windows:
    // the chart is read until it shows it, or the time is up.
    winharness::Bitmap after = Chart();
    int columnAfter = 0;
    winharness::PumpUntil(
        [&] {
            after = Chart();
            return newestBarTop(after, &columnAfter) <= band.top + 2;
        },
        3000);
    EXPECT_LE(newestBarTop(after, &columnAfter), band.top + 2);
    EXPECT_EQ(columnAfter, columnBefore);

    // Advances far above the declines move model 1's newest slope, and its
    // line is drawn again.
    const double slopeBefore = NewestSlope(0);
    auto slopePixels = [&](const winharness::Bitmap& b) {
        std::vector<int> at;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < PlotWidth(); ++x)
                if (b.Pixel(x, y) == s.fastOutlineColor) at.push_back(y * b.width() + x);
        return at;
    };
    Trade("$@IINA", "10:31:55", 4000, 2);
    Trade("$@IIND", "10:31:55", 100, 3);
    Trade("SPY", "10:31:58", double(g.topPrice) - 0.03, 0);
    EXPECT_NE(NewestSlope(0), slopeBefore);
    const std::vector<int> linesBefore = slopePixels(after);
    winharness::PumpUntil([&] { return slopePixels(Chart()) != linesBefore; }, 3000);
    EXPECT_NE(slopePixels(Chart()), linesBefore);
}

// The crosshair held while the clock runs: the newest bar that a live update
// draws on the window goes under the data box, not through it.
TEST_F(BreadthClientTest, LiveUpdateLeavesTheDataBoxOnTop) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    Main().settings.dataBoxFlat = 1;
    const ChartGeometry g = Main().chart.window().geometry();
    char high[64];
    std::snprintf(high, sizeof high, "high=%.2f", double(g.topPrice) + double(g.topPrice - g.bottomPrice));
    win_test::ExpectDataBoxStaysOnTopOfALiveUpdate(Main().chart.handle(), Main().settings.dataBoxFontSize + 6, [&] {
        Trade("SPY", "10:31:50", double(g.topPrice) - 0.02, 0, high);
    });
}

// "Secondary" shows the daily model and its bars; the data stays at the
// working interval, so live updates still apply, a request made meanwhile is
// still at 30 minutes, and "Primary" comes back to 30.
TEST_F(BreadthClientTest, SecondaryThenPrimaryKeepsTheWorkingIntervalAndLiveUpdatesApply) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    ASSERT_EQ(Main().WorkingInterval(), 30);
    StripWindow& strip = Main().strip.window();

    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonSecondary)));
    winharness::PumpPending();
    EXPECT_EQ(Main().ShownBarRecord(), 1);
    EXPECT_EQ(Main().ShownModel(), 1);
    EXPECT_EQ(Main().WorkingInterval(), 30);
    EXPECT_STREQ(Main().intervalCode, "30");
    Trade("SPY", "10:32:10", 640.5, 0);
    EXPECT_EQ(Newest(&BarRecord::close, 0), 640.5);

    // The preset again while the daily model is shown: the working interval's
    // sets are requested at 30 minutes, not as daily bars.
    service_->ClearLog();
    LoadPreset(VK_F4, "SPY");
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=30 "), 1) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=D "), 1);

    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonPrimary)));
    winharness::PumpPending();
    EXPECT_EQ(Main().ShownBarRecord(), 0);
    EXPECT_EQ(Main().WorkingInterval(), 30);
    EXPECT_STREQ(Main().intervalCode, "30");
    Trade("SPY", "10:32:40", 641.25, 0);
    EXPECT_EQ(Newest(&BarRecord::close, 0), 641.25);
    // The next bar of the working interval rolls in.
    Trade("SPY", "11:00:05", 642.0, 0);
    std::lock_guard<std::mutex> lock(Feed().recordLock);
    const BarRecord& r = Main().records.bar[0];
    EXPECT_EQ(r.hour[r.barCount - 1] * 60 + r.minute[r.barCount - 1], 11 * 60 + 30);
}

// Scrolled back over the daily model, the view stays put while intraday bars
// roll; under the intraday model its own new bar moves it.
TEST_F(BreadthClientTest, AScrolledViewMovesOnlyWhenTheRecordItShowsGainsABar) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    StripWindow& strip = Main().strip.window();
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonSecondary)));
    winharness::PumpPending();
    ASSERT_EQ(Main().ShownBarRecord(), 1);
    for (int k = 0; k < 3; ++k) winharness::PressKey(main_, VK_RIGHT);
    winharness::PumpPending();
    ASSERT_EQ(Main().chartView.rightMargin, 3);
    auto newestEnd = [&] {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        const BarRecord& r = Main().records.bar[0];
        return r.hour[r.barCount - 1] * 60 + r.minute[r.barCount - 1];
    };
    Trade("SPY", "11:00:05", 642.0, 0);  // the 30-minute bar ending 11:30, the same day
    ASSERT_EQ(newestEnd(), 11 * 60 + 30);
    // The feed thread tells the window of the bar after it wrote it: the
    // window has taken it before the view changes.
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            std::lock_guard<std::mutex> lock(Feed().recordLock);
            return Main().seenBarStarts.started[0] == Feed().live.mainBarsStarted[0];
        },
        3000));
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonPrimary)));
    winharness::PumpPending();
    ASSERT_EQ(Main().ShownBarRecord(), 0);
    Trade("SPY", "11:30:05", 643.0, 0);  // the bar ending 12:00, under the intraday view
    ASSERT_EQ(newestEnd(), 12 * 60);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Main().chartView.rightMargin != 3; }, 3000));
    EXPECT_EQ(Main().chartView.rightMargin, 2) << "only the shown record's new bar moves the view";
}

// The data window sits on the chart's top left, where the data box goes
// while the crosshair is in the lower half. Pressed there right after a load
// that found IWM's advancing set missing, the box shows on the screen all the
// same: the data window steps aside while the button is held and is back in
// its place once the press ends, however it ends: released over the chart,
// released where the chart did not hear of it (the next move comes with the
// button up), or the mouse taken by another window.
TEST_F(BreadthClientTest, TheDataBoxShowsWhereTheProgramsWindowsLieOverTheChart) {
    Start();
    LogOn();
    ASSERT_EQ(service_->Command("unknown $@IIRA"), "OK");
    LoadPresetWithAnInputMissing(VK_F6, "IWM");
    winharness::PumpPending();
    const HWND chart = Main().chart.handle();
    const HWND data = app_->features().lists->DataWindow();
    const BreadthSettings& s = Main().settings;
    const RECT box = {0, 0, 8 * s.dataBoxFontSize, 12 * s.dataBoxFontSize};
    RECT client{}, dataPlace{}, boxOnScreen = box;
    GetClientRect(chart, &client);
    GetWindowRect(data, &dataPlace);
    MapWindowPoints(chart, nullptr, reinterpret_cast<POINT*>(&boxOnScreen), 2);
    RECT covered{};
    ASSERT_TRUE(IsWindowVisible(data) && IntersectRect(&covered, &dataPlace, &boxOnScreen))
        << "the data window no longer lies over the box's place";
    const int boxPixels = (box.right - 2) * (box.bottom - 2);

    const int x = client.right * 3 / 5, y = client.bottom * 7 / 8;
    for (const char* ending : {"released over the chart", "a move with the button up", "the mouse taken"}) {
        SCOPED_TRACE(ending);
        winharness::RightDown(chart, x, y, MK_RBUTTON);
        winharness::MouseMove(chart, x, y, MK_RBUTTON);
        winharness::PumpPending();
        const int shown = OnScreen(chart, box).CountColor(s.dataBoxBackColor);
        EXPECT_GT(shown, boxPixels / 2) << "of " << boxPixels << " pixels of the box, " << shown << " show";
        EXPECT_FALSE(IsWindowVisible(data));
        if (std::string(ending) == "released over the chart") winharness::RightUp(chart, x, y);
        if (std::string(ending) == "a move with the button up") winharness::MouseMove(chart, x, y - 5);
        if (std::string(ending) == "the mouse taken") {
            SetCapture(main_);
            ReleaseCapture();
        }
        winharness::PumpPending();
        RECT dataNow{};
        GetWindowRect(data, &dataNow);
        EXPECT_TRUE(IsWindowVisible(data));
        EXPECT_TRUE(EqualRect(&dataNow, &dataPlace));
        EXPECT_FALSE(Main().chart.window().GestureHeld());
    }
}

// The right button pressed without a move shows the crosshair over the bar
// under the pointer at once, as a move there does.
TEST_F(BreadthClientTest, TheRightButtonShowsTheCrosshairWhereThePointerIs) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    win_test::ExpectCrosshairAtOnceWhereThePointerIs(Main().chart.handle());
}

// While the bar-data library retries, the status says so, and the live
// figures that the streaming side still brings leave it there.
TEST_F(BreadthClientTest, TheStatusSaysReconnectingThroughLiveUpdatesWhileALibraryRetries) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    StripWindow& strip = Main().strip.window();
    ASSERT_EQ(service_->Command("admin bd 20").rfind("OK", 0), 0u);
    ASSERT_TRUE(winharness::PumpUntil([&] { return strip.FieldText(kBStatusField) == "Reconnecting"; }, 5000))
        << strip.FieldText(kBStatusField);
    Trade("SPY", "10:31:50", 640.75, 0);
    ASSERT_TRUE(winharness::PumpUntil([&] { return strip.FieldText(kBLastPriceField) == "640.7500"; }, 5000))
        << strip.FieldText(kBLastPriceField);
    winharness::PumpPending();
    EXPECT_EQ(strip.FieldText(kBStatusField), "Reconnecting");
    ASSERT_EQ(service_->Command("admin bd 21").rfind("OK", 0), 0u);
    ASSERT_TRUE(winharness::PumpUntil([&] { return strip.FieldText(kBStatusField) != "Reconnecting"; }, 10000));
}

// A line drawn on SPY is written to SPY's file when QQQ comes, and read back
// when SPY comes again; QQQ's file never receives it.
TEST_F(BreadthClientTest, ATrendLineDrawnWithTheMouseSurvivesAPresetChangeAndBack) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    const int plot = PlotWidth();
    const int height = Main().chart.window().geometry().plotHeight;
    ASSERT_EQ(TrendlinesHeld(), 0);
    DrawTrendline(plot / 4, height / 2, plot * 3 / 4, height / 3);
    ASSERT_EQ(TrendlinesHeld(), 1);
    const TrendlineEntry drawn = Main().trendlines.table[0];

    // "Parameters" ends with CMD_SETS_LOADED: the line drawn since the load stays.
    SendMessageA(main_, WM_COMMAND, CMD_SETS_LOADED, 0);
    ASSERT_EQ(TrendlinesHeld(), 1);

    LoadPreset(VK_F5, "QQQ");
    EXPECT_EQ(TrendlinesHeld(), 0);
    char path[MAX_PATH];
    ASSERT_TRUE(BuildBreadthTrendlinePath(Main().baseFolder, "SPY", "30", path, sizeof path));
    EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;

    LoadPreset(VK_F4, "SPY");
    ASSERT_EQ(TrendlinesHeld(), 1);
    const TrendlineEntry& back = Main().trendlines.table[0];
    EXPECT_EQ(back.bar1, drawn.bar1);
    EXPECT_EQ(back.bar2, drawn.bar2);
    EXPECT_EQ(back.price1, drawn.price1);
    EXPECT_EQ(back.price2, drawn.price2);

    // QQQ's file holds no line.
    ASSERT_TRUE(BuildBreadthTrendlinePath(Main().baseFolder, "QQQ", "30", path, sizeof path));
    TrendlineTable qqq = AllocTrendlines(kTrendlineCount);
    ClearTrendlines(qqq, kTrendlineCount);
    ReadTrendlineFile(path, qqq);
    EXPECT_EQ(qqq[0].lastIndex, -1);
}

// Each view keeps its own lines: the daily model's under "D", the working
// interval's under "30" or "5"; switching saves those of the view left and
// shows those of the view entered, never another view's.
TEST_F(BreadthClientTest, EachViewShowsAndKeepsItsOwnTrendLines) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    StripWindow& strip = Main().strip.window();
    const int plot = PlotWidth();
    const int height = Main().chart.window().geometry().plotHeight;
    auto linesIn = [&](const char* code) {
        char path[MAX_PATH];
        if (!BuildBreadthTrendlinePath(Main().baseFolder, "SPY", code, path, sizeof path)) return -2;
        TrendlineTable table = AllocTrendlines(kTrendlineCount);
        ClearTrendlines(table, kTrendlineCount);
        const int n = ReadTrendlineFile(path, table) ? table[0].lastIndex + 1 : -1;
        return n;
    };
    DrawTrendline(plot / 4, height / 2, plot * 3 / 4, height / 3);
    ASSERT_EQ(TrendlinesHeld(), 1);
    const int primaryBar = Main().trendlines.table[0].bar1;

    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonSecondary)));
    winharness::PumpPending();
    EXPECT_EQ(TrendlinesHeld(), 0);
    EXPECT_EQ(linesIn("30"), 1);
    DrawTrendline(plot / 3, height / 3, plot * 2 / 3, height / 2);
    DrawTrendline(plot / 5, height / 4, plot * 4 / 5, height / 4);
    ASSERT_EQ(TrendlinesHeld(), 2);

    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonPrimary)));
    winharness::PumpPending();
    ASSERT_EQ(TrendlinesHeld(), 1);
    EXPECT_EQ(Main().trendlines.table[0].bar1, primaryBar);
    EXPECT_EQ(linesIn("D"), 2);

    // "5 M" loads everything again at 5 minutes: no lines there yet; "30 M"
    // brings the 30-minute line back.
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButton5M)));
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return Main().WorkingInterval() == 5 && app_->session().requestFlag == 0 && Main().chartLoaded == 1; },
        10000));
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5 "), 1);
    EXPECT_EQ(TrendlinesHeld(), 0);
    EXPECT_EQ(linesIn("30"), 1);
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButton30M)));
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return Main().WorkingInterval() == 30 && app_->session().requestFlag == 0 && Main().chartLoaded == 1; },
        10000));
    EXPECT_EQ(TrendlinesHeld(), 1);
    EXPECT_LE(linesIn("5"), 0);
    EXPECT_EQ(linesIn("D"), 2);
}

// "5 M" is the working interval that "Save Current As Default" stores, with the
// auto-limit amount the limits hold now (their dialog sets it); a restart
// comes back at 5 minutes with that amount.
TEST_F(BreadthClientTest, SaveAsDefaultStoresTheIntervalAndLimitAmountInForce) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    ASSERT_TRUE(winharness::ClickButton(Main().strip.window().button(kButton5M)));
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return Main().WorkingInterval() == 5 && app_->session().requestFlag == 0 && Main().chartLoaded == 1; },
        10000));
    app_->limits().limits().autoLimitAmount = 250;  // as the limit dialog's OK leaves it
    SendMessageA(main_, WM_COMMAND, IDM_B_SAVE_DEFAULT, 0);
    BreadthSettings stored;
    ASSERT_TRUE(ReadBreadthSettings(Main().baseFolder, &stored));
    EXPECT_EQ(stored.workingInterval, 5);
    EXPECT_EQ(stored.autoLimitAmount, 250);

    Start();
    EXPECT_EQ(Main().WorkingInterval(), 5);
    EXPECT_EQ(app_->limits().limits().autoLimitAmount, 250);
    LogOn();
    service_->ClearLog();
    LoadPreset(VK_F4, "SPY");
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=5 "), 1) << ::testing::PrintToString(service_->Log());
}

// A preset reads the whole of its symbol's settings file: the working
// interval and the model shown take effect with the load, the amount goes to
// the limits, and the file's trend lines (drawn on daily bars, which both
// symbols share the dates of) are shown, re-anchored on the load, while the
// view has no line file of its own.
TEST_F(BreadthClientTest, APresetTakesItsSymbolSettingsFileWhole) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    ASSERT_TRUE(winharness::ClickButton(Main().strip.window().button(kButtonSecondary)));
    winharness::PumpPending();
    DrawTrendline(PlotWidth() / 4, 100, PlotWidth() * 3 / 4, 60);
    ASSERT_EQ(TrendlinesHeld(), 1);
    std::vector<TrendlineEntry> lines(Main().trendlines.table.get(), Main().trendlines.table.get() + kTrendlineCount);
    BreadthSettings qqq = Main().settings;
    qqq.workingInterval = 5;
    qqq.modelSelector = kShowSecondary;
    qqq.autoLimitAmount = 333;
    qqq.priceScaler = 0.37f;
    qqq.volumeScaler = 0.64f;
    ASSERT_TRUE(WriteBreadthSymbolSettings(Main().baseFolder, "QQQ", qqq, lines.data()));

    service_->ClearLog();
    LoadPreset(VK_F5, "QQQ");
    EXPECT_EQ(service_->CountLog("request symbol=QQQ interval=5 "), 1) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(Main().WorkingInterval(), 5);
    EXPECT_STREQ(Main().intervalCode, "5");
    EXPECT_EQ(Main().ShownModel(), 1);
    EXPECT_EQ(Main().ShownBarRecord(), 1);
    EXPECT_EQ(app_->limits().limits().autoLimitAmount, 333);
    ASSERT_EQ(TrendlinesHeld(), 1);
    EXPECT_EQ(Main().trendlines.table[0].price1, lines[0].price1);
    // The bars held stay those of the records just allocated.
    EXPECT_EQ(Main().settings.barsHeld, Main().records.barCount);

    // The strip shows what was loaded: "5 M", "Secondary" and the file's
    // scaler thumbs.
    StripWindow& strip = Main().strip.window();
    auto checked = [&](int button) { return SendMessageA(strip.button(button), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_TRUE(checked(kButton5M));
    EXPECT_FALSE(checked(kButton30M));
    EXPECT_TRUE(checked(kButtonSecondary));
    EXPECT_FALSE(checked(kButtonPrimary));
    EXPECT_EQ(GetScrollPos(strip.scaler(kBPriceScaler), SB_CTL), ScalerPosition(qqq.priceScaler));
    EXPECT_EQ(GetScrollPos(strip.scaler(kBVolumeScaler), SB_CTL), ScalerPosition(qqq.volumeScaler));
    // The buttons that show as not current work.
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButtonPrimary)));
    winharness::PumpPending();
    EXPECT_EQ(Main().ShownBarRecord(), 0);
    EXPECT_TRUE(checked(kButtonPrimary));
    EXPECT_FALSE(checked(kButtonSecondary));
    service_->ClearLog();
    ASSERT_TRUE(winharness::ClickButton(strip.button(kButton30M)));
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return service_->CountLog("request symbol=QQQ interval=30 ") == 1 && app_->session().requestFlag == 0; },
        10000))
        << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(Main().WorkingInterval(), 30);
    EXPECT_TRUE(checked(kButton30M));
    EXPECT_FALSE(checked(kButton5M));
}

// A new symbol starts flat: the position of the old one never drives it.
TEST_F(BreadthClientTest, APresetChangeClearsTheSignalRecord) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        SignalRecord& sig = Main().records.signal;
        sig.position = kLong;
        sig.signal[sig.barCount - 1] = 1;
        sig.entryAlarm = 1;
    }
    LoadPreset(VK_F5, "QQQ");
    std::lock_guard<std::mutex> lock(Feed().recordLock);
    const SignalRecord& sig = Main().records.signal;
    EXPECT_EQ(sig.position, kFlat);
    EXPECT_EQ(sig.signal[sig.barCount - 1], 0);
    EXPECT_EQ(sig.entryAlarm, 0);
}

// The data window's generator and the stats calculator's ReCalc read the
// models a load clears and fills: during a load both are disabled, and a press
// that comes all the same is refused, so neither says there is no model (the
// generator found none, and ReCalc's "No Model - Sets Missing" stayed after
// all six sets were in). Once the load has ended both work, on its models.
TEST_F(BreadthClientTest, TheGeneratorAndReCalcAreUnavailableDuringALoadAndWorkAfterIt) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    const HWND data = app_->features().lists->DataWindow();
    const HWND stats = app_->features().lists->StatsCalculator();
    const HWND generator = GetDlgItem(data, IDC_DATA_GENERATOR);
    const HWND recalc = GetDlgItem(stats, IDC_STATS_RECALC);
    SendMessageA(GetDlgItem(data, IDC_DATA_CLEAR), BM_CLICK, 0, 0);
    SendMessageA(stats, WM_COMMAND, CMD_CLEAR_LIST, 0);
    ASSERT_EQ(service_->Command("history delay 100"), "OK");
    bool disabledDuringTheLoad = false;
    winharness::RecordingWindow duringTheLoad;
    duringTheLoad.SetHandler([&](const winharness::RecordedMessage&) {
        if (Feed().session.requestRunning == 0) return;
        disabledDuringTheLoad = !IsWindowEnabled(generator) && !IsWindowEnabled(recalc);
        SendMessageA(data, WM_COMMAND, IDC_DATA_GENERATOR, 0);
        SendMessageA(stats, WM_COMMAND, IDC_STATS_RECALC, 0);
    });
    winharness::PressKey(main_, VK_F5, winharness::Via::Post);
    PostMessageA(duringTheLoad.hwnd(), WM_COMMAND, 1, 0);
    ASSERT_TRUE(winharness::PumpUntil(
        [&] { return Feed().adLoaded == 1 && std::string(Main().previous) == "QQQ" && Feed().session.requestRunning == 0; },
        10000))
        << ::testing::PrintToString(service_->Log());
    winharness::PumpPending();
    EXPECT_TRUE(disabledDuringTheLoad);
    EXPECT_FALSE(Feed().signalStepWanted.load());
    for (const std::string& line : winharness::ListBoxItems(GetDlgItem(data, IDC_DATA_LIST)))
        EXPECT_NE(line, kNoModelDataLine);
    EXPECT_EQ(winharness::ListBoxItems(GetDlgItem(stats, IDC_STATS_LIST1)), std::vector<std::string>{});
    EXPECT_EQ(winharness::ListBoxItems(GetDlgItem(stats, IDC_STATS_LIST2)), std::vector<std::string>{});

    ASSERT_TRUE(IsWindowEnabled(generator));
    ASSERT_TRUE(IsWindowEnabled(recalc));
    SendMessageA(generator, BM_CLICK, 0, 0);
    SendMessageA(recalc, BM_CLICK, 0, 0);
    winharness::PumpPending();
    EXPECT_TRUE(Feed().signalStepWanted.load());
    for (const std::string& line : winharness::ListBoxItems(GetDlgItem(data, IDC_DATA_LIST)))
        EXPECT_NE(line, kNoModelDataLine);
    for (int list : {IDC_STATS_LIST1, IDC_STATS_LIST2}) {
        const std::vector<std::string> lines = winharness::ListBoxItems(GetDlgItem(stats, list));
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) EXPECT_NE(line, kNoModelTableLine);
    }
}

// Offline a preset key only says so: the symbol, caption, limits and settings
// stay those of what is shown, so no later save writes them under the
// preset's name. Command 40057 deletes nothing.
TEST_F(BreadthClientTest, PresetKeysOfflineChangeNothingAndCommand40057DeletesNothing) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    winharness::PressKey(main_, VK_F2);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Feed().session.loggedIn == 0; }, 5000));

    winharness::DialogDriver boxes;
    // The data window and the stats calculator are dialogs that stay open.
    boxes.Ignore(app_->features().lists->DataWindow());
    boxes.Ignore(app_->features().lists->StatsCalculator());
    boxes.Expect("Pendrake RQ Message", winharness::DialogDriver::Dismiss());
    winharness::PressKey(main_, VK_F5);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "The system is not currently connected to a live source!");
    EXPECT_STREQ(Main().symbol, "SPY");
    EXPECT_EQ(Feed().preset.load(), 1);
    EXPECT_EQ(winharness::WindowText(main_), kSpyCaption);

    // F10 is no preset.
    winharness::PressKey(main_, VK_F10);
    EXPECT_EQ(boxes.Seen().size(), 1u);

    {
        std::ofstream ini(InFolder("OstravineClient.ini"));
        ini << "[x]\n";
    }
    SendMessageA(main_, WM_COMMAND, 40057, 0);
    winharness::PumpPending();
    EXPECT_NE(GetFileAttributesA(InFolder("OstravineClient.ini").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

// Flat prices, a model of zeros, no bars shown, a window narrower than the
// price axis: every repaint ends and covers the whole window.
TEST_F(BreadthClientTest, RepaintsOfFlatDataNoBarsShownOrANarrowWindowEnd) {
    Start();
    BreadthMainView m = Main();
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        BarRecord& r = m.records.bar[0];
        for (int i = 0; i < r.barCount; ++i) {
            r.open[i] = r.high[i] = r.low[i] = r.close[i] = 100.0;
            r.volume[i] = 0.0;
            r.hour[i] = 10;
            r.day[i] = 14;
            r.month[i] = 12;
            r.year[i] = 2026;
        }
        r.loaded = 1;
    }
    m.chartLoaded = 1;
    m.RecomputeShownValues();
    for (int shown : {0, 1, 120}) {
        for (int width : {40, 100, 101, 860}) {
            m.settings.barsShown = shown;
            winharness::DrawingSurface surface(width, 300, RGB(1, 2, 3));
            m.chart.window().PaintInto(surface.dc(), RECT{0, 0, width, 300});
            const winharness::Bitmap b = surface.Capture();
            EXPECT_EQ(b.CountColor(RGB(1, 2, 3)), 0) << shown << " " << width;
        }
    }
}

// The close logs off and ends in the same pass: the status says "Offline",
// the quit message is posted with 0, the three interests are dropped.
TEST_F(BreadthClientTest, ClosingWhileLoggedOnEndsInOnePass) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    SendMessageA(main_, WM_CLOSE, 0, 0);
    // Nothing waits for the log-off's answer: the quit message is already queued.
    winharness::PumpPending();
    int exitCode = -1;
    ASSERT_TRUE(winharness::QuitReceived(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(Main().closed, 1);
    EXPECT_FALSE(IsWindow(main_));
    EXPECT_STREQ(app_->session().StatusText(), "Offline");
    for (const char* symbol : {"SPY", "$@IINA", "$@IIND"})
        EXPECT_TRUE(service_->WaitForLog(std::string("interest-del symbol=") + symbol, 2000)) << symbol;
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
}

// After the service announced its disconnect the session is over, yet the
// close still stops the libraries and frees the records in the same pass.
TEST_F(BreadthClientTest, CloseAfterAnAnnouncedDisconnectEndsToo) {
    Start();
    LogOn();
    LoadPreset(VK_F4, "SPY");
    ASSERT_EQ(service_->Command("drop both 2").rfind("OK", 0), 0u);
    ASSERT_TRUE(winharness::PumpUntil([&] { return Feed().session.loggedIn == 0; }, 5000));
    EXPECT_STREQ(app_->session().StatusText(), "Service Dropped");
    SendMessageA(main_, WM_CLOSE, 0, 0);
    winharness::PumpPending();
    int exitCode = -1;
    ASSERT_TRUE(winharness::QuitReceived(&exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(IsWindow(main_));
    std::lock_guard<std::mutex> lock(Feed().recordLock);
    EXPECT_EQ(Feed().records, nullptr);
}

// The program itself, driven from outside as a user drives it: it starts
// with the title of no symbol, F1 logs it on, F4 loads the six sets and the
// screen shows bars and both model lines; a live update changes the chart;
// "Secondary" then "Primary" leave the data at 30 minutes (a preset loaded
// meanwhile asks for 30-minute bars) and live updates still apply; a trend
// line drawn with the mouse goes to SPY's file when F5 loads QQQ and QQQ's
// file never holds it; a close while logged on ends it with exit code 0.
TEST_F(BreadthClientTest, TheProgramRunsEndToEndAndEndsWithExitCodeZero) {
    win_test::ChildProgram program;
    ASSERT_TRUE(program.Start(ProgramBesideTest("PVLK_VELT4_CL.exe"), "PVLK_VELT4_CL.exe", dir_));
    HWND window = nullptr;
    ASSERT_TRUE(winharness::PumpUntil([&] { return (window = ProcessWindow(program.pid(), "GENERIC")) != nullptr; },
                                      10000));
    ASSERT_TRUE(winharness::PumpUntil([&] { return winharness::WindowText(window) == kStartCaption; }, 5000));
    // The children come while the main window is being created.
    HWND strip = nullptr;
    HWND chart = nullptr;
    ASSERT_TRUE(winharness::PumpUntil(
        [&] {
            strip = FindWindowExA(window, nullptr, "STATCLASS", nullptr);
            chart = FindWindowExA(window, nullptr, "GRAPHCLASS", nullptr);
            return strip != nullptr && chart != nullptr;
        },
        5000));
    // The data window and the stats calculator sit on the chart's plot: move
    // them off the screen so its pixels show the chart.
    for (const char* cls : {"TRADEHANDLERCLASS", "BREADTHHANDLERCLASS"}) {
        HWND list = nullptr;
        ASSERT_TRUE(winharness::PumpUntil([&] { return (list = ProcessWindow(program.pid(), cls)) != nullptr; }, 5000))
            << cls;
        SetWindowPos(list, nullptr, GetSystemMetrics(SM_CXSCREEN), 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The strip's fields in the order they are made: the third is the last
    // price, the fourth the status.
    auto field = [&](int k) {
        HWND edit = nullptr;
        for (int i = 0; i <= k; ++i) edit = FindWindowExA(strip, edit, "EDIT", nullptr);
        char text[128] = {};
        if (edit != nullptr)
            SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, LPARAM(text), SMTO_ABORTIFHUNG, 1000, nullptr);
        return std::string(text);
    };
    auto key = [&](UINT vk) { PostMessageA(window, WM_KEYDOWN, vk, 0); };
    auto caption = [&](const char* text) {
        return winharness::PumpUntil([&] { return winharness::WindowText(window) == text; }, 20000);
    };
    const std::string log = "\n" + ::testing::PrintToString(service_->Log());

    key(VK_F1);
    ASSERT_TRUE(winharness::PumpUntil([&] { return field(3) == "Online"; }, 15000)) << field(3) << log;
    key(VK_F4);
    ASSERT_TRUE(caption(kSpyCaption)) << ::testing::PrintToString(service_->Log());
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND", 5000));
    for (const char* line : kPresetOneSets) EXPECT_EQ(service_->CountLog(line), 1) << line;

    // The chart as the screen shows it.
    const BreadthSettings defaults;
    RECT r;
    GetClientRect(chart, &r);
    POINT origin = {0, 0};
    ClientToScreen(chart, &origin);
    const int plot = r.right - 100;
    auto shot = [&] {
        HDC screen = GetDC(nullptr);
        winharness::Bitmap b = winharness::CaptureDC(screen, origin.x, origin.y, r.right, r.bottom);
        ReleaseDC(nullptr, screen);
        return b;
    };
    winharness::Bitmap before;
    EXPECT_TRUE(winharness::PumpUntil(
        [&] {
            before = shot();
            return CountInPlot(before, plot, {defaults.priceBarColor}) > 500 &&
                   CountInPlot(before, plot, {defaults.fastOutlineColor}) > 100;
        },
        5000));
    EXPECT_GT(CountInPlot(before, plot,
                          {defaults.risingColor, defaults.fallingColor, defaults.flatColor, defaults.sigThresUpColor,
                           defaults.sigThresDownColor, defaults.slowLineColor, RGB(192, 192, 192)}),
              100);

    // A live update far above the last price: the strip shows it and the
    // chart is drawn again.
    auto trade = [&](const char* stamp, double price) {
        char line[128];
        std::snprintf(line, sizeof line, "trade SPY %s close=%.2f high=%.2f", stamp, price, price);
        EXPECT_EQ(service_->Command(line), "OK 1") << line;
        return winharness::PumpUntil([&] { return std::strtod(field(2).c_str(), nullptr) == price; }, 5000);
    };
    const double last = std::strtod(field(2).c_str(), nullptr);
    ASSERT_GT(last, 0.0);
    ASSERT_TRUE(trade("10:31:50", last + 4.0)) << field(2);
    EXPECT_TRUE(winharness::PumpUntil([&] { return shot().raw() != before.raw(); }, 5000));

    // "Secondary", the preset again, "Primary": the radio buttons at (720, 18)
    // and (720, 2) of the strip.
    HWND secondary = ChildWindowFromPointEx(strip, POINT{726, 24}, CWP_ALL);
    HWND primary = ChildWindowFromPointEx(strip, POINT{726, 8}, CWP_ALL);
    ASSERT_NE(secondary, strip);
    ASSERT_NE(primary, secondary);
    service_->ClearLog();
    PostMessageA(secondary, BM_CLICK, 0, 0);
    key(VK_F4);
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND", 10000)) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=30 "), 1) << ::testing::PrintToString(service_->Log());
    EXPECT_EQ(service_->CountLog("request symbol=SPY interval=D "), 1);
    PostMessageA(primary, BM_CLICK, 0, 0);
    EXPECT_TRUE(trade("10:32:20", last + 5.0)) << field(2);

    // A trend line: right button held, left button dragged.
    const int height = r.bottom - 28;
    const LPARAM from = MAKELPARAM(plot / 4, height / 2);
    const LPARAM to = MAKELPARAM(plot * 3 / 4, height / 3);
    PostMessageA(chart, WM_MOUSEMOVE, 0, from);
    PostMessageA(chart, WM_RBUTTONDOWN, MK_RBUTTON, from);
    PostMessageA(chart, WM_LBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, from);
    PostMessageA(chart, WM_MOUSEMOVE, MK_RBUTTON | MK_LBUTTON, to);
    PostMessageA(chart, WM_LBUTTONUP, MK_RBUTTON, to);
    PostMessageA(chart, WM_RBUTTONUP, 0, to);
    key(VK_F5);
    ASSERT_TRUE(caption("QQQ - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL"));
    auto linesIn = [&](const char* name) {
        TrendlineTable table = AllocTrendlines(kTrendlineCount);
        ClearTrendlines(table, kTrendlineCount);
        const bool read = ReadTrendlineFile(InFolder(std::string("DataSets\\") + name).c_str(), table);
        const int n = read ? table[0].lastIndex + 1 : -1;
        return n;
    };
    EXPECT_EQ(linesIn("SPY-30"), 1);
    service_->ClearLog();
    key(VK_F4);
    ASSERT_TRUE(caption(kSpyCaption));
    ASSERT_TRUE(service_->WaitForLog("interest-set symbol=$@IIND", 10000));
    EXPECT_EQ(linesIn("QQQ-30"), 0);
    EXPECT_EQ(linesIn("SPY-30"), 1);

    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(program.WaitForExit(10000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(service_->WaitForLog("interest-del symbol=SPY", 2000));
    EXPECT_TRUE(service_->WaitForLog("stop channel=bd user=trader", 2000));
    // The close kept the lines of the chart shown, read back after F4.
    EXPECT_EQ(linesIn("SPY-30"), 1);
}

}  // namespace
