/*
 * Runs SYSTEMSETDIALOG and DAYDIALOG for this program. SystemSetDialog is the host the shared
 * frame calls: Begin copies the settings into a SystemSetWork and fills the two cut-off fields,
 * field edits and spins change only that copy, and Apply, Save or Cancel hand it to
 * settings_dialog_logic or the settings file. RunDayDialog edits a local copy of barsShown and
 * stores it only when the dialog returns true.
 */
#include "settings_dialogs.h"

#include "day_dialog.h"
#include "dialog_fields.h"
#include "settings_dialog_logic.h"
#include "settings_files.h"
#include "system_set_dialog.h"

namespace {

// Cut-offs are shown rounded to whole numbers.
constexpr const char* kCutoffFormat = "%0.0f";

// SYSTEMSETDIALOG on the shared frame, with the two cut-off fields and their
// spins as this program's own part.
class SystemSetDialog : public SystemSetHost {
public:
    SystemSetDialog(TradeflowSettings& settings, const char* baseFolder) : settings_(settings), baseFolder_(baseFolder) {}

    // work_ is filled only here, so the frame must call Begin before the other hooks; the returned
    // copies seed the frame's volume-on-price part.
    VolumeOnPriceCopies Begin(HWND d) override {
        work_ = BeginSystemSet(settings_);
        SetDlgItemFloat(d, IDC_SYSSET_CHART_CUTOFF, work_.chartCutoff, kCutoffFormat);
        SetDlgItemFloat(d, IDC_SYSSET_BURST_CUTOFF, work_.burstCutoff, kCutoffFormat);
        VolumeOnPriceCopies copies;
        copies.segments = work_.segments;
        copies.absolutePricing = work_.absolutePricing;
        return copies;
    }

    void OnFieldUpdate(HWND d, int id) override {
        // Only the working copy changes; settings_ stays as it was until Apply.
        if (id == IDC_SYSSET_CHART_CUTOFF) ReadCutoff(d, id, &work_.chartCutoff, kChartCutoffMin, kChartCutoffMax);
        if (id == IDC_SYSSET_BURST_CUTOFF) ReadCutoff(d, id, &work_.burstCutoff, kBurstCutoffMin, kBurstCutoffMax);
    }

    void OnSpin(HWND d, int spin, int code) override {
        if (spin == IDC_SYSSET_CHART_SPIN)
            SpinDlgItemFloat(d, IDC_SYSSET_CHART_CUTOFF, &work_.chartCutoff, kChartCutoffMin, kChartCutoffMax,
                             kChartCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
        if (spin == IDC_SYSSET_BURST_SPIN)
            SpinDlgItemFloat(d, IDC_SYSSET_BURST_CUTOFF, &work_.burstCutoff, kBurstCutoffMin, kBurstCutoffMax,
                             kBurstCutoffStep, kCutoffFieldChars, code, kCutoffFormat);
    }

    // The frame's edited segment and pricing values replace the ones Begin copied, before the
    // whole copy is applied.
    void Apply(const VolumeOnPriceCopies& copies) override {
        work_.segments = copies.segments;
        work_.absolutePricing = copies.absolutePricing;
        ApplySystemSet(work_, &settings_);
    }
    // Writes the current settings_, so only values already applied reach the file.
    void Save() override { WriteSettings(baseFolder_, settings_); }
    void Cancel() override { CancelSystemSet(work_, &settings_); }

private:
    // When HoldCutoffCopy returns true the field is rewritten from the copy, so it shows the value
    // kept.
    static void ReadCutoff(HWND d, int id, float* copy, float min, float max) {
        GetDlgItemFloat(d, id, copy, min, max, kCutoffFieldChars);
        if (HoldCutoffCopy(copy, max)) SetDlgItemFloat(d, id, *copy, kCutoffFormat);
    }

    TradeflowSettings& settings_;
    const char* baseFolder_;
    SystemSetWork work_;
};

}  // namespace

INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, const char* baseFolder,
                           SettingsDialogHooks& hooks) {
    SystemSetDialog dialog(settings, baseFolder);
    const INT_PTR result = RunSystemSetFrame(instance, owner, dialog, TRUE);
    // Results 0 and -1 skip the hook; any other result counts as applied.
    if (result != 0 && result != -1) hooks.SystemSettingsApplied();
    return result;
}

bool RunDayDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, SettingsDialogHooks& hooks) {
    int value = settings.barsShown;
    // On false the bars shown stay as they were and nothing is repainted.
    if (!RunBarsShownDialog(instance, owner, &value, DayDialogMax(settings), kDayDialogFieldChars)) return false;
    settings.barsShown = value;
    hooks.RepaintChart();
    return true;
}
