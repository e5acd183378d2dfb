// The price pane of both programs' chart windows, drawn with GDI: price bars
// with their close marks, the moving-average overlay, the volume-on-price
// profile, the time and price axes, the tick lines and the date separators,
// plus the incremental redraw of the newest bar and the keyboard bar cursor.
// The positions and texts come from the portable scale code (price_scale.h,
// chart_axes.h, volume_profile.h); these functions only draw them.
//
// What differs between the programs comes in the context: the bars (a view
// of either program's record), the pens and colours of its palette, the pen
// of each price bar, the axis font height and the row of the price labels.
//
// Every function puts back what it selected into the DC (pens, fonts) and the
// pen mode it changed. The caller holds its record lock while any of them
// reads the bars.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "bar_series.h"
#include "chart_axes.h"
#include "chart_geometry.h"
#include "price_scale.h"
#include "volume_profile.h"

// What the price pane keeps between calls.
struct PricePaneState {
    VolumeProfile profile;
    // Rows just above the high and just below the low of the newest bar as
    // UpdateNewestPriceBar last drew it, so the next update can erase it.
    float newestExtentTop = 0.0f;
    float newestExtentBottom = 0.0f;
};

struct PricePanePens {
    HPEN priceBar = nullptr;
    HPEN close = nullptr;
    HPEN movingAverage = nullptr;
    HPEN background = nullptr;  // erases the newest bar before it is drawn again
    HPEN timeAxis = nullptr;    // the time axis' frame and ticks
    HPEN gridLine = nullptr;    // price tick lines and price-axis ticks (XOR)
    HPEN separator = nullptr;
    HPEN volumeOnPrice = nullptr;
    HPEN cursor = nullptr;  // the bar under the keyboard cursor
};

// The pen of price bar i, for a program that colours its bars; without one
// every bar takes the price-bar pen.
class BarPenSource {
public:
    virtual ~BarPenSource() = default;
    virtual HPEN PenFor(int bar) const = 0;
};

struct PricePaneContext {
    BarSeries bars;
    const double* movingAverage = nullptr;
    int movingAverageLength = 50;
    bool movingAverageOverlay = false;  // nothing in either program turns it on
    float priceScaler = 0.7f;
    int barsShown = 400;
    int rightMargin = 0;
    const char* intervalCode = "1";
    // Volume on price: on, absolute pricing, and the bins in use (written back
    // when an absolute build counts them).
    bool volumeOnPriceOn = false;
    bool absolutePricing = false;
    int32_t* volumeOnPriceBins = nullptr;
    PricePanePens pens;
    COLORREF backgroundColour = RGB(0, 0, 0);
    COLORREF legendTextColour = RGB(255, 255, 255);
    COLORREF timeTextColour = RGB(255, 255, 255);
    HFONT axisFont = nullptr;
    int axisFontHeight = 12;   // the time axis' band is this high
    int priceLabelOffset = 4;  // a price label sits this far above its tick row
    TimeAxisStyle timeAxis;    // the program's clock and date rules
    const BarPenSource* barPens = nullptr;
    PricePaneState* state = nullptr;
    // A repaint clipped to this rectangle (null: the whole pane): bars whose
    // strokes cannot reach it and axes outside it are left out, which changes
    // no pixel inside it; the scales still follow every visible bar.
    const RECT* within = nullptr;
};

// The whole price pane: bars, profile (volume on price on), time axis, price
// axis, grid ticks (grid on), then the geometry, then separators (on).
void DrawPricePane(const PricePaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc);
void DrawSeparators(const PricePaneContext& c, int first, int last, const ChartGeometry& g, HDC dc);
// Tick lines across the plot, drawn by XOR: drawing them twice removes them.
void DrawPriceTicks(const PricePaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                    int clientWidth, int axisWidth, int topMargin, HDC dc);
void DrawPriceAxis(const PricePaneContext& c, float top, float bottom, float plotHeight, float pixelsPerPrice,
                   int clientWidth, int axisWidth, int topMargin, bool decimals, HDC dc);
void DrawTimeAxis(const PricePaneContext& c, VisibleBars bars, int clientWidth, int plotHeight, int axisWidth,
                  int topMargin, HDC dc);
void DrawVolumeOnPrice(const PricePaneContext& c, float bottom, float plotHeight, float pixelsPerPrice, int clientWidth,
                       int topMargin, HDC dc);

// On the window, after a live update: erase and redraw the newest bar and,
// while the profile is on, recount and redraw it, on the last repaint's scale.
void UpdateNewestPriceBar(const PricePaneContext& c, ChartGeometry* g, HDC dc);
// One bar left (right false) or right; the bar left behind is drawn plainly
// again, the new one with the cursor pen.
void MoveBarCursor(const PricePaneContext& c, ChartGeometry* g, bool right, HDC dc);
// The moving-average overlay's newest segment, drawn or erased; nothing
// while the overlay is off.
void DrawNewestOverlaySegment(const PricePaneContext& c, const ChartGeometry& g, bool erase, HDC dc);

// --- Drawing helpers both programs' panes use --------------------------------

// Line segments drawn in one PolyPolyline call. Each segment leaves out its
// end pixel, exactly as MoveToEx and LineTo would.
class Segments {
public:
    void Add(int x0, int y0, int x1, int y1);
    // Draws what was added with the pen (null: the DC's current pen) and
    // starts again.
    void Flush(HDC dc, HPEN pen);

private:
    std::vector<POINT> points_;
    std::vector<DWORD> counts_;
};

void DrawLine(HDC dc, int x0, int y0, int x1, int y1);

// Puts the DC's pen mode back at the end of a scope.
class PenMode {
public:
    PenMode(HDC dc, int mode) : dc_(dc), previous_(SetROP2(dc, mode)) {}
    ~PenMode() { SetROP2(dc_, previous_ != 0 ? previous_ : R2_COPYPEN); }
    PenMode(const PenMode&) = delete;
    PenMode& operator=(const PenMode&) = delete;

private:
    HDC dc_;
    int previous_;
};
