// The chart window's drawing passes: the full repaint of every pane into the
// back buffer, the crosshair with its data box, and the incremental commands
// that draw straight onto the window (newest bar, overlay, grid).
//
// The caller holds the record lock around each of these calls: they read the
// ChartRecord that the feed threads change.
#pragma once

#include <windows.h>

#include "chart_cursor.h"
#include "chart_geometry.h"
#include "chart_panes.h"
#include "chart_window.h"
#include "offscreen_bitmap.h"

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
// The panes, then, when the crosshair is on, the crosshair and data box.
void PaintChartInto(HDC dc, int width, int height, const ChartPaintInputs& in, ChartWindowState* w, ChartGeometry* g);
// The data box of bar `bar` with the crosshair at row y.
bool BuildDataBox(const ChartPaintInputs& in, int bar, int y, const ChartWindowState& w, const ChartGeometry& g,
                  DataBoxText* out);
// The full repaint of the window: the client rectangle into w.chart, every
// pane into the back buffer, then one copy to the window.
void RepaintChart(HWND window, OffscreenBitmap* back, const ChartPaintInputs& in, ChartWindowState* w,
                  ChartGeometry* g);

// The crosshair and the data box of the bar under it (the crosshair x is put
// on the slot grid and stored). The data-box font is put back before return.
void DrawCrosshairAndDataBox(HDC dc, const ChartPaintInputs& in, ChartWindowState* w, const ChartGeometry& g);

// CMD_REFRESH_NEWEST on the window's DC: the newest up/down pair and price bar,
// only while the newest bar is the last bar shown of a drawn chart.
void RefreshNewestOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, ChartGeometry* g);
// CMD_ERASE_OVERLAY: the overlay's newest segment erased (overlay on only).
void EraseOverlayOnWindow(HDC dc, const ChartPaintInputs& in, const ChartGeometry& g);
// Command 40005: the tick lines of the last repaint's scale added or removed
// by XOR (loaded chart only).
void ToggleGridOnWindow(HDC dc, const ChartPaintInputs& in, const ChartWindowState& w, const ChartGeometry& g);
