#include "main_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "child_windows.h"
#include "command_hooks.h"
#include "commands.h"
#include "feed_session.h"
#include "live_update.h"
#include "login_file.h"
#include "menu_ids.h"
#include "palette.h"
#include "requests.h"
#include "settings.h"
#include "settings_dialogs.h"
#include "settings_files.h"
#include "start_up.h"
#include "username_dialog.h"

namespace {

constexpr DWORD kChartStyle = 0x40C20000;  // WS_CHILD | WS_CAPTION | 0x20000
constexpr DWORD kStripStyle = 0x40410000;  // WS_CHILD | WS_DLGFRAME | 0x10000

TradeFlowFeed& Feed() { return ProgramTradeFlowFeed(); }

void CreateFolders() {
    // Tracing is never on, so no "Debugging" folder is made.
    for (const char* folder : {"SymbolSettings", "Trendlines", "Limits", "Alerts", kWindowPositionFolder})
        CreateDirectoryA(folder, nullptr);
}

void SetBaseFolder(MainWindowState& m) {
    char current[kBaseFolderChars + 1];
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    // A longer folder does not fit: files are then named from the current folder.
    if (n == 0 || n >= sizeof current) {
        m.baseFolder[0] = '\0';
        return;
    }
    std::snprintf(m.baseFolder, sizeof m.baseFolder, "%s\\", current);
}

void AskForLoginFileWhenMissing(HWND window) {
    if (std::FILE* f = std::fopen(kLoginFileName, "rb")) {
        std::fclose(f);
        return;
    }
    AskForLoginFile(ProgramMainWindow().instance, window);
}

void SetJpegFolderWhenEmpty() {
    if (g_settings.jpegFolder[0] != '\0') return;
    char current[kJpegFolderChars];
    const DWORD n = GetCurrentDirectoryA(sizeof current, current);
    if (n > 0 && n < sizeof current) std::snprintf(g_settings.jpegFolder, sizeof g_settings.jpegFolder, "%s", current);
}

// After a symbol's settings (or the defaults) were read.
void SettingsApplied(void*) {
    MarkMenuFromSettings();
    CreatePensAndBrushes();
    SetModeAndFilterButtons(g_settings.displayMode);
}

void StoreFlatTrendlines(uint8_t* table, void*) {
    if (auto f = ProgramCommandHooks().storeFlatTrendlines) f(table);
}

void LoadFlatTrendlines(const uint8_t* table, void*) {
    if (auto f = ProgramCommandHooks().loadFlatTrendlines) f(table);
}

void RepaintChartWhenLoaded(void*) {
    if (ProgramMainWindow().chartLoaded == 1) InvalidateChart();
}

void RepaintStrip(void*) {
    if (HWND strip = ProgramMainWindow().strip)
        RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SystemSettingsApplied(void*) { OnSetsLoaded(true); }

void ConnectSettingsHooks() {
    SymbolSettingsHooks symbolHooks;
    symbolHooks.storeFlatTrendlines = StoreFlatTrendlines;
    symbolHooks.loadFlatTrendlines = LoadFlatTrendlines;
    symbolHooks.settingsApplied = SettingsApplied;
    SetSymbolSettingsHooks(symbolHooks);

    SettingsDialogHooks dialogHooks;
    dialogHooks.repaintChart = RepaintChartWhenLoaded;
    dialogHooks.repaintStrip = RepaintStrip;
    dialogHooks.systemSettingsApplied = SystemSettingsApplied;
    SetSettingsDialogHooks(dialogHooks);
}

// Anything a previous main window of this process left behind (a test may
// start the client more than once).
void ReleaseLeftovers(MainWindowState& m) {
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        FreeChartRecord(&m.record);
    }
    ReleaseOffscreen(&m.offscreen);
}

void OnCreate(HWND window, const CREATESTRUCTA* cs) {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    ReleaseLeftovers(m);
    m.~MainWindowState();  // the record owns heap arrays and is not copyable: start afresh in place
    new (&m) MainWindowState();
    m.instance = cs->hInstance;
    RequestState& requests = ProgramRequests();
    requests.historyRequest = 0;
    requests.reconnectBusy = 0;
    ConnectSettingsHooks();

    CreateFolders();
    m.main = window;
    if (hooks.forgetVolumeProfile != nullptr) hooks.forgetVolumeProfile();
    if (hooks.zeroAlarmRecords != nullptr) hooks.zeroAlarmRecords();
    SetBaseFolder(m);
    if (hooks.readAlerts != nullptr) hooks.readAlerts("default_alerts");
    requests.symbol[0] = '\0';
    requests.previous[0] = '\0';

    AskForLoginFileWhenMissing(window);

    ReadSettings();
    CreatePensAndBrushes();
    if (hooks.readClockAlert != nullptr) hooks.readClockAlert();
    if (hooks.loadEmailSettings != nullptr) hooks.loadEmailSettings();

    if (requests.withArguments != 0) {
        // The command line wins over the stored settings.
        ParseCommandLine();
        SetTimer(window, TIMER_AUTO_LOGON, kAutoLogonPeriodMs, nullptr);
    }
    SetJpegFolderWhenEmpty();

    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        AllocChartRecord(g_settings.barsHeld, &m.record);
    }
    CreateChartFonts();
    SetIntervalCode(CurrentInterval());

    GetClientRect(window, &m.client);
    m.chart = CreateWindowExA(WS_EX_CLIENTEDGE, "GRAPHCLASS", "Real Time Price Bars", kChartStyle, 0, 0, 0, 0, window,
                              nullptr, m.instance, nullptr);
    m.strip = CreateWindowExA(0, "STATCLASS", "", kStripStyle, 0, 0, 0, 0, window, nullptr, m.instance, nullptr);
    SetFeedWindows(window, m.strip);
    if (m.chart != nullptr) ShowWindow(m.chart, SW_SHOWDEFAULT);
    if (m.strip != nullptr) ShowWindow(m.strip, SW_SHOWDEFAULT);

    m.menu = GetMenu(window);
    MarkMenuFromSettings();

    if (m.chart != nullptr) CreateOffscreen(m.chart, &m.offscreen);
    if (hooks.allocTrendlines != nullptr) hooks.allocTrendlines();
    ResetViewToNewest(&m.view, m.record.barCount);
    if (hooks.armClockAlert != nullptr) hooks.armClockAlert();

    if (hooks.readListReaderSettings != nullptr) hooks.readListReaderSettings(m.baseFolder);
    SetFocus(window);
}

void OnSize(HWND window, WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED) return;
    MainWindowState& m = ProgramMainWindow();
    GetClientRect(window, &m.client);
    if (m.strip != nullptr) SendMessageA(m.strip, WM_SIZE, wParam, lParam);
    if (m.chart != nullptr) SendMessageA(m.chart, WM_SIZE, wParam, lParam);
}

// The session ended, whichever way: nothing is loaded or streamed any more.
void EndSession() {
    MainWindowState& m = ProgramMainWindow();
    StopRequestTimers();
    Feed().session.loggedIn = 0;
    m.online = 0;
    KillSymbolInterestFlat();
    ProgramRequests().previous[0] = '\0';
}

void FinalClose(HWND window) {
    MainWindowState& m = ProgramMainWindow();
    const CommandHooks& hooks = ProgramCommandHooks();
    m.closed = 1;
    m.closePending = 0;
    for (UINT_PTR timer : {TIMER_REQUEST_PENDING, TIMER_CLOCK_CHECK, TIMER_AUTO_JPG, TIMER_RECONNECT,
                           TIMER_MIDNIGHT_ROLL, TIMER_AUTO_LOGON, TIMER_AUTO_REQUEST})
        KillTimer(window, timer);
    // Whatever is left of the feed stops before the records go: no callback
    // begins after this.
    ShutDownFeedClients();
    DropSymbolInterest(&Feed());
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        FreeChartRecord(&m.record);
    }
    DeleteChartFonts();
    DeleteGdiObjects();
    ReleaseOffscreen(&m.offscreen);
    if (hooks.freeTrendlines != nullptr) hooks.freeTrendlines();
    if (hooks.deleteFlatTrendlinePens != nullptr) hooks.deleteFlatTrendlinePens();
    PostQuitMessage(0);
}

void OnClose(HWND window) {
    MainWindowState& m = ProgramMainWindow();
    if (m.closed == 1) return;
    if (auto f = ProgramCommandHooks().stopSounds) f();
    if (Feed().session.loggedIn == 1) {
        m.closePending = 1;
        StopRequestTimers();
        Feed().session.loggedIn = 0;
        // The log-off stops both libraries and reports CMD_LOGGED_OFF, whose
        // handler closes again, nested, and finds the session logged off.
        LogOutSection();
        // A feed that was lost already reports nothing: end all the same.
        if (m.closed == 0) FinalClose(window);
        return;
    }
    FinalClose(window);
}

bool HandleFeedStatus(HWND window, int code) {
    MainWindowState& m = ProgramMainWindow();
    // CMD_CONNECTED needs no action: the log-on marked the session logged in.
    switch (code) {
    case CMD_UNAVAILABLE:
    case CMD_NO_LOGIN:
        EndSession();
        SetStatusText("Service Unavailable");
        return true;
    case CMD_LOGGED_OFF:
        EndSession();
        SetStatusText("Offline");
        if (m.closePending == 1) SendMessageA(window, WM_CLOSE, 0, 0);
        return true;
    case CMD_DROPPED:
        EndSession();
        SetStatusText("Service Dropped");
        return true;
    case CMD_ONLINE:
        m.online = 1;
        SetStatusText("Online");
        if (ProgramRequests().withArguments != 0) SetTimer(window, TIMER_AUTO_REQUEST, kAutoRequestPeriodMs, nullptr);
        return true;
    case CMD_NO_DATA:
        StopRequestTimers();
        KillSymbolInterestFlat();
        ProgramRequests().previous[0] = '\0';
        {
            std::lock_guard<std::mutex> lock(Feed().recordLock);
            Feed().history.description[0] = '\0';
        }
        InvalidateChart();
        if (m.strip != nullptr) {
            InvalidateRect(m.strip, nullptr, TRUE);
            SendMessageA(m.strip, WM_COMMAND, CMD_STRIP_CLEAR, 0);
        }
        SetStatusText("No Data For Symbol");
        m.chartLoaded = 0;
        return true;
    default:
        return false;
    }
}

}  // namespace

MainWindowState& ProgramMainWindow() {
    static MainWindowState state;
    return state;
}

CommandHooks& ProgramCommandHooks() {
    static CommandHooks hooks;
    return hooks;
}

void MarkMenuItem(UINT id, bool checked) {
    HMENU menu = ProgramMainWindow().menu;
    if (menu != nullptr) CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void MarkMenuFromSettings() {
    const MainWindowState& m = ProgramMainWindow();
    MarkMenuItem(IDM_GRID, g_settings.gridOn != 0);
    MarkMenuItem(IDM_UP_DOWN_BARS, g_settings.flowBarsOn != 0);
    MarkMenuItem(IDM_VOLUME_ON_PRICE, g_settings.volumeOnPriceOn != 0);
    MarkMenuItem(IDM_SEPARATORS, g_settings.separatorsOn != 0);
    MarkMenuItem(IDM_SUMBROOK, g_settings.sumbrookLineOn != 0);
    if (m.flipTradesRemoved == 0) {
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, true);
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, false);
    } else if (m.flipTradesRemoved == 1) {
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, true);
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, false);
    }
    MarkMenuItem(IDM_FLIP_COLORS, g_settings.flipColors != 0);
}

void InvalidateChart() {
    if (HWND chart = ProgramMainWindow().chart) InvalidateRect(chart, nullptr, FALSE);
}

void RecomputeChartValues() {
    MainWindowState& m = ProgramMainWindow();
    std::lock_guard<std::mutex> lock(Feed().recordLock);
    ChartRecord* r = &m.record;
    if (!IsChartUsable(r)) {
        m.dayStart = 0;
        m.dayVolume = 0.0;
        return;
    }
    ComputeMovingAverage(r, g_settings.movingAverageLength);
    ComputeCrossFlags(r, g_settings.tradeFilter);
    m.dayStart = FindDayStartBar(r);
    m.dayVolume = SumVolumeFrom(r, m.dayStart);
}

void OnSetsLoaded(bool fromParametersDialog) {
    MainWindowState& m = ProgramMainWindow();
    RequestState& requests = ProgramRequests();
    const CommandHooks& hooks = ProgramCommandHooks();
    m.chartLoaded = 1;
    RecomputeChartValues();
    switch (SetsLoadedTrendlines(requests.historyRequest != 0, fromParametersDialog)) {
    case TrendlineReload::kShift:
        if (hooks.shiftTrendlines != nullptr) hooks.shiftTrendlines(&m.record);
        if (m.view.rightMargin > 0) --m.view.rightMargin;
        InvalidateChart();
        if (m.strip != nullptr) SendMessageA(m.strip, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
        break;
    case TrendlineReload::kReadFile:
        if (hooks.readTrendlineFile != nullptr && hooks.readTrendlineFile(requests.symbol, requests.intervalCode) &&
            hooks.reanchorTrendlines != nullptr)
            hooks.reanchorTrendlines(&m.record);
        [[fallthrough]];
    case TrendlineReload::kKeep:
        InvalidateChart();
        if (m.strip != nullptr) {
            SendMessageA(m.strip, WM_COMMAND, CMD_STRIP_SYMBOL, 0);
            SendMessageA(m.strip, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
        }
        break;
    }
    if (Feed().burstsOn == 1 && hooks.reloadBursts != nullptr) hooks.reloadBursts(&m.record);
    requests.historyRequest = 0;
    SetStatusText(" ");
}

void StopRequestTimers() {
    HWND main = ProgramMainWindow().main;
    KillTimer(main, TIMER_REQUEST_PENDING);
    KillTimer(main, TIMER_CLOCK_CHECK);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
        return 0;
    case WM_SIZE:
        OnSize(window, wParam, lParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_COMMAND: {
        const int code = LOWORD(wParam);
        if (!HandleFeedStatus(window, code)) HandleMainCommand(window, code, lParam);
        return 0;
    }
    case WM_KEYDOWN:
        HandleMainKeyDown(window, wParam);
        return 0;
    case WM_KEYUP:
        HandleMainKeyUp(wParam);
        return 0;
    case WM_TIMER:
        HandleMainTimer(window, wParam);
        return 0;
    case WM_ARM_FEED_TIMER:
        // Only the feed's two timers, each with a period of its own.
        if ((wParam == WPARAM(TIMER_RECONNECT) || wParam == WPARAM(TIMER_MIDNIGHT_ROLL)) && lParam > 0 &&
            ProgramMainWindow().closed == 0)
            SetTimer(window, wParam, UINT(lParam), nullptr);
        return 0;
    case WM_CLOSE:
        OnClose(window);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
