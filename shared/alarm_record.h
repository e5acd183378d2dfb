// The alarm record both programs keep their wave-file alarms in (1088 bytes,
// in memory and in their alarm files), its field codec, and what the up and
// down limits of either program share: the crossing test, the fired flags,
// the pair of records at the front of a limits file, and what the limit
// dialogs take from their fields.
//
// The programs differ in parameters only: whether a limit at level 0 or below
// is live (the trade-flow client's price limits are not, the breadth client's
// signal-weight limits are), what follows the pair in the file, and the range
// and format of the level field.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kAlarmPathSize = 1064;
constexpr int kAlarmPathMaxChars = 1062;  // what the dialogs store
constexpr size_t kAlarmRecordBytes = 1088;

struct AlarmRecord {
    char path[kAlarmPathSize];  // wave file, NUL-terminated
    uint8_t loop;               // 1: play looping
    uint8_t use;                // the alarm is live
    // Spike and limit records: e-mail flag (only hidden boxes edit it; nothing
    // reads it). Clock-synch record: "Check Timer", the check is on.
    uint8_t email;
    uint8_t pad[5];
    double level;  // shares (spikes), price or signal weight (limits), minutes (clock)
    // The two run-time words as the files hold them; what they mean depends
    // on the kind of record, so code reads them through the names below.
    int32_t word1;
    int32_t word2;

    // Spikes: the bar end (hour, minute) of the last alert.
    int32_t& spikeAlertMinute() { return word1; }
    int32_t spikeAlertMinute() const { return word1; }
    int32_t& spikeAlertHour() { return word2; }
    int32_t spikeAlertHour() const { return word2; }
    // Limits: fired since last armed (stored as 1 and 0).
    bool limitFired() const { return word1 != 0; }
    void setLimitFired(bool fired) { word1 = fired ? 1 : 0; }
    // Clock synch: the minute of the newest bar at the last alert (-1: none
    // since log-on).
    int32_t& clockAlertMinute() { return word1; }
    int32_t clockAlertMinute() const { return word1; }
    // Limits and the clock record keep no second word: it stays 0.
    void clearUnusedWord() { word2 = 0; }
};
static_assert(sizeof(AlarmRecord) == kAlarmRecordBytes, "AlarmRecord size");
static_assert(offsetof(AlarmRecord, loop) == 1064, "AlarmRecord loop");
static_assert(offsetof(AlarmRecord, use) == 1065, "AlarmRecord use");
static_assert(offsetof(AlarmRecord, email) == 1066, "AlarmRecord email");
static_assert(offsetof(AlarmRecord, level) == 1072, "AlarmRecord level");
static_assert(offsetof(AlarmRecord, word1) == 1080, "AlarmRecord word 1");
static_assert(offsetof(AlarmRecord, word2) == 1084, "AlarmRecord word 2");

void EncodeAlarmRecord(const AlarmRecord& r, uint8_t* out);
// Fields the data holds whole; the path is NUL-terminated at its last byte.
// Returns the number of fields read.
size_t DecodeAlarmRecord(const uint8_t* data, size_t size, AlarmRecord* r);
// The record at offset of a file of size bytes: what the file does not hold
// whole keeps its value.
void DecodeAlarmRecordAt(const uint8_t* data, size_t size, size_t offset, AlarmRecord* r);

// What a user edits in a record; the run-time words stay as they are, so an
// alert that fired while a dialog was open is not forgotten by its Cancel.
void RestoreEditableFields(AlarmRecord* record, const AlarmRecord& saved);
bool SameEditableFields(const AlarmRecord& a, const AlarmRecord& b);

// What a dialog's OK takes from a record's edits: the path (cut to what the
// dialogs store, the rest of the field zeroed) and the level. The boxes took
// effect when they were clicked, and the run-time words are not the user's.
void StoreTypedAlarm(AlarmRecord* record, const char* path, double level);

// --- Limits ------------------------------------------------------------------

constexpr int kLimitUp = 0;
constexpr int kLimitDown = 1;
constexpr int kLimitSlots = 2;
constexpr size_t kLimitPairBytes = kLimitSlots * kAlarmRecordBytes;

// How a program's limits treat their levels.
struct LimitRule {
    // A level of 0 or below never fires (prices); otherwise every level is live.
    bool levelMustBePositive;
};

// The limit in `slot` against value: up fires when value >= level, down when
// value <= level, each only while not fired. A crossed limit is marked fired
// whether or not its sound is on, so turning the sound on later does not
// sound an earlier crossing. True when it fired and its use byte is set: the
// caller then tells the main window (CMD_LIMIT_ALERT) with the slot.
bool FireLimitOnCrossing(AlarmRecord (&limits)[kLimitSlots], int slot, double value, const LimitRule& rule);
// The crossing alone, fired or not: whether value reaches the level of the
// limit in `slot` under the rule.
bool LimitLevelReached(int slot, double level, double value, const LimitRule& rule);

void ResetLimitPair(AlarmRecord (&limits)[kLimitSlots]);      // both unfired
void MarkLimitPairFired(AlarmRecord (&limits)[kLimitSlots]);  // both fired
// A symbol without a limits file: both records zeroed and fired, so that no
// limit can sound.
void NoLimitsFile(AlarmRecord (&limits)[kLimitSlots]);

// The pair at the front of a limits file: up, then down, each with its
// run-time words as they stand.
void EncodeLimitPair(const AlarmRecord (&limits)[kLimitSlots], uint8_t* out);
// A file that opened (size bytes, possibly short): each record takes the
// fields the file holds whole, and the fields it does not hold are zero; both
// come out unfired with their second word 0.
void DecodeLimitPair(const uint8_t* data, size_t size, AlarmRecord (&limits)[kLimitSlots]);

// The level field of a limit dialog.
struct LimitLevelField {
    float min;
    float max;
    int maxChars;
    const char* format;  // how the dialog shows a level
};

// The level OK takes from the field's text: it starts at 0, so that an empty
// field or one outside the range gives 0.
double TypedLimitLevel(const char* text, const LimitLevelField& field);
