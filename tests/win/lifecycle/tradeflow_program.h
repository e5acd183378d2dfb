// The trade-flow client as the lifecycle table drives it: started as WinMain
// starts it with "SPY 1" (it logs on and requests by itself), in this
// process, its messages pumped by the test.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "menu_ids.h"
#include "program_base.h"
#include "tradeflow_strip.h"
#include "tradeflow_app.h"
#include "trendlines.h"

class Program : public ProgramBase<TradeflowApp> {
public:
    static constexpr const char* kName = "trade-flow client";
    static constexpr const char* kFolderPrefix = "pvlk_lifecycle_tradeflow";
    // The requests of the shown symbol begin with this.
    static constexpr const char* kSpyRequest = "request symbol=SPY interval=1 ";
    static constexpr UINT kClearAllCommand = IDM_CLEAR_ALL_TRENDLINES;
    // What one load of the shown symbol asks of a silent service: the
    // request, sent once more when it stays unanswered.
    static constexpr int kRequestsOfASilentLoad = 2;
    // A load of one symbol asks for no advancing set.
    static constexpr const char* kAdvanceSetStatus = nullptr;
    static constexpr int kSetsBeforeTheAdvanceSet = 0;

    // Started, logged on and showing SPY.
    bool StartShowingSpy() {
        return StartApp([](TradeflowApp& app) { return app.Start("SPY 1"); }) &&
               winharness::PumpUntil([&] { return ShowsSpyLive(); }, 10000);
    }

    // No window of the program is a dialog.
    void IgnoreOwnDialogs(winharness::DialogDriver&) {}

    HWND StatusField() { return app_->main().Inspect().strip.window().field(kStatusField); }

    // SPY loaded: the chart worth drawing, the interest set, SPY the loaded symbol.
    bool ShowsSpyLive() { return ShowsLive("SPY"); }
    bool ShowsLive(const std::string& symbol) {
        return ChartLoaded() && app_->feed().session.interest == 1 &&
               std::string(app_->main().Inspect().requests.previous) == symbol;
    }

    int LinesHeld() { return TrendlineLastIndex(app_->trendlines().lines().table) + 1; }
    // Lines in SPY's trend-line file; -1 when there is none.
    int LinesInFile() {
        char path[MAX_PATH];
        return BuildTrendlinePath(app_->main().BaseFolder(), "SPY", "1", path, sizeof path) ? LinesInFileAt(path) : -1;
    }

    // The description and the figures of the strip.
    std::vector<HWND> Figures() {
        StripWindow& w = app_->main().Inspect().strip.window();
        std::vector<HWND> out;
        for (int f : {kDescriptionField, kLastPriceField, kClockField, kBarVolumeField, kAccVolumeField,
                      kBarNetChangeField, kDailyNetChangeField})
            out.push_back(w.field(f));
        return out;
    }
    HWND SymbolField() { return app_->main().Inspect().strip.window().field(kSymbolField); }
    HWND DescriptionField() { return app_->main().Inspect().strip.window().field(kDescriptionField); }

    HWND BurstsBox() { return app_->main().Inspect().strip.window().button(kBurstsButton); }
    HWND LastPriceField() { return app_->main().Inspect().strip.window().field(kLastPriceField); }

    // The menu commands that open a modal dialog.
    static std::vector<DialogCommand> DialogCommands() {
        return {{IDM_NUM_BARS, "Data Points to View"},
                {IDM_COLORS, "Color Settings"},
                {IDM_PARAMETERS, "System Settings"},
                {IDM_FLAT_TRENDLINES, "Flat Trendline Settings"},
                {IDM_SPIKE_ALERTS, "Sound Alert Settings"},
                {IDM_LIMITS, "Limit Settings"},
                {IDM_EMAIL_SERVER, "Email Server Configuration"},
                {IDM_EMAIL_USERS, "Email User-List Configuration"},
                {IDM_LIST_CREATOR, "User List Manager"}};
    }
    static constexpr UINT kSaveWindowPositionCommand = IDM_SAVE_WINDOW_POSITION;
    static constexpr UINT kParametersCommand = IDM_PARAMETERS;
    // A display toggle that redraws the whole window (CMD_REDRAW).
    static constexpr UINT kRedrawingToggle = IDM_SUMBROOK;

    // The strip's "5 M" button, the interval shown, and the timer of the
    // midnight roll (the feed arms it at a new day).
    HWND FiveMinuteButton() { return app_->main().Inspect().strip.IntervalButton(4); }
    int ShownInterval() { return app_->feed().interval.load(); }
    static constexpr int kShownInterval = 1;
    void FireRollTimer() { SendMessageA(main_, WM_TIMER, TIMER_MIDNIGHT_ROLL, 0); }
    void ArmRollTimer() { SetTimer(main_, TIMER_MIDNIGHT_ROLL, kFeedTimerPeriodMs, nullptr); }
    // Kills the timers that would load the shown symbol again (the reconnect,
    // the roll or a failed load's retry); true when one was armed.
    bool KillReloadTimers() {
        const bool reconnect = KillTimer(main_, TIMER_RECONNECT) != FALSE;
        const bool roll = KillTimer(main_, TIMER_MIDNIGHT_ROLL) != FALSE;
        return reconnect || roll;
    }

    double NewestClose() {
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        const ChartRecord& r = app_->main().Inspect().record;
        return r.barCount > 0 && r.close != nullptr ? r.close[r.barCount - 1] : 0.0;
    }
};
