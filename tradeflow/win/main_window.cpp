#include "main_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "command_codes.h"
#include "session_lifecycle.h"
#include "file_names.h"
#include "live_update.h"
#include "login_file.h"
#include "main_window_frame.h"
#include "main_window_messages.h"
#include "menu_ids.h"
#include "program_start.h"
#include "settings_files.h"
#include "symbol_dialog.h"
#include "username_dialog.h"
#include "window_placement.h"

namespace {

void CopySymbolText(char* to, size_t size, const char* from) { std::snprintf(to, size, "%s", from ? from : ""); }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance_, TradeflowFeed& feed_, TradeflowSession& session_,
                       const TradeflowFeatures& features_)
    : instance(instance_), feed(feed_), session(session_), features(features_), strip(*this), chart(*this) {
    ChartSymbols& symbols = session.symbols();
    requests.symbol = symbols.symbol;
    requests.previous = symbols.previous;
    requests.symbolSize = sizeof symbols.symbol;
    requests.interval = &feed.interval;
    requests.pending = &pending;
    requests.view = &view;
    requests.session = &feed.session;
    requests.online = &online;
    requests.commandLineSymbol = options.symbol;
}

MainWindow::~MainWindow() {
    if (window() != nullptr) DestroyWindow(window());
    std::lock_guard<std::mutex> lock(feed.recordLock);
    if (feed.history.targetRecord == &record) feed.history.targetRecord = nullptr;
    // The arrays go here, under the lock, not after it with the members.
    record = ChartRecord();
}

// --- Start ---------------------------------------------------------------------------------

void MainWindow::KeepCommandLine(const char* text) {
    const size_t length = text != nullptr ? strnlen(text, kCommandLineChars) : 0;
    std::memcpy(commandLine, text != nullptr ? text : "", length);
    commandLine[length] = '\0';
    options = CommandLineOptions{};
    requests.withArguments = length > 0 ? 1 : 0;
    requests.readSymbolSettings = 0;
    requests.commandLineSymbol = options.symbol;
    // Without arguments: no symbol, interval 1.
    requests.symbol[0] = '\0';
    requests.previous[0] = '\0';
    feed.interval = 1;
    if (requests.withArguments != 0) ParseCommandLine();
}

// Hands the command line's options to the program: the symbol becomes the
// current symbol (the previous symbol stays empty until a load succeeds), and
// the interval, display mode, trade filter and read-symbol-settings flag
// replace the program's values. Creation runs it again after reading the
// SettingsFile, so that the command line wins over the stored settings.
void MainWindow::ParseCommandLine() {
    ::ParseCommandLine(commandLine, &options);
    std::snprintf(requests.symbol, requests.symbolSize, "%s", options.symbol);
    requests.commandLineSymbol = options.symbol;
    requests.readSymbolSettings = options.readSymbolSettings;
    feed.interval = options.interval;
    settings.displayMode = options.displayMode;
    settings.tradeFilter = options.tradeFilter;
}

CascadePosition MainWindow::StartPosition() const {
    const bool withArguments = requests.withArguments != 0;
    bool fileExists = false;
    if (options.windowNumber != 0) {
        char path[kMaxPathChars];
        if (BuildWindowPositionPath(baseFolder, options.symbol, options.interval, path, sizeof path)) {
            if (std::FILE* f = std::fopen(path, "r")) {
                std::fclose(f);
                fileExists = true;
            }
        }
    }
    return ComputeCascadePosition(options, withArguments, fileExists);
}

HWND MainWindow::Create() {
    // Every file goes through the start folder, whatever the current folder
    // becomes later (the file dialogs change it).
    CurrentFolderWithSeparator(baseFolder, sizeof baseFolder);
    const CascadePosition at = StartPosition();
    return CreateMainFrame(instance, kProgramTitle, at.x, at.y, kMainWindowWidth, kMainWindowHeight, this);
}

TradeflowMainView MainWindow::Inspect() {
    return {settings, view,    record, palette, requests, pending, barUpdates, online,
            closed,   chartLoaded, strip,  chart,   *this,    *this};
}

int MainWindow::Windows(HWND* out) {
    out[0] = strip.handle();
    out[1] = chart.handle();
    return 2;
}

// --- Creation ------------------------------------------------------------------------------

void MainWindow::OnCreate() {
    requests.historyRequest = 0;
    requests.reconnectBusy = 0;
    // "Debugging" is made with the debug log below, only while tracing is on.
    CreateFolders(baseFolder, {"SymbolSettings", "Trendlines", "Limits", "Alerts", kWindowPositionFolder});
    ResetVolumeOnPrice(&chart.paneState().profile);
    features.alerts->ZeroAlarmRecords();
    features.alerts->ReadAlerts("default_alerts");
    requests.symbol[0] = '\0';
    requests.previous[0] = '\0';

    session.SetBaseFolder(baseFolder);
    AskForLoginFileWhenMissing(instance, window(), baseFolder);

    ReadSettings(baseFolder, &settings);
    palette.CreatePensAndBrushes();
    features.alerts->ReadClockAlert();
    features.mail->LoadSettings();

    if (requests.withArguments != 0) {
        // The command line wins over the stored settings.
        ParseCommandLine();
        SetTimer(window(), TIMER_AUTO_LOGON, kAutoLogonPeriodMs, nullptr);
    }
    FillWithBaseFolderWhenEmpty(settings.jpegFolder, sizeof settings.jpegFolder, baseFolder);
    PublishSpikeChoice();

    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        AllocChartRecord(settings.barsHeld, &record);
    }
    palette.CreateFonts();
    SetIntervalCode(CurrentInterval());
    // The debugging log of the symbol and interval shown; the folder and file
    // are made only while tracing is on (it starts off).
    CreateDebugFolder(&session.debugLog());
    SetDebugLogSubject(&session.debugLog(), requests.symbol, CurrentInterval());
    OpenDebugLog(&session.debugLog());

    GetClientRect(window(), &client);
    CreateFrameChildren(window(), instance, &chart.window(), &strip.window());
    session.SetWindows(window(), strip.handle());
    session.link().SetDialogWindows(this);

    menu = GetMenu(window());
    MarkMenuFromSettings();

    features.trendlines->Alloc();
    ResetViewToNewest(&view, record.barCount);
    features.alerts->ArmClockAlert();

    features.lists->ReadReaderSettings(baseFolder);
    SetFocus(window());
}

// --- Session and close ---------------------------------------------------------------------

void MainWindow::FinalClose() {
    closed = 1;
    for (UINT_PTR timer : {TIMER_REQUEST_PENDING, TIMER_CLOCK_CHECK, TIMER_AUTO_JPG, TIMER_RECONNECT,
                           TIMER_MIDNIGHT_ROLL, TIMER_AUTO_LOGON, TIMER_AUTO_REQUEST})
        KillTimer(window(), timer);
    barUpdates.Stop(window());
    // Whatever is left of the feed stops before the records go: no callback
    // begins after this.
    session.ShutDown();
    DropSymbolInterest(&feed);
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (feed.history.targetRecord == &record) feed.history.targetRecord = nullptr;
        // The arrays go here, under the lock; the flat trend lines stay hooked.
        FlatTrendlineTableHook* const flat = record.flatTrendlines;
        record = ChartRecord();
        record.flatTrendlines = flat;
    }
    features.trendlines->Release();
    features.trendlines->DeleteFlatPens();
    // The children go first (their WM_DESTROY releases what they hold), then
    // the palette they drew with.
    DestroyWindow(window());
    palette.DeleteFonts();
    palette.DeleteGdiObjects();
    PostQuitMessage(0);
}

void MainWindow::OnClose() {
    if (closed == 1) return;
    features.alerts->StopSounds();
    // A session still up ends as F2 ends it: its lines written once, in the lifecycle.
    RunLogOff(feed.session, &online, *this);
    if (closed == 0) FinalClose();
}

// --- SessionHost ---------------------------------------------------------------------------

void MainWindow::StopSymbolTimers() { StopRequestTimers(); }

void MainWindow::CancelRetry() { session.CancelHistoryRetry(); }

void MainWindow::SaveLoadedTrendlines() { WriteTrendlinesOfPrevious(); }

// The session is gone: only the flags are cleared, the libraries are not called.
void MainWindow::DropStreamingInterest(bool) { session.KillSymbolInterestFlat(); }

void MainWindow::ForgetLoadedSymbol() { requests.previous[0] = '\0'; }

void MainWindow::RequestShownSymbolAgain() {
    if (requests.withArguments != 0) {
        SetTimer(window(), TIMER_AUTO_REQUEST, kAutoRequestPeriodMs, nullptr);
    } else if (requests.symbol[0] != '\0') {
        // A log-on after a log-off or a lost feed: the shown symbol is
        // requested again, as after a reconnect, or it would stay frozen.
        SetTimer(window(), TIMER_RECONNECT, kFeedTimerPeriodMs, nullptr);
    }
}

void MainWindow::ShowNoSymbol() {
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        feed.history.description[0] = '\0';
    }
    chartLoaded = 0;
    InvalidateChart();
    if (strip.handle() != nullptr) {
        InvalidateRect(strip.handle(), nullptr, TRUE);
        SendToStrip(CMD_STRIP_CLEAR);
    }
    // The strip names the symbol asked for now: the caption names the same.
    if (requests.symbol[0] != '\0') SetCaption(requests.symbol);
}

bool MainWindow::LogOutLibraries() { return session.LogOut(); }

void MainWindow::LoadRunning(bool running) { ShowLoadRunning(*this, running); }

void MainWindow::EnableLoadControls(bool enabled) {
    if (HWND bursts = strip.window().button(kBurstsButton)) EnableWindow(bursts, enabled ? TRUE : FALSE);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleMainWindowMessage(*this, message, wParam, lParam, &result)) return result;
    return Default(message, wParam, lParam);
}

// --- What the children and the features call ------------------------------------------------

// A pick loads the symbol, or (refused) leaves the one shown alone: the
// caption, the data and "Save Settings For Symbol" keep naming one symbol.
void MainWindow::TakeListSymbol(const char* symbol) {
    PickFromList(&requests, this, symbol);
}

void MainWindow::MarkMenuItem(UINT id, bool checked) { ::MarkMenuItem(menu, id, checked); }

void MainWindow::MarkMenuFromSettings() {
    MarkMenuItem(IDM_GRID, settings.gridOn != 0);
    MarkMenuItem(IDM_UP_DOWN_BARS, settings.flowBarsOn != 0);
    MarkMenuItem(IDM_VOLUME_ON_PRICE, settings.volumeOnPriceOn != 0);
    MarkMenuItem(IDM_SEPARATORS, settings.separatorsOn != 0);
    MarkMenuItem(IDM_SUMBROOK, settings.sumbrookLineOn != 0);
    if (flipTradesRemoved == 0) {
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, true);
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, false);
    } else if (flipTradesRemoved == 1) {
        MarkMenuItem(IDM_FLIP_TRADES_REMOVE, true);
        MarkMenuItem(IDM_FLIP_TRADES_COUNT, false);
    }
    MarkMenuItem(IDM_FLIP_COLORS, settings.flipColors != 0);
}

void MainWindow::InvalidateChart() { InvalidateFrameChild(chart.handle()); }

void MainWindow::RecomputeChartValues() {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    ChartRecord* r = &record;
    if (!IsChartUsable(r)) {
        dayStart = 0;
        dayVolume = 0.0;
        return;
    }
    ComputeMovingAverage(r, settings.movingAverageLength);
    ComputeCrossFlags(r, settings.tradeFilter);
    dayStart = FindDayStartBar(r);
    dayVolume = SumVolumeFrom(r, dayStart);
}

void MainWindow::OnSetsLoaded(bool fromParametersDialog) {
    chartLoaded = 1;
    RecomputeChartValues();
    switch (SetsLoadedTrendlines(requests.historyRequest != 0, fromParametersDialog)) {
    case TrendlineReload::kShift:
        features.trendlines->Shift(record);
        if (view.rightMargin > 0) --view.rightMargin;
        InvalidateChart();
        SendToStrip(CMD_REFRESH_NEWEST);
        break;
    case TrendlineReload::kReadFile:
        if (features.trendlines->Read(requests.symbol, requests.intervalCode)) features.trendlines->Reanchor(record);
        [[fallthrough]];
    case TrendlineReload::kKeep:
        InvalidateChart();
        SendToStrip(CMD_STRIP_SYMBOL);
        SendToStrip(CMD_REFRESH_NEWEST);
        break;
    }
    if (feed.burstsOn == 1) features.bursts->Reload(record);
    requests.historyRequest = 0;
    session.SetStatusText(" ");
}

void MainWindow::StopRequestTimers() {
    KillTimer(window(), TIMER_REQUEST_PENDING);
    KillTimer(window(), TIMER_CLOCK_CHECK);
}

void MainWindow::PublishSpikeChoice() {
    SpikeChoice c;
    c.displayMode = settings.displayMode;
    c.tradeFilter = settings.tradeFilter;
    c.flipTradesRemoved = flipTradesRemoved != 0;
    std::lock_guard<std::mutex> lock(feed.recordLock);
    feed.spikeChoice = c;
}

void MainWindow::SetIntervalCode(int interval) { ::SetIntervalCode(&requests, interval); }

void MainWindow::CheckIntervalButton(int interval) {
    for (int k = 0; k < kIntervalButtons; ++k) {
        if (HWND button = strip.IntervalButton(k)) SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    int index = -1;
    if (interval == 1) index = 0;
    if (interval == 5) index = 4;
    if (interval == 15) index = 6;
    if (index < 0) return;
    if (HWND button = strip.IntervalButton(index)) SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    strip.intervalIndex = index;
}

bool MainWindow::LoadSymbolSettings(const char* symbol, bool keepModeAndFilter) {
    const bool own = ::ReadSymbolSettings(baseFolder, &settings, *this, symbol, keepModeAndFilter);
    PublishSpikeChoice();
    return own;
}

// Save Current for Symbol and the flat levels' save: only for a symbol shown
// (after a failed symbol nothing is, and the typed name would get a file).
bool MainWindow::WriteSymbolSettings(const char* symbol) {
    if (chartLoaded == 0) return false;
    return ::WriteSymbolSettings(baseFolder, settings, *this, symbol);
}

// --- Requests ------------------------------------------------------------------------------

// Each entry of a request sequence: one runs at a time (its waits keep the
// window answering); a second is refused without a word.
void MainWindow::RunRequest(RequestCaller caller) {
    RunRequestSequence(caller, &requests, this);
}

void MainWindow::RequestFromStrip() { RunRequest(RequestCaller::kStripEnter); }

void MainWindow::ChangeInterval(int interval) {
    // A refused change leaves the button of the interval shown checked.
    if (!::ChangeInterval(&requests, this, interval)) CheckIntervalButton(CurrentInterval());
}

void MainWindow::ReconnectAfterDisconnect() {
    ::ReconnectAfterDisconnect(&requests, this);
}

void MainWindow::ShowNotConnected(BoxOwner owner) {
    HWND to = nullptr;
    if (owner == BoxOwner::kMainWindow) to = window();
    if (owner == BoxOwner::kStrip) to = strip.handle();
    MessageBoxA(to, "The system is not currently connected to a live source!", "Pendrake RQ Message", MB_OK);
}

void MainWindow::SaveTrendlines(const char* symbol, const char* intervalCode) {
    features.trendlines->Write(symbol, intervalCode);
}

bool MainWindow::AskForSymbol(char* symbol, size_t size) { return ::AskForSymbol(instance, window(), symbol, size); }

void MainWindow::ReadStripSymbol(char* symbol, size_t size) {
    CopySymbolText(symbol, size, strip.window().FieldText(kSymbolField).c_str());
}

void MainWindow::SetStatus(const char* text) { session.SetStatusText(text); }

void MainWindow::DropInterest(InterestDrop how) {
    switch (how) {
    case InterestDrop::kFromNewSymbol:
        session.KillSymbolInterestFromNewSym();
        break;
    case InterestDrop::kFromReconnect:
        session.KillSymbolInterestFromReConnect();
        break;
    case InterestDrop::kCurrent:
        session.KillSymbolInterest();
        break;
    }
}

void MainWindow::StopClockCheck() { KillTimer(window(), TIMER_CLOCK_CHECK); }

void MainWindow::StopRequestPending() { KillTimer(window(), TIMER_REQUEST_PENDING); }

void MainWindow::ArmRequestPending() { SetTimer(window(), TIMER_REQUEST_PENDING, kRequestPendingPeriodMs, nullptr); }

template <typename Operation>
void MainWindow::KeepingFlatLevels(Operation operation) {
    FlatTrendlineTableHook* flat = record.flatTrendlines;
    if (keepFlatLevels) record.flatTrendlines = nullptr;
    operation();
    record.flatTrendlines = flat;
}

void MainWindow::ClearRecord() {
    // Until the load is in, the record holds nothing worth drawing: a repaint
    // or redraw that the load's waits let in shows an empty chart.
    chartLoaded = 0;
    keepFlatLevels = SameSymbol(flatLevelsSymbol, requests.symbol);
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        KeepingFlatLevels([&] {
            ClearChartRecord(&record);
            ClearSeriesBlocks(&record);
        });
    }
    CopySymbolText(flatLevelsSymbol, sizeof flatLevelsSymbol, requests.symbol);
}

void MainWindow::ClearTrendlines() {
    features.trendlines->Clear();
    // The table holds no line of the symbol before any more: a session that
    // ends during the request must not write it over that symbol's file. A
    // successful request names the loaded symbol again.
    requests.previous[0] = '\0';
}

void MainWindow::ReadSymbolSettings(const char* symbol, bool keepModeAndFilter) {
    LoadSymbolSettings(symbol, keepModeAndFilter);
    const int wanted = settings.barsHeld;
    if (wanted == record.barCount) return;
    std::lock_guard<std::mutex> lock(feed.recordLock);
    const int had = record.barCount;
    // The levels were read with the settings just now (or zeroed by the
    // clearing before): a new size must not zero them, or they are lost for
    // good, since the next request of this symbol keeps what it holds. The old
    // arrays go before the new ones are made (inside AllocChartRecord).
    FlatTrendlineTableHook* flat = record.flatTrendlines;
    record.flatTrendlines = nullptr;
    // Without memory for the new number the record keeps the old one.
    if (!AllocChartRecord(wanted, &record) && had > 0) AllocChartRecord(had, &record);
    record.flatTrendlines = flat;
}

void MainWindow::ReadLimitsAndAlerts(const char* symbol) {
    features.alerts->ReadLimits(symbol);
    features.alerts->ReadAlerts(symbol);
}

HistoryOutcome MainWindow::RequestHistory(const char* symbol, const char* intervalCode) {
    // From the request on, the trace goes to the file of what is requested.
    SetDebugLogSubject(&session.debugLog(), symbol, CurrentInterval());
    return IsChartUsable(&record) ? session.ChartHistRequest(symbol, intervalCode, &record) : HistoryOutcome::kRefused;
}

// The session is gone or the request failed: only the flags are cleared.
void MainWindow::ForgetInterest() { session.KillSymbolInterestFlat(); }

void MainWindow::SetCaption(const char* symbol) {
    char caption[320];
    std::snprintf(caption, sizeof caption, "%s - %s", symbol, kProgramTitle);
    SetWindowTextA(window(), caption);
}

void MainWindow::ApplyWindowPosition(const char* symbol, int interval) {
    char path[kMaxPathChars];
    if (BuildWindowPositionPath(baseFolder, symbol, interval, path, sizeof path))
        ApplyWindowPositionFile(window(), path);
}

int MainWindow::BarsHeld() { return record.barCount; }

// --- Settings hooks ------------------------------------------------------------------------

void MainWindow::StoreFlatTrendlines(uint8_t* table) { features.trendlines->StoreFlat(table); }

void MainWindow::LoadFlatTrendlines(const uint8_t* table) {
    // A request of the symbol the levels belong to keeps what the user set.
    if (!keepFlatLevels) features.trendlines->LoadFlat(table);
}

// After a symbol's settings (or the defaults) were read.
void MainWindow::SettingsApplied() {
    MarkMenuFromSettings();
    palette.CreatePensAndBrushes();
    strip.SetModeAndFilterButtons(settings.displayMode);
}

void MainWindow::RepaintChart() {
    if (chartLoaded == 1) InvalidateChart();
}

void MainWindow::RepaintStrip() { RepaintFrameChild(strip.handle()); }

// The new parameters recompute a loaded chart. With nothing loaded (after a
// failed symbol) they wait for the next load: the chart stays empty and the
// status keeps saying why.
void MainWindow::SystemSettingsApplied() {
    if (chartLoaded == 0) return;
    OnSetsLoaded(true);
}
