/*
 * Runs the two modal alert dialogs over the shared alarm records and ties the alerts feature to
 * the feed. Each dialog copies the records it shows at WM_INITDIALOG while holding the feed's
 * record lock. On OK or Save it reads the typed rows without the lock, then stores them with it
 * held. Cancel puts back only the editable fields from that copy. Row k of each control table
 * drives record k, and the feature points the feed's alert checks at its alarms for as long as it
 * lives.
 */
#include "alert_dialogs.h"

#include <cstring>
#include <mutex>

#include "alarm_rows.h"
#include "base_window.h"
#include "sound.h"
#include "tradeflow/alert_dialogs_ids.h"

namespace {

// --- Controls ---------------------------------------------------------------------------

constexpr AlarmControls kSpikeControls[kSpikeSlots] = {
    {IDC_SOUNDSET_BUY1_PATH, IDC_SOUNDSET_BUY1_BROWSE, IDC_SOUNDSET_BUY1_PLAY, IDC_SOUNDSET_BUY1_LEVEL,
     IDC_SOUNDSET_BUY1_USE, IDC_SOUNDSET_BUY1_LOOP, IDC_SOUNDSET_BUY1_EMAIL},
    {IDC_SOUNDSET_BUY2_PATH, IDC_SOUNDSET_BUY2_BROWSE, IDC_SOUNDSET_BUY2_PLAY, IDC_SOUNDSET_BUY2_LEVEL,
     IDC_SOUNDSET_BUY2_USE, IDC_SOUNDSET_BUY2_LOOP, IDC_SOUNDSET_BUY2_EMAIL},
    {IDC_SOUNDSET_BUY3_PATH, IDC_SOUNDSET_BUY3_BROWSE, IDC_SOUNDSET_BUY3_PLAY, IDC_SOUNDSET_BUY3_LEVEL,
     IDC_SOUNDSET_BUY3_USE, IDC_SOUNDSET_BUY3_LOOP, IDC_SOUNDSET_BUY3_EMAIL},
    {IDC_SOUNDSET_BUY4_PATH, IDC_SOUNDSET_BUY4_BROWSE, IDC_SOUNDSET_BUY4_PLAY, IDC_SOUNDSET_BUY4_LEVEL,
     IDC_SOUNDSET_BUY4_USE, IDC_SOUNDSET_BUY4_LOOP, IDC_SOUNDSET_BUY4_EMAIL},
    {IDC_SOUNDSET_SELL1_PATH, IDC_SOUNDSET_SELL1_BROWSE, IDC_SOUNDSET_SELL1_PLAY, IDC_SOUNDSET_SELL1_LEVEL,
     IDC_SOUNDSET_SELL1_USE, IDC_SOUNDSET_SELL1_LOOP, IDC_SOUNDSET_SELL1_EMAIL},
    {IDC_SOUNDSET_SELL2_PATH, IDC_SOUNDSET_SELL2_BROWSE, IDC_SOUNDSET_SELL2_PLAY, IDC_SOUNDSET_SELL2_LEVEL,
     IDC_SOUNDSET_SELL2_USE, IDC_SOUNDSET_SELL2_LOOP, IDC_SOUNDSET_SELL2_EMAIL},
    {IDC_SOUNDSET_SELL3_PATH, IDC_SOUNDSET_SELL3_BROWSE, IDC_SOUNDSET_SELL3_PLAY, IDC_SOUNDSET_SELL3_LEVEL,
     IDC_SOUNDSET_SELL3_USE, IDC_SOUNDSET_SELL3_LOOP, IDC_SOUNDSET_SELL3_EMAIL},
    {IDC_SOUNDSET_SELL4_PATH, IDC_SOUNDSET_SELL4_BROWSE, IDC_SOUNDSET_SELL4_PLAY, IDC_SOUNDSET_SELL4_LEVEL,
     IDC_SOUNDSET_SELL4_USE, IDC_SOUNDSET_SELL4_LOOP, IDC_SOUNDSET_SELL4_EMAIL},
};

// Index 0 is the upper limit and 1 the lower, matching a.limits; the price box takes the place the
// spike rows give to their level.
constexpr AlarmControls kLimitControls[2] = {
    {IDC_PLIMSET_UP_PATH, IDC_PLIMSET_UP_BROWSE, IDC_PLIMSET_UP_PLAY, IDC_PLIMSET_UP_PRICE, IDC_PLIMSET_UP_USE,
     IDC_PLIMSET_UP_LOOP, IDC_PLIMSET_UP_EMAIL},
    {IDC_PLIMSET_DOWN_PATH, IDC_PLIMSET_DOWN_BROWSE, IDC_PLIMSET_DOWN_PLAY, IDC_PLIMSET_DOWN_PRICE,
     IDC_PLIMSET_DOWN_USE, IDC_PLIMSET_DOWN_LOOP, IDC_PLIMSET_DOWN_EMAIL},
};

// The clock-synch controls of PLIMSETDIALOG (hidden in the template); the
// "email" byte is its "Check Timer".
constexpr AlarmControls kClockControls = {IDC_PLIMSET_CLOCK_PATH,    IDC_PLIMSET_CLOCK_BROWSE, IDC_PLIMSET_CLOCK_PLAY,
                                          IDC_PLIMSET_CLOCK_MINUTES, IDC_PLIMSET_CLOCK_USE,    IDC_PLIMSET_CLOCK_LOOP,
                                          IDC_PLIMSET_CLOCK_CHECK};

// Spike levels in shares and limit prices: an empty field or one outside
// 1 .. 100000000 turns the level off.
constexpr LimitLevelField kAlarmLevelField = {1.0f, 100000000.0f, 14, "%0.2f"};

// Keeps a row's texts and parsed level together so the controls can be read without the lock and
// the records written later while holding it.
struct TypedAlarm {
    AlarmRowTexts texts;
    double level;
};

// The level text is read with at most kAlarmLevelField.maxChars (14) characters, then parsed
// against the 1 .. 100000000 range of kAlarmLevelField.
TypedAlarm ReadTyped(HWND dialog, const AlarmControls& c) {
    TypedAlarm t;
    ReadAlarmRowTexts(dialog, c, kAlarmLevelField.maxChars, &t.texts);
    t.level = TypedLimitLevel(t.texts.level, kAlarmLevelField);
    return t;
}

// Passes only the typed path and parsed level; anything else in the record is left to
// StoreTypedAlarm.
void StoreTyped(AlarmRecord* r, const TypedAlarm& t) { StoreTypedAlarm(r, t.texts.path, t.level); }

// Hands a row's button to the shared handler with the record lock and a callback that plays a test
// sound through the alarms; the callers stop at the first row that reports true.
bool AlarmRowButton(TradeflowAlarms& alarms, HWND dialog, int id, const AlarmControls& c, AlarmRecord& r) {
    return ::AlarmRowButton(dialog, id, c, r, &alarms.feed().recordLock,
                          [&alarms](const char* path) { alarms.PlayTestSound(path); });
}

// Other notification codes from the same control return FALSE, so the dialog's default handling
// sees them.
bool Clicked(WPARAM wParam) { return HIWORD(wParam) == BN_CLICKED; }

// Both alert dialogs: filled from the records at opening, every command to
// the dialog's own handler.
template <typename T>
class AlarmSettingsDialog : public BaseDialog<T> {
public:
    // Only references are kept, so the alarms and host must outlive the dialog; the Show functions
    // keep each dialog on the stack for the length of Run.
    AlarmSettingsDialog(TradeflowAlarms& alarms, FeatureHost& host) : alarms_(alarms), host_(host) {}

    // Static dispatch: T must provide Fill and OnCommand; the command gets the control id from
    // LOWORD and the whole wParam so it can test the notification code; other messages return
    // FALSE.
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            static_cast<T*>(this)->Fill();
            return TRUE;
        case WM_COMMAND:
            return static_cast<T*>(this)->OnCommand(LOWORD(wParam), wParam);
        default:
            return FALSE;
        }
    }

protected:
    // The feed's record lock guards the alarm records. Fill and Take hold it only while copying
    // memory and make their dialog-control calls outside it.
    std::mutex& Lock() { return alarms_.feed().recordLock; }

    TradeflowAlarms& alarms_;
    FeatureHost& host_;
};

// --- SOUNDSETDIALOG -------------------------------------------------------------------------

class SpikeAlertSettingsDialog : public AlarmSettingsDialog<SpikeAlertSettingsDialog> {
public:
    using AlarmSettingsDialog::AlarmSettingsDialog;

    // Copies the records and the to-front byte while holding the lock, then fills the controls
    // from that copy with the lock released; the copy also serves Cancel. Spike levels show as
    // whole shares.
    void Fill() {
        TradeflowAlerts& a = alarms_.alerts();
        {
            std::lock_guard<std::mutex> lock(Lock());
            std::memcpy(copy_, a.spikes, sizeof copy_);
            toFront_ = a.spikeToFront;
        }
        for (int k = 0; k < kSpikeSlots; ++k) ShowAlarmRow(dialog(), copy_[k], kSpikeControls[k], "%0.0f");
        CheckDlgButton(dialog(), IDC_SOUNDSET_TO_FRONT, toFront_ != 0 ? BST_CHECKED : BST_UNCHECKED);
    }

    // All eight rows are read before the lock is taken, and then stored under one lock, so the
    // feed sees the eight change together; the to-front byte is not read here because its click
    // already set it.
    void Take() {
        TypedAlarm typed[kSpikeSlots];
        for (int k = 0; k < kSpikeSlots; ++k) typed[k] = ReadTyped(dialog(), kSpikeControls[k]);
        std::lock_guard<std::mutex> lock(Lock());
        for (int k = 0; k < kSpikeSlots; ++k) StoreTyped(&alarms_.alerts().spikes[k], typed[k]);
    }

    // The to-front byte is put back whole, undoing any click made while the dialog was open.
    void Restore() {
        std::lock_guard<std::mutex> lock(Lock());
        TradeflowAlerts& a = alarms_.alerts();
        for (int k = 0; k < kSpikeSlots; ++k) RestoreEditableFields(&a.spikes[k], copy_[k]);
        a.spikeToFront = toFront_;
    }

    INT_PTR OnCommand(int id, WPARAM wParam) {
        switch (id) {
        // OK and Cancel are acted on without the BN_CLICKED test, unlike the other buttons.
        case IDOK:
            Take();
            EndDialog(dialog(), IDOK);
            return TRUE;
        case IDCANCEL:
            Restore();
            EndDialog(dialog(), IDCANCEL);
            return TRUE;
        case IDC_SOUNDSET_SAVE_DEFAULT:
        case IDC_SOUNDSET_SAVE_SYMBOL:
            if (!Clicked(wParam)) return FALSE;
            Take();
            // The records are written under the default alerts name or the current symbol, and the
            // dialog stays open.
            alarms_.WriteAlerts(id == IDC_SOUNDSET_SAVE_DEFAULT ? kDefaultAlertsName : host_.CurrentSymbol());
            return TRUE;
        case IDC_SOUNDSET_TO_FRONT:
            if (!Clicked(wParam)) return FALSE;
            // The byte changes in the records at once, which is why Fill keeps toFront_ for
            // Cancel.
            ToggleAlarmByte(dialog(), id, &alarms_.alerts().spikeToFront, &Lock());
            return TRUE;
        default:
            // Any other clicked id is offered to each spike row in turn.
            if (!Clicked(wParam)) return FALSE;
            for (int k = 0; k < kSpikeSlots; ++k) {
                if (AlarmRowButton(alarms_, dialog(), id, kSpikeControls[k], alarms_.alerts().spikes[k])) return TRUE;
            }
            return FALSE;
        }
    }

    // Snapshot from Fill: what Restore puts back on Cancel.
    AlarmRecord copy_[kSpikeSlots] = {};
    uint8_t toFront_ = 0;
};

// --- PLIMSETDIALOG -------------------------------------------------------------------------

class LimitSettingsDialog : public AlarmSettingsDialog<LimitSettingsDialog> {
public:
    using AlarmSettingsDialog::AlarmSettingsDialog;

    // Also snapshots the clock record, the to-front byte and the EST offset, none of which this
    // dialog fills, so Restore can undo changes made through the clock row's buttons. Prices show
    // with two decimals.
    void Fill() {
        TradeflowAlerts& a = alarms_.alerts();
        {
            std::lock_guard<std::mutex> lock(Lock());
            std::memcpy(limits_, a.limits, sizeof limits_);
            clock_ = a.clock;
            toFront_ = a.limitToFront;
            estOffset_ = a.estOffset;
        }
        for (int k = 0; k < 2; ++k) ShowAlarmRow(dialog(), limits_[k], kLimitControls[k], "%0.2f");
        CheckDlgButton(dialog(), IDC_PLIMSET_TO_FRONT, toFront_ != 0 ? BST_CHECKED : BST_UNCHECKED);
    }

    // OK and "Save": the two limits are taken and written; the fired flags stay.
    // The clock-synch controls are hidden and never filled, so nothing is read
    // from them: the clock record, its minutes and the EST offset keep their
    // values, and its file is written only when one of its boxes changed it.
    void Take() {
        // Both rows are read before the lock is taken; the files are written only after it is
        // released, and the limits file goes under the current symbol every time.
        TypedAlarm typed[2];
        for (int k = 0; k < 2; ++k) typed[k] = ReadTyped(dialog(), kLimitControls[k]);
        bool clockChanged;
        {
            std::lock_guard<std::mutex> lock(Lock());
            TradeflowAlerts& a = alarms_.alerts();
            for (int k = 0; k < 2; ++k) StoreTyped(&a.limits[k], typed[k]);
            clockChanged = !SameEditableFields(a.clock, clock_);
        }
        alarms_.WriteLimitsFile(host_.CurrentSymbol());
        if (clockChanged) alarms_.WriteClockAlert();
    }

    // The to-front byte and the EST offset are put back whole from the snapshot.
    void Restore() {
        std::lock_guard<std::mutex> lock(Lock());
        TradeflowAlerts& a = alarms_.alerts();
        // Only what the user edits: a limit that fired meanwhile stays fired.
        for (int k = 0; k < 2; ++k) RestoreEditableFields(&a.limits[k], limits_[k]);
        RestoreEditableFields(&a.clock, clock_);
        a.limitToFront = toFront_;
        a.estOffset = estOffset_;
    }

    INT_PTR OnCommand(int id, WPARAM wParam) {
        switch (id) {
        // OK and Save share one path: both take the limits, write them and close with IDOK; only
        // Save is checked for BN_CLICKED.
        case IDOK:
        case IDC_PLIMSET_SAVE:
            if (id == IDC_PLIMSET_SAVE && !Clicked(wParam)) return FALSE;
            Take();
            EndDialog(dialog(), IDOK);
            return TRUE;
        case IDCANCEL:
            Restore();
            EndDialog(dialog(), IDCANCEL);
            return TRUE;
        case IDC_PLIMSET_TO_FRONT:
            if (!Clicked(wParam)) return FALSE;
            ToggleAlarmByte(dialog(), id, &alarms_.alerts().limitToFront, &Lock());
            return TRUE;
        default: {
            if (!Clicked(wParam)) return FALSE;
            TradeflowAlerts& a = alarms_.alerts();
            // Rows 0 and 1 are the two limits and row 2 is the hidden clock row, whose buttons act
            // on a.clock.
            for (int k = 0; k < 3; ++k) {
                const AlarmControls& c = k < 2 ? kLimitControls[k] : kClockControls;
                AlarmRecord& r = k < 2 ? a.limits[k] : a.clock;
                if (AlarmRowButton(alarms_, dialog(), id, c, r)) return TRUE;
            }
            return FALSE;
        }
        }
    }

    // Snapshots from Fill for Restore and for the clock change test in Take.
    AlarmRecord limits_[2] = {};
    AlarmRecord clock_ = {};
    uint8_t toFront_ = 0;
    int32_t estOffset_ = 0;
};

}  // namespace

// Of the flags only kSoundLoop is used; it chooses between looping and playing once.
void WindowSounds::Play(const char* path, unsigned flags) { waves_.Play(path, (flags & kSoundLoop) != 0); }
void WindowSounds::Stop() { waves_.Stop(); }
// Does nothing while the host has no main window.
void WindowSounds::BringToFront() {
    HWND main = host_.MainWindowHandle();
    if (main != nullptr) SetForegroundWindow(main);
}

// sounds_ serves the alarms both as their sound output and as their bring-to-front target; it is
// declared before alarms_, so it is built first.
TradeflowAlertsFeature::TradeflowAlertsFeature(TradeflowFeed& feed, FeatureHost& host)
    : feed_(feed), host_(host), sounds_(host), alarms_(feed, sounds_, sounds_) {
    feed_.alerts = &alarms_.checks();
}

// The pointer is cleared only while it still points at these checks, so alerts set there by anyone
// else are left alone.
TradeflowAlertsFeature::~TradeflowAlertsFeature() {
    if (feed_.alerts == &alarms_.checks()) feed_.alerts = nullptr;
}

// The base folder is taken from the host before each read, so a changed base folder is used for
// the read that follows.
void TradeflowAlertsFeature::ReadAlerts(const char* symbol) {
    alarms_.SetBaseFolder(host_.BaseFolder());
    alarms_.ReadAlerts(symbol);
}

void TradeflowAlertsFeature::ReadLimits(const char* symbol) {
    alarms_.SetBaseFolder(host_.BaseFolder());
    alarms_.ReadLimitsFile(symbol);
}

void TradeflowAlertsFeature::ReadClockAlert() {
    alarms_.SetBaseFolder(host_.BaseFolder());
    alarms_.ReadClockAlert();
}

// Modal: returns once the dialog ends, with the value given to EndDialog (IDOK or IDCANCEL) as
// Run's result.
INT_PTR TradeflowAlertsFeature::ShowSpikeAlertSettings(HWND owner) {
    SpikeAlertSettingsDialog dialog(alarms_, host_);
    return dialog.Run(GetModuleHandleA(nullptr), "SOUNDSETDIALOG", owner);
}

INT_PTR TradeflowAlertsFeature::ShowLimitSettings(HWND owner) {
    LimitSettingsDialog dialog(alarms_, host_);
    return dialog.Run(GetModuleHandleA(nullptr), "PLIMSETDIALOG", owner);
}
