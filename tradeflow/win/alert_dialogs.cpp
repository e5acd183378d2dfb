#include "alert_dialogs.h"

#include <cstring>
#include <mutex>

#include "tradeflow/alert_dialogs_ids.h"
#include "alerts.h"
#include "command_hooks.h"
#include "dialog_fields.h"
#include "feed_session.h"
#include "main_window.h"
#include "settings.h"
#include "sound.h"
#include "wave_picker.h"

namespace {

// --- Sounds ------------------------------------------------------------------------

class WindowSounds : public AlertSoundOutput {
public:
    void Play(const char* path, bool loop) override { PlayWaveFile(path, loop); }
    void Stop() override { StopWaveSound(); }
    void BringToFront() override {
        HWND main = ProgramMainWindow().main;
        if (main != nullptr) SetForegroundWindow(main);
    }
};

WindowSounds g_sounds;

std::mutex& RecordLock() { return ProgramTradeFlowFeed().recordLock; }

// --- Controls ---------------------------------------------------------------------------

struct AlarmControls {
    int path, browse, play, level, use, loop, email;
};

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

constexpr float kMinAlarmLevel = 1.0f;
constexpr float kMaxAlarmLevel = 100000000.0f;
constexpr int kAlarmLevelChars = 14;

// --- Field work shared by both dialogs ------------------------------------------------

// Shows one record in its controls (copied under the lock, shown without it).
void ShowRecord(HWND dialog, const AlarmRecord& r, const AlarmControls& c, const char* levelFormat) {
    SetDlgItemTextA(dialog, c.path, r.path);
    SetDlgItemFloat(dialog, c.level, r.level, levelFormat);
    CheckDlgButton(dialog, c.email, r.email != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, c.use, r.use != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, c.loop, r.loop != 0 ? BST_CHECKED : BST_UNCHECKED);
}

struct TypedAlarm {
    char path[kAlarmPathMaxChars + 1];
    float level;
};

// The path (at most 1062 characters) and the level, which starts at 0 so that
// an empty field or one outside 1 .. 100000000 turns the level off.
TypedAlarm ReadTyped(HWND dialog, const AlarmControls& c) {
    TypedAlarm t;
    t.path[0] = '\0';
    GetDlgItemTextA(dialog, c.path, t.path, sizeof t.path);
    t.level = 0.0f;
    GetDlgItemFloat(dialog, c.level, &t.level, kMinAlarmLevel, kMaxAlarmLevel, kAlarmLevelChars);
    return t;
}

void StoreTyped(AlarmRecord* r, const TypedAlarm& t) {
    std::memset(r->path, 0, sizeof r->path);
    std::memcpy(r->path, t.path, strnlen(t.path, sizeof t.path - 1));
    r->level = static_cast<double>(t.level);
}

// A box click: the byte flips at once and the box shows it.
void ToggleByte(HWND dialog, int id, uint8_t* byte) {
    uint8_t now;
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        *byte = *byte != 0 ? 0 : 1;
        now = *byte;
    }
    CheckDlgButton(dialog, id, now != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void BrowseInto(HWND dialog, int pathId, AlarmRecord* r) {
    char chosen[kAlarmPathSize];
    if (!ChooseWaveFile(dialog, chosen, sizeof chosen)) return;
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        std::memset(r->path, 0, sizeof r->path);
        std::memcpy(r->path, chosen, strnlen(chosen, sizeof r->path - 1));
    }
    SetDlgItemTextA(dialog, pathId, chosen);
}

void PlayStoredPath(const AlarmRecord& r) {
    char path[kAlarmPathSize];
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        std::memcpy(path, r.path, sizeof path);
    }
    path[sizeof path - 1] = '\0';
    PlayTestSound(path);
}

bool Clicked(WPARAM wParam) { return HIWORD(wParam) == BN_CLICKED; }

bool SameEditable(const AlarmRecord& a, const AlarmRecord& b) {
    return std::memcmp(a.path, b.path, sizeof a.path) == 0 && a.loop == b.loop && a.use == b.use &&
           a.email == b.email && a.level == b.level;
}

// --- SOUNDSETDIALOG -------------------------------------------------------------------------

struct SpikeDialogCopy {
    AlarmRecord spikes[kSpikeSlots];
    uint8_t toFront;
};
SpikeDialogCopy g_spikeCopy;

void FillSpikeDialog(HWND dialog) {
    TradeflowAlerts& a = ProgramAlerts();
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        std::memcpy(g_spikeCopy.spikes, a.spikes, sizeof g_spikeCopy.spikes);
        g_spikeCopy.toFront = a.spikeToFront;
    }
    for (int k = 0; k < kSpikeSlots; ++k) ShowRecord(dialog, g_spikeCopy.spikes[k], kSpikeControls[k], "%0.0f");
    CheckDlgButton(dialog, IDC_SOUNDSET_TO_FRONT, g_spikeCopy.toFront != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void TakeSpikeDialog(HWND dialog) {
    TypedAlarm typed[kSpikeSlots];
    for (int k = 0; k < kSpikeSlots; ++k) typed[k] = ReadTyped(dialog, kSpikeControls[k]);
    std::lock_guard<std::mutex> lock(RecordLock());
    for (int k = 0; k < kSpikeSlots; ++k) StoreTyped(&ProgramAlerts().spikes[k], typed[k]);
}

void RestoreSpikeDialog() {
    std::lock_guard<std::mutex> lock(RecordLock());
    TradeflowAlerts& a = ProgramAlerts();
    for (int k = 0; k < kSpikeSlots; ++k) RestoreEditableFields(&a.spikes[k], g_spikeCopy.spikes[k]);
    a.spikeToFront = g_spikeCopy.toFront;
}

bool SpikeButton(HWND dialog, int id) {
    TradeflowAlerts& a = ProgramAlerts();
    for (int k = 0; k < kSpikeSlots; ++k) {
        const AlarmControls& c = kSpikeControls[k];
        AlarmRecord& r = a.spikes[k];
        if (id == c.use)
            ToggleByte(dialog, id, &r.use);
        else if (id == c.loop)
            ToggleByte(dialog, id, &r.loop);
        else if (id == c.email)
            ToggleByte(dialog, id, &r.email);
        else if (id == c.browse)
            BrowseInto(dialog, c.path, &r);
        else if (id == c.play)
            PlayStoredPath(r);
        else
            continue;
        return true;
    }
    return false;
}

// --- PLIMSETDIALOG -------------------------------------------------------------------------

struct LimitDialogCopy {
    AlarmRecord limits[2];
    AlarmRecord clock;
    uint8_t toFront;
    int32_t estOffset;
};
LimitDialogCopy g_limitCopy;

void FillLimitDialog(HWND dialog) {
    TradeflowAlerts& a = ProgramAlerts();
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        std::memcpy(g_limitCopy.limits, a.limits, sizeof g_limitCopy.limits);
        g_limitCopy.clock = a.clock;
        g_limitCopy.toFront = a.limitToFront;
        g_limitCopy.estOffset = a.estOffset;
    }
    for (int k = 0; k < 2; ++k) ShowRecord(dialog, g_limitCopy.limits[k], kLimitControls[k], "%0.2f");
    CheckDlgButton(dialog, IDC_PLIMSET_TO_FRONT, g_limitCopy.toFront != 0 ? BST_CHECKED : BST_UNCHECKED);
}

// OK and "Save": the two limits are taken and written; the fired flags stay.
// The clock-synch controls are hidden and never filled, so nothing is read
// from them: the clock record, its minutes and the EST offset keep their
// values, and its file is written only when one of its boxes changed it.
void TakeLimitDialog(HWND dialog) {
    TypedAlarm typed[2];
    for (int k = 0; k < 2; ++k) typed[k] = ReadTyped(dialog, kLimitControls[k]);
    bool clockChanged;
    {
        std::lock_guard<std::mutex> lock(RecordLock());
        TradeflowAlerts& a = ProgramAlerts();
        for (int k = 0; k < 2; ++k) StoreTyped(&a.limits[k], typed[k]);
        clockChanged = !SameEditable(a.clock, g_limitCopy.clock);
    }
    WriteLimitsFile(ProgramChartSymbols().symbol);
    if (clockChanged) WriteClockAlert();
}

void RestoreLimitDialog() {
    std::lock_guard<std::mutex> lock(RecordLock());
    TradeflowAlerts& a = ProgramAlerts();
    // Only what the user edits: a limit that fired meanwhile stays fired.
    for (int k = 0; k < 2; ++k) RestoreEditableFields(&a.limits[k], g_limitCopy.limits[k]);
    RestoreEditableFields(&a.clock, g_limitCopy.clock);
    a.limitToFront = g_limitCopy.toFront;
    a.estOffset = g_limitCopy.estOffset;
}

bool LimitButton(HWND dialog, int id) {
    TradeflowAlerts& a = ProgramAlerts();
    for (int k = 0; k < 3; ++k) {
        const AlarmControls& c = k < 2 ? kLimitControls[k] : kClockControls;
        AlarmRecord& r = k < 2 ? a.limits[k] : a.clock;
        if (id == c.use)
            ToggleByte(dialog, id, &r.use);
        else if (id == c.loop)
            ToggleByte(dialog, id, &r.loop);
        else if (id == c.email)
            ToggleByte(dialog, id, &r.email);
        else if (id == c.browse)
            BrowseInto(dialog, c.path, &r);
        else if (id == c.play)
            PlayStoredPath(r);
        else
            continue;
        return true;
    }
    return false;
}

}  // namespace

namespace {

SpikeChoice MainWindowChoice(void*) {
    SpikeChoice c;
    c.displayMode = g_settings.displayMode;
    c.tradeFilter = g_settings.tradeFilter;
    c.flipTradesRemoved = ProgramMainWindow().flipTradesRemoved != 0;
    return c;
}

void TakeBaseFolder() { SetAlertsBaseFolder(ProgramMainWindow().baseFolder); }

void ReadAlertsHook(const char* symbol) {
    TakeBaseFolder();
    ReadAlerts(symbol);
}
void ReadLimitsHook(const char* symbol) { ReadLimitsFile(symbol); }
void ReadClockAlertHook() {
    TakeBaseFolder();
    ReadClockAlert();
}
void RunClockCheckHook(const ChartRecord* chart) { RunClockCheck(chart); }
void SpikeDialogHook(HWND owner) { ShowSpikeAlertSettings(owner); }
void LimitDialogHook(HWND owner) { ShowLimitSettings(owner); }
void ZeroHook() { ZeroAlarmRecords(); }
void ResetHook() { ResetLimits(); }
void FiredHook() { MarkLimitsFired(); }

}  // namespace

void InstallAlertHooks() {
    SetAlertSoundOutput(&g_sounds);
    ProgramAlertChecks().SetChoice(MainWindowChoice, nullptr);
    ProgramTradeFlowFeed().alerts = &ProgramAlertChecks();
    CommandHooks& h = ProgramCommandHooks();
    h.zeroAlarmRecords = ZeroHook;
    h.readAlerts = ReadAlertsHook;
    h.readLimitsFile = ReadLimitsHook;
    h.readClockAlert = ReadClockAlertHook;
    h.armClockAlert = ArmClockAlert;
    h.stopSounds = StopSounds;
    h.resetLimits = ResetHook;
    h.markLimitsFired = FiredHook;
    h.playLastSpikeAlert = PlayLastSpikeAlert;
    h.playLastLimitAlert = PlayLastLimitAlert;
    h.runClockCheck = RunClockCheckHook;
    h.spikeAlertDialog = SpikeDialogHook;
    h.limitDialog = LimitDialogHook;
}

INT_PTR CALLBACK SpikeAlertSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FillSpikeDialog(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
            TakeSpikeDialog(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            RestoreSpikeDialog();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_SOUNDSET_SAVE_DEFAULT:
        case IDC_SOUNDSET_SAVE_SYMBOL:
            if (!Clicked(wParam)) return FALSE;
            TakeSpikeDialog(dialog);
            WriteAlerts(id == IDC_SOUNDSET_SAVE_DEFAULT ? kDefaultAlertsName : ProgramChartSymbols().symbol);
            return TRUE;
        case IDC_SOUNDSET_TO_FRONT:
            if (!Clicked(wParam)) return FALSE;
            ToggleByte(dialog, id, &ProgramAlerts().spikeToFront);
            return TRUE;
        default:
            return Clicked(wParam) && SpikeButton(dialog, id) ? TRUE : FALSE;
        }
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK LimitSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        FillLimitDialog(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDOK:
        case IDC_PLIMSET_SAVE:
            if (id == IDC_PLIMSET_SAVE && !Clicked(wParam)) return FALSE;
            TakeLimitDialog(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            RestoreLimitDialog();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_PLIMSET_TO_FRONT:
            if (!Clicked(wParam)) return FALSE;
            ToggleByte(dialog, id, &ProgramAlerts().limitToFront);
            return TRUE;
        default:
            return Clicked(wParam) && LimitButton(dialog, id) ? TRUE : FALSE;
        }
    }
    default:
        return FALSE;
    }
}

INT_PTR ShowSpikeAlertSettings(HWND owner) {
    return DialogBoxA(GetModuleHandleA(nullptr), "SOUNDSETDIALOG", owner, SpikeAlertSettingsDlgProc);
}

INT_PTR ShowLimitSettings(HWND owner) {
    return DialogBoxA(GetModuleHandleA(nullptr), "PLIMSETDIALOG", owner, LimitSettingsDlgProc);
}
