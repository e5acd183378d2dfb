// The trade-flow client's chart window (GRAPHCLASS) on the shared chart
// window: what it draws (the panes of chart_paint.h over the main window's
// record, settings and palette, with the bursts and trend lines of the
// features) and what its mouse and keys reach. User-interface thread only.
#pragma once

#include <windows.h>

#include "chart_paint.h"
#include "chart_window.h"

class MainWindow;

class TradeflowChart : private ChartPaintContent, private ChartOverlayPanes {
public:
    explicit TradeflowChart(MainWindow& main);

    ChartWindow& window() { return window_; }
    HWND handle() const { return window_.window(); }
    ChartWindowState& state() { return window_.state(); }
    ChartGeometry& geometry() { return window_.geometry(); }
    ChartPaneState& paneState() { return paneState_; }
    // What a repaint draws from now: the main window's record, view and flags,
    // the settings, palette and fonts, and the features' overlays.
    ChartPaintInputs Inputs() override;

private:
    // ChartContent; the drawing comes with ChartPaintContent.
    std::mutex& RecordLock() override;
    void Caption(char* out, size_t size) override;
    bool Loaded() override;
    TrendlineGestures& Gestures() override;
    bool TrendlineMode() override;
    // ChartOverlayPanes: the features' panes.
    void DrawBurstPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                       int topMargin, const ChartGeometry& g, HDC dc) override;
    void DrawTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) override;
    void DrawFlatTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) override;

    MainWindow& main_;
    ChartPaneState paneState_;
    ChartWindow window_;
};
