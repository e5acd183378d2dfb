#include "settings_dialogs.h"

#include <initializer_list>

#include "dialog_fields.h"
#include "settings.h"
#include "settings_dialog_logic.h"
#include "settings_files.h"

namespace {

SettingsDialogHooks g_hooks;

void Call(void (*hook)(void*)) {
    if (hook != nullptr) hook(g_hooks.context);
}

// ---------------------------------------------------------------------------
// SYSTEMSETDIALOG

// One set of working copies for the open dialog, and the flag that keeps the
// dialog's own rewrites of its edits from being read as input: clear until
// the fields are filled, and while an edit's handler runs.
SystemSetWork g_systemSet;
bool g_systemSetReady = false;

constexpr const char* kCutoffFormat = "%0.0f";
constexpr const char* kSegmentsFormat = "%d";

void EnableSegments(HWND dialog, bool enable) {
    for (int id : {IDC_SYSSET_SEGMENTS, IDC_SYSSET_SEGMENTS_SPIN, IDC_SYSSET_SEGMENTS_LABEL}) {
        EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
    }
}

void InitSystemSet(HWND dialog) {
    g_systemSetReady = false;
    g_systemSet = BeginSystemSet(g_settings);
    CheckDlgButton(dialog, IDC_SYSSET_ABSOLUTE, g_systemSet.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemFloat(dialog, IDC_SYSSET_CHART_CUTOFF, g_systemSet.chartCutoff, kCutoffFormat);
    SetDlgItemFloat(dialog, IDC_SYSSET_BURST_CUTOFF, g_systemSet.burstCutoff, kCutoffFormat);
    SetDlgItemIntFmt(dialog, IDC_SYSSET_SEGMENTS, g_systemSet.segments, kSegmentsFormat);
    EnableSegments(dialog, g_systemSet.absolutePricing == 0);
    g_systemSetReady = true;
}

void ReadCutoff(HWND dialog, int id, float* copy, float min, float max) {
    GetDlgItemFloat(dialog, id, copy, min, max, kCutoffFieldChars);
    if (HoldCutoffCopy(copy, max)) SetDlgItemFloat(dialog, id, *copy, kCutoffFormat);
}

void OnSystemSetFieldUpdate(HWND dialog, int id) {
    if (!g_systemSetReady) return;
    g_systemSetReady = false;
    switch (id) {
    case IDC_SYSSET_SEGMENTS:
        GetDlgItemIntRange(dialog, id, &g_systemSet.segments, kSegmentsMin, kSegmentsMax, kSegmentsFieldChars);
        if (HoldSegmentsCopy(&g_systemSet.segments)) {
            SetDlgItemIntFmt(dialog, id, g_systemSet.segments, kSegmentsFormat);
        }
        break;
    case IDC_SYSSET_CHART_CUTOFF:
        ReadCutoff(dialog, id, &g_systemSet.chartCutoff, kChartCutoffMin, kChartCutoffMax);
        break;
    case IDC_SYSSET_BURST_CUTOFF:
        ReadCutoff(dialog, id, &g_systemSet.burstCutoff, kBurstCutoffMin, kBurstCutoffMax);
        break;
    default:
        break;
    }
    g_systemSetReady = true;
}

// A spin step rewrites the edit, whose update notification then brings a
// value that stepped past the range back into it.
void OnSystemSetSpin(HWND dialog, HWND scrollBar, WPARAM wParam) {
    const int code = static_cast<int>(wParam);
    switch (GetDlgCtrlID(scrollBar)) {
    case IDC_SYSSET_CHART_SPIN:
        SpinDlgItemFloat(dialog, IDC_SYSSET_CHART_CUTOFF, &g_systemSet.chartCutoff, kChartCutoffMin, kChartCutoffMax,
                         kChartCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
        break;
    case IDC_SYSSET_BURST_SPIN:
        SpinDlgItemFloat(dialog, IDC_SYSSET_BURST_CUTOFF, &g_systemSet.burstCutoff, kBurstCutoffMin, kBurstCutoffMax,
                         kBurstCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
        break;
    case IDC_SYSSET_SEGMENTS_SPIN:
        SpinDlgItemInt(dialog, IDC_SYSSET_SEGMENTS, &g_systemSet.segments, kSegmentsMin, kSegmentsMax, kSegmentsStep,
                       kSegmentsFieldChars, code, kSegmentsFormat);
        break;
    default:
        break;
    }
}

void CloseSystemSet(HWND dialog, INT_PTR result) {
    g_systemSetReady = false;
    EndDialog(dialog, result);
}

// ---------------------------------------------------------------------------
// DAYDIALOG

constexpr int kDayRadios[4] = {IDC_DAY_500, IDC_DAY_300, IDC_DAY_250, IDC_DAY_125};

int g_dayFallback = 0;  // the working value when the caller passed none

int* DayValue(HWND dialog) {
    auto* value = reinterpret_cast<int*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return value != nullptr ? value : &g_dayFallback;
}

void ReadDayField(HWND dialog) {
    GetDlgItemIntRange(dialog, IDC_DAY_BARS, DayValue(dialog), kDayDialogMin, DayDialogMax(g_settings),
                       kDayDialogFieldChars);
}

}  // namespace

void SetSettingsDialogHooks(const SettingsDialogHooks& hooks) { g_hooks = hooks; }
void RepaintChartHook() { Call(g_hooks.repaintChart); }
void RepaintStripHook() { Call(g_hooks.repaintStrip); }
void SystemSettingsAppliedHook() { Call(g_hooks.systemSettingsApplied); }

INT_PTR CALLBACK SystemSetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        InitSystemSet(dialog);
        return TRUE;
    case WM_VSCROLL:
        OnSystemSetSpin(dialog, reinterpret_cast<HWND>(lParam), wParam);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        switch (id) {
        case IDC_SYSSET_SEGMENTS:
        case IDC_SYSSET_CHART_CUTOFF:
        case IDC_SYSSET_BURST_CUTOFF:
            if (code == EN_UPDATE) OnSystemSetFieldUpdate(dialog, id);
            return TRUE;
        case IDC_SYSSET_ABSOLUTE:
            if (code != BN_CLICKED) return TRUE;
            g_systemSet.absolutePricing = g_systemSet.absolutePricing ? 0 : 1;
            CheckDlgButton(dialog, id, g_systemSet.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
            EnableSegments(dialog, g_systemSet.absolutePricing == 0);
            return TRUE;
        case IDOK:
            ApplySystemSet(g_systemSet, &g_settings);
            CloseSystemSet(dialog, 1);
            return TRUE;
        case IDC_SYSSET_SAVE:
            ApplySystemSet(g_systemSet, &g_settings);
            CloseSystemSet(dialog, 1);
            WriteSettings();
            return TRUE;
        case IDCANCEL:
            CancelSystemSet(g_systemSet, &g_settings);
            CloseSystemSet(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK DayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        const int value = *DayValue(dialog);
        SetDlgItemIntFmt(dialog, IDC_DAY_BARS, value, "%d");
        SetFocus(GetDlgItem(dialog, IDC_DAY_BARS));
        const int choice = DayDialogChoiceIndex(value);
        for (int i = 0; i < 4; ++i) CheckDlgButton(dialog, kDayRadios[i], i == choice ? BST_CHECKED : BST_UNCHECKED);
        return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == IDC_DAY_BARS) {
            if (code == EN_UPDATE) ReadDayField(dialog);
            return TRUE;
        }
        if (id == IDOK) {
            ReadDayField(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        for (int i = 0; i < 4; ++i) {
            if (id != kDayRadios[i]) continue;
            if (code != BN_CLICKED) return TRUE;
            const int max = DayDialogMax(g_settings);
            *DayValue(dialog) = kDayDialogChoices[i] < max ? kDayDialogChoices[i] : max;
            EndDialog(dialog, 1);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK GetSymbolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        SetFocus(GetDlgItem(dialog, IDC_GETSYM_SYMBOL));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* buffer = reinterpret_cast<SymbolDialogBuffer*>(GetWindowLongPtrA(dialog, DWLP_USER));
            if (buffer != nullptr && buffer->text != nullptr && buffer->size > 0) {
                char typed[kSymbolDialogChars + 1] = "";
                GetDlgItemTextA(dialog, IDC_GETSYM_SYMBOL, typed, sizeof typed);
                lstrcpynA(buffer->text, typed,
                          static_cast<int>(buffer->size < sizeof typed ? buffer->size : sizeof typed));
            }
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner) {
    const INT_PTR result = DialogBoxParamA(instance, "SYSTEMSETDIALOG", owner, SystemSetDlgProc, 0);
    if (result != 0 && result != -1) SystemSettingsAppliedHook();
    return result;
}

bool RunDayDialog(HINSTANCE instance, HWND owner) {
    int working = g_settings.barsShown;
    const INT_PTR result =
        DialogBoxParamA(instance, "DAYDIALOG", owner, DayDlgProc, reinterpret_cast<LPARAM>(&working));
    if (result != 1) return false;
    g_settings.barsShown = working;
    RepaintChartHook();
    return true;
}

bool AskForSymbol(HINSTANCE instance, HWND owner, char* symbol, size_t size) {
    SymbolDialogBuffer buffer = {symbol, size};
    return DialogBoxParamA(instance, "GETSYMBOLDIALOG", owner, GetSymbolDlgProc, reinterpret_cast<LPARAM>(&buffer)) ==
           1;
}
