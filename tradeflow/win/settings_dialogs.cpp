#include "settings_dialogs.h"

#include <initializer_list>

#include "base_window.h"
#include "dialog_fields.h"
#include "settings_dialog_logic.h"
#include "settings_files.h"

namespace {

constexpr const char* kCutoffFormat = "%0.0f";
constexpr const char* kSegmentsFormat = "%d";

// SYSTEMSETDIALOG: the working copies of the open dialog, and the flag that
// keeps the dialog's own rewrites of its edits from being read as input:
// clear until the fields are filled, and while an edit's handler runs.
class SystemSetDialog : public BaseDialog<SystemSetDialog> {
public:
    explicit SystemSetDialog(TradeflowSettings& settings) : settings_(settings) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_INITDIALOG:
            Init();
            return TRUE;
        case WM_VSCROLL:
            OnSpin(reinterpret_cast<HWND>(lParam), wParam);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    void EnableSegments(bool enable) {
        for (int id : {IDC_SYSSET_SEGMENTS, IDC_SYSSET_SEGMENTS_SPIN, IDC_SYSSET_SEGMENTS_LABEL}) {
            EnableWindow(GetDlgItem(dialog(), id), enable ? TRUE : FALSE);
        }
    }

    void Init() {
        ready_ = false;
        work_ = BeginSystemSet(settings_);
        HWND d = dialog();
        CheckDlgButton(d, IDC_SYSSET_ABSOLUTE, work_.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemFloat(d, IDC_SYSSET_CHART_CUTOFF, work_.chartCutoff, kCutoffFormat);
        SetDlgItemFloat(d, IDC_SYSSET_BURST_CUTOFF, work_.burstCutoff, kCutoffFormat);
        SetDlgItemIntFmt(d, IDC_SYSSET_SEGMENTS, work_.segments, kSegmentsFormat);
        EnableSegments(work_.absolutePricing == 0);
        ready_ = true;
    }

    void ReadCutoff(int id, float* copy, float min, float max) {
        GetDlgItemFloat(dialog(), id, copy, min, max, kCutoffFieldChars);
        if (HoldCutoffCopy(copy, max)) SetDlgItemFloat(dialog(), id, *copy, kCutoffFormat);
    }

    void OnFieldUpdate(int id) {
        if (!ready_) return;
        ready_ = false;
        switch (id) {
        case IDC_SYSSET_SEGMENTS:
            GetDlgItemIntRange(dialog(), id, &work_.segments, kSegmentsMin, kSegmentsMax, kSegmentsFieldChars);
            if (HoldSegmentsCopy(&work_.segments)) SetDlgItemIntFmt(dialog(), id, work_.segments, kSegmentsFormat);
            break;
        case IDC_SYSSET_CHART_CUTOFF:
            ReadCutoff(id, &work_.chartCutoff, kChartCutoffMin, kChartCutoffMax);
            break;
        case IDC_SYSSET_BURST_CUTOFF:
            ReadCutoff(id, &work_.burstCutoff, kBurstCutoffMin, kBurstCutoffMax);
            break;
        default:
            break;
        }
        ready_ = true;
    }

    // A spin step rewrites the edit, whose update notification then brings a
    // value that stepped past the range back into it.
    void OnSpin(HWND scrollBar, WPARAM wParam) {
        const int code = static_cast<int>(wParam);
        HWND d = dialog();
        switch (GetDlgCtrlID(scrollBar)) {
        case IDC_SYSSET_CHART_SPIN:
            SpinDlgItemFloat(d, IDC_SYSSET_CHART_CUTOFF, &work_.chartCutoff, kChartCutoffMin, kChartCutoffMax,
                             kChartCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
            break;
        case IDC_SYSSET_BURST_SPIN:
            SpinDlgItemFloat(d, IDC_SYSSET_BURST_CUTOFF, &work_.burstCutoff, kBurstCutoffMin, kBurstCutoffMax,
                             kBurstCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
            break;
        case IDC_SYSSET_SEGMENTS_SPIN:
            SpinDlgItemInt(d, IDC_SYSSET_SEGMENTS, &work_.segments, kSegmentsMin, kSegmentsMax, kSegmentsStep,
                           kSegmentsFieldChars, code, kSegmentsFormat);
            break;
        default:
            break;
        }
    }

    void Close(INT_PTR result) {
        ready_ = false;
        EndDialog(dialog(), result);
    }

    INT_PTR OnCommand(int id, int code) {
        switch (id) {
        case IDC_SYSSET_SEGMENTS:
        case IDC_SYSSET_CHART_CUTOFF:
        case IDC_SYSSET_BURST_CUTOFF:
            if (code == EN_UPDATE) OnFieldUpdate(id);
            return TRUE;
        case IDC_SYSSET_ABSOLUTE:
            if (code != BN_CLICKED) return TRUE;
            work_.absolutePricing = work_.absolutePricing ? 0 : 1;
            CheckDlgButton(dialog(), id, work_.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
            EnableSegments(work_.absolutePricing == 0);
            return TRUE;
        case IDOK:
            ApplySystemSet(work_, &settings_);
            Close(1);
            return TRUE;
        case IDC_SYSSET_SAVE:
            ApplySystemSet(work_, &settings_);
            Close(1);
            WriteSettings(settings_);
            return TRUE;
        case IDCANCEL:
            CancelSystemSet(work_, &settings_);
            Close(0);
            return TRUE;
        default:
            return FALSE;
        }
    }

    TradeflowSettings& settings_;
    SystemSetWork work_;
    bool ready_ = false;
};

// DAYDIALOG on a working value of the bars shown.
class DayDialog : public BaseDialog<DayDialog> {
public:
    DayDialog(const TradeflowSettings& settings, int value) : settings_(settings), value_(value) {}
    int value() const { return value_; }

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG: {
            SetDlgItemIntFmt(dialog(), IDC_DAY_BARS, value_, "%d");
            SetFocus(GetDlgItem(dialog(), IDC_DAY_BARS));
            const int choice = DayDialogChoiceIndex(value_);
            for (int i = 0; i < 4; ++i) CheckDlgButton(dialog(), kRadios[i], i == choice ? BST_CHECKED : BST_UNCHECKED);
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    static constexpr int kRadios[4] = {IDC_DAY_500, IDC_DAY_300, IDC_DAY_250, IDC_DAY_125};

    void ReadField() {
        GetDlgItemIntRange(dialog(), IDC_DAY_BARS, &value_, kDayDialogMin, DayDialogMax(settings_),
                           kDayDialogFieldChars);
    }

    INT_PTR OnCommand(int id, int code) {
        if (id == IDC_DAY_BARS) {
            if (code == EN_UPDATE) ReadField();
            return TRUE;
        }
        if (id == IDOK) {
            ReadField();
            EndDialog(dialog(), 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog(), 0);
            return TRUE;
        }
        for (int i = 0; i < 4; ++i) {
            if (id != kRadios[i]) continue;
            if (code != BN_CLICKED) return TRUE;
            const int max = DayDialogMax(settings_);
            value_ = kDayDialogChoices[i] < max ? kDayDialogChoices[i] : max;
            EndDialog(dialog(), 1);
            return TRUE;
        }
        return FALSE;
    }

    const TradeflowSettings& settings_;
    int value_;
};

}  // namespace

INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, SettingsDialogHooks& hooks) {
    SystemSetDialog dialog(settings);
    const INT_PTR result = dialog.Run(instance, "SYSTEMSETDIALOG", owner);
    if (result != 0 && result != -1) hooks.SystemSettingsApplied();
    return result;
}

bool RunDayDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, SettingsDialogHooks& hooks) {
    DayDialog dialog(settings, settings.barsShown);
    if (dialog.Run(instance, "DAYDIALOG", owner) != 1) return false;
    settings.barsShown = dialog.value();
    hooks.RepaintChart();
    return true;
}
