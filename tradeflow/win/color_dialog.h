// COLORDIALOG "Color Settings": the colours of the chart and the statistics
// strip, the pen style of the dash-style pens and the data-box options. Every
// colour or pen-style change takes effect at once in g_settings and the
// palette; "Cancel" puts back everything the dialog can change and rebuilds
// the palette.
#pragma once

#include <windows.h>

#include "tradeflow/settings_dialogs_ids.h"

// Dialog procedure of the template "COLORDIALOG". Ends with 1 on "Ok" (after
// taking the data-box font size when it lies in 8 .. bars held), 0 on
// "Cancel".
INT_PTR CALLBACK ColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Where the swatch of a Set button's colour is painted, in dialog client
// pixels. False when the dialog has no such button.
bool ColorSwatchRect(HWND dialog, int buttonId, RECT* swatch);

// The "&Colors" menu command: COLORDIALOG; on "Ok" the data-box font is made
// again with the size now set and the chart is repainted (the repaintChart
// hook of settings_dialogs.h). Returns the dialog's result.
INT_PTR RunColorDialog(HINSTANCE instance, HWND owner);
