// The breadth-model client's settings dialogs on their windows: MCLNDIALOG
// "VELTR Settings", LEGENDPOSITION "Legend Position Offset", DAYDIALOG,
// SYSTEMSETDIALOG and COLORDIALOG. Their tables and what they keep for
// Cancel: breadth_dialogs.h; the frames they share with the trade-flow client:
// day_dialog.h, system_set_dialog.h, colour_dialog_frame.h.
#pragma once

#include <windows.h>

#include "breadth_feed.h"
#include "breadth_gdi.h"
#include "breadth_settings.h"
#include "chart_view.h"

// What the main window does when a dialog changes what it shows. The
// defaults do nothing.
class BreadthDialogHooks {
public:
    virtual ~BreadthDialogHooks() = default;
    virtual void RepaintChart() {}
    virtual void RepaintStrip() {}
    // MCLNDIALOG's "ReCalc NOW" or Cancel handed the model settings to the
    // feed; recomputed: both models and the agreement flags were computed
    // again with them (the main window then recomputes what it shows).
    virtual void ModelSettingsChanged(bool /*recomputed*/) {}
};

// MCLNDIALOG: the edits change the settings at once; "ReCalc NOW" recomputes
// both models under the record lock; Cancel puts back the settings kept at
// opening and recomputes. The dialog's result (1 Ok, 0 Cancel).
INT_PTR RunMclnDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, BreadthFeed& feed,
                      BreadthDialogHooks& hooks);
// LEGENDPOSITION: the two legend offsets; Cancel puts both back.
INT_PTR RunLegendPositionDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings);
// DAYDIALOG: on 1 the bars shown are taken, the rightmost bar shown becomes
// the last bar held and the chart is repainted. True when taken.
bool RunBreadthDayDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, ChartView& view, int barsHeld,
                         BreadthDialogHooks& hooks);
// SYSTEMSETDIALOG: its volume-on-price part; "Save" also writes the
// SettingsFile in baseFolder. The dialog's result.
INT_PTR RunBreadthSystemSetDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, const char* baseFolder);
// COLORDIALOG: every colour and the pen style take effect at once in the
// settings and the palette (the price-bar and volume pens one pixel wide
// while it is open); on Ok the width pens, the axis font and the data-box
// font are made again and the chart repainted; Cancel puts back what it kept
// and rebuilds the palette. The dialog's result.
INT_PTR RunBreadthColourDialog(HINSTANCE instance, HWND owner, BreadthSettings& settings, BreadthGdi& gdi,
                               BreadthDialogHooks& hooks);
