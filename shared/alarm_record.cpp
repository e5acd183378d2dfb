/*
 * Encodes and decodes the 1088-byte alarm record through one field table, and keeps the rules of
 * the up and down limit pair. The pair functions build on the record codec, with up at byte 0 and
 * down at byte 1088 of a limits file. The editable fields (path, loop, use, email, level) are
 * copied and compared as one set, leaving the two run-time words alone.
 */
#include "alarm_record.h"

#include <cstring>
#include <type_traits>

#include "field_codec.h"
#include "field_helpers.h"

namespace {

static_assert(std::is_standard_layout<AlarmRecord>::value, "addressed with offsetof");

// Ids 1-8 follow byte order: the path fills 0-1063, the flag bytes 1064-1066, five padding bytes
// move level to offset 1072, and the two words end the record at 1088.
constexpr FieldLayout kAlarmFields[] = {
    PVLK_FIELD(1, Text, 0, AlarmRecord, path),
    PVLK_FIELD(2, U8, 1064, AlarmRecord, loop),
    PVLK_FIELD(3, U8, 1065, AlarmRecord, use),
    PVLK_FIELD(4, U8, 1066, AlarmRecord, email),
    PVLK_EXTERN(5, 1067, 5),  // padding, written as zeros
    PVLK_FIELD(6, F64, 1072, AlarmRecord, level),
    PVLK_FIELD(7, I32, 1080, AlarmRecord, word1),
    PVLK_FIELD(8, I32, 1084, AlarmRecord, word2),
};
constexpr size_t kAlarmFieldCount = sizeof kAlarmFields / sizeof kAlarmFields[0];
static_assert(FieldTableIsSound(kAlarmFields, kAlarmFieldCount, kAlarmRecordBytes), "AlarmRecord layout");

}  // namespace

void EncodeAlarmRecord(const AlarmRecord& r, uint8_t* out) { EncodeFields(kAlarmFields, kAlarmFieldCount, &r, out); }

size_t DecodeAlarmRecord(const uint8_t* data, size_t size, AlarmRecord* r) {
    return DecodeFields(kAlarmFields, kAlarmFieldCount, data, size, r);
}

void DecodeAlarmRecordAt(const uint8_t* data, size_t size, size_t offset, AlarmRecord* r) {
    // When offset is at or past the end, nothing is decoded and *r keeps every field; in a
    // 1500-byte file the record at 1088 sees only 412 bytes.
    if (size > offset) DecodeAlarmRecord(data + offset, size - offset, r);
}

// Pad and both words stay as they are; SameEditableFields compares exactly these five fields, so
// the two keep the same set.
void RestoreEditableFields(AlarmRecord* record, const AlarmRecord& saved) {
    std::memcpy(record->path, saved.path, sizeof record->path);
    record->loop = saved.loop;
    record->use = saved.use;
    record->email = saved.email;
    record->level = saved.level;
}

bool SameEditableFields(const AlarmRecord& a, const AlarmRecord& b) {
    return std::memcmp(a.path, b.path, sizeof a.path) == 0 && a.loop == b.loop && a.use == b.use &&
           a.email == b.email && a.level == b.level;
}

void StoreTypedAlarm(AlarmRecord* record, const char* path, double level) {
    // The path is zeroed and the level stored before the null check, so a null path leaves an
    // empty path with the new level.
    std::memset(record->path, 0, sizeof record->path);
    record->level = level;
    if (path == nullptr) return;
    // At most 1062 characters are copied, so bytes 1062 and 1063 stay zero and the path ends in a
    // NUL; a 2000-character path keeps its first 1062.
    const void* end = std::memchr(path, '\0', kAlarmPathMaxChars);
    const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - path) : kAlarmPathMaxChars;
    std::memcpy(record->path, path, n);
}

// --- Limits ------------------------------------------------------------------

bool FireLimitOnCrossing(AlarmRecord (&limits)[kLimitSlots], int slot, double value, const LimitRule& rule) {
    // Any other slot fires nothing and leaves both records as they are.
    if (slot != kLimitUp && slot != kLimitDown) return false;
    AlarmRecord& r = limits[slot];
    // A fired limit stays quiet until ResetLimitPair or DecodeLimitPair clears its flag.
    if (r.limitFired() || !LimitLevelReached(slot, r.level, value, rule)) return false;
    r.setLimitFired(true);  // sounding or not
    return r.use != 0;
}

bool LimitLevelReached(int slot, double level, double value, const LimitRule& rule) {
    if (slot != kLimitUp && slot != kLimitDown) return false;
    // An up limit at 100 is reached by 100 or more; with levelMustBePositive, a level of 0 or
    // below is never reached.
    const bool crossed = slot == kLimitUp ? value >= level : value <= level;
    return crossed && !(rule.levelMustBePositive && !(level > 0.0));
}

void ResetLimitPair(AlarmRecord (&limits)[kLimitSlots]) {
    for (AlarmRecord& r : limits) r.setLimitFired(false);
}

void MarkLimitPairFired(AlarmRecord (&limits)[kLimitSlots]) {
    for (AlarmRecord& r : limits) r.setLimitFired(true);
}

void NoLimitsFile(AlarmRecord (&limits)[kLimitSlots]) {
    std::memset(limits, 0, sizeof limits);
    MarkLimitPairFired(limits);
}

void EncodeLimitPair(const AlarmRecord (&limits)[kLimitSlots], uint8_t* out) {
    for (int k = 0; k < kLimitSlots; ++k) EncodeAlarmRecord(limits[k], out + k * kAlarmRecordBytes);
}

void DecodeLimitPair(const uint8_t* data, size_t size, AlarmRecord (&limits)[kLimitSlots]) {
    for (int k = 0; k < kLimitSlots; ++k) {
        // What the file does not hold is this file's default, never what the
        // symbol before left armed.
        limits[k] = AlarmRecord{};
        DecodeAlarmRecordAt(data, size, k * kAlarmRecordBytes, &limits[k]);
        limits[k].setLimitFired(false);
        limits[k].clearUnusedWord();
    }
}

double TypedLimitLevel(const char* text, const LimitLevelField& field) {
    float level = 0.0f;
    ParseFloatField(text != nullptr ? text : "", field.maxChars, &level, field.min, field.max);
    return static_cast<double>(level);
}
