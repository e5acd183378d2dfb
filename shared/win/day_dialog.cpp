/*
 * Runs the bars-shown dialog on a private copy of the value. The edit is re-read into the copy on
 * every change and on Ok. A radio button replaces the copy with its preset and ends the dialog as
 * Ok. The caller sees the copy only when the dialog returns 1.
 */
#include "day_dialog.h"

#include "base_window.h"
#include "dialog_fields.h"
#include "settings_dialog_common.h"
#include "shared/day_dialog_ids.h"

namespace {

class DayDialog : public BaseDialog<DayDialog> {
public:
    DayDialog(int value, int max, int maxChars) : value_(value), max_(max), maxChars_(maxChars) {}
    int value() const { return value_; }

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM) {
        switch (message) {
        case WM_INITDIALOG: {
            SetDlgItemIntFmt(dialog(), IDC_DAY_BARS, value_, "%d");
            SetFocus(GetDlgItem(dialog(), IDC_DAY_BARS));
            // Checks only the radio whose index DayDialogChoiceIndex gives for the starting value.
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

    // A reading outside kDayDialogMin .. max_ leaves value_ as it was, so Ok keeps the last valid
    // entry.
    void ReadField() { GetDlgItemIntRange(dialog(), IDC_DAY_BARS, &value_, kDayDialogMin, max_, maxChars_); }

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
            // Other notifications from a radio are swallowed, so that only a click ends the
            // dialog.
            if (code != BN_CLICKED) return TRUE;
            value_ = DayDialogChoice(i, max_);
            EndDialog(dialog(), 1);
            return TRUE;
        }
        return FALSE;
    }

    int value_;
    int max_;
    int maxChars_;
};

}  // namespace

bool RunBarsShownDialog(HINSTANCE instance, HWND owner, int* barsShown, int max, int maxChars) {
    DayDialog dialog(*barsShown, max, maxChars);
    if (dialog.Run(instance, "DAYDIALOG", owner) != 1) return false;
    *barsShown = dialog.value();
    return true;
}
