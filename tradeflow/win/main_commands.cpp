// The main window's menu commands, private codes, keys and timers.
#include <mutex>

#include "child_windows.h"
#include "color_dialog.h"
#include "command_hooks.h"
#include "commands.h"
#include "feed_session.h"
#include "main_window.h"
#include "menu_ids.h"
#include "requests.h"
#include "settings.h"
#include "settings_dialogs.h"
#include "file_names.h"
#include "settings_files.h"
#include "window_placement.h"

namespace {

TradeFlowFeed& Feed() { return ProgramTradeFlowFeed(); }

void SendTo(HWND window, int code) {
    if (window != nullptr) SendMessageA(window, WM_COMMAND, WPARAM(code), 0);
}

void Redraw(HWND main) { SendTo(main, CMD_REDRAW); }

// Flips a display flag and sets the menu's check mark to match.
void Toggle(uint8_t* flag, UINT id) {
    *flag = *flag != 0 ? 0 : 1;
    MarkMenuItem(id, *flag != 0);
}

// The lines on the chart belong to the previous symbol (the one loaded).
void WriteTrendlinesOfPrevious() {
    const RequestState& r = ProgramRequests();
    auto write = ProgramCommandHooks().writeTrendlineFile;
    if (r.previous[0] != '\0' && write != nullptr) write(r.previous, r.intervalCode);
}

void LogOn(HWND main) {
    if (Feed().session.loggedIn == 1) return;
    SetStatusText("Logging to Skelvane");
    if (auto f = ProgramCommandHooks().armClockAlert) f();
    LogInSection(main);
}

void LogOff() {
    if (Feed().session.loggedIn != 1) return;
    StopRequestTimers();
    Feed().session.loggedIn = 0;
    LogOutSection();
}

void SaveWindowPosition(HWND main) {
    const RequestState& r = ProgramRequests();
    if (r.symbol[0] == '\0') return;
    char path[kMaxPathChars];
    if (BuildWindowPositionPath(r.symbol, CurrentInterval(), path, sizeof path)) SaveWindowPositionFile(main, path);
}

void SetDisplayMode(HWND main, uint8_t mode, int stripCode) {
    g_settings.displayMode = mode;
    SendTo(ProgramMainWindow().strip, stripCode);
    Redraw(main);
}

void SetTradeFilter(uint8_t filter) {
    g_settings.tradeFilter = filter;
    InvalidateChart();
    HWND strip = ProgramMainWindow().strip;
    SendTo(strip, CMD_STRIP_SYMBOL);
    SendTo(strip, CMD_REFRESH_NEWEST);
    SetFilterButtons();
}

void OnBarUpdated() {
    MainWindowState& m = ProgramMainWindow();
    SendTo(m.chart, CMD_ERASE_OVERLAY);
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        if (IsChartUsable(&m.record)) UpdateMovingAverageLast(&m.record, g_settings.movingAverageLength);
    }
    SendTo(m.chart, CMD_REFRESH_NEWEST);
    SendTo(m.strip, CMD_REFRESH_NEWEST);
}

void OnNewBar() {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    RecomputeChartValues();
    if (hooks.shiftTrendlines != nullptr) hooks.shiftTrendlines(&m.record);
    if (m.view.rightMargin > 0) --m.view.rightMargin;
    if (Feed().burstsOn == 1 && hooks.reloadBursts != nullptr) hooks.reloadBursts(&m.record);
    InvalidateChart();
}

void OnRedraw() {
    MainWindowState& m = ProgramMainWindow();
    m.chartLoaded = 1;
    InvalidateChart();
    SendTo(m.strip, CMD_STRIP_SYMBOL);
    SendTo(m.strip, CMD_REFRESH_NEWEST);
}

void OnRecompute() {
    MainWindowState& m = ProgramMainWindow();
    if (m.chartLoaded == 1) {
        {
            std::lock_guard<std::mutex> lock(Feed().recordLock);
            if (IsChartUsable(&m.record)) {
                ComputeMovingAverage(&m.record, g_settings.movingAverageLength);
                ComputeCrossFlags(&m.record, g_settings.tradeFilter);
            }
        }
        if (auto f = ProgramCommandHooks().reanchorTrendlines) f(&m.record);
    }
    InvalidateChart();
}

void OnRequestPendingTimer(HWND main) {
    MainWindowState& m = ProgramMainWindow();
    if (auto f = ProgramCommandHooks().markLimitsFired) f();
    const RequestPendingTick tick = TickRequestPending(&m.pending);
    SetStatusText(tick.spinnerText);
    for (int i = 0; i < tick.recomputes; ++i) {
        SetStatusText(" ");
        SendTo(main, CMD_RECOMPUTE);
    }
    if (tick.finished) {
        KillTimer(main, TIMER_REQUEST_PENDING);
        SetTimer(main, TIMER_CLOCK_CHECK, kClockCheckPeriodMs, nullptr);
    }
}

template <typename Hook, typename... Args>
void Call(Hook hook, Args... args) {
    if (hook != nullptr) hook(args...);
}

}  // namespace

bool HandleMainCommand(HWND main, int code, LPARAM) {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    switch (code) {
    // Menu 123.
    case IDM_LOG_ON:
        LogOn(main);
        return true;
    case IDM_LOG_OFF:
        LogOff();
        return true;
    case IDM_SYMBOL:
        RunSymbolCommand();
        return true;
    case IDM_NUM_BARS:
        RunDayDialog(m.instance, main);
        return true;
    case IDM_VOLUME_ON_PRICE:
        Toggle(&g_settings.volumeOnPriceOn, IDM_VOLUME_ON_PRICE);
        InvalidateChart();
        return true;
    case IDM_GRID:
        Toggle(&g_settings.gridOn, IDM_GRID);
        SendTo(m.chart, CMD_CHART_GRID);
        return true;
    case IDM_SEPARATORS:
        Toggle(&g_settings.separatorsOn, IDM_SEPARATORS);
        InvalidateChart();
        return true;
    case IDM_COLORS:
        RunColorDialog(m.instance, main);
        return true;
    case IDM_SUMBROOK:
        Toggle(&g_settings.sumbrookLineOn, IDM_SUMBROOK);
        Redraw(main);
        return true;
    case IDM_FLIP_COLORS:
        Toggle(&g_settings.flipColors, IDM_FLIP_COLORS);
        InvalidateChart();
        return true;
    case IDM_SAVE_DEFAULT:
        WriteSettings();
        return true;
    case IDM_SAVE_FOR_SYMBOL:
        WriteSymbolSettings(ProgramRequests().symbol);
        return true;
    case IDM_SAVE_WINDOW_POSITION:
        SaveWindowPosition(main);
        return true;
    case IDM_PARAMETERS:
        // A nonzero end recomputes through the dialog's hook (OnSetsLoaded).
        RunSystemSetDialog(m.instance, main);
        return true;
    case IDM_TRENDLINE_MODE_ON:
    case CMD_TRENDLINE_MODE:
        m.trendlineMode = 1;
        return true;
    case IDM_CLEAR_LAST_TRENDLINE:
        Call(hooks.deleteLastTrendline);
        WriteTrendlinesOfPrevious();
        Redraw(main);
        return true;
    case IDM_CLEAR_ALL_TRENDLINES:
        Call(hooks.clearTrendlines);
        WriteTrendlinesOfPrevious();
        Redraw(main);
        return true;
    case IDM_FLAT_TRENDLINES:
        Call(hooks.flatTrendlineDialog, main);
        return true;
    case IDM_FLIP_TRADES_REMOVE:
        m.flipTradesRemoved = 1;
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, true);
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, false);
        Redraw(main);
        return true;
    case IDM_FLIP_TRADES_COUNT:
        m.flipTradesRemoved = 0;
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, true);
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, false);
        Redraw(main);
        return true;
    case IDM_SPIKE_ALERTS:
        Call(hooks.spikeAlertDialog, main);
        return true;
    case IDM_LIMITS:
        Call(hooks.limitDialog, main);
        return true;
    case IDM_RESET_LIMITS:
        Call(hooks.resetLimits);
        return true;
    case IDM_STOP_SOUNDS:
        Call(hooks.stopSounds);
        return true;

    // Menu 101 (never loaded).
    case IDM_EMAIL_SERVER:
        Call(hooks.emailServerDialog, main);
        return true;
    case IDM_EMAIL_USERS:
        Call(hooks.emailUserDialog, main);
        return true;
    case IDM_LIST_CREATOR:
        Call(hooks.listCreatorDialog, main);
        return true;
    case IDM_LIST_READER:
        Call(hooks.launchListReader, main);
        return true;

    // Offered by no menu. (The command that deleted the outside feed client's
    // settings file is left out: any process could post it.)
    case IDM_UP_DOWN_BARS:
        Toggle(&g_settings.flowBarsOn, IDM_UP_DOWN_BARS);
        InvalidateChart();
        return true;
    case IDM_DISPLAY_MODE_3:
        g_settings.displayMode = 3;
        SendTo(m.strip, CMD_STRIP_MODE_3);
        return true;
    case IDM_RECOMPUTE:
        SendTo(main, CMD_RECOMPUTE);
        return true;

    // Private codes.
    case CMD_SETS_LOADED:
        OnSetsLoaded(false);
        return true;
    case CMD_BAR_UPDATED:
        OnBarUpdated();
        return true;
    case CMD_NEW_BAR:
        OnNewBar();
        return true;
    case CMD_REDRAW:
        OnRedraw();
        return true;
    case CMD_RECOMPUTE:
        OnRecompute();
        return true;
    case CMD_SET_MODE_1:
        SetDisplayMode(main, 1, CMD_STRIP_MODE_1);
        return true;
    case CMD_SET_MODE_2:
        SetDisplayMode(main, 2, CMD_STRIP_MODE_2);
        return true;
    case CMD_SET_MODE_4:
        SetDisplayMode(main, 4, CMD_STRIP_MODE_4);
        return true;
    case CMD_SET_MODE_5:
        SetDisplayMode(main, 5, CMD_STRIP_MODE_5);
        return true;
    case CMD_SET_FILTER_ALL:
        SetTradeFilter(0);
        return true;
    case CMD_SET_FILTER_ALGOS:
        SetTradeFilter(1);
        return true;
    case CMD_SET_FILTER_DARK_POOL:
        SetTradeFilter(2);
        return true;
    case CMD_SPIKE_ALERT:
        Call(hooks.playLastSpikeAlert);
        return true;
    case CMD_LIMIT_ALERT:
        Call(hooks.playLastLimitAlert);
        return true;
    case CMD_REREQUEST:
        RunReRequest();
        return true;
    default:
        // CMD_LAST_JPG, CMD_BURSTS_TOGGLED and unknown codes: no action.
        return false;
    }
}

void HandleMainKeyDown(HWND main, WPARAM key) {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    ViewKey viewKey = ViewKey::kRight;
    switch (key) {
    case VK_SHIFT:
        m.shiftHeld = 1;
        return;
    case VK_CONTROL:
        m.ctrlHeld = 1;
        return;
    case VK_RIGHT:
        viewKey = ViewKey::kRight;
        break;
    case VK_LEFT:
        viewKey = ViewKey::kLeft;
        break;
    case VK_PRIOR:
        viewKey = ViewKey::kPageUp;
        break;
    case VK_NEXT:
        viewKey = ViewKey::kPageDown;
        break;
    case VK_F1:
        SendTo(main, IDM_LOG_ON);
        return;
    case VK_F2:
        SendTo(main, IDM_LOG_OFF);
        return;
    case VK_F3:
        SendTo(main, IDM_SYMBOL);
        return;
    case VK_F4:
        SendTo(main, CMD_REREQUEST);
        return;
    case VK_F11:
        Call(hooks.stopSounds);
        return;
    case VK_F12:
        Call(hooks.stopSounds);
        Call(hooks.limitDialog, main);
        Call(hooks.resetLimits);
        return;
    default:
        return;
    }
    ApplyViewKey(&m.view, viewKey, m.shiftHeld != 0, m.ctrlHeld != 0, g_settings.barsShown, m.record.barCount);
    Redraw(main);
}

void HandleMainKeyUp(WPARAM key) {
    MainWindowState& m = ProgramMainWindow();
    if (key == VK_SHIFT) m.shiftHeld = 0;
    if (key == VK_CONTROL) m.ctrlHeld = 0;
}

void HandleMainTimer(HWND main, UINT_PTR timer) {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    switch (timer) {
    case TIMER_REQUEST_PENDING:
        OnRequestPendingTimer(main);
        break;
    case TIMER_CLOCK_CHECK:
        Call(hooks.runClockCheck, static_cast<const ChartRecord*>(&m.record));
        break;
    case TIMER_AUTO_JPG:
        KillTimer(main, TIMER_AUTO_JPG);
        Call(hooks.autoJpgStep, main);
        break;
    case TIMER_RECONNECT:
        KillTimer(main, TIMER_RECONNECT);
        ReconnectAfterDisconnect();
        break;
    case TIMER_MIDNIGHT_ROLL:
        KillTimer(main, TIMER_MIDNIGHT_ROLL);
        RequestOnMidnightRoll();
        break;
    case TIMER_AUTO_LOGON:
        KillTimer(main, TIMER_AUTO_LOGON);
        SendTo(main, IDM_LOG_ON);
        break;
    case TIMER_AUTO_REQUEST:
        KillTimer(main, TIMER_AUTO_REQUEST);
        CheckIntervalButton(CurrentInterval());
        SetModeAndFilterButtons(g_settings.displayMode);
        SetFilterButtons();
        SendTo(main, CMD_REREQUEST);
        break;
    default:
        break;
    }
}
