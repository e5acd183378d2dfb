// The trade-flow client's chart window (GRAPHCLASS) on the shared chart
// window: what it draws (the panes of chart_paint.h over the main window's
// record, settings and palette, with the bursts and trend lines of the
// features) and what its mouse and keys reach. User-interface thread only.
#pragma once

#include <windows.h>

#include "chart_host.h"
#include "chart_paint.h"
#include "chart_window.h"
#include "feed_state.h"
#include "features.h"

// What the trade-flow chart window reads of its main window besides what both
// programs' chart windows do: the record and its interval, the palette, the
// flip-trades choice and the features that draw over the panes.
class TradeflowChartHost : public ChartHost<TradeflowSettings, TradeflowFeed> {
public:
    // Read under the record lock.
    virtual const ChartRecord& Record() = 0;
    virtual const TradeflowPalette& Palette() = 0;
    virtual int CurrentInterval() = 0;
    virtual const char* CurrentIntervalCode() = 0;
    // "Flip Trades - Remove" (true) or "- Count".
    virtual bool FlipTradesRemoved() = 0;
    virtual TrendlineFeature& Trendlines() = 0;
    virtual BurstFeature& Bursts() = 0;
};

class TradeflowChart : private ChartPaintContent, private ChartOverlayPanes {
public:
    explicit TradeflowChart(TradeflowChartHost& host);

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

    TradeflowChartHost& host_;
    ChartPaneState paneState_;
    ChartWindow window_;
};
