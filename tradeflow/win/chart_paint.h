// The chart window's drawing passes: the full repaint of every pane, the data
// box, and the incremental commands that draw straight onto the window
// (newest bar, overlay, grid); and the chart window's content drawn through
// them.
//
// The caller holds the record lock around each of these calls: they read the
// ChartRecord that the feed threads change.
#pragma once

#include <windows.h>

#include "chart_cursor.h"
#include "chart_geometry.h"
#include "chart_panes.h"
#include "chart_window.h"

// Panes of other features that the full repaint draws in their place. The
// defaults draw nothing; the burst and trend-line code override them.
class ChartOverlayPanes {
public:
    virtual ~ChartOverlayPanes() = default;
    // While the bursts are shown, after the price pane.
    virtual void DrawBurstPane(const ChartPaneContext& /*c*/, int /*lastBarShown*/, int /*clientWidth*/,
                               int /*plotHeight*/, int /*axisWidth*/, int /*topMargin*/, const ChartGeometry& /*g*/,
                               HDC /*dc*/) {}
    // Drawn trend lines and flat trend lines (each only when it has lines).
    virtual void DrawTrendlines(const ChartPaneContext& /*c*/, HDC /*dc*/, const ChartGeometry& /*g*/,
                                const RECT& /*chart*/) {}
    virtual void DrawFlatTrendlines(const ChartPaneContext& /*c*/, HDC /*dc*/, const ChartGeometry& /*g*/,
                                    const RECT& /*chart*/) {}
};

// What one repaint draws from besides the panes' context.
struct ChartPaintInputs {
    ChartPaneContext panes;
    int lastBarShown = 0;
    bool chartLoaded = false;
    bool upDownBars = true;          // menu 40006
    bool burstsOn = false;           // the strip's "Bursts" box
    bool streamingInterest = false;  // the flow panes need live series
    bool gridOn = false;
    bool separatorsOn = true;
    int interval = 1;  // minutes; 1000 daily, 10000 weekly (data-box width)
    HFONT dataBoxFont = nullptr;
    ChartOverlayPanes* overlays = nullptr;  // null: none
};

// The slot arithmetic of the mouse for a client width read now.
SlotView ChartSlotView(const ChartPaintInputs& in, const ChartWindowState& w, int clientWidth);

// Every pane into dc (a width x height surface) in order: background; for a
// loaded chart the up/down bars, price pane, burst pane, Sumbrook line and
// trend lines. Records the chart rectangle and the pane sizes in w and fills
// the geometry. True when a loaded chart was drawn.
bool PaintPanesInto(HDC dc, int width, int height, const ChartPaintInputs& in, ChartWindowState* w, ChartGeometry* g);
// The data box of bar `bar` with the crosshair at row y.
bool BuildDataBox(const ChartPaintInputs& in, int bar, int y, const ChartWindowState& w, const ChartGeometry& g,
                  DataBoxText* out);

// CMD_REFRESH_NEWEST on the window's DC: the newest up/down pair and price bar,
// only while the newest bar is the last bar shown of a drawn chart.
void RefreshNewestOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, ChartGeometry* g);
// CMD_ERASE_OVERLAY: the overlay's newest segment erased (overlay on only).
void EraseOverlayOnWindow(HDC dc, const ChartPaintInputs& in, const ChartGeometry& g);
// Command 40005: the tick lines of the last repaint's scale added or removed
// by XOR (loaded chart only).
void ToggleGridOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, const ChartGeometry& g);

// The shared chart window's content drawn from the inputs of one repaint:
// the panes, the data box, the slot arithmetic and the commands on the
// window's DC. The program's chart says where the inputs, the record lock,
// the caption and the trend-line gestures come from.
class ChartPaintContent : public ChartContent {
public:
    // What a repaint draws from now.
    virtual ChartPaintInputs Inputs() = 0;

    bool PaintPanes(HDC dc, int width, int height, ChartWindowState* w, ChartGeometry* g) override;
    SlotView Slots(const ChartWindowState& w, int clientWidth) override;
    bool DataBox(int bar, int y, const ChartWindowState& w, const ChartGeometry& g, DataBoxText* out) override;
    HPEN CrosshairPen() override;
    void RefreshNewest(HDC dc, const ChartWindowState& w, ChartGeometry* g) override;
    void EraseOverlay(HDC dc, const ChartGeometry& g) override;
    void ToggleGrid(HDC dc, const ChartWindowState& w, const ChartGeometry& g) override;
    void MoveBarCursor(HDC dc, ChartGeometry* g, bool right) override;
};
