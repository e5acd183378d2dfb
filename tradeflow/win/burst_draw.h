// The burst pane drawn with GDI, and the burst files of the trade-flow client
// as the main window and the chart window reach them.
#pragma once

#include <windows.h>

#include "burst_files.h"
#include "burst_pane.h"
#include "features.h"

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

class TradeflowBurstsFeature : public BurstFeature {
public:
    explicit TradeflowBurstsFeature(TradeFlowFeed& feed) : feed_(feed) {}
    // Zeroes the chart's counters (under the record lock) and counts the
    // burst files again.
    void Reload(ChartRecord& chart) override;
    void DrawPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc) override;

private:
    TradeFlowFeed& feed_;
    BurstFolder folder_;
    BurstMessageBox box_;
};
