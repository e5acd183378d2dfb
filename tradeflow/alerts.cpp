/*
 * Spike, price-limit and clock alerts for the trade-flow client, with their checks, their sounds
 * and their files. A spike check takes the newest bar's buy and sell values from chart series or
 * bar totals and picks the highest live level on each side. It stamps that level with the bar end
 * time so it sounds once per bar, and sends CMD_SPIKE_ALERT. Limit checks record the slot in
 * limitSlot and send CMD_LIMIT_ALERT. Sounds copy what to play under the record lock and play it
 * after the lock is released. TradeflowAlarms binds the free functions to its feed, alerts, sounds
 * and base folder, and takes the record lock itself where the free function does not.
 */
#include "alerts.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "atomic_file.h"
#include "command_codes.h"
#include "file_names.h"
#include "settings.h"

namespace {

// Price limits at 0 or below are off.
constexpr LimitRule kPriceLimitRule = {true};

// A level is live only when its alarm is in use, its level is above zero and the value reaches it.
// For example, level 5000 fires for 5000 and above, and level 0 never fires.
bool LiveLevel(const AlarmRecord& r, double value) { return r.use != 0 && r.level > 0.0 && value >= r.level; }

// Rounds through float, so a value compares as it would when stored as a float; 0.1 becomes
// 0.100000001490116.
double Narrow(double v) { return static_cast<double>(static_cast<float>(v)); }

// Series of a display mode (buy at +3 "b", sell at +4 "c" of its group).
bool SeriesGroupOfMode(const SpikeChoice& c, int* group) {
    // Display modes 1, 2 and 4 map to a flow series group, and mode 1 takes group 4 instead of 0
    // when flip trades are removed. Any other mode gives false, so no spike value is read.
    switch (c.displayMode) {
    case 1:
        *group = c.flipTradesRemoved ? kFlowSeriesBase[4] : kFlowSeriesBase[0];
        return true;
    case 2:
        *group = kFlowSeriesBase[2];
        return true;
    case 4:
        *group = kFlowSeriesBase[3];
        return true;
    default:
        return false;
    }
}

// FlowBlock counter group of a display mode.
bool FlowGroupOfMode(const SpikeChoice& c, int* group) {
    // The same mapping as SeriesGroupOfMode, but to a FlowBlock counter group index; the two
    // switches must be changed together.
    switch (c.displayMode) {
    case 1:
        *group = c.flipTradesRemoved ? 4 : 0;
        return true;
    case 2:
        *group = 2;
        return true;
    case 4:
        *group = 3;
        return true;
    default:
        return false;
    }
}

// Guards the index into the series and flow arrays. An out-of-range filter makes both spike-value
// functions return false, so no check runs.
bool FilterChecks(int filter) { return filter >= 0 && filter < kTradeFilters; }

// The symbol the alert text names: the symbol of the streaming interest.
const char* AlertSymbol(RecordSection& section) { return section.feed().live.interestSymbol; }

// What to play, filled under the record lock so the sound can start after the lock is released.
struct SoundToPlay {
    bool play = false;
    bool loop = false;
    bool toFront = false;
    char path[kAlarmPathSize] = {};
};

void PlayCopied(const SoundToPlay& s, AlertSound& sound) {
    // The loop flag is added to the wave-file flags only for alarms set to loop; nothing plays
    // when play is false.
    if (s.play) sound.Play(s.path, kWaveFileSoundFlags | (s.loop ? kSoundLoop : 0u));
}

void PlayCopied(const SoundToPlay& s, AlertSound& sound, AlertFront& front) {
    PlayCopied(s, sound);
    if (s.toFront) front.BringToFront();
}

// The last byte is forced to a terminator, so a path that fills the field is cut to kAlarmPathSize
// - 1 characters.
void CopyPath(char* out, const AlarmRecord& r) {
    std::memcpy(out, r.path, kAlarmPathSize);
    out[kAlarmPathSize - 1] = '\0';
}

bool ReadWholeFile(const char* path, uint8_t* data, size_t capacity, size_t* got) {
    // An empty path counts as a failed read, so ReadAlerts falls back to the default file.
    return path[0] != '\0' && ReadFilePrefix(path, data, capacity, got);
}

}  // namespace

// --- Records ---------------------------------------------------------------------

void ZeroAlarmRecords(TradeflowAlerts* a) {
    // Only the spike, limit and clock records are cleared; the to-front flags and the last slots
    // keep their values.
    std::memset(a->spikes, 0, sizeof a->spikes);
    std::memset(a->limits, 0, sizeof a->limits);
    std::memset(&a->clock, 0, sizeof a->clock);
}

// --- Checks --------------------------------------------------------------------------

int CheckSpikeLevel(RecordSection& section, TradeflowAlerts& a, int minute, int hour, int side, double value,
                    const char* symbol) {
    // Buy slots start at 0 and sell slots at kFirstSellSlot; any other side gives -1.
    int first;
    if (side == kSideBuy)
        first = 0;
    else if (side == kSideSell)
        first = kFirstSellSlot;
    else
        return -1;
    int slot = -1;
    // Levels are tried from 3 down, so the highest live level wins. With levels 1000, 5000, 10000
    // and 0 and a value of 7000, index 3 (0) and index 2 fail and index 1 fires.
    for (int level = 3; level >= 0; --level) {
        if (LiveLevel(a.spikes[first + level], value)) {
            slot = first + level;
            break;
        }
    }
    if (slot < 0) return -1;
    AlarmRecord& r = a.spikes[slot];
    // Each slot keeps its own stamp, so a higher level can still sound in a bar where a lower one
    // already sounded.
    if (r.spikeAlertMinute() == minute && r.spikeAlertHour() == hour) return -1;  // this level sounded in this bar

    const char* what = side == kSideBuy ? "Buy" : "Sell";
    // Subject and text stay in the alerts for the main window to read after the command; a null
    // symbol leaves the name empty.
    std::snprintf(a.alertSubject, sizeof a.alertSubject, "%s Spike", what);
    std::snprintf(a.alertText, sizeof a.alertText, "A %0.0f share %s spike was recorded in %s ", value, what,
                  symbol != nullptr ? symbol : "");
    // Stamped before the send, so a later check in the same bar is silenced.
    r.spikeAlertMinute() = minute;
    r.spikeAlertHour() = hour;
    a.spikeSlot = slot;
    section.Send(CommandTarget::kMainWindow, CMD_SPIKE_ALERT);
    return slot;
}

// Both values are zeroed first. A bad filter returns false and skips the checks. An unusable
// chart, an unmapped mode or a short series returns true with zeros, which no live level can
// reach.
bool SpikeValuesOnChart(const ChartRecord* chart, const SpikeChoice& choice, double* buy, double* sell) {
    *buy = 0.0;
    *sell = 0.0;
    if (!FilterChecks(choice.tradeFilter)) return false;
    int group;
    if (!IsChartUsable(chart) || !SeriesGroupOfMode(choice, &group)) return true;  // 0 fires nothing
    const SeriesBlock& s = chart->series[choice.tradeFilter];
    const double* b = Series(s, group + kSeriesB);
    const double* c = Series(s, group + kSeriesC);
    const int n = chart->barCount - 1;
    // The values come from the newest chart bar n, and only when the filter's series block holds
    // more than n bars.
    if (b == nullptr || c == nullptr || s.barCount <= n) return true;
    *buy = Narrow(b[n]);
    *sell = Narrow(c[n]);
    return true;
}

// Same contract as SpikeValuesOnChart, but the values are the B and C counters of the mode's group
// in the bar totals, rounded through float as Narrow does.
bool SpikeValuesOnBarTotals(const BarTotals* totals, const SpikeChoice& choice, double* buy, double* sell) {
    *buy = 0.0;
    *sell = 0.0;
    if (!FilterChecks(choice.tradeFilter)) return false;
    int group;
    if (totals == nullptr || !FlowGroupOfMode(choice, &group)) return true;
    const FlowBlock& f = totals->flow[choice.tradeFilter];
    *buy = static_cast<double>(static_cast<float>(FlowB(f, group)));
    *sell = static_cast<double>(static_cast<float>(FlowC(f, group)));
    return true;
}

namespace {

// Sell is checked first, then buy. Each side can send its own alert for the same bar.
void CheckBothSides(RecordSection& section, TradeflowAlerts& a, double buy, double sell) {
    // The stamp is read again for the buy side: the sell alert's send let the
    // lock go.
    LiveUpdateState& live = section.feed().live;
    CheckSpikeLevel(section, a, live.barEndMinute, live.barEndHour, kSideSell, sell, AlertSymbol(section));
    CheckSpikeLevel(section, a, live.barEndMinute, live.barEndHour, kSideBuy, buy, AlertSymbol(section));
}

}  // namespace

void CheckSpikesOnChart(RecordSection& section, TradeflowAlerts& a, const ChartRecord* chart,
                        const SpikeChoice& choice) {
    double buy, sell;
    if (!SpikeValuesOnChart(chart, choice, &buy, &sell)) return;
    CheckBothSides(section, a, buy, sell);
}

void CheckSpikesOnBarTotals(RecordSection& section, TradeflowAlerts& a, const BarTotals* totals,
                            const SpikeChoice& choice) {
    double buy, sell;
    if (!SpikeValuesOnBarTotals(totals, choice, &buy, &sell)) return;
    CheckBothSides(section, a, buy, sell);
}

// The up and down limits are tested in turn, and both can fire for one price. Each firing slot is
// stored in limitSlot just before its send.
void CheckLimitAlarms(RecordSection& section, TradeflowAlerts& a, double price) {
    for (int slot : {kLimitUp, kLimitDown}) {
        if (FireLimitOnCrossing(a.limits, slot, price, kPriceLimitRule)) {
            a.limitSlot = slot;
            section.Send(CommandTarget::kMainWindow, CMD_LIMIT_ALERT);
        }
    }
}

void ResetLimits(TradeflowAlerts* a) { ResetLimitPair(a->limits); }

void MarkLimitsFired(TradeflowAlerts* a) { MarkLimitPairFired(a->limits); }

// True only when the clock alarm should sound: email flag on, bar hour before 16, lag above
// clockMinutes, and a bar minute not already stamped. For example, now 09:45 with estOffset 1
// becomes 10:45; a bar ending 10:30 lags 15 minutes, which fires when clockMinutes is 10.
bool CheckClockSynch(TradeflowAlerts* a, int barHour, int barMinute, const LocalDateTime& now) {
    AlarmRecord& r = a->clock;
    if (r.email == 0 || barHour >= 16) return false;
    // Both times fall on the same normalised date with the same seconds, so
    // their distance is that of their minutes of the day.
    const long long offset = a->estOffset;
    // The double modulo keeps the hour in 0..23 for negative offsets: hour 2 with offset -5 gives
    // (-3 + 24) % 24 = 21.
    const long long shiftedHour = ((now.hour + offset) % 24 + 24) % 24;
    const long long nowMinutes = shiftedHour * 60 + now.minute;
    const long long barMinutes = static_cast<long long>(barHour) * 60 + barMinute;
    const long long lag = nowMinutes > barMinutes ? nowMinutes - barMinutes : barMinutes - nowMinutes;
    if (lag <= a->clockMinutes) return false;
    // Only the bar minute is compared, so a lagging stream alerts at most once per new minute
    // value.
    if (barMinute == r.clockAlertMinute()) return false;
    // The minute is stamped even when use is 0; use only decides whether a sound follows.
    r.clockAlertMinute() = barMinute;
    return r.use != 0;
}

// --- The feed road's checks -------------------------------------------------------------

void TradeflowAlertChecks::CheckLimitAlarms(RecordSection& section, double price) {
    ::CheckLimitAlarms(section, *alerts_, price);
}

void TradeflowAlertChecks::CheckSpikesOnChart(RecordSection& section, ChartRecord* chart) {
    ::CheckSpikesOnChart(section, *alerts_, chart, section.feed().spikeChoice);
}

void TradeflowAlertChecks::CheckSpikesOnBarTotals(RecordSection& section, const BarTotals* totals) {
    ::CheckSpikesOnBarTotals(section, *alerts_, totals, section.feed().spikeChoice);
}

// --- Sounds --------------------------------------------------------------------------------

void PlaySpikeSound(TradeflowFeed& feed, TradeflowAlerts& a, int slot, AlertSound& sound, AlertFront& front) {
    // Out-of-range slots play nothing.
    if (slot < 0 || slot >= kSpikeSlots) return;
    SoundToPlay s;
    {
        // The settings are copied under the lock; the sound and the bring-to-front run after it is
        // released.
        std::lock_guard<std::mutex> lock(feed.recordLock);
        const AlarmRecord& r = a.spikes[slot];
        s.play = r.use != 0;
        s.loop = r.loop != 0;
        s.toFront = a.spikeToFront != 0;
        CopyPath(s.path, r);
    }
    PlayCopied(s, sound, front);
}

void PlayLimitSound(TradeflowFeed& feed, TradeflowAlerts& a, int slot, AlertSound& sound, AlertFront& front) {
    if (slot != kLimitUp && slot != kLimitDown) return;
    SoundToPlay s;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        const AlarmRecord& r = a.limits[slot];
        s.play = r.use != 0;
        s.loop = r.loop != 0;
        s.toFront = a.limitToFront != 0;
        CopyPath(s.path, r);
    }
    PlayCopied(s, sound, front);
}

bool RunClockCheck(TradeflowFeed& feed, TradeflowAlerts& a, const ChartRecord* chart, AlertSound& sound) {
    // A clock set in the feed replaces system local time. It is read before the lock is taken.
    const LocalDateTime now = feed.localClock != nullptr ? feed.localClock() : SystemLocalTime();
    SoundToPlay s;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        // Returning here releases the lock through the guard, and nothing plays.
        if (!IsChartUsable(chart) || chart->hour == nullptr || chart->minute == nullptr) return false;
        const int n = chart->barCount - 1;
        if (!CheckClockSynch(&a, chart->hour[n], chart->minute[n], now)) return false;
        s.play = true;
        s.loop = a.clock.loop != 0;
        CopyPath(s.path, a.clock);
    }
    PlayCopied(s, sound);
    return true;
}

// --- Files -------------------------------------------------------------------------------------

void EncodeAlertsFile(const TradeflowAlerts& a, uint8_t* out) {
    // Layout: kSpikeSlots records of kAlarmRecordBytes each, then one byte for spikeToFront.
    for (int k = 0; k < kSpikeSlots; ++k) EncodeAlarmRecord(a.spikes[k], out + k * kAlarmRecordBytes);
    out[kSpikeSlots * kAlarmRecordBytes] = a.spikeToFront;
}

void EncodeLimitsFile(const TradeflowAlerts& a, uint8_t* out) {
    EncodeLimitPair(a.limits, out);
    out[kLimitPairBytes] = a.limitToFront;
}

void EncodeClockAlertFile(const TradeflowAlerts& a, uint8_t* out) { EncodeAlarmRecord(a.clock, out); }

// Each slot's alert stamp is cleared, so a newly read set can sound in the current bar. The
// to-front byte is read only when the file reaches it; otherwise the old value stays.
void DecodeAlertsFile(const uint8_t* data, size_t size, TradeflowAlerts* a) {
    for (int k = 0; k < kSpikeSlots; ++k) {
        DecodeAlarmRecordAt(data, size, k * kAlarmRecordBytes, &a->spikes[k]);
        a->spikes[k].spikeAlertMinute() = 0;
        a->spikes[k].spikeAlertHour() = 0;
    }
    if (size > kSpikeSlots * kAlarmRecordBytes) a->spikeToFront = data[kSpikeSlots * kAlarmRecordBytes];
}

void DecodeLimitsFile(const uint8_t* data, size_t size, TradeflowAlerts* a) {
    DecodeLimitPair(data, size, a->limits);
    if (size > kLimitPairBytes) a->limitToFront = data[kLimitPairBytes];
}

void DecodeClockAlertFile(const uint8_t* data, size_t size, TradeflowAlerts* a) {
    DecodeAlarmRecordAt(data, size, 0, &a->clock);
    a->clock.clearUnusedWord();
}

void NoLimitsFile(TradeflowAlerts* a) { NoLimitsFile(a->limits); }

bool BuildAlertsPath(const char* baseFolder, const char* name, char* out, size_t size) {
    return BuildBaseSymbolPath(baseFolder, kAlertsFolder, name, ".txt", out, size);
}

bool BuildDefaultAlertsPath(const char* baseFolder, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s%c%s.txt", baseFolder != nullptr ? baseFolder : "", kAlertsFolder,
                         kPathSeparator, kDefaultAlertsName);
}

bool BuildLimitsPath(const char* baseFolder, const char* symbol, char* out, size_t size) {
    return BuildBaseSymbolPath(baseFolder, kLimitsFolder, symbol, ".txt", out, size);
}

bool BuildClockAlertPath(const char* baseFolder, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s", baseFolder != nullptr ? baseFolder : "", kClockAlertFileName);
}

// Encodes the alerts under the record lock, then writes them through a
// temporary file; false when the path does not fit or the write failed.
template <size_t Bytes>
bool WriteEncoded(TradeflowFeed& feed, const TradeflowAlerts& a, const char* path,
                  void (*encode)(const TradeflowAlerts&, uint8_t*)) {
    // The buffer size comes from the template argument and must match what the encoder writes.
    uint8_t data[Bytes];
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        encode(a, data);
    }
    return WriteFileAtomic(path, data, sizeof data);
}

// Tries the symbol's file, then the default alerts file. Reading happens outside the lock and only
// the decode takes it. When neither file opens, the result is false and the alerts are left as
// they were.
bool ReadAlerts(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder) {
    char path[kMaxPathChars];
    uint8_t data[kAlertsFileBytes];
    size_t got = 0;
    bool opened = BuildAlertsPath(baseFolder, symbol, path, sizeof path) && ReadWholeFile(path, data, sizeof data, &got);
    if (!opened) {
        opened = BuildDefaultAlertsPath(baseFolder, path, sizeof path) && ReadWholeFile(path, data, sizeof data, &got);
    }
    if (!opened) return false;
    std::lock_guard<std::mutex> lock(feed.recordLock);
    DecodeAlertsFile(data, got, &a);
    return true;
}

bool WriteAlerts(TradeflowFeed& feed, TradeflowAlerts& a, const char* name, const char* baseFolder) {
    char path[kMaxPathChars];
    return BuildAlertsPath(baseFolder, name, path, sizeof path) &&
           WriteEncoded<kAlertsFileBytes>(feed, a, path, EncodeAlertsFile);
}

// There is no default file here: a missing symbol file calls NoLimitsFile under the lock and
// returns false.
bool ReadLimitsFile(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder) {
    char path[kMaxPathChars];
    uint8_t data[kLimitsFileBytes];
    size_t got = 0;
    const bool opened =
        BuildLimitsPath(baseFolder, symbol, path, sizeof path) && ReadWholeFile(path, data, sizeof data, &got);
    std::lock_guard<std::mutex> lock(feed.recordLock);
    if (!opened) {
        NoLimitsFile(&a);
        return false;
    }
    DecodeLimitsFile(data, got, &a);
    return true;
}

bool WriteLimitsFile(TradeflowFeed& feed, TradeflowAlerts& a, const char* symbol, const char* baseFolder) {
    char path[kMaxPathChars];
    return BuildLimitsPath(baseFolder, symbol, path, sizeof path) &&
           WriteEncoded<kLimitsFileBytes>(feed, a, path, EncodeLimitsFile);
}

bool ReadClockAlert(TradeflowFeed& feed, TradeflowAlerts& a, const char* baseFolder) {
    char path[kMaxPathChars];
    uint8_t data[kClockAlertFileBytes];
    size_t got = 0;
    const bool opened =
        BuildClockAlertPath(baseFolder, path, sizeof path) && ReadWholeFile(path, data, sizeof data, &got);
    std::lock_guard<std::mutex> lock(feed.recordLock);
    // A missing file zeroes the clock alarm, so its email flag is 0 and CheckClockSynch never
    // fires.
    if (!opened) {
        std::memset(&a.clock, 0, sizeof a.clock);
        return false;
    }
    DecodeClockAlertFile(data, got, &a);
    return true;
}

bool WriteClockAlert(TradeflowFeed& feed, TradeflowAlerts& a, const char* baseFolder) {
    char path[kMaxPathChars];
    return BuildClockAlertPath(baseFolder, path, sizeof path) &&
           WriteEncoded<kClockAlertFileBytes>(feed, a, path, EncodeClockAlertFile);
}

// --- The program's alerts ------------------------------------------------------------------

void TradeflowAlarms::SetBaseFolder(const char* baseFolder) {
    // A null or too-long base folder leaves the folder empty rather than holding a cut path.
    if (baseFolder == nullptr || !FormatBounded(baseFolder_, sizeof baseFolder_, "%s", baseFolder)) {
        baseFolder_[0] = '\0';
    }
}

void TradeflowAlarms::ZeroAlarmRecords() {
    std::lock_guard<std::mutex> lock(feed_.recordLock);
    ::ZeroAlarmRecords(&alerts_);
}

void TradeflowAlarms::ResetLimits() {
    std::lock_guard<std::mutex> lock(feed_.recordLock);
    ::ResetLimits(&alerts_);
}

void TradeflowAlarms::MarkLimitsFired() {
    std::lock_guard<std::mutex> lock(feed_.recordLock);
    ::MarkLimitsFired(&alerts_);
}

void TradeflowAlarms::ArmClockAlert() {
    std::lock_guard<std::mutex> lock(feed_.recordLock);
    // -1 matches no bar minute, so the next lagging bar fires.
    alerts_.clock.clockAlertMinute() = -1;
}

void TradeflowAlarms::PlaySpikeSound(int slot) { ::PlaySpikeSound(feed_, alerts_, slot, sounds_, front_); }

void TradeflowAlarms::PlayLimitSound(int slot) { ::PlayLimitSound(feed_, alerts_, slot, sounds_, front_); }

// The slot is read under the lock and the lock is released; PlaySpikeSound then takes it again for
// the record.
void TradeflowAlarms::PlayLastSpikeAlert() {
    int slot;
    {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        slot = alerts_.spikeSlot;
    }
    PlaySpikeSound(slot);
}

void TradeflowAlarms::PlayLastLimitAlert() {
    int slot;
    {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        slot = alerts_.limitSlot;
    }
    PlayLimitSound(slot);
}

void TradeflowAlarms::StopSounds() { sounds_.Stop(); }

void TradeflowAlarms::PlayTestSound(const char* path) {
    // A null or empty path plays nothing.
    if (path != nullptr && path[0] != '\0') sounds_.Play(path, kWaveFileSoundFlags);
}

bool TradeflowAlarms::RunClockCheck(const ChartRecord* chart) {
    return ::RunClockCheck(feed_, alerts_, chart, sounds_);
}

bool TradeflowAlarms::ReadAlerts(const char* symbol) { return ::ReadAlerts(feed_, alerts_, symbol, baseFolder_); }

bool TradeflowAlarms::WriteAlerts(const char* name) { return ::WriteAlerts(feed_, alerts_, name, baseFolder_); }

bool TradeflowAlarms::ReadLimitsFile(const char* symbol) {
    return ::ReadLimitsFile(feed_, alerts_, symbol, baseFolder_);
}

bool TradeflowAlarms::WriteLimitsFile(const char* symbol) {
    return ::WriteLimitsFile(feed_, alerts_, symbol, baseFolder_);
}

bool TradeflowAlarms::ReadClockAlert() { return ::ReadClockAlert(feed_, alerts_, baseFolder_); }

bool TradeflowAlarms::WriteClockAlert() { return ::WriteClockAlert(feed_, alerts_, baseFolder_); }
