/*
 * Runs the modal dialog that edits the up and down signal-weight limit rows and the auto-limit
 * amount. WM_INITDIALOG shows the current limits and keeps a snapshot of them. OK or a clicked
 * Save reads every row's texts, takes them into the limits, tells the alarms the limits changed
 * and writes the symbol's limits file. Cancel puts the snapshot back and also tells the alarms.
 * Any other clicked button goes to the rows, whose play button sounds a test through the alarms.
 */
#include "breadth_limit_dialog.h"

#include <cstdio>

#include "alarm_rows.h"
#include "base_window.h"
#include "breadthmodel/settings_dialogs_ids.h"
#include "dialog_fields.h"

namespace {

// One row of control ids per limit slot, indexed like BreadthLimits::limits, so kRows[kLimitUp]
// and kRows[kLimitDown] match the up and down limits.
constexpr AlarmControls kRows[kLimitSlots] = {
    {IDC_VLIMIT_UP_PATH, IDC_VLIMIT_UP_BROWSE, IDC_VLIMIT_UP_PLAY, IDC_VLIMIT_UP_LEVEL, IDC_VLIMIT_UP_USE,
     IDC_VLIMIT_UP_LOOP, 0},
    {IDC_VLIMIT_DOWN_PATH, IDC_VLIMIT_DOWN_BROWSE, IDC_VLIMIT_DOWN_PLAY, IDC_VLIMIT_DOWN_LEVEL,
     IDC_VLIMIT_DOWN_USE, IDC_VLIMIT_DOWN_LOOP, 0},
};

// The limits live on the user-interface thread only (the strip checks them
// there), so the rows take no lock.
class LimitSettingsDialog : public BaseDialog<LimitSettingsDialog> {
public:
    LimitSettingsDialog(LimitAlarmFeature& alarms, const char* symbol) : alarms_(alarms), symbol_(symbol) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG:
            Fill();
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    void Fill() {
        BreadthLimits& l = alarms_.limits();
        // The snapshot kept here is what IDCANCEL hands back to CancelLimitDialog, so Fill must
        // run before any edit or button can change the limits.
        kept_ = BeginLimitDialog(l);
        for (int k = 0; k < kLimitSlots; ++k)
            ShowAlarmRow(dialog(), l.limits[k], kRows[k], kSignalWeightLevelField.format);
        SetDlgItemIntFmt(dialog(), IDC_VLIMIT_AMOUNT, l.autoLimitAmount, "%d");
    }

    // Reads the texts first, then takes them into the limits, tells the alarms, and only then
    // writes the file, so the written file holds the edited values.
    void TakeAndWrite() {
        AlarmRowTexts rows[kLimitSlots];
        for (int k = 0; k < kLimitSlots; ++k)
            ReadAlarmRowTexts(dialog(), kRows[k], kSignalWeightLevelField.maxChars, &rows[k]);
        char amount[kFieldTextChars] = {};
        GetDlgItemTextA(dialog(), IDC_VLIMIT_AMOUNT, amount, FieldReadCapacity(kAutoLimitAmountChars));
        const LimitDialogTexts typed = {{rows[kLimitUp].path, rows[kLimitDown].path},
                                        {rows[kLimitUp].level, rows[kLimitDown].level},
                                        amount};
        TakeLimitDialog(&alarms_.limits(), typed);
        alarms_.LimitsEdited();
        alarms_.WriteLimitsFile(symbol_);
    }

    INT_PTR OnCommand(int id, int notify) {
        switch (id) {
        case IDOK:
        case IDC_VLIMIT_SAVE:
            // IDOK is taken on any notification, but the Save button only on BN_CLICKED; other
            // notices from it return FALSE and leave the dialog open.
            if (id == IDC_VLIMIT_SAVE && notify != BN_CLICKED) return FALSE;
            TakeAndWrite();
            EndDialog(dialog(), IDOK);
            return TRUE;
        case IDCANCEL:
            CancelLimitDialog(&alarms_.limits(), kept_);
            alarms_.LimitsEdited();
            EndDialog(dialog(), IDCANCEL);
            return TRUE;
        default:
            // Each row is offered the clicked id in turn; the first row that claims it ends the
            // search, and an id no row claims returns FALSE.
            if (notify != BN_CLICKED) return FALSE;
            for (int k = 0; k < kLimitSlots; ++k) {
                if (AlarmRowButton(dialog(), id, kRows[k], alarms_.limits().limits[k], nullptr,
                                   [this](const char* path) { alarms_.PlayTestSound(path); }))
                    return TRUE;
            }
            return FALSE;
        }
    }

    LimitAlarmFeature& alarms_;
    const char* symbol_;
    LimitDialogKept kept_ = {};
};

}  // namespace

INT_PTR ShowBreadthLimitSettings(HINSTANCE instance, HWND owner, LimitAlarmFeature& alarms, const char* symbol) {
    LimitSettingsDialog dialog(alarms, symbol);
    // The dialog object lives on this stack frame for the whole modal run, so the references it
    // holds stay valid until the dialog ends.
    return dialog.Run(instance, "PLIMSETDIALOG2", owner);
}
