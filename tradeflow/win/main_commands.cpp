// The main window's menu commands, private codes, keys and timers.
#include <mutex>

#include "color_dialog.h"
#include "command_codes.h"
#include "file_names.h"
#include "main_window.h"
#include "main_window_frame.h"
#include "main_window_messages.h"
#include "menu_ids.h"
#include "session_commands.h"
#include "settings_files.h"
#include "window_placement.h"

void MainWindow::SendToStrip(int code) { SendFrameCommand(strip.handle(), code); }

void MainWindow::SendToChart(int code) { SendFrameCommand(chart.handle(), code); }

// Sent, not posted, so the redraw has been handled before this returns.
void MainWindow::Redraw() { SendMessageA(window(), WM_COMMAND, CMD_REDRAW, 0); }

// Flips a display flag and sets the menu's check mark to match.
void MainWindow::Toggle(uint8_t* flag, UINT id) {
    *flag = *flag != 0 ? 0 : 1;
    // The mark follows the new value: a flag of 0 becomes 1 and the item is checked.
    MarkMenuItem(id, *flag != 0);
}

// The lines on the chart belong to the previous symbol (the one loaded).
void MainWindow::WriteTrendlinesOfPrevious() {
    // An empty previous symbol means no loaded symbol owns the lines, so nothing is written.
    if (requests.previous[0] != '\0') features.trendlines->Write(requests.previous, requests.intervalCode);
}

void MainWindow::LogOn() { RunLogOnCommand(session.link(), *this); }

// The lifecycle ends the session: the lines are written once, by its steps.
void MainWindow::LogOff() { RunLogOffCommand(session.link(), &online, *this, IDM_LOG_OFF); }

// Called when a log-on starts, so the clock alert is armed again for the new session.
void MainWindow::LogOnStarting() { features.alerts->ArmClockAlert(); }

// Only while a symbol is shown: after a failed symbol nothing is, and the
// typed name would get files of its own.
void MainWindow::SaveWindowPosition() {
    // Nothing is saved when the chart is not loaded or no symbol is named, so no position file is
    // made for such a name.
    if (chartLoaded == 0 || requests.symbol[0] == '\0') return;
    char path[kMaxPathChars];
    if (BuildWindowPositionPath(baseFolder, requests.symbol, CurrentInterval(), path, sizeof path))
        SaveWindowPositionFile(window(), path);
}

// The setting is published to the feed under the lock before the strip and chart are told, so both
// draw with the new mode.
void MainWindow::SetDisplayMode(uint8_t mode, int stripCode) {
    settings.displayMode = mode;
    PublishSpikeChoice();
    SendToStrip(stripCode);
    Redraw();
}

// The chart is only invalidated here; the strip gets its symbol and newest values again and its
// filter buttons are set from the new filter.
void MainWindow::SetTradeFilter(uint8_t filter) {
    settings.tradeFilter = filter;
    PublishSpikeChoice();
    InvalidateChart();
    SendToStrip(CMD_STRIP_SYMBOL);
    SendToStrip(CMD_REFRESH_NEWEST);
    strip.SetFilterButtons();
}

// The two menu items are kept exclusive: 1 checks Remove and unchecks Count, 0 does the reverse.
void MainWindow::SetFlipTrades(uint8_t removed) {
    flipTradesRemoved = removed;
    PublishSpikeChoice();
    MarkMenuItem(IDM_FLIP_TRADES_REMOVE, removed != 0);
    MarkMenuItem(IDM_FLIP_TRADES_COUNT, removed == 0);
    Redraw();
}

// The overlay is erased first; the moving average's last value is then updated under the lock, and
// only when the record is usable, before chart and strip refresh their newest values.
void MainWindow::OnBarUpdated() {
    SendToChart(CMD_ERASE_OVERLAY);
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (IsChartUsable(&record)) UpdateMovingAverageLast(&record, settings.movingAverageLength);
    }
    SendToChart(CMD_REFRESH_NEWEST);
    SendToStrip(CMD_REFRESH_NEWEST);
}

void MainWindow::OnBarUpdatedPaced() {
    // Arrived decides from the pacing whether this update runs now; otherwise it is left to
    // TakePending.
    if (barUpdates.Arrived(window())) OnBarUpdated();
}

void MainWindow::RunPendingBarUpdate() {
    // Runs an update held back by the pacing, if one is waiting.
    if (barUpdates.TakePending(window())) OnBarUpdated();
}

// A new bar moves the trend lines with the record and takes one bar off the right margin, stopping
// at 0: a margin of 3 becomes 2, and 0 stays 0.
void MainWindow::OnNewBar() {
    RecomputeChartValues();
    features.trendlines->Shift(record);
    if (view.rightMargin > 0) --view.rightMargin;
    if (feed.burstsOn == 1) features.bursts->Reload(record);
    InvalidateChart();
}

void MainWindow::OnRecompute() {
    // Only a loaded chart is recomputed; the trend lines are re-anchored outside the lock, and the
    // chart is invalidated in any case.
    if (chartLoaded == 1) {
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            if (IsChartUsable(&record)) {
                ComputeMovingAverage(&record, settings.movingAverageLength);
                ComputeCrossFlags(&record, settings.tradeFilter);
            }
        }
        features.trendlines->Reanchor(record);
    }
    InvalidateChart();
}

// Limits are marked first, then the tick gives the spinner text, how many recomputes to run and
// whether the wait is over. Each recompute is sent synchronously. When finished, this timer is
// replaced by the clock check.
void MainWindow::OnRequestPendingTimer() {
    features.alerts->MarkLimitsFired();
    const RequestPendingTick tick = TickRequestPending(&pending);
    session.SetStatusText(tick.spinnerText);
    for (int i = 0; i < tick.recomputes; ++i) {
        session.SetStatusText(" ");
        SendMessageA(window(), WM_COMMAND, CMD_RECOMPUTE, 0);
    }
    if (tick.finished) {
        KillTimer(window(), TIMER_REQUEST_PENDING);
        SetTimer(window(), TIMER_CLOCK_CHECK, kClockCheckPeriodMs, nullptr);
    }
}

// The strip's interval, mode and filter buttons are set from the current values before the request
// is sent again.
void MainWindow::OnAutoRequestTimer() {
    CheckIntervalButton(CurrentInterval());
    strip.SetModeAndFilterButtons(settings.displayMode);
    strip.SetFilterButtons();
    SendMessageA(window(), WM_COMMAND, CMD_REREQUEST, 0);
}

// Each case handles its command and returns; codes with no case end in the default, which does
// nothing.
void MainWindow::HandleCommand(int code) {
    HWND main = window();
    switch (code) {
    // Menu 123.
    case IDM_LOG_ON:
        LogOn();
        return;
    case IDM_LOG_OFF:
        LogOff();
        return;
    case IDM_SYMBOL:
        RunRequest(RequestCaller::kSymbolCommand);
        return;
    case IDM_NUM_BARS:
        RunDayDialog(instance, main, settings, *this);
        return;
    case IDM_VOLUME_ON_PRICE:
        Toggle(&settings.volumeOnPriceOn, IDM_VOLUME_ON_PRICE);
        InvalidateChart();
        return;
    case IDM_GRID:
        Toggle(&settings.gridOn, IDM_GRID);
        SendToChart(CMD_CHART_GRID);
        return;
    case IDM_SEPARATORS:
        Toggle(&settings.separatorsOn, IDM_SEPARATORS);
        InvalidateChart();
        return;
    case IDM_COLORS:
        RunColorDialog(instance, main, settings, palette, *this);
        return;
    case IDM_SUMBROOK:
        Toggle(&settings.sumbrookLineOn, IDM_SUMBROOK);
        Redraw();
        return;
    case IDM_FLIP_COLORS:
        Toggle(&settings.flipColors, IDM_FLIP_COLORS);
        InvalidateChart();
        return;
    case IDM_SAVE_DEFAULT:
        WriteSettings(baseFolder, settings);
        return;
    case IDM_SAVE_FOR_SYMBOL:
        WriteSymbolSettings(requests.symbol);
        return;
    case IDM_SAVE_WINDOW_POSITION:
        SaveWindowPosition();
        return;
    case IDM_PARAMETERS:
        // A nonzero end recomputes through SystemSettingsApplied (OnSetsLoaded).
        RunSystemSetDialog(instance, main, settings, baseFolder, *this);
        return;
    case IDM_TRENDLINE_MODE_ON:
    // The menu item and the private code both turn trend line mode on.
    case CMD_TRENDLINE_MODE:
        trendlineMode = 1;
        return;
    case IDM_CLEAR_LAST_TRENDLINE:
        features.trendlines->DeleteLast();
        // After a change the table is written to the previous symbol's file, then the chart is
        // redrawn.
        WriteTrendlinesOfPrevious();
        Redraw();
        return;
    case IDM_CLEAR_ALL_TRENDLINES:
        features.trendlines->Clear();
        WriteTrendlinesOfPrevious();
        Redraw();
        return;
    case IDM_FLAT_TRENDLINES:
        features.trendlines->FlatTrendlineDialog(main);
        return;
    case IDM_FLIP_TRADES_REMOVE:
        SetFlipTrades(1);
        return;
    case IDM_FLIP_TRADES_COUNT:
        SetFlipTrades(0);
        return;
    case IDM_SPIKE_ALERTS:
        features.alerts->SpikeAlertDialog(main);
        return;
    case IDM_LIMITS:
        features.alerts->LimitDialog(main);
        return;
    case IDM_RESET_LIMITS:
        features.alerts->ResetLimits();
        return;
    case IDM_STOP_SOUNDS:
        features.alerts->StopSounds();
        return;

    // Menu 101 (never loaded).
    case IDM_EMAIL_SERVER:
        features.mail->ServerDialog(main);
        return;
    case IDM_EMAIL_USERS:
        features.mail->UserDialog(main);
        return;
    case IDM_LIST_CREATOR:
        features.lists->CreatorDialog(main);
        return;
    case IDM_LIST_READER:
        features.lists->LaunchReader(main);
        return;

    // Offered by no menu. (The command that deleted the outside feed client's
    // settings file is left out: any process could post it.)
    case IDM_UP_DOWN_BARS:
        Toggle(&settings.flowBarsOn, IDM_UP_DOWN_BARS);
        InvalidateChart();
        return;
    case IDM_DISPLAY_MODE_3:
        // Mode 3 sets the setting, publishes it and tells the strip; unlike SetDisplayMode, no
        // redraw is sent here.
        settings.displayMode = 3;
        PublishSpikeChoice();
        SendToStrip(CMD_STRIP_MODE_3);
        return;
    case IDM_RECOMPUTE:
        // Goes through CMD_RECOMPUTE so it runs OnRecompute like any other recompute.
        SendMessageA(main, WM_COMMAND, CMD_RECOMPUTE, 0);
        return;

    // Private codes.
    case CMD_SETS_LOADED:
        OnSetsLoaded(false);
        return;
    case CMD_BAR_UPDATED:
        OnBarUpdatedPaced();
        return;
    case CMD_NEW_BAR:
        // Any bar update held by the pacing is applied first, before OnNewBar recomputes and
        // shifts.
        RunPendingBarUpdate();
        OnNewBar();
        return;
    case CMD_RECOMPUTE:
        OnRecompute();
        return;
    case CMD_SET_MODE_1:
        SetDisplayMode(1, CMD_STRIP_MODE_1);
        return;
    case CMD_SET_MODE_2:
        SetDisplayMode(2, CMD_STRIP_MODE_2);
        return;
    case CMD_SET_MODE_4:
        SetDisplayMode(4, CMD_STRIP_MODE_4);
        return;
    case CMD_SET_MODE_5:
        SetDisplayMode(5, CMD_STRIP_MODE_5);
        return;
    case CMD_SET_FILTER_ALL:
        SetTradeFilter(0);
        return;
    case CMD_SET_FILTER_ALGOS:
        SetTradeFilter(1);
        return;
    case CMD_SET_FILTER_DARK_POOL:
        SetTradeFilter(2);
        return;
    case CMD_SPIKE_ALERT:
        features.alerts->PlayLastSpikeAlert();
        return;
    case CMD_LIMIT_ALERT:
        features.alerts->PlayLastLimitAlert();
        return;
    case CMD_REREQUEST:
        RunRequest(RequestCaller::kReRequest);
        return;
    case CMD_BURSTS_PRESSED:
        strip.ToggleBursts();
        return;
    default:
        // CMD_LAST_JPG, CMD_BURSTS_TOGGLED and unknown codes: no action.
        return;
    }
}

void MainWindow::HandleKeyDown(WPARAM key) {
    HWND main = window();
    ViewKey viewKey = ViewKey::kRight;
    // View keys are checked first and move the view, using the held Shift and Ctrl, the bars shown
    // and the bar count.
    if (ViewKeyOf(key, &viewKey)) {
        ApplyViewKey(&view, viewKey, heldKeys.shift, heldKeys.ctrl, settings.barsShown, record.barCount);
        Redraw();
        return;
    }
    // Keys that SendLogOnKey handles end here.
    if (SendLogOnKey(main, key, IDM_LOG_ON, IDM_LOG_OFF)) return;
    switch (key) {
    case VK_F3:
        SendMessageA(main, WM_COMMAND, IDM_SYMBOL, 0);
        return;
    case VK_F4:
        SendMessageA(main, WM_COMMAND, CMD_REREQUEST, 0);
        return;
    case VK_F11:
        features.alerts->StopSounds();
        return;
    case VK_F12:
        // The sounds stop at once; the dialog and the reset, as commands,
        // are refused while a load runs.
        features.alerts->StopSounds();
        // Both are sent synchronously, in this order: first the limits dialog, then the reset.
        SendMessageA(main, WM_COMMAND, IDM_LIMITS, 0);
        SendMessageA(main, WM_COMMAND, IDM_RESET_LIMITS, 0);
        return;
    default:
        return;
    }
}

void MainWindow::HandleTimer(UINT_PTR timer) {
    HWND main = window();
    switch (timer) {
    // Both read the record a load clears and fills: they wait for the load's
    // end (the timers go on and fire again).
    case TIMER_REQUEST_PENDING:
        // The timer is not killed, so it fires again and runs once no request is running.
        if (feed.session.requestRunning != 0) break;
        OnRequestPendingTimer();
        break;
    case TIMER_CLOCK_CHECK:
        if (feed.session.requestRunning != 0) break;
        features.alerts->RunClockCheck(record);
        break;
    case TIMER_BAR_UPDATE:
        RunPendingBarUpdate();
        break;
    case TIMER_AUTO_JPG:
        // Killed before the step, so the timer fires once per arming and the sequence re-arms it
        // when it goes on.
        KillTimer(main, TIMER_AUTO_JPG);
        features.snapshots->AutoJpgStep(main);
        break;
    // A timer that requests (or logs on) while a request runs, a box or
    // dialog is open or the chart's mouse is held keeps going: it fires again
    // once they have ended.
    case TIMER_RECONNECT:
        // When the sequence must wait, the timer keeps running; otherwise it is killed first, so
        // the action runs once.
        if (SequenceMustWait(main, feed.session, *this, chart.window())) break;
        KillTimer(main, TIMER_RECONNECT);
        ReconnectAfterDisconnect();
        break;
    case TIMER_MIDNIGHT_ROLL:
        if (SequenceMustWait(main, feed.session, *this, chart.window())) break;
        KillTimer(main, TIMER_MIDNIGHT_ROLL);
        RunRequest(RequestCaller::kMidnightRoll);
        break;
    case TIMER_AUTO_LOGON:
        if (SequenceMustWait(main, feed.session, *this, chart.window())) break;
        KillTimer(main, TIMER_AUTO_LOGON);
        SendMessageA(main, WM_COMMAND, IDM_LOG_ON, 0);
        break;
    case TIMER_AUTO_REQUEST:
        if (SequenceMustWait(main, feed.session, *this, chart.window())) break;
        KillTimer(main, TIMER_AUTO_REQUEST);
        OnAutoRequestTimer();
        break;
    default:
        break;
    }
}
