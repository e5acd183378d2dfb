// The burst files and burst pane of the trade-flow client as the main window
// and the chart window reach them.
#pragma once

#include <windows.h>

#include "burst_files.h"
#include "burst_pane.h"
#include "burst_pane_draw.h"
#include "features.h"

class TradeflowBurstsFeature : public BurstFeature {
public:
    explicit TradeflowBurstsFeature(TradeflowFeed& feed) : feed_(feed) {}
    // Zeroes the chart's counters (under the record lock) and counts the
    // burst files again.
    void Reload(ChartRecord& chart) override;
    void DrawPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc) override;

private:
    TradeflowFeed& feed_;
    BurstFolder folder_;
    BurstMessageBox box_;
};
