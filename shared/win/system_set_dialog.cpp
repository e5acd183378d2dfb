/*
 * Runs the volume-on-price part of SYSTEMSETDIALOG on working copies the host gives at
 * WM_INITDIALOG, and passes each control it does not own to the host. Typing in the segments field
 * and stepping its spin change the copy, kept within kSegmentsMin .. kSegmentsMax. The host sees
 * the copies only when Ok or Save applies them. The ready flag is closed while Init fills the
 * controls and from Close on, so updates raised by those writes are not taken as input.
 */
#include "system_set_dialog.h"

#include <initializer_list>

#include "base_window.h"
#include "dialog_fields.h"
#include "settings_dialog_common.h"
#include "shared/system_set_ids.h"

namespace {

constexpr const char* kSegmentsFormat = "%d";

class SystemSetFrame : public BaseDialog<SystemSetFrame> {
public:
    SystemSetFrame(SystemSetHost& host, BOOL initFocus) : host_(host), initFocus_(initFocus) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_INITDIALOG:
            Init();
            return initFocus_;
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
        // Closed first, so the EN_UPDATE raised by writing the segments field below is not read
        // back into the copy.
        ready_.Close();
        work_ = host_.Begin(dialog());
        HWND d = dialog();
        CheckDlgButton(d, IDC_SYSSET_ABSOLUTE, work_.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemIntFmt(d, IDC_SYSSET_SEGMENTS, work_.segments, kSegmentsFormat);
        EnableSegments(work_.absolutePricing == 0);
        ready_.Open();
    }

    void OnFieldUpdate(int id) {
        ready_.Handle([&] {
            if (id != IDC_SYSSET_SEGMENTS) {
                host_.OnFieldUpdate(dialog(), id);
                return;
            }
            // The typed value is read into the copy within the range, and the edit is rewritten
            // only when HoldIntInRange reports that it moved the copy.
            GetDlgItemIntRange(dialog(), id, &work_.segments, kSegmentsMin, kSegmentsMax, kSegmentsFieldChars);
            // A spin step may have carried the copy past the range.
            if (HoldIntInRange(&work_.segments, kSegmentsMin, kSegmentsMax))
                SetDlgItemIntFmt(dialog(), id, work_.segments, kSegmentsFormat);
        });
    }

    // A spin step rewrites the edit, whose update notification then brings a
    // value that stepped past the range back into it.
    void OnSpin(HWND scrollBar, WPARAM wParam) {
        const int code = static_cast<int>(wParam);
        const int spin = GetDlgCtrlID(scrollBar);
        if (spin != IDC_SYSSET_SEGMENTS_SPIN) {
            host_.OnSpin(dialog(), spin, code);
            return;
        }
        SpinDlgItemInt(dialog(), IDC_SYSSET_SEGMENTS, &work_.segments, kSegmentsMin, kSegmentsMax, kSegmentsStep,
                       kSegmentsFieldChars, code, kSegmentsFormat);
    }

    void Close(INT_PTR result) {
        ready_.Close();
        EndDialog(dialog(), result);
    }

    INT_PTR OnCommand(int id, int code) {
        switch (id) {
        case IDC_SYSSET_ABSOLUTE:
            if (code != BN_CLICKED) return TRUE;
            // The copy is flipped and the box is set from it, so the box, the copy and the greyed
            // segments controls agree.
            work_.absolutePricing = work_.absolutePricing ? 0 : 1;
            CheckDlgButton(dialog(), id, work_.absolutePricing ? BST_CHECKED : BST_UNCHECKED);
            EnableSegments(work_.absolutePricing == 0);
            return TRUE;
        case IDOK:
            host_.Apply(work_);
            Close(1);
            return TRUE;
        case IDC_SYSSET_SAVE:
            // Save applies and closes before writing, so the settings written are the ones just
            // applied.
            host_.Apply(work_);
            Close(1);
            host_.Save();
            return TRUE;
        case IDCANCEL:
            host_.Cancel();
            Close(0);
            return TRUE;
        default:
            // Of the remaining controls only EN_UPDATE is handled; any other notification goes to
            // the dialog manager by returning FALSE.
            if (code != EN_UPDATE) return FALSE;
            OnFieldUpdate(id);
            return TRUE;
        }
    }

    SystemSetHost& host_;
    BOOL initFocus_;
    VolumeOnPriceCopies work_;
    DialogReadyFlag ready_;
};

}  // namespace

INT_PTR RunSystemSetFrame(HINSTANCE instance, HWND owner, SystemSetHost& host, BOOL initFocus) {
    SystemSetFrame dialog(host, initFocus);
    return dialog.Run(instance, "SYSTEMSETDIALOG", owner);
}
