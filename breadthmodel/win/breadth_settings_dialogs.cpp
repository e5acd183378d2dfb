/*
 * Runs the breadth client's settings dialogs. The MCLN and legend-position dialogs share one
 * number-fields dialog, which edits the live settings through a host. The system-set and colour
 * dialogs plug hosts into shared frames. Each Run function builds its host and dialog on the
 * stack, runs it modally and returns its result. Every host keeps the settings at Begin so that
 * Cancel can put them back.
 */
#include "breadth_settings_dialogs.h"

#include <vector>

#include "base_window.h"
#include "breadth_dialogs.h"
#include "breadth_palette.h"
#include "breadth_settings_files.h"
#include "breadthmodel/settings_dialogs_ids.h"
#include "colour_dialog_frame.h"
#include "day_dialog.h"
#include "dialog_fields.h"
#include "system_set_dialog.h"

namespace {

constexpr const char* kNumberFormat = "%d";

// A dialog of number edits with a spin beside each: an edit's update, while
// the ready flag is set, reads the typed range straight into its setting and
// holds it at `lowest` or above; a spin steps it within the spin range. The
// host keeps what Cancel puts back and handles any other button.
class NumberFieldsHost {
public:
    virtual ~NumberFieldsHost() = default;
    virtual int FieldCount() const = 0;
    virtual const IntEditSpec& Spec(int index) const = 0;
    // A pointer straight into the settings, so each accepted keystroke changes the live value;
    // only the host's Cancel undoes it.
    virtual int32_t* Value(int index) = 0;
    virtual int Lowest() const = 0;
    virtual void Begin() = 0;
    // Hosts without extra buttons ignore clicks.
    virtual void OnButton(int /*id*/) {}
    virtual void Cancel() = 0;
};

class NumberFieldsDialog : public BaseDialog<NumberFieldsDialog> {
public:
    explicit NumberFieldsDialog(NumberFieldsHost& host) : host_(host) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_INITDIALOG:
            // Setting the edits' text raises EN_UPDATE, so the flag stays closed while the initial
            // values are written; otherwise each write would read back into the settings.
            ready_.Close();
            // Begin runs before any edit is touched, so the kept copy holds the values from before
            // the dialog opened.
            host_.Begin();
            for (int i = 0; i < host_.FieldCount(); ++i) Write(i);
            ready_.Open();
            return FALSE;
        case WM_VSCROLL:
            // For a spin, lParam is the control's handle; its ID picks the field, and wParam
            // carries the scroll code.
            OnSpin(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), static_cast<int>(wParam));
            return TRUE;
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam), HIWORD(wParam));
        default:
            return FALSE;
        }
    }

private:
    void Write(int i) { SetDlgItemIntFmt(dialog(), host_.Spec(i).edit, *host_.Value(i), kNumberFormat); }

    // A value below the lowest (kept from before) or one a spin step carried
    // past the typed range goes back inside, and the edit shows it.
    void Hold(int i) {
        if (HoldIntInRange(host_.Value(i), host_.Lowest(), host_.Spec(i).typedMax)) Write(i);
    }

    void OnUpdate(int i) {
        ready_.Handle([&] {
            const IntEditSpec& spec = host_.Spec(i);
            // The read is bounded by the typed range and character count; Hold then applies the
            // host's lowest value on top.
            GetDlgItemIntRange(dialog(), spec.edit, host_.Value(i), spec.typedMin, spec.typedMax, spec.typedChars);
            Hold(i);
        });
    }

    void OnSpin(int spin, int code) {
        for (int i = 0; i < host_.FieldCount(); ++i) {
            const IntEditSpec& spec = host_.Spec(i);
            if (spec.spin != spin) continue;
            // The step itself runs even while the flag is closed and is bounded by the spin range.
            // That range may run past the typed range, which is why Hold follows.
            SpinDlgItemInt(dialog(), spec.edit, host_.Value(i), spec.spinMin, spec.spinMax, spec.spinStep,
                           spec.spinChars, code, kNumberFormat);
            ready_.Handle([&] { Hold(i); });
            return;
        }
    }

    INT_PTR OnCommand(int id, int code) {
        for (int i = 0; i < host_.FieldCount(); ++i) {
            // Any notification from a field's edit is consumed here; only EN_UPDATE reads a value.
            if (host_.Spec(i).edit != id) continue;
            if (code == EN_UPDATE) OnUpdate(i);
            return TRUE;
        }
        if (id == IDOK) {
            // OK keeps what is already in the settings; closing the flag stops late edit
            // notifications from writing during teardown.
            ready_.Close();
            EndDialog(dialog(), 1);
            return TRUE;
        }
        if (id == IDCANCEL) {
            // The host restores the kept values before the flag closes and the dialog ends.
            host_.Cancel();
            ready_.Close();
            EndDialog(dialog(), 0);
            return TRUE;
        }
        // Other controls reach the host only on a click.
        if (code == BN_CLICKED) host_.OnButton(id);
        return TRUE;
    }

    NumberFieldsHost& host_;
    DialogReadyFlag ready_;
};

class MclnHost : public NumberFieldsHost {
public:
    MclnHost(BreadthSettings& settings, BreadthFeed& feed, BreadthDialogHooks& hooks)
        : settings_(settings), feed_(feed), hooks_(hooks) {}

    int FieldCount() const override { return kMclnFieldCount; }
    const IntEditSpec& Spec(int i) const override { return kMclnFields[i].edit; }
    // Each table row names its setting by pointer-to-member, so field i maps to one
    // BreadthSettings member.
    int32_t* Value(int i) override { return &(settings_.*kMclnFields[i].setting); }
    int Lowest() const override { return kMclnLowest; }
    void Begin() override { kept_ = BeginMcln(settings_); }
    void OnButton(int id) override {
        // The recalc button recomputes the models from the values typed so far, without closing
        // the dialog.
        if (id == IDC_MCLN_RECALC) Recompute();
    }
    void Cancel() override {
        CancelMcln(kept_, &settings_);
        // Recomputing after the restore keeps the models in step with the settings put back.
        Recompute();
    }

private:
    // Under the record lock: the feed threads write the same records.
    void Recompute() { hooks_.ModelSettingsChanged(RecomputeModelsNow(feed_, settings_)); }

    BreadthSettings& settings_;
    BreadthFeed& feed_;
    BreadthDialogHooks& hooks_;
    MclnKept kept_;
};

class LegendHost : public NumberFieldsHost {
public:
    explicit LegendHost(BreadthSettings& settings) : settings_(settings) {}

    int FieldCount() const override { return 2; }
    const IntEditSpec& Spec(int i) const override { return i == 0 ? kLegendOffsetX : kLegendOffsetY; }
    int32_t* Value(int i) override { return i == 0 ? &settings_.legendX : &settings_.legendY; }
    // Both offsets share X's typed minimum as their lowest value.
    int Lowest() const override { return kLegendOffsetX.typedMin; }
    void Begin() override { kept_ = BeginLegendPosition(settings_); }
    void Cancel() override { CancelLegendPosition(kept_, &settings_); }

private:
    BreadthSettings& settings_;
    LegendKept kept_;
};

class BreadthSystemSetHost : public SystemSetHost {
public:
    BreadthSystemSetHost(BreadthSettings& settings, const char* baseFolder)
        : settings_(settings), baseFolder_(baseFolder) {}

    VolumeOnPriceCopies Begin(HWND) override {
        // The frame edits only the copied segments and absolute-pricing flag; the settings change
        // only when Apply writes them back.
        const BreadthSystemSetWork w = BeginBreadthSystemSet(settings_);
        VolumeOnPriceCopies copies;
        copies.segments = w.segments;
        copies.absolutePricing = w.absolutePricing;
        return copies;
    }
    void Apply(const VolumeOnPriceCopies& copies) override {
        BreadthSystemSetWork w;
        w.segments = copies.segments;
        w.absolutePricing = copies.absolutePricing;
        ApplyBreadthSystemSet(w, &settings_);
    }
    // Writes the whole settings set into the files under baseFolder_.
    void Save() override { WriteBreadthSettings(baseFolder_, settings_); }

private:
    BreadthSettings& settings_;
    const char* baseFolder_;
};

// Swatches at x 155 in the left column and 340 in the right one.
constexpr ColourDialogLayout kColourLayout = {
    {IDC_VCOLOR_SOLID, IDC_VCOLOR_DASH, IDC_VCOLOR_DOT}, IDC_VCOLOR_FLAT, kBreadthSwatchLeftX, kBreadthSwatchRightX};

class BreadthColourHost : public ColourDialogHost {
public:
    BreadthColourHost(BreadthSettings& settings, BreadthGdi& gdi, BreadthDialogHooks& hooks)
        : settings_(settings), gdi_(gdi), hooks_(hooks) {
        const PaletteTable<BreadthSettings>& table = BreadthPaletteTable();
        for (size_t c = 0; c < table.colourCount; ++c) {
            // Only palette colours with a button are listed, so dialog index i is not the palette
            // index. For example, with buttons on palette entries 0 and 2 only, button index 1
            // maps to palette entry 2.
            if (table.colours[c].button != 0) buttons_.push_back(&table.colours[c]);
        }
    }

    int ButtonCount() const override { return int(buttons_.size()); }
    ColourDialogButton Button(int i) const override { return {buttons_[size_t(i)]->button, buttons_[size_t(i)]->strip}; }
    uint32_t* Colour(int i) override { return &(settings_.*buttons_[size_t(i)]->setting); }
    void RecreateColour(int i) override { gdi_.RecreateColour(*buttons_[size_t(i)], true); }
    // The swatch is painted with the first brush of the colour's entry.
    HBRUSH SwatchBrush(int i) override { return gdi_.brush(BreadthBrush(buttons_[size_t(i)]->brushes[0])); }
    int32_t* PenStyle() override { return &settings_.penStyle; }
    uint8_t* Flat() override { return &settings_.dataBoxFlat; }
    void RecreateDashPens() override { gdi_.RecreateDashPens(); }
    void RepaintChart() override { hooks_.RepaintChart(); }
    void RepaintStrip() override { hooks_.RepaintStrip(); }

    void Begin(HWND dialog) override {
        kept_ = BeginColourDialog(settings_);
        for (const ColourDialogEdit& e : kColourDialogEdits)
            SetDlgItemIntFmt(dialog, e.edit, settings_.*e.setting, kNumberFormat);
    }
    void OnControl(HWND dialog, int id, int code) override {
        if (code != EN_UPDATE) return;
        for (const ColourDialogEdit& e : kColourDialogEdits) {
            // Each keystroke reads only the edit it came from.
            if (e.edit == id) Read(dialog, e);
        }
    }
    void Ok(HWND dialog) override {
        // OK reads every edit once more, so each setting holds what the edits show when the dialog
        // closes.
        for (const ColourDialogEdit& e : kColourDialogEdits) Read(dialog, e);
    }
    void Cancel() override {
        CancelColourDialog(kept_, &settings_);
        // The dialog recreated single colours and pens as they changed; after the restore, every
        // pen and brush is rebuilt from the kept values.
        gdi_.DeleteGdiObjects();
        gdi_.CreatePensAndBrushes();
        hooks_.RepaintChart();
        hooks_.RepaintStrip();
    }
    // The price-bar and volume pens at their widths, and both fonts at the
    // heights now set.
    void AfterOk() override {
        gdi_.RecreateWidthPens();
        // Fonts are rebuilt only after OK, from the heights the edits set.
        gdi_.fonts.RecreateAxisFont(settings_.axisFontHeight, gdi_.watched());
        gdi_.fonts.RecreateDataBoxFont(settings_.dataBoxFontSize, gdi_.watched());
        hooks_.RepaintChart();
    }

private:
    void Read(HWND dialog, const ColourDialogEdit& e) {
        // The read starts from the current setting, and its upper bound is computed from the
        // current settings each time.
        int value = settings_.*e.setting;
        GetDlgItemIntRange(dialog, e.edit, &value, e.min, ColourDialogEditMax(settings_), kColourDialogEditChars);
        settings_.*e.setting = value;
    }

    BreadthSettings& settings_;
    BreadthGdi& gdi_;
    BreadthDialogHooks& hooks_;
    std::vector<const PaletteColour<BreadthSettings>*> buttons_;
    ColourDialogKept kept_;
};

}  // namespace

INT_PTR RunMclnDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, BreadthFeed& feed,
                      BreadthDialogHooks& hooks) {
    MclnHost host(settings, feed, hooks);
    NumberFieldsDialog dialog(host);
    return dialog.Run(instance, "MCLNDIALOG", owner);
}

INT_PTR RunLegendPositionDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings) {
    LegendHost host(settings);
    NumberFieldsDialog dialog(host);
    return dialog.Run(instance, "LEGENDPOSITION", owner);
}

bool RunBreadthDayDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, ChartView& view, int barsHeld,
                         BreadthDialogHooks& hooks) {
    int value = settings.barsShown;
    // The dialog edits a local copy; the settings change only when it returns true.
    if (!RunBarsShownDialog(instance, owner, &value, BreadthDayDialogMax(settings), kBreadthDayFieldChars))
        return false;
    settings.barsShown = value;
    // A new bar count shifts the view back to the newest bar of the barsHeld held.
    ResetViewToNewest(&view, barsHeld);
    hooks.RepaintChart();
    return true;
}

INT_PTR RunBreadthSystemSetDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, const char* baseFolder) {
    BreadthSystemSetHost host(settings, baseFolder);
    return RunSystemSetFrame(instance, owner, host, FALSE);
}

INT_PTR RunBreadthColourDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, BreadthGdi& gdi,
                               BreadthDialogHooks& hooks) {
    BreadthColourHost host(settings, gdi, hooks);
    return RunColourDialogFrame(instance, owner, kColourLayout, host);
}
