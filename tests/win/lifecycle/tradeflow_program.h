// The trade-flow client as the lifecycle table drives it: started as WinMain
// starts it with "SPY 1" (it logs on and requests by itself), in this
// process, its messages pumped by the test.
#pragma once

#include <windows.h>

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "command_codes.h"
#include "menu_ids.h"
#include "shared/symbol_dialog_ids.h"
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

    // Every input unavailable while a load runs, written out here.
    std::vector<UnavailableInput> UnavailableInputs() {
        HWND m = main_;
        return {
            {"Num Bars", IDM_NUM_BARS, m, true, nullptr},
            {"Colors", IDM_COLORS, m, true, nullptr},
            {"Parameters", IDM_PARAMETERS, m, true, nullptr},
            {"Save Current As Default", IDM_SAVE_DEFAULT, m, true, nullptr},
            {"Save Current for Symbol", IDM_SAVE_FOR_SYMBOL, m, true, nullptr},
            {"Save Window Position", IDM_SAVE_WINDOW_POSITION, m, true, nullptr},
            {"Clear Last", IDM_CLEAR_LAST_TRENDLINE, m, true, nullptr},
            {"Clear All", IDM_CLEAR_ALL_TRENDLINES, m, true, nullptr},
            {"Flat Trendline Setting", IDM_FLAT_TRENDLINES, m, true, nullptr},
            {"Spike Alerts", IDM_SPIKE_ALERTS, m, true, nullptr},
            {"Limits", IDM_LIMITS, m, true, nullptr},
            {"Reset Limits", IDM_RESET_LIMITS, m, true, nullptr},
            {"Email Server", IDM_EMAIL_SERVER, m, false, nullptr},
            {"Email Users", IDM_EMAIL_USERS, m, false, nullptr},
            {"List Creator", IDM_LIST_CREATOR, m, false, nullptr},
            {"the Bursts box", CMD_BURSTS_PRESSED, m, false, BurstsBox()},
            {"F12 (its dialog and reset)", 0, m, false, nullptr, VK_F12},
        };
    }

    // What a load relies on and an unavailable input would change: the
    // program's files, the lines, the bursts, the limits, the caption and place.
    std::string LoadReliesOn() {
        std::ostringstream s;
        s << FolderContents(app_->main().BaseFolder()) << CaptionAndPlace() << "lines " << LinesHeld() << "\n"
          << "bursts " << int(app_->feed().burstsOn.load()) << "\n";
        std::lock_guard<std::mutex> lock(app_->feed().recordLock);
        for (const AlarmRecord& limit : app_->alerts().alarms().alerts().limits)
            s << "limit fired " << limit.limitFired() << "\n";
        return s.str();
    }

    // Nothing of the program lists each load's lines.
    void ClearDataWindow() {}

    static constexpr UINT kClearLastCommand = IDM_CLEAR_LAST_TRENDLINE;
    // The symbol dialogs a switch to the other symbol, back and to it again shows.
    static constexpr size_t kSymbolDialogs = 3;
    // Another symbol than SPY, asked for as a user does (F3 and its dialog),
    // posted: `dialogs` answers the dialog.
    static constexpr const char* kOtherSymbol = "QQQ";
    void AskForOtherSymbol(winharness::DialogDriver& dialogs) { AskForSymbol(dialogs, kOtherSymbol); }
    void AskForSpy(winharness::DialogDriver& dialogs) { AskForSymbol(dialogs, "SPY"); }
    void AskForSymbol(winharness::DialogDriver& dialogs, const char* symbol) {
        dialogs.Expect("New Issue", [symbol](winharness::Dialog& d) {
            d.SetItemText(IDC_GETSYM_SYMBOL, symbol);
            d.Command(IDOK);  // Enter: the dialog has no button
        });
        winharness::PressKey(main_, VK_F3, winharness::Via::Post);
    }
    // Lines in the trend-line file of `symbol` at the interval shown.
    int LinesInFileOf(const char* symbol) {
        char path[MAX_PATH];
        return BuildTrendlinePath(app_->main().BaseFolder(), symbol, "1", path, sizeof path) ? LinesInFileAt(path)
                                                                                           : -1;
    }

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
    static constexpr UINT kSaveForSymbolCommand = IDM_SAVE_FOR_SYMBOL;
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
