// The trend lines, flat trend lines and burst pane plugged into the main
// window's command hooks and the chart window's overlay panes.
#pragma once

#include <windows.h>

#include "chart_paint.h"
#include "trendlines.h"

// Fills the trend-line and flat trend-line members of ProgramCommandHooks()
// and gives the flat trend lines their pen maker. Call before the main window
// is created.
void InstallTrendlineHooks();

// Everything of the alerts, bursts and trend lines at once: InstallAlertHooks,
// InstallBurstHooks and InstallTrendlineHooks. Call before the main window is
// created; the chart window draws through ProgramOverlayPanes().
void InstallAlertBurstTrendlineHooks();

// The trend-line scale of a repaint: the geometry with the price scaler, the
// bars shown and the right margin of the program (or of the pane context).
TrendlineGeometry ChartTrendlineGeometry(const ChartGeometry& g, const ChartPaneContext* context = nullptr);

// The burst pane, the drawn trend lines and the flat trend lines for the chart
// window's full repaint. The chart window may hand it the pane context of the
// repaint about to run; without one, the program's settings, palette, view and
// record are used. The caller holds the record lock, as for every pane.
class TradeflowOverlayPanes : public ChartOverlayPanes {
public:
    void SetContext(const ChartPaneContext* context) { context_ = context; }
    void DrawBurstPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                       int topMargin, const ChartGeometry& g, HDC dc) override;
    void DrawTrendlines(HDC dc, const ChartGeometry& g, const RECT& chart) override;
    void DrawFlatTrendlines(HDC dc, const ChartGeometry& g, const RECT& chart) override;

private:
    const ChartPaneContext* context_ = nullptr;
};
TradeflowOverlayPanes& ProgramOverlayPanes();
