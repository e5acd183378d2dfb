// The breadth-model client's chart window (GRAPHCLASS) on the shared chart
// window: the price pane of the shown bar record, the model panes of the
// shown model over it, the volume or burst pane, the trend lines, the data
// box with the model's slope, value and signal weight, and the newest-bar
// redraw of a live update. User-interface thread only; every drawing call
// holds the record lock (the shared chart window takes it).
#pragma once

#include <windows.h>

#include "burst_day_files.h"
#include "burst_pane_draw.h"
#include "breadth_chart_panes.h"
#include "breadth_feed.h"
#include "breadth_gdi.h"
#include "breadth_records.h"
#include "breadth_settings.h"
#include "chart_host.h"
#include "chart_window.h"
#include "price_pane.h"
#include "trendline_steps.h"

// What the breadth chart window reads of its main window besides what both
// programs' chart windows do: the records with the model and bar record
// shown, the pens and fonts, and the trend lines its mouse draws.
class BreadthChartHost : public ChartHost<BreadthSettings, BreadthFeed> {
public:
    virtual const BreadthGdi& Gdi() = 0;
    // Read under the record lock.
    virtual const BreadthRecords& Records() = 0;
    virtual int ShownModel() = 0;
    virtual int ShownBarRecord() = 0;
    // Every advancing and declining input is in: without one the model is no
    // figure of the symbol's breadth and is not drawn.
    virtual bool AdLoaded() = 0;
    // The IntervalCode of the view shown.
    virtual void ShownCode(char* out, size_t size) = 0;
    virtual TrendlineSet& Trendlines() = 0;
    // The newest moving average and swing markers of the shown bar record
    // (record lock held).
    virtual void ComputeNewestIndicators() = 0;
    // The start folder with its "\" appended: BurstLocation.txt is read there.
    virtual const char* BaseFolder() = 0;
};

class BreadthChart : private ChartContent, private TrendlineGestures {
public:
    explicit BreadthChart(BreadthChartHost& host);

    ChartWindow& window() { return window_; }
    HWND handle() const { return window_.window(); }
    PricePaneState& paneState() { return paneState_; }

    // The burst files counted again for both models at the interval (the
    // counters zeroed by the caller).
    void LoadBurstFiles(int interval);

    // What a live update's CMD_REFRESH_NEWEST did to the chart.
    enum class NewestRedraw {
        kNothing,      // not the newest bar shown, or nothing moved
        kNewestBar,    // the newest price bar and volume line only
        kSegment,      // and the newest segment of both model lines
        kFullRepaint,  // the window invalidated: a scale changed, a bar rolled, another pane is shown
    };
    // CMD_REFRESH_NEWEST into dc, on the state and scales of the last repaint
    // (tests and timing programs draw on a surface of their own).
    NewestRedraw RefreshNewestInto(HDC dc);

private:
    // ChartContent.
    std::mutex& RecordLock() override;
    void Caption(char* out, size_t size) override;
    bool PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) override;
    SlotView Slots(const ChartWindowState& w, int clientWidth) override;
    bool DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) override;
    HPEN CrosshairPen() override;
    void RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) override;
    void TakeRefreshData() override;
    void EraseOverlay(HDC dc, const ChartGeometry& g) override;
    bool OverlayPossible() override { return false; }  // nothing in this program turns it on
    void ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) override;
    bool Loaded() override;
    void MoveBarCursor(HDC dc, ChartGeometry* g, bool right) override;
    TrendlineGestures& Gestures() override { return *this; }
    bool TrendlineMode() override;
    // TrendlineGestures, on the scale of the last repaint.
    bool Begin(int x, int y, int bar) override;
    void End(int x, int y, int bar) override;
    void EraseLast() override;

    // The columns a clipped repaint draws: only what can reach them.
    struct Columns {
        int left = 0;
        int right = 0;  // excluded
        bool Reached(int x, int before, int reach) const { return x + reach >= left && x - before - reach < right; }
    };

    // The shared price pane's context over the shown bar record.
    PricePaneContext PriceContext();
    TrendlineGeometry TrendlineScale();
    ModelPaneSettings ModelSettings() const;
    // The panes of the shown model as a repaint of that size would draw them.
    ModelPanes ShownModelPanes(int width, int plotHeight, int axisWidth, int topMargin);
    // Every pane into dc (the record lock held); `only`: a repaint clipped to
    // those columns, drawing what reaches them.
    bool DrawChart(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g, const RECT* only);
    void DrawModelPanes(HDC dc, const ModelPanes& panes, int width, int axisWidth, const Columns* only);
    void DrawVolumePane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                        ChartGeometry* g, const Columns* only = nullptr);
    void DrawBurstPane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                       ChartGeometry* g);
    // The newest segment of both model lines drawn again within the box of
    // the old and the new newest point (and of whatever the newest-bar
    // redraw touched): a repaint clipped to it, so its pixels are a full
    // repaint's.
    void DrawNewestModelSegment(HDC dc, const ChartWindowState& w, const ChartGeometry& g, const PaneBox& box);
    NewestRedraw Refresh(HDC dc, const ChartWindowState& w, ChartGeometry* g);

    // What the chart shows of the newest bar and the model, as the last
    // repaint or redraw drew it.
    struct Drawn {
        bool valid = false;
        int model = -1;
        int barRecord = -1;
        int width = 0;
        int height = 0;
        ModelPanes panes;
        // The newest bar of the shown bar record.
        double high = 0.0, low = 0.0, close = 0.0, volume = 0.0;
    };
    void StampNewestBar(Drawn* d);

    BreadthChartHost& host_;
    PricePaneState paneState_;
    Drawn drawn_;
    char shownCode_[8] = {};  // the IntervalCode of the view shown, for the time axis
    BurstFolder burstFolder_;
    BurstMessageBox burstBox_;
    ChartWindow window_;
};
