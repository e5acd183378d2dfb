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
#include "chart_window.h"
#include "price_pane.h"
#include "trendline_steps.h"

class BreadthMainWindow;

class BreadthChart : private ChartContent, private TrendlineGestures {
public:
    explicit BreadthChart(BreadthMainWindow& main);

    ChartWindow& window() { return window_; }
    HWND handle() const { return window_.window(); }
    PricePaneState& paneState() { return paneState_; }

    // The burst files counted again for both models at the interval (the
    // counters zeroed by the caller).
    void LoadBurstFiles(int interval);

    // The whole repaint into dc, as the window's WM_PAINT draws it (tests and
    // timing programs call it on a surface of their own).
    bool Paint(HDC dc, int width, int height);

private:
    // ChartContent.
    std::mutex& RecordLock() override;
    void Caption(char* out, size_t size) override;
    bool PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) override;
    SlotView Slots(const ChartWindowState& w, int clientWidth) override;
    bool DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) override;
    HPEN CrosshairPen() override;
    void RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) override;
    void EraseOverlay(HDC dc, const ChartGeometry& g) override;
    void ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) override;
    bool Loaded() override;
    void MoveBarCursor(HDC dc, ChartGeometry* g, bool right) override;
    TrendlineGestures& Gestures() override { return *this; }
    bool TrendlineMode() override;
    // TrendlineGestures, on the scale of the last repaint.
    bool Begin(int x, int y, int bar) override;
    void End(int x, int y, int bar) override;
    void EraseLast() override;

    // The shared price pane's context over the shown bar record.
    PricePaneContext PriceContext();
    TrendlineGeometry TrendlineScale();
    void DrawModelPanes(HDC dc, int width, int plotHeight, int axisWidth, int topMargin);
    void DrawVolumePane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                        ChartGeometry* g);
    void DrawBurstPane(HDC dc, int lastBarShown, int width, int plotHeight, int axisWidth, int topMargin,
                       ChartGeometry* g);
    // The shown model's newest values as the last repaint drew them: a live
    // update that changes them repaints the chart, since the model lines'
    // scales follow every visible value.
    struct ModelStamp {
        int model = -1;
        int barCount = 0;
        double slope = 0.0;
        double value = 0.0;
        bool operator==(const ModelStamp& o) const {
            return model == o.model && barCount == o.barCount && slope == o.slope && value == o.value;
        }
    };
    ModelStamp CurrentModelStamp();

    BreadthMainWindow& main_;
    PricePaneState paneState_;
    ModelStamp painted_;
    char shownCode_[8] = {};  // the IntervalCode of the view shown, for the time axis
    BurstFolder burstFolder_;
    BurstMessageBox burstBox_;
    ChartWindow window_;
};
