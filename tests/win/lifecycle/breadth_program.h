// The breadth-model client as the lifecycle table drives it: started as
// WinMain starts it, in this process, its messages pumped by the test; F1
// logs on and F4 loads preset 1 (SPY with its advancing and declining issues).
#pragma once

#include <windows.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_strip.h"
#include "breadth_trendlines.h"
#include "breadth_view.h"
#include "breadthmodel/list_windows_ids.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "program_base.h"

class Program : public ProgramBase<BreadthApp> {
public:
    static constexpr const char* kName = "breadth-model client";
    static constexpr const char* kFolderPrefix = "pvlk_lifecycle_breadth";
    static constexpr const char* kSpyRequest = "request symbol=SPY interval=30 ";
    static constexpr UINT kClearAllCommand = IDM_B_CLEAR_ALL;
    // What one load of preset 1 asks of a silent service: its six record sets.
    static constexpr int kRequestsOfASilentLoad = 6;
    // The status a load of preset 1 shows just before it asks for the
    // advancing set, the third of its six; null for a program without one.
    static constexpr const char* kAdvanceSetStatus = "Requesting Sets |";
    static constexpr int kSetsBeforeTheAdvanceSet = 2;

    bool StartShowingSpy() {
        if (!StartApp([](BreadthApp& app) { return app.Start(); })) return false;
        winharness::PressKey(main_, VK_F1);
        if (!winharness::PumpUntil([&] { return Online(); }, 10000)) return false;
        winharness::PressKey(main_, VK_F4);
        return winharness::PumpUntil([&] { return ShowsSpyLive(); }, 10000);
    }

    // The list windows are dialogs of the program's own, never boxes to answer.
    void IgnoreOwnDialogs(winharness::DialogDriver& driver) {
        for (HWND w : {app_->features().lists->DataWindow(), app_->features().lists->StatsCalculator(),
                       app_->features().lists->Debugger()})
            if (w != nullptr) driver.Ignore(w);
    }

    HWND StatusField() { return app_->main().Inspect().strip.window().field(kBStatusField); }

    // All six sets in, the three symbols watched, SPY the loaded symbol.
    bool ShowsSpyLive() { return ShowsLive("SPY"); }
    bool ShowsLive(const std::string& symbol) {
        return ChartLoaded() && app_->feed().session.interest == 1 && app_->feed().adLoaded == 1 &&
               std::string(app_->main().Inspect().previous) == symbol && app_->session().requestFlag == 0;
    }

    int LinesHeld() { return TrendlineLastIndex(app_->main().Inspect().trendlines.table) + 1; }
    int LinesInFile() {
        char path[MAX_PATH];
        return BuildBreadthTrendlinePath(app_->main().Inspect().baseFolder, "SPY", "30", path, sizeof path)
                   ? LinesInFileAt(path)
                   : -1;
    }

    // The description, the bar figures and the model figures of the strip.
    std::vector<HWND> Figures() {
        StripWindow& w = app_->main().Inspect().strip.window();
        std::vector<HWND> out;
        for (int f : {kBDescriptionField, kBLastPriceField, kBClockField, kBBarVolumeField, kBAccVolumeField,
                      kBBarNetChangeField, kBDailyNetChangeField, kBSlopeField, kBChangeOfSlopeField, kBValueField,
                      kBSignalWeightField, kBTtxSlopeField})
            out.push_back(w.field(f));
        return out;
    }
    HWND SymbolField() { return app_->main().Inspect().strip.window().field(kBSymbolField); }
    HWND DescriptionField() { return app_->main().Inspect().strip.window().field(kBDescriptionField); }

    HWND BurstsBox() { return app_->main().Inspect().strip.window().button(kBurstsPlace); }
    HWND LastPriceField() { return app_->main().Inspect().strip.window().field(kBLastPriceField); }

    // Every input unavailable while a load runs, written out here.
    std::vector<UnavailableInput> UnavailableInputs() {
        HWND m = main_;
        StripWindow& strip = app_->main().Inspect().strip.window();
        HWND data = app_->features().lists->DataWindow();
        HWND stats = app_->features().lists->StatsCalculator();
        // The button of the model not shown is the one a user can press.
        auto showSecondary = [this] {
            SendMessageA(main_, WM_COMMAND, CMD_SHOW_SECONDARY, 0);
            winharness::PumpPending();
        };
        return {
            {"Num Bars", IDM_B_NUM_BARS, m, true, nullptr},
            {"Colors", IDM_B_COLORS, m, true, nullptr},
            {"Parameters", IDM_B_PARAMETERS, m, true, nullptr},
            {"VELTR Settings", IDM_B_VELTR_SETTINGS, m, true, nullptr},
            {"Legend Position", IDM_B_LEGEND_POSITION, m, false, nullptr},
            {"Save Current As Default", IDM_B_SAVE_DEFAULT, m, true, nullptr},
            {"Save Window Position", IDM_B_SAVE_WINDOW_POSITION, m, true, nullptr},
            {"Save For Symbol", IDM_B_SAVE_FOR_SYMBOL, m, false, nullptr},
            {"Clear Last", IDM_B_CLEAR_LAST, m, true, nullptr},
            {"Clear All", IDM_B_CLEAR_ALL, m, true, nullptr},
            {"Limits", IDM_B_LIMITS, m, true, nullptr},
            {"Reset Limits", IDM_B_RESET_LIMITS, m, true, nullptr},
            {"Auto Limits", IDM_B_AUTO_LIMITS, m, true, nullptr},
            {"Auto JPG Drive", IDM_B_AUTO_JPG_DRIVE, m, false, nullptr},
            {"back signals", IDM_B_BACK_SIGNALS, m, false, nullptr},
            {"Cross Slope Tables", IDM_B_CROSS_SLOPE_TABLES, m, false, nullptr},
            {"Secondary", CMD_SHOW_SECONDARY, m, false, strip.button(kButtonSecondary)},
            {"Primary", CMD_SHOW_PRIMARY, m, false, strip.button(kButtonPrimary), 0, showSecondary},
            {"the Bursts box", CMD_BURSTS_PRESSED, m, false, BurstsBox()},
            {"the data window's generator", IDC_DATA_GENERATOR, data, false, GetDlgItem(data, IDC_DATA_GENERATOR)},
            {"the data window's Slope Change", IDC_DATA_SLOPE_CHANGE, data, false,
             GetDlgItem(data, IDC_DATA_SLOPE_CHANGE)},
            {"the stats calculator's ReCalc", IDC_STATS_RECALC, stats, false, GetDlgItem(stats, IDC_STATS_RECALC)},
        };
    }

    // What a load relies on and an unavailable input would change: the
    // program's files, the lines, the model shown, the bursts, the limits,
    // the signals, both list windows, the caption and place.
    std::string LoadReliesOn() {
        std::ostringstream s;
        BreadthMainView m = app_->main().Inspect();
        s << FolderContents(m.baseFolder) << CaptionAndPlace() << "lines " << LinesHeld() << "\n"
          << "model " << m.view.modelSelector << "\n"
          << "bursts " << int(app_->feed().burstsOn.load()) << "\n"
          << "signal mode " << int(m.settings.signalMode) << " step " << app_->feed().signalStepWanted.load()
          << "\n";
        for (const AlarmRecord& limit : app_->features().limits->limits().limits)
            s << "limit " << limit.level << " fired " << limit.limitFired() << "\n";
        HWND data = app_->features().lists->DataWindow();
        HWND stats = app_->features().lists->StatsCalculator();
        for (HWND list : {GetDlgItem(data, IDC_DATA_LIST), GetDlgItem(stats, IDC_STATS_LIST1),
                          GetDlgItem(stats, IDC_STATS_LIST2)}) {
            for (const std::string& line : winharness::ListBoxItems(list)) s << "listed " << line << "\n";
        }
        return s.str();
    }

    // The data window's list emptied: each load adds its own lines.
    void ClearDataWindow() {
        SendMessageA(GetDlgItem(app_->features().lists->DataWindow(), IDC_DATA_CLEAR), BM_CLICK, 0, 0);
    }

    static constexpr UINT kClearLastCommand = IDM_B_CLEAR_LAST;
    // The symbol dialogs a switch to the other symbol, back and to it again shows.
    static constexpr size_t kSymbolDialogs = 0;
    // Another symbol than SPY, asked for as a user does (its preset key),
    // posted; SPY again with F4.
    static constexpr const char* kOtherSymbol = "QQQ";
    void AskForOtherSymbol(winharness::DialogDriver&) { winharness::PressKey(main_, VK_F5, winharness::Via::Post); }
    void AskForSpy(winharness::DialogDriver&) { winharness::PressKey(main_, VK_F4, winharness::Via::Post); }
    // Lines in the trend-line file of `symbol` at the working interval.
    int LinesInFileOf(const char* symbol) {
        char path[MAX_PATH];
        return BuildBreadthTrendlinePath(app_->main().Inspect().baseFolder, symbol, "30", path, sizeof path)
                   ? LinesInFileAt(path)
                   : -1;
    }

    // The menu commands that open a modal dialog.
    static std::vector<DialogCommand> DialogCommands() {
        return {{IDM_B_NUM_BARS, "Data Points to View"},   {IDM_B_COLORS, "Color Settings"},
                {IDM_B_PARAMETERS, "System Settings"},     {IDM_B_VELTR_SETTINGS, "VELTR Settings"},
                {IDM_B_LEGEND_POSITION, "Legend Position Offset"}, {IDM_B_LIMITS, "SWeight Limit Settings"},
                {IDM_B_AUTO_JPG_DRIVE, "Auto JPG Spew Drive"}};
    }
    static constexpr UINT kSaveWindowPositionCommand = IDM_B_SAVE_WINDOW_POSITION;
    static constexpr UINT kSaveForSymbolCommand = IDM_B_SAVE_FOR_SYMBOL;
    static constexpr UINT kParametersCommand = IDM_B_PARAMETERS;
    // A display toggle that redraws the whole window (CMD_REDRAW).
    static constexpr UINT kRedrawingToggle = IDM_B_SPREAD_COLOURS;

    // The strip's "5 M" button, the working interval, and the timer that
    // loads everything again (a reconnect, a new day).
    HWND FiveMinuteButton() { return app_->main().Inspect().strip.window().button(kButton5M); }
    int ShownInterval() { return app_->feed().workingInterval.load(); }
    static constexpr int kShownInterval = 30;
    void FireRollTimer() { SendMessageA(main_, WM_TIMER, kBreadthTimerReconnect, 0); }
    void ArmRollTimer() { SetTimer(main_, kBreadthTimerReconnect, kBreadthTimerReconnectPeriodMs, nullptr); }
    // Kills the timer that would load everything again; true when it was armed.
    bool KillReloadTimers() { return KillTimer(main_, kBreadthTimerReconnect) != FALSE; }

    double NewestClose() {
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        const BarRecord& r = app_->main().Inspect().records.bar[0];
        return r.barCount > 0 && r.close != nullptr ? r.close[r.barCount - 1] : 0.0;
    }
};
