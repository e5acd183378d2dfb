// Spike, limit and clock alerts of the trade-flow client.
//
// Eleven AlarmRecords, each naming a wave file: eight spike levels (buy 1-4 in
// slots 0-3, sell 1-4 in slots 4-7), the up and down price limits and the
// clock-synch alert. The spike and limit checks run inside the feed road (a
// RecordSection, record lock held) and tell the main window with
// CMD_SPIKE_ALERT / CMD_LIMIT_ALERT sent through the section, which lets the
// lock go for the send; the handlers play the sound. The clock check runs on
// the main window's TIMER_CLOCK_CHECK.
//
// Locking: TradeflowAlerts is guarded by the feed's record lock. Functions
// taking a RecordSection run with it held; the Program* wrappers at the end
// take it themselves and never play a sound, touch a file or send while
// holding it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alarm_record.h"
#include "alert_sound.h"
#include "feed_effects.h"
#include "feed_state.h"
#include "file_names.h"
#include "local_clock.h"

// --- Records -------------------------------------------------------------------

constexpr int kSpikeSlots = 8;
constexpr int kFirstSellSlot = 4;
constexpr int kSideBuy = 1;
constexpr int kSideSell = 2;

constexpr int kAlertTextSize = 256;
constexpr int kAlertSubjectSize = 64;

struct TradeflowAlerts {
    AlarmRecord spikes[kSpikeSlots] = {};
    uint8_t spikeToFront = 0;  // bring the main window to the front on a spike alert
    AlarmRecord limits[kLimitSlots] = {};
    uint8_t limitToFront = 0;
    AlarmRecord clock = {};
    int32_t spikeSlot = 0;     // record the last spike alert names (0-7)
    int32_t limitSlot = 0;     // 0 up, 1 down
    int32_t clockMinutes = 3;  // lag that sounds the clock alert, memory only
    int32_t estOffset = 3;     // hours added to the local clock (0-23), memory only
    // Filled by a spike alert; nothing shows or sends them.
    char alertText[kAlertTextSize] = {};
    char alertSubject[kAlertSubjectSize] = {};
};

// Zeroes the eleven records (main window creation).
void ZeroAlarmRecords(TradeflowAlerts* a);

// --- Checks (record lock held) --------------------------------------------------------

// Chooses the highest live level (use set, level above 0) that value reaches on
// the side (1 buy, 2 sell); when that level did not sound yet in this bar
// (hour, minute), remembers the bar, writes the alert texts for `symbol` and
// sends CMD_SPIKE_ALERT through the section. Returns the slot that fired, -1
// when none.
int CheckSpikeLevel(RecordSection& section, TradeflowAlerts& a, int minute, int hour, int side, double value,
                    const char* symbol);

// The buy and sell values of the newest bar for the choice, narrowed to single
// precision; false when the choice checks nothing (a filter outside 0-2).
bool SpikeValuesOnChart(const ChartRecord* chart, const SpikeChoice& choice, double* buy, double* sell);
// The same from the running sums of the current bar. Display mode 1 takes the
// counters the chart takes (group 0, group 4 with flip trades removed).
bool SpikeValuesOnBarTotals(const BarTotals* totals, const SpikeChoice& choice, double* buy, double* sell);

// Sell first, then buy, under the bar-end stamp of the live state.
void CheckSpikesOnChart(RecordSection& section, TradeflowAlerts& a, const ChartRecord* chart,
                        const SpikeChoice& choice);
void CheckSpikesOnBarTotals(RecordSection& section, TradeflowAlerts& a, const BarTotals* totals,
                            const SpikeChoice& choice);

// Up when price >= up level, down when price <= down level, each once until the
// limits are reset: a crossed limit is marked fired whether or not its sound
// is on; CMD_LIMIT_ALERT is sent only for a live one.
void CheckLimitAlarms(RecordSection& section, TradeflowAlerts& a, double price);

void ResetLimits(TradeflowAlerts* a);
void MarkLimitsFired(TradeflowAlerts* a);

// The clock-synch check for a newest bar at barHour:barMinute. When the check
// is on, the bar is before 16:00 and the local time moved on by the EST offset
// differs from the bar's time by more than the clock minutes (strictly), once
// per newest-bar minute: remembers the minute and returns true when the sound
// is to be played.
bool CheckClockSynch(TradeflowAlerts* a, int barHour, int barMinute, const LocalDateTime& now);

// --- The feed road's checks -----------------------------------------------------------

// AlertChecks over a TradeflowAlerts. The counters checked are those of the
// feed's spike choice (the main window's display mode, flip-trades setting and
// filter, which it hands the feed under the record lock whenever they change).
class TradeflowAlertChecks : public AlertChecks {
public:
    explicit TradeflowAlertChecks(TradeflowAlerts* alerts) : alerts_(alerts) {}

    void CheckLimitAlarms(RecordSection& section, double price) override;
    void CheckSpikesOnChart(RecordSection& section, ChartRecord* chart) override;
    void CheckSpikesOnBarTotals(RecordSection& section, const BarTotals* totals) override;

private:
    TradeflowAlerts* alerts_;
};

// --- Sounds -----------------------------------------------------------------------------

// Alert sounds go to an AlertSound; a record that asks for it also brings the
// main window to the front.
class AlertFront {
public:
    virtual ~AlertFront() = default;
    virtual void BringToFront() = 0;
};

// When the record is live, plays its wave file (looping by its loop byte);
// then, when the matching flag is set, brings the main window to the front.
// Out-of-range slots do nothing.
void PlaySpikeSound(TradeflowFeed& feed, TradeflowAlerts& a, int slot, AlertSound& sound, AlertFront& front);
void PlayLimitSound(TradeflowFeed& feed, TradeflowAlerts& a, int slot, AlertSound& sound, AlertFront& front);
// Runs the clock-synch check on the newest bar of the chart at feed.localClock()
// and plays the clock record's sound when it fires and is live.
bool RunClockCheck(TradeflowFeed& feed, TradeflowAlerts& a, const ChartRecord* chart, AlertSound& sound);

// --- Files ------------------------------------------------------------------------------
//
// AlertsFile "<base>Alerts\<symbol>.txt": the eight spike records, then the
// spike bring-to-front byte (8705 bytes). LimitsFile "<base>Limits\<symbol>.txt": up, down,
// then the limit bring-to-front byte (2177 bytes). ClockAlertFile
// "<base>PVLK_EST.dat": the clock record (1088 bytes). Records are written
// field by field with their run-time words as they stand; readers ignore the
// words and take only the fields a (short) file holds whole.

constexpr size_t kAlertsFileBytes = kSpikeSlots * kAlarmRecordBytes + 1;
constexpr size_t kLimitsFileBytes = 2 * kAlarmRecordBytes + 1;
constexpr size_t kClockAlertFileBytes = kAlarmRecordBytes;
constexpr const char* kAlertsFolder = "Alerts";
constexpr const char* kLimitsFolder = "Limits";
constexpr const char* kDefaultAlertsName = "default_alerts";
constexpr const char* kClockAlertFileName = "PVLK_EST.dat";

void EncodeAlertsFile(const TradeflowAlerts& a, uint8_t* out);
void EncodeLimitsFile(const TradeflowAlerts& a, uint8_t* out);
void EncodeClockAlertFile(const TradeflowAlerts& a, uint8_t* out);
// Decoders of a file that opened (size bytes, possibly short), with what the
// readers do to the run-time words: spikes lose both, limits lose the second
// and are not fired, the clock record loses the second.
void DecodeAlertsFile(const uint8_t* data, size_t size, TradeflowAlerts* a);
void DecodeLimitsFile(const uint8_t* data, size_t size, TradeflowAlerts* a);
void DecodeClockAlertFile(const uint8_t* data, size_t size, TradeflowAlerts* a);
// A symbol without a LimitsFile: both limits zeroed and fired.
void NoLimitsFile(TradeflowAlerts* a);

// Paths in the base folder (which ends in its separator), the symbol made safe
// by SymbolToFileName; false, with out empty, when it is refused or the path
// does not fit.
bool BuildAlertsPath(const char* baseFolder, const char* name, char* out, size_t size);
bool BuildDefaultAlertsPath(const char* baseFolder, char* out, size_t size);
bool BuildLimitsPath(const char* baseFolder, const char* symbol, char* out, size_t size);
bool BuildClockAlertPath(const char* baseFolder, char* out, size_t size);

// The file operations on alerts guarded by feed.recordLock. Files are read and
// written outside the lock; writes go through a temporary file.
bool ReadAlerts(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder);
bool WriteAlerts(TradeflowFeed& feed, TradeflowAlerts& a, const char* name, const char* baseFolder);
bool ReadLimitsFile(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder);
bool WriteLimitsFile(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder);
bool ReadClockAlert(TradeflowFeed& feed, TradeflowAlerts& a, const char* baseFolder);
bool WriteClockAlert(TradeflowFeed& feed, TradeflowAlerts& a, const char* baseFolder);

// --- The program's alerts ---------------------------------------------------------------
//
// The alerts of one program: the records, the feed's checks over them, the
// base folder (the start folder ending in its separator) and the sound output.
// Every call takes the feed's record lock itself and never plays a sound,
// touches a file or sends while holding it.

class TradeflowAlarms {
public:
    TradeflowAlarms(TradeflowFeed& feed, AlertSound& sounds, AlertFront& front)
        : feed_(feed), sounds_(sounds), front_(front) {}
    TradeflowAlarms(const TradeflowAlarms&) = delete;
    TradeflowAlarms& operator=(const TradeflowAlarms&) = delete;

    TradeflowAlerts& alerts() { return alerts_; }
    TradeflowAlertChecks& checks() { return checks_; }
    TradeflowFeed& feed() { return feed_; }
    void SetBaseFolder(const char* baseFolder);
    const char* baseFolder() const { return baseFolder_; }

    void ZeroAlarmRecords();
    void ResetLimits();
    void MarkLimitsFired();
    // The clock record's minute of the last alert = -1 (start and each log-on).
    void ArmClockAlert();
    void PlaySpikeSound(int slot);
    void PlayLimitSound(int slot);
    // The slot the last CMD_SPIKE_ALERT / CMD_LIMIT_ALERT names.
    void PlayLastSpikeAlert();
    void PlayLastLimitAlert();
    void StopSounds();
    // Plays a path once, not looping (the dialogs' "?"), when it is not empty.
    void PlayTestSound(const char* path);
    bool RunClockCheck(const ChartRecord* chart);
    bool ReadAlerts(const char* symbol);
    bool WriteAlerts(const char* name);
    bool ReadLimitsFile(const char* symbol);
    bool WriteLimitsFile(const char* symbol);
    bool ReadClockAlert();
    bool WriteClockAlert();

private:
    TradeflowFeed& feed_;
    AlertSound& sounds_;
    AlertFront& front_;
    TradeflowAlerts alerts_;
    TradeflowAlertChecks checks_{&alerts_};
    char baseFolder_[kMaxPathChars] = {};
};
