// The main window's settings dialogs: what each menu command opens and what
// the main window does with the result.
#include <mutex>

#include "breadth_dialogs.h"
#include "breadth_main_window.h"
#include "breadth_settings_dialogs.h"
#include "command_codes.h"

void BreadthMainWindow::ModelSettingsChanged(bool recomputed) {
    PublishModelSettings();
    if (recomputed) SendMessageA(window(), WM_COMMAND, CMD_RECOMPUTE, 0);
}

void BreadthMainWindow::NumBarsDialog() {
    BreadthDialogHooks& hooks = *this;
    int held = 0;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        held = records.barCount;
    }
    RunBreadthDayDialog(instance, window(), settings, chartView, held, hooks);
}

void BreadthMainWindow::ColorsDialog() {
    BreadthDialogHooks& hooks = *this;
    RunBreadthColourDialog(instance, window(), settings, gdi, hooks);
}

// The new parameters recompute a loaded chart; with nothing loaded they wait
// for the next load (the chart stays empty, the status keeps saying why).
void BreadthMainWindow::ParametersDialog() {
    if (RunBreadthSystemSetDialog(instance, window(), SettingsToWrite(), baseFolder) == 1 && chartLoaded == 1)
        SendMessageA(window(), WM_COMMAND, CMD_SETS_LOADED, 0);
}

void BreadthMainWindow::VeltrSettingsDialog() {
    BreadthDialogHooks& hooks = *this;
    if (RunMclnDialog(instance, window(), settings, feed, hooks) != 1) return;
    // The models follow the settings the dialog left, once the advance and
    // decline sets are loaded.
    hooks.ModelSettingsChanged(RecomputeModelsNow(feed, settings));
}

void BreadthMainWindow::LegendPositionDialog() { RunLegendPositionDialog(instance, window(), settings); }
