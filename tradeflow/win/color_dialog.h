// COLORDIALOG "Color Settings": the colours of the chart and the statistics
// strip, the pen style of the dash-style pens and the data-box options. Every
// colour or pen-style change takes effect at once in the settings and the
// palette; "Cancel" puts back everything the dialog can change and rebuilds
// the palette.
#pragma once

#include <windows.h>

#include "palette.h"
#include "settings_dialogs.h"
#include "tradeflow/settings_dialogs_ids.h"

// Where the swatch of a Set button's colour is painted, in dialog client
// pixels. False when the dialog has no such button.
bool ColorSwatchRect(HWND dialog, int buttonId, RECT* swatch);

// The "&Colors" menu command: COLORDIALOG. Ends with 1 on "Ok" (after taking
// the data-box font size when it lies in 8 .. bars held), then the data-box
// font is made again with the size now set and the chart is repainted; 0 on
// "Cancel". Returns the dialog's result.
INT_PTR RunColorDialog(HINSTANCE instance, HWND owner, TradeflowSettings& settings, TradeflowPalette& palette,
                       SettingsDialogHooks& hooks);
