// The chart window's panes drawn with GDI: price bars and axes, tick lines,
// date separators, the volume-on-price profile, the up and down flow bars and
// the Sumbrook line, plus the incremental redraws of the newest bar and the
// keyboard bar cursor. The positions and texts come from the portable
// scale code (price_scale.h, chart_axes.h, flow_scale.h, volume_profile.h);
// these functions only draw them.
//
// Every function puts back what it selected into the DC (pens, fonts) and the
// pen mode it changed, so the DC can go to the next routine as it came.
// The caller holds the record lock while any of them reads the ChartRecord.
#pragma once

#include <windows.h>

#include <cstdint>

#include "chart_geometry.h"
#include "chart_record.h"
#include "palette.h"
#include "price_scale.h"
#include "settings.h"
#include "volume_profile.h"

// State the panes keep between calls.
struct ChartPaneState {
    VolumeProfile profile;
    // Rows just above the high and just below the low of the newest bar as
    // UpdateNewestPriceBar last drew it, so the next update can erase it.
    float newestExtentTop = 0.0f;
    float newestExtentBottom = 0.0f;
};

// Everything the panes read besides their arguments.
struct ChartPaneContext {
    const ChartRecord* record = nullptr;
    // Scalers, display mode and trade filter, flip colours, volume on price,
    // cut-off, colours. The profile's bins in use are written back when a
    // build under absolute pricing counts them.
    TradeflowSettings* settings = nullptr;
    const ChartPalette* palette = nullptr;
    HFONT axisFont = nullptr;
    int barsShown = 400;
    int rightMargin = 0;
    const char* intervalCode = "1";
    bool flipTradesRemoved = true;
    // The moving-average overlay and its newest segment (nothing turns it on).
    bool movingAverageOverlay = false;
    ChartPaneState* state = nullptr;
};

// The whole price pane: bars, profile (volume on price on), time axis, price
// axis, grid ticks (grid on), then the geometry, then separators (on).
void DrawPricePane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc);
void DrawSeparators(const ChartPaneContext& c, int first, int last, int clientWidth, int plotHeight, int axisWidth,
                    int topMargin, const ChartGeometry& g, HDC dc);
// Tick lines across the plot, drawn by XOR: drawing them twice removes them.
void DrawPriceTicks(const ChartPaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                    int clientWidth, int axisWidth, int topMargin, HDC dc);
void DrawPriceAxis(const ChartPaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                   int clientWidth, int axisWidth, int topMargin, bool decimals, HDC dc);
void DrawTimeAxis(const ChartPaneContext& c, VisibleBars bars, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc);
void DrawVolumeOnPrice(const ChartPaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                       int clientWidth, int topMargin, HDC dc);

// On the window, after a live update: erase and redraw the newest bar and,
// by setting, recount and redraw the profile, on the last repaint's scale.
void UpdateNewestPriceBar(const ChartPaneContext& c, ChartGeometry* g, int axisWidth, HDC dc);
// One bar left (right false) or right; the bar left behind is drawn plainly
// again, the new one with the cursor pen.
void MoveBarCursor(const ChartPaneContext& c, ChartGeometry* g, bool right, HDC dc);
// The moving-average overlay's newest segment, drawn or erased; nothing
// while the overlay is off.
void DrawNewestOverlaySegment(const ChartPaneContext& c, const ChartGeometry& g, bool erase, HDC dc);

// Up and down flow bars of the display mode and trade filter; fills the
// flow-pane fields of the geometry.
void DrawUpDownBars(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                    int topMargin, ChartGeometry* g, HDC dc);
// The newest pair on the last drawing's scale, or the whole pane again when
// the pair outgrew it.
void UpdateNewestUpDownBar(const ChartPaneContext& c, ChartGeometry* g, int clientWidth, int plotHeight, int axisWidth,
                           int topMargin, HDC dc);
// The Sumbrook line (when on) over the price bars, on a scale of its own.
void DrawModeCurves(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                    int topMargin, HDC dc);
