// The burst pane drawn with GDI, and the platform side of the burst loader.
#pragma once

#include <windows.h>

#include "burst_files.h"
#include "burst_pane.h"

// The four burst pens of the palette (solid, one pixel).
struct BurstPens {
    HPEN low = nullptr;
    HPEN moderate = nullptr;
    HPEN high = nullptr;
    HPEN capper = nullptr;
};

// Draws the lines ComputeBurstPane gives into dc: each from the pane's bottom
// up to its count, and the small ellipse on a capped bar. The DC gets its pen
// back. The caller holds the record lock (the counters are read).
void DrawBurstPane(HDC dc, const BurstPaneInput& in, const BurstPens& pens);

// "No Burst Data Files Found!" (caption "ERROR", error icon, no owner) for the
// loader; the strip's box is cleared by the loader's CMD_STRIP_BURSTS_OFF.
class BurstMessageBox : public BurstLoadEffects {
public:
    void NoBurstFiles() override;
};

// Plugs the burst loader's box into the program's loads and the reload into
// the main window's command hooks. Call before the main window is created.
void InstallBurstHooks();
// The main window's burst reload: zero the chart's counters (under the record
// lock) and count the burst files again.
void ReloadBursts(ChartRecord* chart);
