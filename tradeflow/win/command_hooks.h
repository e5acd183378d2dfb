// What the main window calls in the alerts, trend lines, bursts, volume on
// price, e-mail, symbol lists and JPEG snapshots. Each feature plugs its
// functions in at start-up (before the main window is created); a member left
// null does nothing, and one that answers gives the value noted.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

struct ChartRecord;

struct CommandHooks {
    // --- Alerts ---------------------------------------------------------------
    // Creation: zero the eight spike records, both limits and the clock alert.
    void (*zeroAlarmRecords)() = nullptr;
    // The AlertsFile of a symbol, or the default one ("default_alerts").
    void (*readAlerts)(const char* symbol) = nullptr;
    // The LimitsFile of a symbol.
    void (*readLimitsFile)(const char* symbol) = nullptr;
    // Creation: the ClockAlertFile.
    void (*readClockAlert)() = nullptr;
    // Last alerted minute of the clock alert = -1 (creation and each log-on).
    void (*armClockAlert)() = nullptr;
    void (*stopSounds)() = nullptr;
    void (*resetLimits)() = nullptr;
    // TIMER_REQUEST_PENDING: no limit sounds until the limits are reset.
    void (*markLimitsFired)() = nullptr;
    // CMD_SPIKE_ALERT / CMD_LIMIT_ALERT: the sound of the slot last alerted.
    void (*playLastSpikeAlert)() = nullptr;
    void (*playLastLimitAlert)() = nullptr;
    // TIMER_CLOCK_CHECK: the clock-synch check on the record.
    void (*runClockCheck)(const ChartRecord* chart) = nullptr;
    // SOUNDSETDIALOG and PLIMSETDIALOG, modal, owned by the window.
    void (*spikeAlertDialog)(HWND owner) = nullptr;
    void (*limitDialog)(HWND owner) = nullptr;

    // --- Trend lines ----------------------------------------------------------
    // Creation: the 25 entries (false: none could be made); close: freed.
    bool (*allocTrendlines)() = nullptr;
    void (*freeTrendlines)() = nullptr;
    void (*clearTrendlines)() = nullptr;
    void (*deleteLastTrendline)() = nullptr;
    // The TrendlineFile of a symbol and IntervalCode.
    void (*writeTrendlineFile)(const char* symbol, const char* intervalCode) = nullptr;
    // True when the file was read into the lines.
    bool (*readTrendlineFile)(const char* symbol, const char* intervalCode) = nullptr;
    void (*reanchorTrendlines)(const ChartRecord* chart) = nullptr;
    // A new bar: every line one bar to the left.
    void (*shiftTrendlines)(const ChartRecord* chart) = nullptr;
    // TRENDLINE2DIALOG, modal.
    void (*flatTrendlineDialog)(HWND owner) = nullptr;
    // Close: the flat trend lines' pens.
    void (*deleteFlatTrendlinePens)() = nullptr;
    // The 404-byte flat trend-line table of the SymbolSettingsFile.
    void (*storeFlatTrendlines)(uint8_t* table) = nullptr;
    void (*loadFlatTrendlines)(const uint8_t* table) = nullptr;

    // --- Bursts -----------------------------------------------------------------
    // While the bursts are shown, after a load or a new bar: zero the record's
    // burst counters and count the burst files again.
    void (*reloadBursts)(ChartRecord* chart) = nullptr;

    // --- Volume on price --------------------------------------------------------
    // Creation: forget the profile.
    void (*forgetVolumeProfile)() = nullptr;

    // --- E-mail, lists, JPEG (commands of menu 101, never loaded) ---------------
    void (*loadEmailSettings)() = nullptr;
    void (*emailServerDialog)(HWND owner) = nullptr;
    void (*emailUserDialog)(HWND owner) = nullptr;
    void (*listCreatorDialog)(HWND owner) = nullptr;
    void (*launchListReader)(HWND owner) = nullptr;
    // Creation: read "ListRead.set" in the base folder.
    void (*readListReaderSettings)(const char* baseFolder) = nullptr;
    // TIMER_AUTO_JPG (stopped first): one step of the snapshot sequence.
    void (*autoJpgStep)(HWND mainWindow) = nullptr;
};

// The program's hooks; plug in before the main window is created.
CommandHooks& ProgramCommandHooks();
