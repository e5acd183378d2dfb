// The breadth-model client's main window (class GENERIC): the state it owns
// (the six bar records, the two models and the signal record, the settings in
// force, the palette and fonts, the view the keys move and the model shown,
// the symbol and preset, the trend lines, the signal engine and the limit
// alarms) and its children: the statistics strip, the chart window and the
// three list windows. The state is private: the strip, the chart window, the
// list windows and the settings dialogs are each handed a small host
// interface of what they read and ask for; nothing here is global.
//
// Threads: everything belongs to the user-interface thread, except the records
// and what BreadthFeed holds, which the feed threads also change: every access
// to them goes through feed.recordLock, and no message is sent while it is
// held.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base_window.h"
#include "breadth_chart.h"
#include "breadth_features.h"
#include "breadth_feed.h"
#include "breadth_gdi.h"
#include "breadth_list_windows.h"
#include "breadth_records.h"
#include "breadth_requests.h"
#include "breadth_session.h"
#include "breadth_settings.h"
#include "breadth_settings_dialogs.h"
#include "breadth_strip_window.h"
#include "breadth_view.h"
#include "breadthmodel/menu_ids.h"
#include "chart_view.h"
#include "limit_alarms.h"
#include "main_window_frame.h"
#include "message_loop.h"
#include "program_start.h"
#include "request_path.h"
#include "session_lifecycle.h"
#include "signal_engine.h"
#include "trendline_steps.h"

constexpr int kBreadthMainWindowWidth = 860;
constexpr int kBreadthMainWindowHeight = 600;
// Symbols as typed; a request refuses one longer than a record holds.
constexpr size_t kBreadthSymbolChars = 64;
// The bars held after a preset or an interval switch.
constexpr int kBreadthReloadCount = 2500;

class BreadthMainWindow;

// What tests and timing programs look at in the main window: the records a
// feed thread writes, the loaded flag a load sets, and the settings, pens,
// view and trend lines a test sets up are writable, the rest is read only.
// The program itself reaches the main window only through the host interfaces.
struct BreadthMainView {
    BreadthSettings& settings;
    BreadthGdi& gdi;
    BreadthRecords& records;
    ChartView& chartView;
    TrendlineSet& trendlines;
    BreadthFeed& feed;
    const SignalEngine& engine;
    const char* baseFolder;
    const char* symbol;
    const char* previous;
    const char* intervalCode;
    const uint8_t& online;
    const uint8_t& closed;
    uint8_t& chartLoaded;
    const SeenBarStarts& seenBarStarts;
    BreadthStrip& strip;
    BreadthChart& chart;

    int ShownModel() const { return ::ShownModel(view); }
    int ShownBarRecord() const { return ::ShownBarRecord(view); }
    int WorkingInterval() const { return feed.workingInterval.load(); }
    bool AdLoaded() const { return feed.adLoaded.load() != 0; }
    // The shown values after a test changed the records, as a load leaves them.
    void RecomputeShownValues();

    const BreadthView& view;
    BreadthMainWindow& window;
};

class BreadthMainWindow : public BaseWindow<BreadthMainWindow>,
                          public DialogWindows,
                          private RefreshHost,
                          private RequestHost,
                          private BreadthStripHost,
                          private BreadthChartHost,
                          private ListWindowsHost,
                          private BreadthDialogHooks {
public:
    // The features are the composition root's; they are set before Create.
    BreadthMainWindow(HINSTANCE instance, BreadthFeed& feed, BreadthSession& session, const BreadthFeatures& features);
    ~BreadthMainWindow();

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Creates the main window at (0, 0), 860 x 600, and shows it.
    HWND Create();
    // DialogWindows: the strip, the chart window, then the Debugger Window,
    // the data window and the stats calculator.
    int Windows(HWND* out) override;

    // What the list windows are handed of the main window.
    ListWindowsHost& ListHost() { return *this; }
    // The signal engine's lines, sounds and timers go to `outputs`.
    void SendEngineOutputsTo(BreadthOutputs& outputs) { engine.out.SendTo(outputs); }

    BreadthMainView Inspect();

private:
    friend struct BreadthMainView;
    template <class W>
    friend bool HandleMainWindowMessage(W&, UINT, WPARAM, LPARAM, LRESULT*);
    template <class W>
    friend void RedrawMainWindow(W&);
    template <class W>
    friend bool ShowLoadRunning(W&, bool);

    // --- State (user-interface thread; the records under feed.recordLock) ---
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    RECT client = {};
    uint8_t online = 0;
    uint8_t closed = 0;  // the records are freed and the quit message posted
    // The chart holds bars worth drawing (set by a load or CMD_REDRAW,
    // cleared by CMD_NO_DATA).
    uint8_t chartLoaded = 0;
    char baseFolder[kBaseFolderChars + 2] = {};
    // The symbol requested (or typed) and the one whose load succeeded last.
    char symbol[kBreadthSymbolChars] = {};
    char previous[kBreadthSymbolChars] = {};

    BreadthSettings settings;
    BreadthGdi gdi{settings};
    BreadthRecords records;
    // The model shown and the working interval of the data; "Secondary"
    // changes only the model shown.
    BreadthView view;
    ChartView chartView;
    SeenBarStarts seenBarStarts;  // the main records' new bars the view has taken
    char intervalCode[kIntervalCodeMax + 1] = "30";
    TrendlineSet trendlines;
    HeldKeys heldKeys;  // Ctrl moves nothing here
    // The newest day of the shown bar record, for the strip: its first bar and
    // the volume of its completed bars; the mean range of the last 21 bars.
    int32_t dayStart = 0;
    double dayVolume = 0.0;
    double averageRange = 0.0;

    BreadthFeed& feed;
    BreadthSession& session;
    const BreadthFeatures& features;
    SignalEngine engine;
    BreadthStrip strip;
    BreadthChart chart;

    // --- Shared by the handlers and the hosts ---
    int ShownModel() override { return ::ShownModel(view); }
    int ShownBarRecord() override { return ::ShownBarRecord(view); }
    int WorkingInterval() override { return feed.workingInterval.load(); }
    bool AdLoaded() override { return feed.adLoaded.load() != 0; }
    bool Busy() override { return feed.session.busy.load() != 0; }
    void InvalidateChart() override;
    void SendToStrip(int code);
    void SendToChart(int code);
    // The strip's "5 M" / "30 M": a full new request at the interval.
    void SwitchInterval(ViewCommand command) override;
    // The strip's Bursts box, when turned on: the counters of both models
    // zeroed and the burst files counted again.
    void ReloadBursts() override;
    // The view's IntervalCode shown (the trend lines' file).
    void ShownCode(char* out, size_t size) override { ShownIntervalCode(view, out, size); }
    // The settings' model values to the feed and the engine.
    void PublishModelSettings();
    // Shown indicators, mean range, day start and day volume of the shown bar
    // record, under the record lock.
    void RecomputeShownValues();
    // BreadthDialogHooks: after a settings change that the palette follows,
    // and after the model settings went to the feed.
    void RepaintChart() override;
    void RepaintStrip() override;
    void ModelSettingsChanged(bool recomputed) override;
    // WM_ handlers.
    void OnCreate();
    void OnClose();
    void HandleCommand(int code);
    void HandleKeyDown(WPARAM key);
    void HandleTimer(UINT_PTR timer);
    // The two timers a feed thread may ask for.
    static constexpr int kFeedTimers[2] = {kBreadthTimerReconnect, kBreadthTimerHeartbeat};
    // The commands unavailable while a load or log-on runs: each opens a
    // modal dialog, or changes the lines, the model shown, the settings,
    // limits or signals a load reads or fills, or writes the shown symbol's
    // files (which a load has renamed already), or counts the burst files into
    // the models (which may show a box), or lists the models a load clears.
    static constexpr int kCommandsUnavailableDuringLoad[] = {
        IDM_B_NUM_BARS,        IDM_B_COLORS,         IDM_B_PARAMETERS,           IDM_B_VELTR_SETTINGS,
        IDM_B_LEGEND_POSITION, IDM_B_SAVE_DEFAULT,   IDM_B_SAVE_WINDOW_POSITION, IDM_B_SAVE_FOR_SYMBOL,
        IDM_B_CLEAR_LAST,      IDM_B_CLEAR_ALL,      IDM_B_RESET_LIMITS,         IDM_B_AUTO_LIMITS,
        IDM_B_LIMITS,          IDM_B_AUTO_JPG_DRIVE, IDM_B_BACK_SIGNALS,         IDM_B_CROSS_SLOPE_TABLES,
        CMD_SHOW_PRIMARY,      CMD_SHOW_SECONDARY,   CMD_GENERATE_SIGNALS,       CMD_BURSTS_PRESSED};
    // The controls of those commands: the strip's "Primary", "Secondary" and
    // Bursts box, the data window's generator and mode buttons, the stats
    // calculator's ReCalc.
    void EnableLoadControls(bool enabled);
    // What the program owes itself once a load has ended, each done once
    // however often it was owed meanwhile.
    struct OwedAfterLoad {
        bool burstRecount = false;  // a date notice came during the load
        bool daysPercentage = false;  // the strip left it out while the load ran
    };
    OwedAfterLoad owed_;
    // Command handlers (breadth_main_commands.cpp).
    void LogOn();
    void LogOff();
    // A toggle command of the menu: flag, check mark and redraw. False for
    // any other command.
    bool RunToggleCommand(int code);
    void MarkMenuFromSettings();
    void OnSetsLoaded();
    void OnBarUpdated();
    void OnNewBar();
    void OnRecompute();
    void OnShowModel(ViewCommand command);
    // The callers of the shared request path (breadth_requests.h).
    // `wanted`: the preset, or the working interval of an interval switch or
    // a reconnect.
    RequestResult RunBreadthRequest(BreadthCaller caller, int wanted = 0);
    RequestResult SymbolSequence();
    RequestResult PresetSequence(int preset);
    void ClearTrendlineTable();
    void ApplyWindowPosition();
    void SaveWindowPosition();
    void SetIntervalCode(int interval);
    // The auto-limit amount has one home, the limits (their dialog, their file
    // and the auto-reset use it); field 110 of the settings files is read into
    // it and written from it.
    void TakeAutoLimitAmount();
    BreadthSettings& SettingsToWrite();
    void SetAutoJpegMinutes(int command);
    void NumBarsDialog();
    void ColorsDialog();
    void ParametersDialog();
    void VeltrSettingsDialog();
    void LegendPositionDialog();
    void RunBackSignals();
    // Steps the engine on the newest bar (under the record lock), its lines
    // and sounds going out after.
    void StepSignals(bool completedBar);
    // On the feed thread, for every bar update once the back signals ran:
    // the step under the record lock; what it said goes to this window's
    // thread (WM_ENGINE_OUTPUTS), and only when it said anything.
    void StepSignalsOnUpdate();

    // Switches the working interval and loads the symbol shown again (the
    // reconnect, "5 M" / "30 M"); refused, nothing changes. With nothing
    // shown only the interval changes.
    void Refresh(int interval, BreadthCaller caller);
    bool LoggedInAndOnline();
    BreadthCaller caller_ = BreadthCaller::kSymbol;  // of the request that runs
    int wantedPreset_ = 0;
    int wantedInterval_ = 0;
    RecordSetLoad lastLoad_;

    // SessionHost.
    void SetStatus(const char* text) override;
    bool ShowsCleaningText() override { return true; }
    void StopSymbolTimers() override;
    void EndMouseGesture() override;
    void SaveLoadedTrendlines() override;
    void DropStreamingInterest(bool droppedByLogOff) override;
    void ForgetLoadedSymbol() override;
    void RequestShownSymbolAgain() override;
    void ShowNoSymbol() override;
    bool LogOutLibraries() override { return session.LogOut(); }
    void LoadRunning(bool running) override;
    // The symbol whose load succeeded last.
    const char* LoadedSymbol() const { return previous; }

    // RequestHost.
    void ShowNotConnected(RefusalNotice notice) override;
    bool HasShownSymbol() override { return symbol[0] != '\0'; }
    bool TakeRequest(const RequestRow& row) override;
    void PrepareRequest(const RequestRow& row) override;
    HistoryOutcome RequestHistory(const RequestRow& row) override;
    void Loaded(const RequestRow& row) override;
    void AfterFailure(const RequestRow& row) override;

    // The lines on the chart to the loaded symbol's file.
    void SaveTrendlines();
    void SetInterval(int interval);

    // RefreshHost.
    const char* Symbol() override { return symbol; }
    int Preset() override { return feed.preset.load(); }
    void ReallocateRecords() override;
    void ClearSignalsAndTrendlines() override;

    // What the strip and the chart window read (one definition serves both).
    HWND MainHandle() override { return window(); }
    BreadthSettings& Settings() override { return settings; }
    BreadthFeed& Feed() override { return feed; }
    const RECT& ClientRect() override { return client; }
    const ChartFonts& Fonts() override { return gdi.fonts; }
    bool ChartLoaded() override { return chartLoaded != 0; }
    const char* StatusText() override { return session.StatusText(); }
    const BreadthGdi& Gdi() override { return gdi; }
    const BreadthRecords& Records() override { return records; }
    int32_t DayStart() override { return dayStart; }
    double DayVolume() override { return dayVolume; }
    int ModelSelector() override { return view.modelSelector; }
    void CheckShownModelLimits() override { features.limits->CheckShownModel(feed, ShownModel()); }
    void ComputeNewestIndicators() override;
    const ChartView& View() override { return chartView; }
    bool TrendlineMode() override { return trendlines.mode != 0; }
    TrendlineSet& Trendlines() override { return trendlines; }
    const char* BaseFolder() override { return baseFolder; }

    // ListWindowsHost (breadth_list_host.cpp).
    HWND ChartWindow() override { return chart.handle(); }
    HWND MainWindow() override { return window(); }
    Generation GenerateSignals() override;
    bool LoadRuns() override;
    void SetSignalMode(uint8_t mode) override;
    uint8_t SignalMode() override { return settings.signalMode; }
    uint8_t Position() override;
    void StopAlertSound() override;
    int32_t* CrossLimit(int index) override;
    void CrossLimitsChanged() override { PublishModelSettings(); }
    bool ListCrossSlopeTables(LineSink* sink) override;
    void DumpTimes(LineSink* sink) override;
};
