// The trade-flow client's small settings dialogs: SYSTEMSETDIALOG "System
// Settings" (volume spike cut-offs, volume-on-price segmentation), DAYDIALOG
// "Data Points to View" (bars shown) and GETSYMBOLDIALOG "New Issue" (the
// next symbol), and the hooks through which their results reach the program's
// windows. Each dialog edits working copies and hands them over only on "Ok"
// (or "Save"); "Cancel" and Escape leave every setting as it was. Numbers
// outside a field's range are ignored without a message.
#pragma once

#include <windows.h>

#include <cstddef>

#include "tradeflow/settings_dialogs_ids.h"

// What the main window provides so that the windows react to a dialog's
// result. Every member may be null (then nothing happens).
struct SettingsDialogHooks {
    // The chart must be drawn again (a colour, the pen style, the bars shown
    // or the data-box font changed). The main window invalidates the chart
    // window; whether it does so without a loaded chart is its choice.
    void (*repaintChart)(void* context) = nullptr;
    // The statistics strip must be drawn again (a strip colour changed).
    void (*repaintStrip)(void* context) = nullptr;
    // SYSTEMSETDIALOG ended with a nonzero result: the main window sends
    // itself CMD_SETS_LOADED to recompute and redraw with the new cut-offs.
    void (*systemSettingsApplied)(void* context) = nullptr;
    void* context = nullptr;
};
void SetSettingsDialogHooks(const SettingsDialogHooks& hooks);
// Run the hooks (nothing when a hook is null).
void RepaintChartHook();
void RepaintStripHook();
void SystemSettingsAppliedHook();

// Dialog procedures of the templates "SYSTEMSETDIALOG", "DAYDIALOG" and
// "GETSYMBOLDIALOG".
// SystemSetDlgProc works on g_settings; its WM_INITDIALOG parameter is unused.
// "Ok" ends with 1, "Save" with 1 after writing the SettingsFile, "Cancel" 0.
INT_PTR CALLBACK SystemSetDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// DayDlgProc's parameter is an int* holding the working value (the bars
// shown); it ends with 1 when the value is to be taken, 0 on Escape.
INT_PTR CALLBACK DayDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// GetSymbolDlgProc's parameter is a SymbolDialogBuffer*. Enter (command 1)
// copies at most 9 characters of the edit into it and ends with 1; Escape
// ends with 0 and leaves the buffer alone.
struct SymbolDialogBuffer {
    char* text;
    size_t size;
};
INT_PTR CALLBACK GetSymbolDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the main window's menu commands run.
// "&Parameters": SYSTEMSETDIALOG; on a nonzero result the
// systemSettingsApplied hook. Returns the dialog's result.
INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner);
// "&Num Bars": DAYDIALOG on a working copy of the bars shown; on 1 the copy
// becomes the bars shown and the chart is repainted. True when it was taken.
bool RunDayDialog(HINSTANCE instance, HWND owner);
// GETSYMBOLDIALOG: true, with the typed symbol in symbol, on Enter; false,
// with symbol untouched, on Escape.
bool AskForSymbol(HINSTANCE instance, HWND owner, char* symbol, size_t size);
