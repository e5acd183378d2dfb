#include "breadth_main_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "breadth_model.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "feed_status.h"
#include "indicators.h"
#include "main_window_messages.h"
#include "program_start.h"

namespace {

constexpr DWORD kMainWindowStyle = 0x80CF0008;  // WS_POPUP | WS_OVERLAPPEDWINDOW and the low bit 0x8
constexpr DWORD kChartStyle = 0x40C20000;       // WS_CHILD | WS_CAPTION | 0x20000
constexpr DWORD kStripStyle = 0x40410000;       // WS_CHILD | WS_DLGFRAME | 0x10000

}  // namespace

BreadthMainWindow::BreadthMainWindow(HINSTANCE instance_, BreadthFeed& feed_, BreadthSession& session_,
                                     const BreadthFeatures& features_)
    : instance(instance_), feed(feed_), session(session_), features(features_), strip(*this), chart(*this) {}

BreadthMainWindow::~BreadthMainWindow() {
    if (window() != nullptr) DestroyWindow(window());
    std::lock_guard<std::mutex> lock(feed.recordLock);
    if (feed.records == &records) feed.records = nullptr;
    // The arrays go here, under the lock, not after it with the members.
    records = BreadthRecords();
}

HWND BreadthMainWindow::Create() {
    char title[128];
    FormatBreadthTitle(title, sizeof title);
    HWND main = CreateWindowExA(0, "GENERIC", title, kMainWindowStyle, 0, 0, kBreadthMainWindowWidth,
                                kBreadthMainWindowHeight, nullptr, nullptr, instance, this);
    if (main == nullptr) return nullptr;
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    return main;
}

int BreadthMainWindow::Windows(HWND* out) {
    out[0] = strip.handle();
    out[1] = chart.handle();
    out[2] = features.lists->Debugger();
    out[3] = features.lists->DataWindow();
    out[4] = features.lists->StatsCalculator();
    return 5;
}

// --- Creation ------------------------------------------------------------------------------

void BreadthMainWindow::OnCreate() {
    CurrentFolderWithSeparator(baseFolder, sizeof baseFolder);
    CreateBreadthFolders(baseFolder);
    ResetVolumeOnPrice(&chart.paneState().profile);
    LimitAlarmFeature& limits = *features.limits;
    limits.SetBaseFolder(baseFolder);
    for (AlarmRecord& r : limits.limits().limits) r = AlarmRecord{};

    AskForLoginFileWhenMissing(instance, window());
    symbol[0] = '\0';
    previous[0] = '\0';

    ReadBreadthSettings(baseFolder, &settings);
    gdi.CreatePensAndBrushes();
    FillWithCurrentFolderWhenEmpty(settings.jpegFolder, sizeof settings.jpegFolder);
    limits.limits().autoLimitAmount = settings.autoLimitAmount;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        AllocBreadthRecords(&records, settings.barsHeld);
        feed.records = &records;
    }
    ResetViewToNewest(&chartView, records.barCount);
    gdi.CreateFonts();

    view.modelSelector = settings.modelSelector;
    SetWorkingInterval(&feed, settings.workingInterval);
    view.workingInterval = feed.workingInterval.load();
    SetIntervalCode(view.workingInterval);
    PublishModelSettings();

    engine.signalMode = settings.signalMode;

    GetClientRect(window(), &client);
    CreateWindowExA(WS_EX_CLIENTEDGE, "GRAPHCLASS", "Real Time Price Bars", kChartStyle, 0, 0, 0, 0, window(), nullptr,
                    instance, &chart.window());
    CreateWindowExA(0, "STATCLASS", "", kStripStyle, 0, 0, 0, 0, window(), nullptr, instance, &strip.window());
    session.SetWindows(window(), strip.handle());
    if (chart.handle() != nullptr) ShowWindow(chart.handle(), SW_SHOWDEFAULT);
    if (strip.handle() != nullptr) ShowWindow(strip.handle(), SW_SHOWDEFAULT);

    menu = GetMenu(window());
    MarkMenuFromSettings();

    trendlines.table = AllocTrendlines(kTrendlineCount);
    ClearTrendlineTable();

    features.lists->Create(window());
    features.lists->SetSignalMode(settings.signalMode);
    // The Debugger Window is shown only while debugging is switched on, and
    // nothing in this program switches it on.
    if (HWND debugger = features.lists->Debugger()) ShowWindow(debugger, SW_HIDE);
    SetFocus(window());
}

void BreadthMainWindow::OnSize(WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED) return;
    GetClientRect(window(), &client);
    if (strip.handle() != nullptr) SendMessageA(strip.handle(), WM_SIZE, wParam, lParam);
    if (chart.handle() != nullptr) SendMessageA(chart.handle(), WM_SIZE, wParam, lParam);
}

// --- Session and close ---------------------------------------------------------------------

bool BreadthMainWindow::HandleFeedStatus(int code) {
    // CMD_CONNECTED needs no action: the log-on marked the session logged in.
    const FeedStatusStep step = FeedStatusOf(code);
    switch (step.kind) {
    case FeedStatusKind::kNone:
        return false;
    case FeedStatusKind::kSessionEnded:
        feed.session.loggedIn = 0;
        online = 0;
        KillTimer(window(), kBreadthTimerMain);
        session.SetStatusText(step.cleaningText);
        // The log-off has dropped the interest already.
        if (!step.loggedOff) session.KillSymbolInterestFULL();
        previous[0] = '\0';
        session.SetStatusText(step.text);
        return true;
    case FeedStatusKind::kOnline:
        online = 1;
        session.SetStatusText(step.text);
        return true;
    case FeedStatusKind::kReadiness:
        if (const char* text = FeedReadinessStatus(feed.session, online == 1)) session.SetStatusText(text);
        return true;
    case FeedStatusKind::kNoData:
        session.SetStatusText(step.cleaningText);
        KillTimer(window(), kBreadthTimerMain);
        session.KillSymbolInterestFULL();
        previous[0] = '\0';
        {
            std::lock_guard<std::mutex> lock(feed.recordLock);
            records.bar[ShownBarRecord()].description[0] = '\0';
        }
        InvalidateChart();
        if (strip.handle() != nullptr) {
            InvalidateRect(strip.handle(), nullptr, TRUE);
            SendToStrip(CMD_STRIP_CLEAR);
        }
        session.SetStatusText(step.text);
        chartLoaded = 0;
        return true;
    }
    return false;
}

void BreadthMainWindow::OnClose() {
    if (closed == 1) return;
    closed = 1;
    SaveTrendlines();
    KillTimer(window(), kBreadthTimerMain);
    if (feed.session.loggedIn == 1) {
        feed.session.loggedIn = 0;
        // Stops both libraries; CMD_LOGGED_OFF comes back before it returns.
        session.LogOut();
    }
    for (UINT_PTR timer : {UINT_PTR(kBreadthTimerMain), UINT_PTR(1), UINT_PTR(kTimerAlertStop),
                           UINT_PTR(kBreadthTimerReconnect), UINT_PTR(kBreadthTimerHeartbeat)})
        KillTimer(window(), timer);
    engine.out.Stop();
    // Whatever is left of the feed stops before the records go: no callback
    // begins after this.
    session.ShutDown();
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (feed.records == &records) feed.records = nullptr;
        records = BreadthRecords();  // the arrays go here, under the lock
    }
    trendlines.table.reset();
    // The children go first (their WM_DESTROY releases what they hold), then
    // the palette they drew with.
    DestroyWindow(window());
    gdi.fonts.Delete(gdi.watched());
    gdi.DeleteGdiObjects();
    PostQuitMessage(0);
}

void BreadthMainWindow::OnArmFeedTimer(WPARAM timer, LPARAM period) {
    // Only the feed's two timers, each with a period of its own.
    if ((timer == WPARAM(kBreadthTimerReconnect) || timer == WPARAM(kBreadthTimerHeartbeat)) && period > 0 &&
        closed == 0)
        SetTimer(window(), timer, UINT(period), nullptr);
}

void BreadthMainWindow::HandleTimer(UINT_PTR timer) {
    switch (timer) {
    case kTimerAlertStop:
        engine.out.Stop();
        KillTimer(window(), timer);
        break;
    case kBreadthTimerReconnect:
        KillTimer(window(), timer);
        // Both libraries are back: load everything again at the working interval.
        if (feed.session.barDataReady == 1 && feed.session.streamingReady == 1)
            session.RefreshRequest(WorkingInterval(), *this);
        break;
    case kBreadthTimerHeartbeat:
        session.Heartbeat();
        break;
    default:
        // Timer 0 has nothing to do.
        break;
    }
}

LRESULT BreadthMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RELOAD_BURSTS) {
        ReloadBursts();
        return 0;
    }
    LRESULT result = 0;
    if (HandleMainWindowMessage(*this, message, wParam, lParam, &result)) return result;
    return Default(message, wParam, lParam);
}

void BreadthMainWindow::HandleKeyUp(WPARAM key) {
    if (key == VK_SHIFT) shiftHeld = 0;
}

// --- What the children and the features call ------------------------------------------------

void BreadthMainWindow::InvalidateChart() {
    if (chart.handle() != nullptr) InvalidateRect(chart.handle(), nullptr, FALSE);
}

void BreadthMainWindow::SendToStrip(int code) {
    if (strip.handle() != nullptr) SendMessageA(strip.handle(), WM_COMMAND, WPARAM(code), 0);
}

void BreadthMainWindow::SendToChart(int code) {
    if (chart.handle() != nullptr) SendMessageA(chart.handle(), WM_COMMAND, WPARAM(code), 0);
}

void BreadthMainWindow::PublishModelSettings() {
    ApplyStoredEngineSettings(settings, &engine.settings);
    CopyModelSettings(settings, &engine.settings);
    SetFeedModelSettings(&feed, engine.settings);
}

void BreadthMainWindow::RecomputeShownValues() {
    std::lock_guard<std::mutex> lock(feed.recordLock);
    BarRecord* shown = &records.bar[ShownBarRecord()];
    if (shown->barCount < 1) {
        dayStart = 0;
        dayVolume = 0.0;
        return;
    }
    ComputeIndicators(shown, settings.movingAveragePeriod);
    ComputeAverageRange(shown, &averageRange);
    dayStart = FindDayStartBar(shown);
    dayVolume = SumVolumeFrom(shown, dayStart);
}

void BreadthMainWindow::ReloadBursts() {
    if (feed.burstsOn.load() == 0) return;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        for (ModelRecord& m : records.model) {
            if (m.barCount > 0) ClearBurstCounters(&m.bursts, m.barCount);
        }
    }
    chart.LoadBurstFiles(WorkingInterval());
}

void BreadthMainWindow::RepaintChart() {
    if (chartLoaded == 1) InvalidateChart();
}

void BreadthMainWindow::RepaintStrip() {
    if (strip.handle() != nullptr)
        RedrawWindow(strip.handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- RefreshHost -----------------------------------------------------------------------------

bool BreadthMainWindow::LoggedInAndOnline() { return feed.session.loggedIn == 1 && online == 1; }

// The lines on the chart belong to the symbol loaded last, under the view's
// code; without a load there is nothing of theirs to keep, and an empty table
// must not replace a symbol's file.
void BreadthMainWindow::SaveTrendlines() {
    if (previous[0] == '\0') return;
    char code[kIntervalCodeMax + 1];
    ShownCode(code, sizeof code);
    SaveBreadthTrendlines(trendlines, baseFolder, previous, code);
}

void BreadthMainWindow::SetInterval(int interval) {
    SetWorkingInterval(&feed, interval);
    view.workingInterval = feed.workingInterval.load();
    SetIntervalCode(view.workingInterval);
}

void BreadthMainWindow::ReallocateRecords() {
    settings.barsHeld = kBreadthReloadCount;
    session.requestFlag = 1;
    std::lock_guard<std::mutex> lock(feed.recordLock);
    ReallocBreadthRecords(&records, settings.barsHeld, true);
    ResetViewToNewest(&chartView, records.barCount);
}

void BreadthMainWindow::ClearSignalsAndTrendlines() {
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        ClearSignalRecord(&records.signal);
    }
    ClearTrendlineTable();
}
