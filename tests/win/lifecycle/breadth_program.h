// The breadth-model client as the lifecycle table drives it: started as
// WinMain starts it, in this process, its messages pumped by the test; F1
// logs on and F4 loads preset 1 (SPY with its advancing and declining issues).
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "breadth_app.h"
#include "breadth_strip.h"
#include "breadth_trendlines.h"
#include "breadth_view.h"
#include "breadthmodel/menu_ids.h"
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

    // The menu commands that open a modal dialog.
    static std::vector<DialogCommand> DialogCommands() {
        return {{IDM_B_NUM_BARS, "Data Points to View"},   {IDM_B_COLORS, "Color Settings"},
                {IDM_B_PARAMETERS, "System Settings"},     {IDM_B_VELTR_SETTINGS, "VELTR Settings"},
                {IDM_B_LEGEND_POSITION, "Legend Position Offset"}, {IDM_B_LIMITS, "SWeight Limit Settings"},
                {IDM_B_AUTO_JPG_DRIVE, "Auto JPG Spew Drive"}};
    }
    static constexpr UINT kSaveWindowPositionCommand = IDM_B_SAVE_WINDOW_POSITION;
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
