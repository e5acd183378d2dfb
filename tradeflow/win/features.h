// The features the trade-flow client's main window calls into: alerts, trend
// lines, bursts, e-mail, symbol lists and JPEG snapshots. Each is a small
// interface; the program's composition root (TradeflowApp) owns one
// implementation of each and hands the main window references, so every call
// site calls straight through. Tests plug in fakes the same way.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

struct ChartRecord;
struct ChartGeometry;
struct ChartPaneContext;
class TrendlineGestures;

// What the features read of the main window.
class FeatureHost {
public:
    virtual ~FeatureHost() = default;
    virtual HWND MainWindowHandle() = 0;
    // The symbol shown (empty before the first request).
    virtual const char* CurrentSymbol() = 0;
    // The current folder at start-up with its "\" appended.
    virtual const char* BaseFolder() = 0;
};

class AlertFeature {
public:
    virtual ~AlertFeature() = default;
    // Creation: zero the eight spike records, both limits and the clock alert.
    virtual void ZeroAlarmRecords() = 0;
    // The AlertsFile of a symbol, or the default one ("default_alerts").
    virtual void ReadAlerts(const char* symbol) = 0;
    virtual void ReadLimits(const char* symbol) = 0;
    // Creation: the ClockAlertFile.
    virtual void ReadClockAlert() = 0;
    // Last alerted minute of the clock alert = -1 (creation and each log-on).
    virtual void ArmClockAlert() = 0;
    virtual void StopSounds() = 0;
    virtual void ResetLimits() = 0;
    // TIMER_REQUEST_PENDING: no limit sounds until the limits are reset.
    virtual void MarkLimitsFired() = 0;
    // CMD_SPIKE_ALERT / CMD_LIMIT_ALERT: the sound of the slot last alerted.
    virtual void PlayLastSpikeAlert() = 0;
    virtual void PlayLastLimitAlert() = 0;
    // TIMER_CLOCK_CHECK: the clock-synch check on the record.
    virtual void RunClockCheck(const ChartRecord& chart) = 0;
    // SOUNDSETDIALOG and PLIMSETDIALOG, modal to owner.
    virtual void SpikeAlertDialog(HWND owner) = 0;
    virtual void LimitDialog(HWND owner) = 0;
};

class TrendlineFeature {
public:
    virtual ~TrendlineFeature() = default;
    // Creation: the 25 entries (false: none could be made); close: released.
    virtual bool Alloc() = 0;
    virtual void Release() = 0;
    virtual void Clear() = 0;
    virtual void DeleteLast() = 0;
    // The TrendlineFile of a symbol and IntervalCode.
    virtual void Write(const char* symbol, const char* intervalCode) = 0;
    // True when the file was read into the lines.
    virtual bool Read(const char* symbol, const char* intervalCode) = 0;
    virtual void Reanchor(const ChartRecord& chart) = 0;
    // A new bar: every line one bar to the left.
    virtual void Shift(const ChartRecord& chart) = 0;
    // TRENDLINE2DIALOG, modal.
    virtual void FlatTrendlineDialog(HWND owner) = 0;
    // Close: the flat trend lines' pens.
    virtual void DeleteFlatPens() = 0;
    // The 404-byte flat trend-line table of the SymbolSettingsFile.
    virtual void StoreFlat(uint8_t* table) = 0;
    virtual void LoadFlat(const uint8_t* table) = 0;
    // The chart window: the lines over the price pane, and the mouse gestures.
    virtual void Draw(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) = 0;
    virtual void DrawFlat(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) = 0;
    virtual TrendlineGestures& Gestures() = 0;
};

class BurstFeature {
public:
    virtual ~BurstFeature() = default;
    // While the bursts are shown, after a load or a new bar: zero the record's
    // burst counters and count the burst files again.
    virtual void Reload(ChartRecord& chart) = 0;
    // The burst pane in place of the flow panes (the record lock held).
    virtual void DrawPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                          int topMargin, HDC dc) = 0;
};

class MailFeature {
public:
    virtual ~MailFeature() = default;
    virtual void LoadSettings() = 0;
    virtual void ServerDialog(HWND owner) = 0;
    virtual void UserDialog(HWND owner) = 0;
};

class ListFeature {
public:
    virtual ~ListFeature() = default;
    // Creation: read "ListRead.set" in the base folder.
    virtual void ReadReaderSettings(const char* baseFolder) = 0;
    virtual void CreatorDialog(HWND owner) = 0;
    virtual void LaunchReader(HWND owner) = 0;
};

class SnapshotFeature {
public:
    virtual ~SnapshotFeature() = default;
    // TIMER_AUTO_JPG (stopped first): one step of the snapshot sequence.
    virtual void AutoJpgStep(HWND mainWindow) = 0;
};

// What the main window is given; every member points at an implementation.
struct TradeflowFeatures {
    AlertFeature* alerts = nullptr;
    TrendlineFeature* trendlines = nullptr;
    BurstFeature* bursts = nullptr;
    MailFeature* mail = nullptr;
    ListFeature* lists = nullptr;
    SnapshotFeature* snapshots = nullptr;
};
