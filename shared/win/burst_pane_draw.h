// The burst pane of both programs drawn with GDI, and the box a burst load
// shows when no day file was found.
#pragma once

#include <windows.h>

#include "burst_day_files.h"
#include "burst_pane.h"

// The burst pens of the palette (solid, one pixel); a program without
// category colours gives the low pen only.
struct BurstPens {
    HPEN low = nullptr;
    HPEN moderate = nullptr;
    HPEN high = nullptr;
    HPEN capper = nullptr;
};

// Draws the lines ComputeBurstPane gives into dc: each from the pane's bottom
// up to its count, and the small ellipse on a capped bar. The DC gets its pen
// back. The caller holds the record lock (the counters are read). The scale
// goes to `scale` when given.
void DrawBurstPane(HDC dc, const BurstPaneInput& in, const BurstPens& pens,
                   const BurstPaneStyle& style = BurstPaneStyle(), BurstPaneScale* scale = nullptr);

// "No Burst Data Files Found!" (caption "ERROR", error icon, no owner); the
// strip's box is cleared by the loader's CMD_STRIP_BURSTS_OFF.
class BurstMessageBox : public BurstLoadEffects {
public:
    void NoBurstFiles() override;
};
