// The frame both programs' SYSTEMSETDIALOG "System Settings" run on: its
// volume-on-price part (absolute pricing, which greys the segments field, and
// the segments, shown as the setting less 1, typed or stepped by the spin
// within 10 .. 1000), "Save", "Ok" and "Cancel", and the ready flag that keeps
// the dialog's own rewrites of its edits from being read as input. A host
// adds its own fields (the trade-flow client's cut-offs) and applies the
// copies.
#pragma once

#include <windows.h>

struct VolumeOnPriceCopies {
    int segments = 0;  // the segments setting less 1
    int absolutePricing = 0;
};

class SystemSetHost {
public:
    virtual ~SystemSetHost() = default;
    // WM_INITDIALOG: take the working copies and fill the host's own fields.
    virtual VolumeOnPriceCopies Begin(HWND dialog) = 0;
    // An update of one of the host's edits, while the ready flag is set.
    virtual void OnFieldUpdate(HWND, int /*id*/) {}
    // A step of one of the host's spin controls.
    virtual void OnSpin(HWND, int /*spinId*/, int /*scrollCode*/) {}
    // "Ok" and "Save" hand over the copies; "Save" then writes the settings.
    virtual void Apply(const VolumeOnPriceCopies& copies) = 0;
    virtual void Save() = 0;
    virtual void Cancel() {}
};

// Runs SYSTEMSETDIALOG modally; the dialog's result (1 on "Ok" or "Save").
// initFocus: what WM_INITDIALOG returns (TRUE lets the platform set the
// focus).
INT_PTR RunSystemSetFrame(HINSTANCE instance, HWND owner, SystemSetHost& host, BOOL initFocus);
