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
    TradeflowBurstsFeature(TradeflowFeed& feed, FeatureHost& host) : feed_(feed), host_(host) {}
    // Zeroes the chart's counters (under the record lock) and counts the
    // burst files again (BurstLocation.txt in the base folder names them).
    void Reload(ChartRecord& chart) override;
    void DrawPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc) override;

private:
    TradeflowFeed& feed_;
    FeatureHost& host_;
    BurstFolder folder_;
    BurstMessageBox box_;
};
