#include "breadth_main_window.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "breadth_model.h"
#include "breadth_strip.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "breadthmodel/menu_ids.h"
#include "command_codes.h"
#include "session_lifecycle.h"
#include "indicators.h"
#include "main_window_frame.h"
#include "main_window_messages.h"
#include "program_start.h"

BreadthMainWindow::BreadthMainWindow(HINSTANCE instance_, BreadthFeed& feed_, BreadthSession& session_,
                                     const BreadthFeatures& features_)
    : instance(instance_), feed(feed_), session(session_), features(features_), strip(*this), chart(*this) {
    session.SetLiveSignalStep([this] { StepSignalsOnUpdate(); });
}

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
    return CreateMainFrame(instance, title, 0, 0, kBreadthMainWindowWidth, kBreadthMainWindowHeight, this);
}

BreadthMainView BreadthMainWindow::Inspect() {
    return {settings,     gdi,    records, chartView,   trendlines,    feed,  engine, baseFolder, symbol, previous,
            intervalCode, online, closed,  chartLoaded, seenBarStarts, strip, chart,  view,       *this};
}

void BreadthMainView::RecomputeShownValues() { window.RecomputeShownValues(); }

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

    session.SetBaseFolder(baseFolder);
    AskForLoginFileWhenMissing(instance, window(), baseFolder);
    symbol[0] = '\0';
    previous[0] = '\0';

    ReadBreadthSettings(baseFolder, &settings);
    gdi.CreatePensAndBrushes();
    FillWithBaseFolderWhenEmpty(settings.jpegFolder, sizeof settings.jpegFolder, baseFolder);
    TakeAutoLimitAmount();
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
    CreateFrameChildren(window(), instance, &chart.window(), &strip.window());
    session.SetWindows(window(), strip.handle());
    session.link().SetDialogWindows(this);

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

// --- Session and close ---------------------------------------------------------------------

// --- SessionHost ---------------------------------------------------------------------------

void BreadthMainWindow::SetStatus(const char* text) { session.SetStatusText(text); }

void BreadthMainWindow::StopSymbolTimers() { KillTimer(window(), kBreadthTimerMain); }

void BreadthMainWindow::EndMouseGesture() { chart.window().EndGesture(); }

void BreadthMainWindow::SaveLoadedTrendlines() { SaveTrendlines(); }

void BreadthMainWindow::DropStreamingInterest(bool droppedByLogOff) {
    if (!droppedByLogOff) session.KillSymbolInterestFULL();
}

void BreadthMainWindow::ForgetLoadedSymbol() { previous[0] = '\0'; }

// Everything is loaded again at the working interval once both libraries are
// ready (the reconnect timer checks).
void BreadthMainWindow::RequestShownSymbolAgain() {
    if (symbol[0] != '\0') SetTimer(window(), kBreadthTimerReconnect, kBreadthTimerReconnectPeriodMs, nullptr);
}

void BreadthMainWindow::ShowNoSymbol() {
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        records.bar[ShownBarRecord()].description[0] = '\0';
    }
    chartLoaded = 0;
    InvalidateChart();
    if (strip.handle() != nullptr) {
        InvalidateRect(strip.handle(), nullptr, TRUE);
        SendToStrip(CMD_STRIP_CLEAR);
    }
}

void BreadthMainWindow::OnClose() {
    if (closed == 1) return;
    closed = 1;
    // A session still up ends as F2 ends it: its lines written once, in the lifecycle.
    RunLogOff(feed.session, &online, *this);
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

void BreadthMainWindow::HandleTimer(UINT_PTR timer) {
    switch (timer) {
    case kTimerAlertStop:
        engine.out.Stop();
        KillTimer(window(), timer);
        break;
    case kBreadthTimerReconnect:
        // The request waits for the one that runs, an open box or dialog, or
        // the chart's mouse held: the timer fires again.
        if (SequenceMustWait(window(), feed.session, *this, chart.window())) break;
        KillTimer(window(), timer);
        // Both libraries are back: load everything again at the working
        // interval (the gate refuses it silently while one still retries).
        Refresh(WorkingInterval(), BreadthCaller::kReconnect);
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
        // A date notice during a load: counted once the load has ended, not
        // in the middle of it (a box would hold its wait).
        if (feed.session.requestRunning != 0) {
            owed_.burstRecount = true;
        } else {
            ReloadBursts();
        }
        return 0;
    }
    if (message == WM_ENGINE_OUTPUTS) {
        engine.out.HandOn(*reinterpret_cast<DeferredOutputs::Said*>(lParam));
        return 0;
    }
    LRESULT result = 0;
    if (HandleMainWindowMessage(*this, message, wParam, lParam, &result)) return result;
    return Default(message, wParam, lParam);
}

// --- What the children and the features call ------------------------------------------------

void BreadthMainWindow::InvalidateChart() { InvalidateFrameChild(chart.handle()); }

void BreadthMainWindow::SendToStrip(int code) { SendFrameCommand(strip.handle(), code); }

void BreadthMainWindow::SendToChart(int code) { SendFrameCommand(chart.handle(), code); }

void BreadthMainWindow::PublishModelSettings() {
    {
        // The feed thread's signal step reads them.
        std::lock_guard<std::mutex> lock(feed.recordLock);
        ApplyStoredEngineSettings(settings, &engine.settings);
        CopyModelSettings(settings, &engine.settings);
    }
    SetFeedModelSettings(&feed, engine.settings);
}

void BreadthMainWindow::ComputeNewestIndicators() {
    BarRecord* shown = &records.bar[ShownBarRecord()];
    if (shown->barCount > 0) ComputeIndicatorsNewest(shown, settings.movingAveragePeriod);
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

void BreadthMainWindow::LoadRunning(bool running) {
    ShowLoadRunning(*this, running);
    if (running) return;
    // Posted: each runs once this load has unwound (the recount may show a
    // box), after a close or log-off asked for during it.
    const OwedAfterLoad owed = owed_;
    owed_ = OwedAfterLoad{};
    if (owed.daysPercentage && strip.handle() != nullptr)
        PostMessageA(strip.handle(), WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    if (owed.burstRecount && window() != nullptr) PostMessageA(window(), WM_RELOAD_BURSTS, 0, 0);
}

void BreadthMainWindow::EnableLoadControls(bool enabled) {
    for (int button : {kButtonPrimary, kButtonSecondary, kBurstsPlace}) {
        if (HWND control = strip.window().button(button)) EnableWindow(control, enabled ? TRUE : FALSE);
    }
    features.lists->EnableLoadControls(enabled);
}

void BreadthMainWindow::RepaintChart() {
    if (chartLoaded == 1) InvalidateChart();
}

void BreadthMainWindow::RepaintStrip() { RepaintFrameChild(strip.handle()); }

// --- Requests ------------------------------------------------------------------------------

// Asked inside a running request, whose mark the gate would read as busy: only the session counts.
bool BreadthMainWindow::LoggedInAndOnline() {
    return feed.session.loggedIn == 1 && online == 1 && FeedReady(feed.session);
}

void BreadthMainWindow::Refresh(int interval, BreadthCaller caller) {
    if (symbol[0] == '\0') {
        // Nothing is shown: the next load uses the interval.
        SetInterval(interval);
        return;
    }
    if (RunBreadthRequest(caller, interval) == RequestResult::kRefused) {
        // The strip's button goes back to the interval shown.
        const int place = IntervalButtonOf(WorkingInterval());
        if (place >= 0) SendToStrip(CMD_STRIP_INTERVAL_FIRST + place);
    }
}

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
    // The lines on the chart were saved under the old interval's code: no
    // later save may put them under the new one.
    if (interval != view.workingInterval) ForgetLoadedSymbol();
    SetWorkingInterval(&feed, interval);
    view.workingInterval = feed.workingInterval.load();
    settings.workingInterval = view.workingInterval;  // what "Save Current As Default" stores
    SetIntervalCode(view.workingInterval);
}

void BreadthMainWindow::TakeAutoLimitAmount() {
    features.limits->limits().autoLimitAmount = settings.autoLimitAmount;
}

BreadthSettings& BreadthMainWindow::SettingsToWrite() {
    settings.autoLimitAmount = features.limits->limits().autoLimitAmount;
    return settings;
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
    // The table holds no line of the symbol any more: a drop during the load
    // must not write it over the symbol's file. The load names it again.
    ForgetLoadedSymbol();
}
