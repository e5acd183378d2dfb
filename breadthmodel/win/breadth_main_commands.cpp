// The breadth-model client's menu commands, private codes, keys, and the
// symbol and preset sequences.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "breadth_limit_dialog.h"
#include "breadth_main_window.h"
#include "breadth_model.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "breadthmodel/list_windows_ids.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "deferred_outputs.h"
#include "indicators.h"
#include "jpeg_folder_dialog.h"
#include "live_trades.h"
#include "main_window_frame.h"
#include "presets.h"
#include "session_commands.h"
#include "symbol_dialog.h"
#include "window_placement.h"

namespace {

void UpperCase(char* text) {
    for (; *text != '\0'; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// What a toggle command redraws after its flag flipped.
enum class ToggleRedraw {
    kChart,   // the chart window repaints
    kGrid,    // the chart draws its grid over what it shows
    kWindow,  // CMD_REDRAW: the chart and the strip's figures
    kNone,    // read at the next repaint
};

// The toggle commands: each flips its settings flag and sets its own menu
// item's check mark to match. Those marked at start get their marks from the
// settings read at start-up.
struct ToggleCommand {
    UINT id;
    uint8_t BreadthSettings::*flag;
    ToggleRedraw redraw;
    bool markedAtStart;
};

constexpr ToggleCommand kToggleCommands[] = {
    {IDM_B_GRID, &BreadthSettings::gridOn, ToggleRedraw::kGrid, true},
    {IDM_B_FAST_GRID, &BreadthSettings::fastGridOn, ToggleRedraw::kChart, true},
    {IDM_B_SLOW_GRID, &BreadthSettings::slowGridOn, ToggleRedraw::kChart, true},
    {IDM_B_VOLUME_ON, &BreadthSettings::volumePaneOn, ToggleRedraw::kChart, true},
    {IDM_B_VOLUME_ON_PRICE, &BreadthSettings::volumeOnPriceOn, ToggleRedraw::kChart, true},
    {IDM_B_SEPARATORS, &BreadthSettings::separatorsOn, ToggleRedraw::kChart, true},
    {IDM_B_SLOPE, &BreadthSettings::slopeLineOn, ToggleRedraw::kChart, true},
    {IDM_B_VELTRANE, &BreadthSettings::valueLineOn, ToggleRedraw::kChart, true},
    {IDM_B_LEVEL1_MARKERS, &BreadthSettings::level1MarkersOn, ToggleRedraw::kChart, true},
    {IDM_B_LEVEL2_MARKERS, &BreadthSettings::level2MarkersOn, ToggleRedraw::kChart, true},
    {IDM_B_AUTO_JPG, &BreadthSettings::autoJpegOn, ToggleRedraw::kChart, false},
    {IDM_B_SPREAD_COLOURS, &BreadthSettings::spreadColorsOn, ToggleRedraw::kWindow, false},
    {IDM_B_OUT_ON_COMPRESS, &BreadthSettings::outOnCompress, ToggleRedraw::kWindow, false},
    {IDM_B_SECOND_OVERLAY, &BreadthSettings::overlayLine2On, ToggleRedraw::kChart, false},
    {IDM_B_NEW_LEGEND, &BreadthSettings::newLegend, ToggleRedraw::kNone, false},
};

}  // namespace

bool BreadthMainWindow::RunToggleCommand(int code) {
    for (const ToggleCommand& t : kToggleCommands) {
        if (int(t.id) != code) continue;
        uint8_t& flag = settings.*t.flag;
        flag = flag != 0 ? 0 : 1;
        MarkMenuItem(menu, t.id, flag != 0);
        switch (t.redraw) {
        case ToggleRedraw::kChart:
            InvalidateChart();
            break;
        case ToggleRedraw::kGrid:
            SendToChart(CMD_CHART_GRID);
            break;
        case ToggleRedraw::kWindow:
            SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
            break;
        case ToggleRedraw::kNone:
            break;
        }
        return true;
    }
    return false;
}

void BreadthMainWindow::MarkMenuFromSettings() {
    for (const ToggleCommand& t : kToggleCommands)
        if (t.markedAtStart) MarkMenuItem(menu, t.id, settings.*t.flag != 0);
}

// The automatic pictures' time frame; main timer 0 starts again.
void BreadthMainWindow::SetAutoJpegMinutes(int command) {
    settings.autoJpegMinutes = command == IDM_B_TIME_FRAME_1 ? 1 : (command == IDM_B_TIME_FRAME_5 ? 5 : 15);
    KillTimer(window(), kBreadthTimerMain);
    SetTimer(window(), kBreadthTimerMain, kBreadthTimerMainPeriodMs, nullptr);
}

void BreadthMainWindow::SetIntervalCode(int interval) {
    BreadthIntervalCodeText(interval, intervalCode, sizeof intervalCode);
    KillTimer(window(), kBreadthTimerMain);
    SetTimer(window(), kBreadthTimerMain, kBreadthTimerMainPeriodMs, nullptr);
}

void BreadthMainWindow::ClearTrendlineTable() {
    ClearTrendlines(trendlines.table, kTrendlineCount);
    trendlines.drag = TrendlineDrag{};
    trendlines.stamp = TrendlineStamp{};
}

// --- Log-on --------------------------------------------------------------------------------

void BreadthMainWindow::LogOn() { RunLogOnCommand(session.link(), *this); }

// The lifecycle ends the session: the lines are written once, by its steps.
void BreadthMainWindow::LogOff() { RunLogOffCommand(session.link(), &online, *this, IDM_B_LOG_OFF); }

// --- Loads and live updates ---------------------------------------------------------------

void BreadthMainWindow::OnSetsLoaded() {
    chartLoaded = 1;
    RecomputeShownValues();
    ReloadBursts();
    if (session.requestFlag == 0) {
        InvalidateChart();
        return;
    }
    char code[kIntervalCodeMax + 1];
    ShownCode(code, sizeof code);
    // Without a file of their own, lines read with the symbol's settings
    // still need their bars on this load.
    if (!LoadBreadthTrendlines(feed, trendlines, baseFolder, symbol, code, ShownBarRecord()))
        ReanchorBreadthTrendlines(feed, trendlines, ShownBarRecord());
    InvalidateChart();
    SendToStrip(CMD_STRIP_SYMBOL);
    SendToStrip(CMD_REFRESH_NEWEST);
    SendToStrip(CMD_STRIP_MODEL);
    session.requestFlag = 0;
}

void BreadthMainWindow::StepSignals(bool completedBar) {
    engine.out.Run(feed.recordLock, [&] {
        engine.completedBar = completedBar ? 1 : 0;
        StepFeedSignals(feed, &records, engine);
        engine.completedBar = 0;
    });
}

void BreadthMainWindow::StepSignalsOnUpdate() {
    if (Busy()) return;
    DeferredOutputs::Said said = engine.out.Take(feed.recordLock, [&] {
        engine.completedBar = 0;
        StepFeedSignals(feed, &records, engine);
    });
    if (!said.empty() && window() != nullptr)
        SendMessageA(window(), WM_ENGINE_OUTPUTS, 0, reinterpret_cast<LPARAM>(&said));
}

void BreadthMainWindow::OnBarUpdated() {
    if (Busy()) return;
    SendToChart(CMD_ERASE_OVERLAY);
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        BarRecord* shown = &records.bar[ShownBarRecord()];
        if (shown->barCount > 0) ComputeIndicatorsNewest(shown, settings.movingAveragePeriod);
    }
    SendToChart(CMD_REFRESH_NEWEST);
    SendToStrip(CMD_REFRESH_NEWEST);
}

void BreadthMainWindow::OnNewBar() {
    uint32_t started[2];
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        std::copy(std::begin(feed.live.mainBarsStarted), std::end(feed.live.mainBarsStarted), started);
    }
    // A bar of the other record (an intraday roll under the daily view) leaves
    // the view where it is.
    const bool shownGained = TakeShownBarGain(&seenBarStarts, started, ShownBarRecord());
    if (Busy()) return;
    RecomputeShownValues();
    ShiftBreadthTrendlines(feed, trendlines, ShownBarRecord());
    if (shownGained && chartView.rightMargin > 0) --chartView.rightMargin;
    ReloadBursts();
    InvalidateChart();
    StepSignals(true);
}

void BreadthMainWindow::OnRecompute() {
    if (Busy()) return;
    if (chartLoaded == 1) {
        RecomputeShownValues();
        ReanchorBreadthTrendlines(feed, trendlines, ShownBarRecord());
    }
    InvalidateChart();
}

// "Primary" / "Secondary": only what is shown changes. The lines of the view
// left go to its own file and those of the view shown come from its file.
void BreadthMainWindow::OnShowModel(ViewCommand command) {
    const ViewChange c = ApplyViewCommand(&view, command);
    settings.modelSelector = view.modelSelector;
    if (!c.shownChanged) return;
    if (previous[0] != '\0') {
        SaveBreadthTrendlines(trendlines, baseFolder, previous, c.leaveCode);
        ClearTrendlineTable();
        LoadBreadthTrendlines(feed, trendlines, baseFolder, previous, c.enterCode, ShownBarRecord());
    }
    RecomputeShownValues();
    if (AdLoaded()) {
        SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
        SendToStrip(CMD_STRIP_MODEL);
    } else {
        InvalidateChart();
    }
}

void BreadthMainWindow::SwitchInterval(ViewCommand command) {
    BreadthView next = view;
    const ViewChange c = ApplyViewCommand(&next, command);
    if (!c.request) return;
    Refresh(c.workingInterval, BreadthCaller::kIntervalSwitch);
}

// --- Symbol and preset sequences ------------------------------------------------------------

RequestResult BreadthMainWindow::RunBreadthRequest(BreadthCaller caller, int wanted) {
    // A caller asked for inside a running request is refused by the gate
    // before it could change which caller runs, or what it asked for.
    if (feed.session.requestRunning != 0) return RequestResult::kRefused;
    caller_ = caller;
    if (caller == BreadthCaller::kPreset) wantedPreset_ = wanted;
    if (caller == BreadthCaller::kIntervalSwitch || caller == BreadthCaller::kReconnect) wantedInterval_ = wanted;
    lastLoad_ = RecordSetLoad{};
    const RequestResult result = RunRequest(BreadthRequestRow(caller), feed.session, online == 1, *this);
    // The load has ended, also one that never reached its sets.
    EndRecordLoad(&feed);
    return result;
}

RequestResult BreadthMainWindow::SymbolSequence() { return RunBreadthRequest(BreadthCaller::kSymbol); }

RequestResult BreadthMainWindow::PresetSequence(int preset) {
    if (FindPreset(preset) == nullptr) return RequestResult::kNothingToLoad;
    return RunBreadthRequest(BreadthCaller::kPreset, preset);
}

void BreadthMainWindow::ShowNotConnected(RefusalNotice notice) {
    MessageBoxA(notice == RefusalNotice::kOwnerlessBox ? nullptr : window(),
                "The system is not currently connected to a live source!", "Pendrake RQ Message", MB_OK);
}

bool BreadthMainWindow::TakeRequest(const RequestRow&) {
    switch (caller_) {
    case BreadthCaller::kSymbol: {
        char typed[kBreadthSymbolChars] = {};
        std::snprintf(typed, sizeof typed, "%s", symbol);
        // Cancelled or empty: the symbol shown stays.
        if (!AskForSymbol(instance, window(), typed, sizeof typed) || typed[0] == '\0') return false;
        UpperCase(typed);
        std::snprintf(symbol, sizeof symbol, "%s", typed);
        return true;
    }
    case BreadthCaller::kPreset: {
        const BreadthPreset* p = FindPreset(wantedPreset_);
        if (p == nullptr) return false;
        feed.preset = wantedPreset_;
        std::snprintf(symbol, sizeof symbol, "%s", p->symbol);
        for (HWND to : {features.lists->StatsCalculator(), features.lists->DataWindow()}) {
            if (to != nullptr) SendMessageA(to, WM_COMMAND, CMD_PRESET_TITLE, LPARAM(wantedPreset_));
        }
        UpperCase(symbol);
        return true;
    }
    case BreadthCaller::kIntervalSwitch:
    case BreadthCaller::kReconnect:
        SetInterval(wantedInterval_);
        return true;
    }
    return false;
}

void BreadthMainWindow::PrepareRequest(const RequestRow&) {
    // From here until the models are filled again no live update steps the
    // signals or computes the models on the records the load rebuilds.
    BeginRecordLoad(&feed);
    // Until the load is in, the records hold nothing worth drawing: a repaint
    // or redraw that the load's waits let in shows an empty chart.
    chartLoaded = 0;
    switch (caller_) {
    case BreadthCaller::kSymbol:
        // The chart stops showing the previous symbol's bars here.
        ForgetLoadedSymbol();
        session.SetStatusText(" ");
        // The pauses let the feed threads' sends through: they may be waiting
        // on this window.
        session.KillSymbolInterestSingle(0);
        session.link().Wait(kInterestDropPauseMs);
        session.KillSymbolInterestSingle(1);
        session.link().Wait(kInterestDropPauseMs);
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            ClearBarRecord(&records.bar[ShownBarRecord()]);
            ClearSignalRecord(&records.signal);
        }
        ResetViewToNewest(&chartView, records.barCount);
        ClearTrendlineTable();
        features.limits->ReadLimitsFile(symbol);
        features.limits->ResetLimits();
        return;
    case BreadthCaller::kPreset:
        ForgetLoadedSymbol();
        features.limits->ReadLimitsFile(symbol);
        features.limits->ResetLimits();
        session.KillSymbolInterestFULL();
        settings.barsHeld = kBreadthReloadCount;
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            ReallocBreadthRecords(&records, settings.barsHeld, false);
            // An old position must never drive the new symbol's signals.
            ClearSignalRecord(&records.signal);
        }
        feed.adLoaded = 0;
        ResetViewToNewest(&chartView, records.barCount);
        ClearTrendlineTable();
        // The symbol's own settings and trend lines. Its working interval and
        // model shown take effect with this load; its bars held do not: the
        // records were just allocated for the reload count, and a stored count
        // would size them only at the next start.
        if (ReadBreadthSymbolSettings(baseFolder, symbol, &settings, trendlines.table)) {
            settings.barsHeld = records.barCount;
            ClampBreadthSettings(&settings);
            TakeAutoLimitAmount();
            view.modelSelector = settings.modelSelector;
            SetInterval(settings.workingInterval);
            MarkMenuFromSettings();
            gdi.CreatePensAndBrushes();
            gdi.fonts.RecreateDataBoxFont(settings.dataBoxFontSize, gdi.watched());
            PublishModelSettings();
            features.lists->SetSignalMode(settings.signalMode);
            {
                std::lock_guard<std::mutex> lock(feed.recordLock);
                engine.signalMode = settings.signalMode;
            }
            RepaintStrip();
        }
        return;
    case BreadthCaller::kIntervalSwitch:
    case BreadthCaller::kReconnect:
        // ReloadSymbol drops, clears and reallocates everything itself.
        return;
    }
}

HistoryOutcome BreadthMainWindow::RequestHistory(const RequestRow&) {
    if (caller_ == BreadthCaller::kIntervalSwitch || caller_ == BreadthCaller::kReconnect)
        return session.ReloadSymbol(*this, &lastLoad_);
    // The request flag goes up before the request, so that the
    // CMD_SETS_LOADED it brings reads the trend lines.
    session.SetStatusText("Sending Request");
    session.requestFlag = 1;
    return session.SetNewSymbolInterestFull(symbol, WorkingInterval(), feed.preset.load(), &lastLoad_);
}

void BreadthMainWindow::Loaded(const RequestRow&) {
    std::snprintf(previous, sizeof previous, "%s", symbol);
    // The strip left the day's percentage out while the load ran.
    owed_.daysPercentage = true;
    // The symbol is in, an advancing or declining set is not: the notice stays
    // readable after the load's own texts, and the model shows nothing.
    if (lastLoad_.inputsMissing) {
        session.SetStatusText("No Data For Symbol");
        SendToStrip(CMD_STRIP_MODEL);
        InvalidateChart();
    }
}

void BreadthMainWindow::AfterFailure(const RequestRow&) { session.requestFlag = 0; }

// --- Window positions ----------------------------------------------------------------------

void BreadthMainWindow::ApplyWindowPosition() {
    WindowPositionValues v;
    if (!ReadBreadthWindowPosition(baseFolder, symbol, &v)) return;
    WINDOWPLACEMENT wp = PlacementFromValues(v);
    SetWindowPlacement(window(), &wp);
}

// Only while a symbol is shown: after a failed symbol nothing is, and the
// typed name would get files of its own.
void BreadthMainWindow::SaveWindowPosition() {
    if (chartLoaded == 0) return;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    if (!GetWindowPlacement(window(), &wp)) return;
    WriteBreadthWindowPosition(baseFolder, symbol, ValuesFromPlacement(wp));
}

// --- Commands ------------------------------------------------------------------------------

void BreadthMainWindow::RunBackSignals() {
    engine.out.Run(feed.recordLock, [&] {
        if (!AdLoaded()) return;
        GenerateBackSignalsOfMode(&records.bar[0], &records.model[0], &records.model[1], &records.signal, 1, 1, engine);
    });
}

void BreadthMainWindow::HandleCommand(int code) {
    if (const int preset = PresetOfCommand(code)) {
        PresetSequence(preset);
        return;
    }
    if (RunToggleCommand(code)) return;
    switch (code) {
    case IDM_B_LOG_ON:
        LogOn();
        return;
    case IDM_B_LOG_OFF:
        LogOff();
        return;
    case IDM_B_SYMBOL:
        SymbolSequence();
        return;
    case IDM_B_NUM_BARS:
        NumBarsDialog();
        return;
    case IDM_B_COLORS:
        ColorsDialog();
        return;
    case IDM_B_PARAMETERS:
        ParametersDialog();
        return;
    case IDM_B_VELTR_SETTINGS:
        VeltrSettingsDialog();
        return;
    case IDM_B_LEGEND_POSITION:
        LegendPositionDialog();
        return;
    case IDM_B_SAVE_DEFAULT:
        WriteBreadthSettings(baseFolder, SettingsToWrite());
        return;
    case IDM_B_SAVE_WINDOW_POSITION:
        SaveWindowPosition();
        return;
    case IDM_B_SAVE_FOR_SYMBOL:
        // As the window position: only for a symbol shown.
        if (chartLoaded == 1) WriteBreadthSymbolSettings(baseFolder, symbol, SettingsToWrite(), trendlines.table);
        return;
    // The file follows at once, so a cleared line does not come back with
    // the next load.
    case IDM_B_CLEAR_LAST:
        DeleteLastTrendline(trendlines.table);
        SaveTrendlines();
        SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
        return;
    case IDM_B_CLEAR_ALL:
        ClearTrendlineTable();
        SaveTrendlines();
        SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
        return;
    case IDM_B_RESET_LIMITS:
        features.limits->ResetLimits();
        return;
    case IDM_B_AUTO_LIMITS:
        features.limits->AutoResetLimits(feed);
        return;
    case IDM_B_LIMITS:
        ShowBreadthLimitSettings(instance, window(), *features.limits, symbol);
        return;
    case IDM_B_AUTO_JPG_DRIVE:
        EditAutoJpgFolder(instance, window(), settings.jpegFolder, sizeof settings.jpegFolder);
        return;
    case IDM_B_TIME_FRAME_1:
    case IDM_B_TIME_FRAME_5:
    case IDM_B_TIME_FRAME_15:
        SetAutoJpegMinutes(code);
        return;
    case IDM_B_BACK_SIGNALS:
        RunBackSignals();
        return;
    case IDM_B_DUMP_TIMES:
        if (HWND debugger = features.lists->Debugger(); debugger != nullptr && IsWindowVisible(debugger)) {
            SendMessageA(debugger, WM_COMMAND, CMD_CLEAR_LIST, 0);
            SendMessageA(debugger, WM_COMMAND, CMD_DUMP_TIMES, 0);
        }
        return;
    case IDM_B_DEBUGGER_SHOW:
    case IDM_B_DEBUGGER_HIDE:
        if (HWND debugger = features.lists->Debugger())
            ShowWindow(debugger, code == IDM_B_DEBUGGER_SHOW ? SW_SHOW : SW_HIDE);
        return;
    case IDM_B_DEBUGGER_CLEAR:
        if (HWND debugger = features.lists->Debugger()) SendMessageA(debugger, WM_COMMAND, CMD_CLEAR_LIST, 0);
        return;
    case CMD_GENERATE_SIGNALS:
        if (HWND data = features.lists->DataWindow()) SendMessageA(data, WM_COMMAND, IDC_DATA_GENERATOR, 0);
        return;
    case IDM_B_CROSS_SLOPE_TABLES:
        features.lists->ListCrossSlopeTables();
        return;
    case CMD_SETS_LOADED:
        OnSetsLoaded();
        return;
    case CMD_BAR_UPDATED:
        OnBarUpdated();
        return;
    case CMD_NEW_BAR:
        OnNewBar();
        return;
    case CMD_RECOMPUTE:
        OnRecompute();
        return;
    case CMD_SHOW_PRIMARY:
        OnShowModel(ViewCommand::kShowPrimary);
        return;
    case CMD_SHOW_SECONDARY:
        OnShowModel(ViewCommand::kShowSecondary);
        return;
    case CMD_BURSTS_PRESSED:
        strip.ToggleBursts();
        return;
    case CMD_BURSTS_TOGGLED:
        if (AdLoaded()) SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0);
        return;
    case CMD_LIMIT_ALERT:
        features.limits->PlayLastLimitAlert();
        return;
    default:
        return;
    }
}

// --- Keys ----------------------------------------------------------------------------------

void BreadthMainWindow::HandleKeyDown(WPARAM key) {
    HWND main = window();
    if (const int preset = PresetOfKey(int(key))) {
        const BreadthPreset* p = FindPreset(preset);
        // Refused, the preset was not taken: the window keeps the symbol,
        // caption and placement of what it shows.
        const RequestResult result = PresetSequence(preset);
        if (result == RequestResult::kRefused || result == RequestResult::kNothingToLoad || p == nullptr) return;
        char caption[256];
        if (FormatBreadthCaption(p->label, caption, sizeof caption)) SetWindowTextA(main, caption);
        std::snprintf(symbol, sizeof symbol, "%s", p->symbol);
        ApplyWindowPosition();
        return;
    }
    ViewKey viewKey = ViewKey::kRight;
    if (ViewKeyOf(key, &viewKey)) {
        ApplyViewKey(&chartView, viewKey, heldKeys.shift, false, settings.barsShown, records.barCount);
        SendMessageA(main, WM_COMMAND, CMD_REDRAW, 0);
        return;
    }
    if (SendLogOnKey(main, key, IDM_B_LOG_ON, IDM_B_LOG_OFF)) return;
    switch (key) {
    case VK_F3: {
        // As for a preset: refused or cancelled, the window keeps the caption
        // and placement of what it shows.
        const RequestResult result = SymbolSequence();
        if (result == RequestResult::kRefused || result == RequestResult::kNothingToLoad) return;
        char caption[256];
        if (FormatBreadthCaption(symbol, caption, sizeof caption)) SetWindowTextA(main, caption);
        ApplyWindowPosition();
        return;
    }
    default:
        return;
    }
}
