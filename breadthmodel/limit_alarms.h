// Limit alarms of the breadth-model client: an up and a down limit on the
// signal weight (advance minus decline of the shown model's newest bar), each
// sounding once when the weight reaches it, until the limits are reset. The
// levels are typed in PLIMSETDIALOG2 "SWeight Limit Settings" or set around
// the newest weight of model 1 by an auto-reset, and kept per symbol in
// "<base>VeltrLimits\<symbol>.txt".
//
// Threads: the check runs in the statistics strip, the sound on the main
// window's CMD_LIMIT_ALERT, the resets, the files and the dialog on menu
// commands: all on the user-interface thread, so the limits need no lock.
// The feed thread reads only a copy (the feed's LimitWatch, under the record
// lock), kept up to date after every check and change, to tell which updates
// may fire a limit and so must reach the strip. Reading the model's newest
// weight takes the feed's record lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "alarm_record.h"
#include "breadth_feed.h"
#include "breadth_settings_files.h"
#include "file_names.h"
#include "line_output.h"

// Up record, down record, then the auto-limit amount (i32), read only when
// the file holds it.
constexpr size_t kAutoLimitAmountOffset = kLimitPairBytes;
constexpr size_t kBreadthLimitsFileBytes = kLimitPairBytes + 4;
static_assert(kBreadthLimitsFileBytes == 2180, "breadth LimitsFile size");

constexpr int32_t kDefaultAutoLimitAmount = 100;
constexpr int32_t kMinAutoLimitAmount = 0;
constexpr int32_t kMaxAutoLimitAmount = 10000;
constexpr int kAutoLimitAmountChars = 14;

// Every signal weight is a live level, 0 and negative ones included.
constexpr LimitRule kSignalWeightLimitRule = {false};
// PLIMSETDIALOG2's "SWeight:" fields.
constexpr LimitLevelField kSignalWeightLevelField = {-10000.0f, 10000.0f, 14, "%0.0f"};

struct BreadthLimits {
    AlarmRecord limits[kLimitSlots] = {};               // kLimitUp, kLimitDown
    int32_t limitSlot = kLimitUp;                       // the record the last limit alert names
    int32_t autoLimitAmount = kDefaultAutoLimitAmount;  // also SettingsFile field 110
};

// --- File ----------------------------------------------------------------------

void EncodeBreadthLimitsFile(const BreadthLimits& l, uint8_t* out);
// A file that opened (size bytes, possibly short): the records it holds whole,
// unfired with their second word 0; the amount when the file holds it, held
// to 0 .. 10000.
void DecodeBreadthLimitsFile(const uint8_t* data, size_t size, BreadthLimits* l);
// "<base folder>VeltrLimits<separator><symbol's file name>.txt"; the base
// folder ends in its separator. False, with out empty, when the symbol is
// refused or the path does not fit.
bool BuildBreadthLimitsPath(const char* baseFolder, const char* symbol, char* out, size_t size);

// --- The newest signal weight ----------------------------------------------------

// A - B of the model's newest bar; false when the record holds no bars.
bool NewestSignalWeight(const ModelRecord& m, double* weight);
// The same for model `model` (0 or 1) of the feed's records, under the record
// lock, and only once the advance and decline sets are loaded: before that the
// records hold no weights, only zeros.
bool LoadedSignalWeight(BreadthFeed& feed, int model, double* weight);

// --- The feed thread's copy ------------------------------------------------------

// The levels and fired flags of the limits into the watch (record lock held).
void CopyLimitsToWatch(const BreadthLimits& l, LimitWatch* watch);
// With the record lock held, after an update: whether the newest weight of
// the watched model reaches a limit not yet fired, or which model is shown
// is not known yet (so a check is due). False before the advance and decline
// sets are loaded or while the model holds no bars: no check fires then.
bool LimitCheckDue(const BreadthFeed& feed);

// --- PLIMSETDIALOG2 ------------------------------------------------------------------

// What the dialog keeps at opening.
struct LimitDialogKept {
    AlarmRecord limits[kLimitSlots];
};
LimitDialogKept BeginLimitDialog(const BreadthLimits& l);
// What OK and "Save" read from the dialog's edits.
struct LimitDialogTexts {
    const char* path[kLimitSlots];
    const char* level[kLimitSlots];
    const char* amount;
};
// OK and "Save" take the paths and levels (an empty level or one outside
// -10000 .. 10000 gives 0) and the amount (kept when empty or outside 0 ..
// 10000); the boxes took effect when clicked, and a limit that fired while the
// dialog was open stays fired. The caller then writes the file.
void TakeLimitDialog(BreadthLimits* l, const LimitDialogTexts& typed);
// Cancel: what the user edits goes back; a limit that fired meanwhile stays
// fired, so it does not sound again.
void CancelLimitDialog(BreadthLimits* l, const LimitDialogKept& kept);

// --- The program's limit alarms --------------------------------------------------------

// What the main window, its strip and the limit dialog use of the limit
// alarms; tests may put their own in.
class LimitAlarmFeature {
public:
    virtual ~LimitAlarmFeature() = default;
    virtual BreadthLimits& limits() = 0;
    virtual void SetBaseFolder(const char* baseFolder) = 0;
    virtual void CheckLimitAlarms(double weight) = 0;
    // The check with the newest weight of the shown model (0 or 1); nothing
    // while no model is loaded. True when a check ran.
    virtual bool CheckShownModel(BreadthFeed& feed, int model) = 0;
    // The dialog changed the limits in place.
    virtual void LimitsEdited() = 0;
    virtual void PlayLastLimitAlert() = 0;
    virtual void PlayTestSound(const char* path) = 0;
    virtual void ResetLimits() = 0;
    virtual void AutoResetLimits(BreadthFeed& feed) = 0;
    virtual bool ReadLimitsFile(const char* symbol) = 0;
    virtual bool WriteLimitsFile(const char* symbol) = 0;
};

class BreadthLimitAlarms : public LimitAlarmFeature {
public:
    // Sounds, lines and the limit alert (CMD_LIMIT_ALERT, whose handler calls
    // PlayLastLimitAlert) go to `out`.
    explicit BreadthLimitAlarms(BreadthOutputs& out) : out_(out) {}
    BreadthLimitAlarms(const BreadthLimitAlarms&) = delete;
    BreadthLimitAlarms& operator=(const BreadthLimitAlarms&) = delete;

    BreadthLimits& limits() override { return limits_; }
    void SetBaseFolder(const char* baseFolder) override;
    const char* baseFolder() const { return baseFolder_; }

    // Up fires when weight >= up level, down when weight <= down level, each
    // once until reset; a fired limit with its sound on raises the limit
    // alert with its slot.
    void CheckLimitAlarms(double weight) override;
    bool CheckShownModel(BreadthFeed& feed, int model) override;
    void LimitsEdited() override { Publish(); }
    // The feed whose limit watch follows these limits from now on (the
    // program's; a check on its own, as in tests, keeps no watch).
    void WatchFor(BreadthFeed* feed);

    // Plays the record's wave file when its sound is on (looping by its loop
    // byte); other slots do nothing.
    void PlayLimitSound(int slot);
    void PlayLastLimitAlert() override { PlayLimitSound(limits_.limitSlot); }
    // The dialog's "?": the path once, not looping, when it is not empty.
    void PlayTestSound(const char* path) override;

    // Both limits unfired, "SWEIGHT LIMITS RESET" to the data window, the
    // sound stopped.
    void ResetLimits() override;
    // Both limits unfired and, when model 1 is loaded, set to its newest weight
    // plus and minus the amount (not written to the file); "SWEIGHT LIMITS
    // AUTO RESET" to the data window; the sound stopped.
    void AutoResetLimits(BreadthFeed& feed) override;

    // A missing file zeroes both limits and marks them fired. The main window
    // follows each read with ResetLimits.
    bool ReadLimitsFile(const char* symbol) override;
    // Through a temporary file; false when the symbol is refused, the path does
    // not fit or the write failed.
    bool WriteLimitsFile(const char* symbol) override;

private:
    void SendLine(const char* text);
    void StopSound();
    void FireOnWeight(double weight);
    // The limits (and the shown model, when given) to the watched feed's
    // copy; takes the record lock.
    void Publish(int shownModel = -1);

    BreadthOutputs& out_;
    BreadthFeed* watched_ = nullptr;
    BreadthLimits limits_;
    char baseFolder_[kMaxPathChars] = {};
};
