/*
 * Keeps an up and a down limit on the signal weight, which is input A minus input B of a model's
 * newest bar, and fires each limit once when a weight reaches it. BreadthLimitAlarms owns the
 * limits on the user-interface side. Each check, reset, file read or dialog change ends in
 * Publish, which copies the levels and fired flags into the feed's LimitWatch under the record
 * lock. LimitCheckDue then reads only that copy on the feed thread. Per symbol, the file holds the
 * two limit records followed by a 32-bit auto-limit amount.
 */
#include "limit_alarms.h"

#include <cstring>
#include <mutex>

#include "atomic_file.h"
#include "byte_order.h"
#include "field_helpers.h"

namespace {

// Clamps a decoded amount, so a stored 25000 loads as 10000 and -5 loads as 0.
int32_t HoldAmount(int32_t amount) {
    if (amount < kMinAutoLimitAmount) return kMinAutoLimitAmount;
    if (amount > kMaxAutoLimitAmount) return kMaxAutoLimitAmount;
    return amount;
}

constexpr unsigned kLimitSoundFlags = kWaveFileSoundFlags;

}  // namespace

// --- File ----------------------------------------------------------------------

void EncodeBreadthLimitsFile(const BreadthLimits& l, uint8_t* out) {
    EncodeLimitPair(l.limits, out);
    le::PutI32(out + kAutoLimitAmountOffset, l.autoLimitAmount);
}

void DecodeBreadthLimitsFile(const uint8_t* data, size_t size, BreadthLimits* l) {
    DecodeLimitPair(data, size, l->limits);
    // A file shorter than kBreadthLimitsFileBytes holds only the records, and the amount then
    // keeps the value l already had.
    if (size >= kBreadthLimitsFileBytes) {
        l->autoLimitAmount = HoldAmount(le::GetI32(data + kAutoLimitAmountOffset));
    }
}

bool BuildBreadthLimitsPath(const char* baseFolder, const char* symbol, char* out, size_t size) {
    return BuildBaseSymbolPath(baseFolder, kBreadthLimitsFolder, symbol, ".txt", out, size);
}

// --- The newest signal weight ----------------------------------------------------

bool NewestSignalWeight(const ModelRecord& m, double* weight) {
    // With A at 1200 and B at 900 on the newest bar, the weight is 300.
    if (m.barCount < 1 || m.inputA == nullptr || m.inputB == nullptr) return false;
    *weight = m.inputA[m.barCount - 1] - m.inputB[m.barCount - 1];
    return true;
}

bool LoadedSignalWeight(BreadthFeed& feed, int model, double* weight) {
    if (model < 0 || model >= kModelRecordCount) return false;
    // The lock keeps the feed thread from rebuilding the records or changing the live-model state
    // while the weight is read.
    std::lock_guard<std::mutex> hold(feed.recordLock);
    // A load's model is the symbol's before: no limit of the new one fires on it.
    return feed.records != nullptr && LiveModelRuns(feed) && NewestSignalWeight(feed.records->model[model], weight);
}

// --- The feed thread's copy ------------------------------------------------------

void CopyLimitsToWatch(const BreadthLimits& l, LimitWatch* watch) {
    for (int k = 0; k < kLimitSlots; ++k) {
        watch->level[k] = l.limits[k].level;
        // Only levels and fired flags are copied, so the feed thread never touches the limits
        // themselves.
        watch->fired[k] = l.limits[k].limitFired();
    }
}

bool LimitCheckDue(const BreadthFeed& feed) {
    const LimitWatch& w = feed.limitWatch;
    if (!LiveModelRuns(feed) || feed.records == nullptr) return false;
    // Until a shown model has been published, every update counts as due, so the strip runs
    // CheckShownModel and names the model.
    if (!w.modelKnown) return true;
    double weight;
    if (w.model < 0 || w.model >= kModelRecordCount || !NewestSignalWeight(feed.records->model[w.model], &weight))
        return false;
    // A fired slot is skipped, so once both limits have fired no update is due until a reset
    // publishes unfired flags.
    for (int slot : {kLimitUp, kLimitDown}) {
        if (!w.fired[slot] && LimitLevelReached(slot, w.level[slot], weight, kSignalWeightLimitRule)) return true;
    }
    return false;
}

// --- PLIMSETDIALOG2 ------------------------------------------------------------------

LimitDialogKept BeginLimitDialog(const BreadthLimits& l) {
    LimitDialogKept kept;
    // Whole records are kept so that Cancel can restore the editable fields from them.
    std::memcpy(kept.limits, l.limits, sizeof kept.limits);
    return kept;
}

void TakeLimitDialog(BreadthLimits* l, const LimitDialogTexts& typed) {
    for (int k = 0; k < kLimitSlots; ++k) {
        StoreTypedAlarm(&l->limits[k], typed.path[k], TypedLimitLevel(typed.level[k], kSignalWeightLevelField));
    }
    // Seeding with the current amount means that an empty or refused text leaves the amount as it
    // was. A null text is parsed as empty.
    int amount = l->autoLimitAmount;
    ParseIntField(typed.amount != nullptr ? typed.amount : "", kAutoLimitAmountChars, &amount, kMinAutoLimitAmount,
                  kMaxAutoLimitAmount);
    l->autoLimitAmount = amount;
}

void CancelLimitDialog(BreadthLimits* l, const LimitDialogKept& kept) {
    for (int k = 0; k < kLimitSlots; ++k) RestoreEditableFields(&l->limits[k], kept.limits[k]);
}

// --- The program's limit alarms --------------------------------------------------------

void BreadthLimitAlarms::SetBaseFolder(const char* baseFolder) {
    // A null folder, or one FormatBounded refuses, leaves the base folder empty.
    if (baseFolder == nullptr || !FormatBounded(baseFolder_, sizeof baseFolder_, "%s", baseFolder)) {
        baseFolder_[0] = '\0';
    }
}

void BreadthLimitAlarms::WatchFor(BreadthFeed* feed) {
    // Publishing at once gives the new feed's watch the current limits before its next update.
    watched_ = feed;
    Publish();
}

void BreadthLimitAlarms::Publish(int shownModel) {
    if (watched_ == nullptr) return;
    std::lock_guard<std::mutex> hold(watched_->recordLock);
    LimitWatch& w = watched_->limitWatch;
    CopyLimitsToWatch(limits_, &w);
    // The default of -1 leaves the watch's model unchanged, and only CheckShownModel passes one.
    if (shownModel >= 0) {
        w.model = shownModel;
        w.modelKnown = true;
    }
}

void BreadthLimitAlarms::FireOnWeight(double weight) {
    for (int slot : {kLimitUp, kLimitDown}) {
        // limitSlot is set before LimitAlert, so the alert's handler, PlayLastLimitAlert, plays
        // the slot that fired.
        if (FireLimitOnCrossing(limits_.limits, slot, weight, kSignalWeightLimitRule)) {
            limits_.limitSlot = slot;
            out_.LimitAlert();
        }
    }
}

void BreadthLimitAlarms::CheckLimitAlarms(double weight) {
    FireOnWeight(weight);
    // Publishing after firing lets the watch see the new fired flags.
    Publish();
}

bool BreadthLimitAlarms::CheckShownModel(BreadthFeed& feed, int model) {
    double weight;
    const bool loaded = LoadedSignalWeight(feed, model, &weight);
    // Publish runs even when no weight is loaded, so the watch still learns the shown model.
    if (loaded) FireOnWeight(weight);
    Publish(model);
    return loaded;
}

void BreadthLimitAlarms::PlayLimitSound(int slot) {
    if (slot != kLimitUp && slot != kLimitDown) return;
    const AlarmRecord& r = limits_.limits[slot];
    if (r.use == 0) return;
    char path[kAlarmPathSize];
    // The local copy with its last byte forced to zero gives Play a terminated path even when the
    // record's path fills its field.
    std::memcpy(path, r.path, sizeof path);
    path[sizeof path - 1] = '\0';
    out_.Play(path, kLimitSoundFlags | (r.loop != 0 ? kSoundLoop : 0u));
}

void BreadthLimitAlarms::PlayTestSound(const char* path) {
    if (path != nullptr && path[0] != '\0') out_.Play(path, kLimitSoundFlags);
}

void BreadthLimitAlarms::SendLine(const char* text) {
    LineBuffer line;
    // Passing the text through "%s" keeps it from being read as a format, and FormatLine cuts it
    // at the buffer's size.
    FormatLine(&line, "%s", text);
    out_.AddLine(LineList::kFirst, line.text);
}

void BreadthLimitAlarms::StopSound() {
    out_.Stop();
}

void BreadthLimitAlarms::ResetLimits() {
    ResetLimitPair(limits_.limits);
    Publish();
    SendLine("SWEIGHT LIMITS RESET");
    StopSound();
}

void BreadthLimitAlarms::AutoResetLimits(BreadthFeed& feed) {
    ResetLimitPair(limits_.limits);
    double weight;
    // Model index 0 is the header's model 1. A weight of 300 with an amount of 100 gives an up
    // level of 400 and a down level of 200. With no model loaded, the levels stay as
    // ResetLimitPair left them.
    if (LoadedSignalWeight(feed, 0, &weight)) {
        limits_.limits[kLimitUp].level = weight + limits_.autoLimitAmount;
        limits_.limits[kLimitDown].level = weight - limits_.autoLimitAmount;
    }
    Publish();
    SendLine("SWEIGHT LIMITS AUTO RESET");
    StopSound();
}

bool BreadthLimitAlarms::ReadLimitsFile(const char* symbol) {
    char path[kMaxPathChars];
    uint8_t data[kBreadthLimitsFileBytes];
    size_t got = 0;
    if (!BuildBreadthLimitsPath(baseFolder_, symbol, path, sizeof path) ||
        !ReadFilePrefix(path, data, sizeof data, &got)) {
        // The watch is republished even here, so the feed thread sees the fired flags NoLimitsFile
        // set.
        NoLimitsFile(limits_.limits);
        Publish();
        return false;
    }
    DecodeBreadthLimitsFile(data, got, &limits_);
    Publish();
    return true;
}

bool BreadthLimitAlarms::WriteLimitsFile(const char* symbol) {
    char path[kMaxPathChars];
    if (!BuildBreadthLimitsPath(baseFolder_, symbol, path, sizeof path)) return false;
    uint8_t data[kBreadthLimitsFileBytes];
    EncodeBreadthLimitsFile(limits_, data);
    // The whole fixed-size buffer is written, so every written file holds the amount.
    return WriteFileAtomic(path, data, sizeof data);
}
