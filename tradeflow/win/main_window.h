// The trade-flow client's main window (class GENERIC): the state it owns (the
// record the chart draws from, the settings in force, the palette, the view
// that the keys move, the request state and the session flags) and its two
// children, the statistics strip and the chart window. The state is private:
// the strip, the chart window and each feature are handed a small host
// interface of what they read and ask for, the dialogs what they edit;
// nothing here is global.
//
// Threads: everything belongs to the user-interface thread, except the
// ChartRecord and what TradeflowFeed holds, which the feed threads also
// change: every access to them goes through feed.recordLock.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base_window.h"
#include "chart_record.h"
#include "command_line.h"
#include "feed_session.h"
#include "features.h"
#include "mail_list_jpeg_features.h"
#include "tradeflow_chart.h"
#include "main_logic.h"
#include "main_window_frame.h"
#include "menu_ids.h"
#include "paced_notice.h"
#include "message_loop.h"
#include "palette.h"
#include "program_start.h"
#include "request_logic.h"
#include "settings.h"
#include "settings_dialogs.h"
#include "session_lifecycle.h"
#include "settings_files.h"
#include "tradeflow_strip.h"
#include "trendline_feature.h"

// The main window's timers (no timer procedures; the id is the WM_TIMER code).
// TIMER_RECONNECT and TIMER_MIDNIGHT_ROLL are the feed session's.
constexpr int TIMER_REQUEST_PENDING = 0;
constexpr int TIMER_CLOCK_CHECK = 1;
constexpr int TIMER_BAR_UPDATE = 2;  // a paced showing of the newest bar
constexpr int TIMER_AUTO_JPG = 10;
constexpr int TIMER_AUTO_LOGON = 100;
constexpr int TIMER_AUTO_REQUEST = 101;
constexpr int kRequestPendingPeriodMs = 1000;
constexpr int kClockCheckPeriodMs = 10000;
constexpr int kAutoJpgPeriodMs = 150;
constexpr int kAutoLogonPeriodMs = 200;
constexpr int kAutoRequestPeriodMs = 1000;
constexpr int kMainWindowWidth = 953;
constexpr int kMainWindowHeight = 667;

// "Skelvane Sumbrook Ver 3.3.C CL": the caption until the first request, and
// the right-hand part of every later one.
constexpr const char* kProgramTitle = "Skelvane Sumbrook Ver 3.3.C CL";

// What tests look at in the main window: the record a feed thread writes and
// the settings and view a test sets up are writable, the rest is read only.
// The program itself reaches the main window only through the host interfaces.
struct TradeflowMainView {
    TradeflowSettings& settings;
    ChartView& view;
    ChartRecord& record;
    const TradeflowPalette& palette;
    const RequestState& requests;
    const RequestPendingState& pending;
    const PacedNotice& barUpdates;
    const uint8_t& online;
    const uint8_t& closed;
    const uint8_t& chartLoaded;
    TradeflowStrip& strip;
    TradeflowChart& chart;
    TradeflowStripHost& stripHost;
    TradeflowChartHost& chartHost;

    // What the strip asks for, as the strip asks.
    void RequestFromStrip() { stripHost.RequestFromStrip(); }
    void ChangeInterval(int interval) { stripHost.ChangeInterval(interval); }
    int CurrentInterval() { return chartHost.CurrentInterval(); }
    const char* CurrentIntervalCode() { return chartHost.CurrentIntervalCode(); }
};

class MainWindow : public BaseWindow<MainWindow>,
                   public DialogWindows,
                   private RequestEffects,
                   private SessionHost,
                   private SymbolSettingsHooks,
                   private SettingsDialogHooks,
                   private TradeflowStripHost,
                   private TradeflowChartHost,
                   private TradeflowTrendlinesHost,
                   private TradeflowListsHost,
                   private TradeflowSnapshotsHost {
public:
    // The features are the composition root's; they are set before Create.
    MainWindow(HINSTANCE instance, TradeflowFeed& feed, TradeflowSession& session, const TradeflowFeatures& features);
    ~MainWindow();

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Keeps the command line (an empty one clears the with-arguments flag)
    // and, when it is not empty, splits it into the options.
    void KeepCommandLine(const char* text);
    // Start position: the cascade place of a copy with a window number,
    // unless a WindowPositionFile of its symbol and interval exists.
    CascadePosition StartPosition() const;
    // Creates the main window at its start position and shows it.
    HWND Create();

    // DialogWindows: the strip, then the chart window.
    int Windows(HWND* out) override;

    // The current folder at creation with its "\" appended.
    const char* BaseFolder() override { return baseFolder; }

    // What each feature is handed of the main window.
    TradeflowTrendlinesHost& TrendlinesHost() { return *this; }
    TradeflowListsHost& ListsHost() { return *this; }
    TradeflowSnapshotsHost& SnapshotsHost() { return *this; }

    TradeflowMainView Inspect();

private:
    template <class W>
    friend bool HandleMainWindowMessage(W&, UINT, WPARAM, LPARAM, LRESULT*);
    template <class W>
    friend void RedrawMainWindow(W&);
    template <class W>
    friend bool ShowLoadRunning(W&, bool);

    // --- State (user-interface thread; the record under feed.recordLock) ---
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;
    RECT client = {};  // the main window's client rectangle

    // Session flags as the main window sees them; "logged in" is the feed
    // session's (feed.session.loggedIn).
    uint8_t online = 0;
    uint8_t closed = 0;        // the records are freed and the quit message posted
    // The chart holds bars worth drawing (set by a load or CMD_REDRAW, cleared
    // by CMD_NO_DATA).
    uint8_t chartLoaded = 0;
    // The current folder at creation with its "\" appended.
    char baseFolder[kBaseFolderChars + 2] = {};

    TradeflowSettings settings;
    TradeflowPalette palette{settings};
    ChartRecord record;  // allocated at creation for the bars held
    ChartView view;      // last bar shown and right margin
    // Display flags that the SettingsFile does not hold.
    uint8_t flipTradesRemoved = 1;  // "Flip Trades - Remove" (1) or "- Count" (0)
    uint8_t trendlineMode = 1;      // nothing turns it off
    HeldKeys heldKeys;
    // The newest day of the record, for the strip: its first bar and the
    // volume of its completed bars.
    int32_t dayStart = 0;
    double dayVolume = 0.0;
    RequestPendingState pending;  // spinner and load flags of TIMER_REQUEST_PENDING
    RequestState requests;
    // The symbol the flat price levels belong to. They are the user's levels
    // for that symbol, not part of its bars: a request of the same symbol (a
    // reconnect, a re-request, another interval) keeps them, unsaved ones
    // included; only another symbol starts from its own file.
    char flatLevelsSymbol[kRequestSymbolSize] = {};
    bool keepFlatLevels = false;  // for the request that runs now
    char commandLine[kCommandLineChars + 1] = {};
    CommandLineOptions options;

    TradeflowFeed& feed;
    TradeflowSession& session;
    const TradeflowFeatures& features;
    TradeflowStrip strip;
    TradeflowChart chart;
    // Live updates of the newest bar come faster than anyone reads them:
    // shown paced (CMD_BAR_UPDATED, TIMER_BAR_UPDATE).
    PacedNotice barUpdates{TIMER_BAR_UPDATE, feed.barNoticeWanted};

    // --- Shared by the handlers ---
    // Menu check mark of a command to match a flag.
    void MarkMenuItem(UINT id, bool checked);
    // The check marks that follow the settings.
    void MarkMenuFromSettings();
    // Invalidates the chart window (the whole client area).
    void InvalidateChart() override;
    // Shows a pending update of the newest bar now (before anything that is
    // to come after it).
    void RunPendingBarUpdate() override;
    // Recomputes the moving average, the cross flags, the day start and the
    // day volume of the record, under the record lock.
    void RecomputeChartValues();
    // CMD_SETS_LOADED, also after the parameters dialog (fromParametersDialog),
    // which only recomputes.
    void OnSetsLoaded(bool fromParametersDialog);
    // Stops TIMER_REQUEST_PENDING and TIMER_CLOCK_CHECK.
    void StopRequestTimers();
    // The strip's requests: Enter in its symbol field, an interval button.
    void RequestFromStrip() override;
    void ChangeInterval(int interval) override;
    // The interval and its IntervalCode text.
    int CurrentInterval() override { return feed.interval.load(); }
    const char* CurrentIntervalCode() override { return requests.intervalCode; }
    void SetIntervalCode(int interval);
    // Checks the strip's interval button of 1, 5 or 15 minutes (and clears
    // the others).
    void CheckIntervalButton(int interval);
    // Hands the feed threads the display choice the spike checks read
    // (display mode, trade filter, flip setting), under the record lock.
    void PublishSpikeChoice();
    // The settings files and reads with this window's hooks.
    bool ReadSettingsFile();
    bool WriteSettingsFile();
    bool LoadSymbolSettings(const char* symbol, bool keepModeAndFilter);
    bool WriteSymbolSettings(const char* symbol) override;
    // Runs the request sequences of the shared request path.
    void RunRequest(RequestCaller caller);
    void ReconnectAfterDisconnect();

    // WM_ handlers.
    void OnCreate();
    void OnClose();
    void FinalClose();
    void HandleCommand(int code);
    void HandleKeyDown(WPARAM key);
    void HandleTimer(UINT_PTR timer);
    // The two timers a feed thread may ask for.
    static constexpr int kFeedTimers[2] = {TIMER_RECONNECT, TIMER_MIDNIGHT_ROLL};
    // The commands unavailable while a load or log-on runs: each opens a
    // modal dialog, or changes the lines, the settings or limits a load reads,
    // or writes the shown symbol's files (which a load has renamed already),
    // or counts the burst files into the record (which may show a box).
    static constexpr int kCommandsUnavailableDuringLoad[] = {IDM_NUM_BARS,
                                                             IDM_COLORS,
                                                             IDM_SAVE_DEFAULT,
                                                             IDM_SAVE_FOR_SYMBOL,
                                                             IDM_SAVE_WINDOW_POSITION,
                                                             IDM_PARAMETERS,
                                                             IDM_CLEAR_LAST_TRENDLINE,
                                                             IDM_CLEAR_ALL_TRENDLINES,
                                                             IDM_FLAT_TRENDLINES,
                                                             IDM_SPIKE_ALERTS,
                                                             IDM_LIMITS,
                                                             IDM_RESET_LIMITS,
                                                             IDM_EMAIL_SERVER,
                                                             IDM_EMAIL_USERS,
                                                             IDM_LIST_CREATOR,
                                                             CMD_BURSTS_PRESSED};
    // The controls of those commands: the strip's Bursts box.
    void EnableLoadControls(bool enabled);
    // Command handlers (main_commands.cpp).
    void LogOn();
    void LogOff();
    void SaveWindowPosition();
    void SetDisplayMode(uint8_t mode, int stripCode);
    void SetTradeFilter(uint8_t filter);
    void Toggle(uint8_t* flag, UINT id);
    void SetFlipTrades(uint8_t removed);
    void WriteTrendlinesOfPrevious();
    void OnBarUpdated();
    void OnBarUpdatedPaced();
    void OnNewBar();
    void OnRecompute();
    void OnRequestPendingTimer();
    void OnAutoRequestTimer();
    void Redraw();
    void SendToStrip(int code);
    void SendToChart(int code);
    void ParseCommandLine();
    // Runs an operation that clears or allocates the record; while the running
    // request keeps the flat levels, the record does not drop them.
    template <typename Operation>
    void KeepingFlatLevels(Operation operation);

    // RequestEffects.
    void ShowNotConnected(BoxOwner owner) override;
    void SaveTrendlines(const char* symbol, const char* intervalCode) override;
    void EndMouseGesture() override { chart.window().EndGesture(); }
    bool AskForSymbol(char* symbol, size_t size) override;
    void ReadStripSymbol(char* symbol, size_t size) override;
    void SetStatus(const char* text) override;
    void DropInterest(InterestDrop how) override;
    void StopClockCheck() override;
    void StopRequestPending() override;
    void ArmRequestPending() override;
    void ClearRecord() override;
    void ClearTrendlines() override;
    void ReadSymbolSettings(const char* symbol, bool keepModeAndFilter) override;
    void ReadLimitsAndAlerts(const char* symbol) override;
    HistoryOutcome RequestHistory(const char* symbol, const char* intervalCode) override;
    void ForgetInterest() override;
    void SetCaption(const char* symbol) override;
    void ApplyWindowPosition(const char* symbol, int interval) override;
    int BarsHeld() override;
    // SessionHost (SetStatus is RequestEffects' too).
    void StopSymbolTimers() override;
    void CancelRetry() override;
    void SaveLoadedTrendlines() override;
    void DropStreamingInterest(bool droppedByLogOff) override;
    void ForgetLoadedSymbol() override;
    void RequestShownSymbolAgain() override;
    void ShowNoSymbol() override;
    bool LogOutLibraries() override;
    void LogOnStarting() override;
    // SessionHost and RequestEffects: a load or log-on began or ended.
    void LoadRunning(bool running) override;
    // SymbolSettingsHooks.
    void StoreFlatTrendlines(uint8_t* table) override;
    void LoadFlatTrendlines(const uint8_t* table) override;
    void SettingsApplied() override;
    // SettingsDialogHooks.
    void RepaintChart() override;
    void RepaintStrip() override;
    void SystemSettingsApplied() override;
    // What the strip, the chart window and the features read (one definition
    // serves every host that asks for the same thing).
    HWND MainHandle() override { return window(); }
    TradeflowSettings& Settings() override { return settings; }
    TradeflowFeed& Feed() override { return feed; }
    const RECT& ClientRect() override { return client; }
    const ChartFonts& Fonts() override { return palette.fonts; }
    bool ChartLoaded() override { return chartLoaded != 0; }
    const char* Symbol() override { return session.symbols().symbol; }
    const char* StatusText() override { return session.StatusText(); }
    const TradeflowPalette& Palette() override { return palette; }
    const ChartRecord& Record() override { return record; }
    int32_t DayStart() override { return dayStart; }
    double DayVolume() override { return dayVolume; }
    void ReloadBursts() override { features.bursts->Reload(record); }
    const ChartView& View() override { return view; }
    bool TrendlineMode() override { return trendlineMode != 0; }
    bool FlipTradesRemoved() override { return flipTradesRemoved != 0; }
    TrendlineFeature& Trendlines() override { return *features.trendlines; }
    BurstFeature& Bursts() override { return *features.bursts; }
    void HookFlatTrendlines(FlatTrendlineTableHook* hook) override { record.flatTrendlines = hook; }
    void UnhookFlatTrendlines(FlatTrendlineTableHook* hook) override {
        if (record.flatTrendlines == hook) record.flatTrendlines = nullptr;
    }
    TradeflowChart& Chart() override { return chart; }
    void TakeListSymbol(const char* symbol) override;
    const char* LoadedSymbol() override { return requests.previous; }
};
