// The trade-flow client's small settings dialogs: SYSTEMSETDIALOG "System
// Settings" (volume spike cut-offs, volume-on-price segmentation) and
// DAYDIALOG "Data Points to View" (bars shown), and the hooks through which
// their results reach the program's windows. "Cancel" and Escape leave every
// setting as it was. Numbers outside a field's range are ignored without a
// message.
#pragma once

#include <windows.h>

#include <cstddef>

#include "settings.h"
#include "symbol_dialog.h"
#include "tradeflow/settings_dialogs_ids.h"

// What the main window provides so that the windows react to a dialog's
// result. The defaults do nothing.
class SettingsDialogHooks {
public:
    virtual ~SettingsDialogHooks() = default;
    // The chart must be drawn again (a colour, the pen style, the bars shown
    // or the data-box font changed).
    virtual void RepaintChart() {}
    // The statistics strip must be drawn again (a strip colour changed).
    virtual void RepaintStrip() {}
    // SYSTEMSETDIALOG ended with a nonzero result: the main window recomputes
    // and redraws with the new cut-offs.
    virtual void SystemSettingsApplied() {}
};

// What the main window's menu commands run. Each dialog edits working copies
// of `settings` and hands them over only on "Ok" (or "Save").
// "&Parameters": SYSTEMSETDIALOG ("Save" writes the settings file in the base
// folder); on a nonzero result the SystemSettingsApplied hook. Returns the
// dialog's result.
INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, const char* baseFolder,
                           SettingsDialogHooks& hooks);
// "&Num Bars": DAYDIALOG on a working copy of the bars shown; on 1 the copy
// becomes the bars shown and the chart is repainted. True when it was taken.
bool RunDayDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, SettingsDialogHooks& hooks);
