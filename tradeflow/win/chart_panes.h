// The trade-flow client's chart panes drawn with GDI: the shared price pane
// (price_pane.h) with bars coloured by flow, the up and down flow bars and the
// Sumbrook line, plus the incremental redraws of the newest bar and the
// keyboard bar cursor. The positions come from the portable scale code
// (price_scale.h, flow_scale.h); these functions only draw them.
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
#include "price_pane.h"
#include "price_scale.h"
#include "settings.h"
#include "volume_profile.h"

// State the panes keep between calls: the price pane's.
using ChartPaneState = PricePaneState;

// Everything the panes read besides their arguments.
struct ChartPaneContext {
    const ChartRecord* record = nullptr;
    // Scalers, display mode and trade filter, flip colours, volume on price,
    // cut-off, colours. The profile's bins in use are written back when a
    // build under absolute pricing counts them.
    TradeflowSettings* settings = nullptr;
    const TradeflowPalette* palette = nullptr;
    HFONT axisFont = nullptr;
    int barsShown = 400;
    int rightMargin = 0;
    const char* intervalCode = "1";
    bool flipTradesRemoved = true;
    // The moving-average overlay and its newest segment (nothing turns it on).
    bool movingAverageOverlay = false;
    ChartPaneState* state = nullptr;
};

// The shared price pane over a trade-flow pane context: the price bars
// coloured by flow (when flip colours is on), this program's palette, fonts
// and settings. Not copyable: the context points at its own pen source.
class FlowBarPens : public BarPenSource {
public:
    explicit FlowBarPens(const ChartPaneContext& c) : c_(c) {}
    HPEN PenFor(int bar) const override;

private:
    const ChartPaneContext& c_;
};
struct TradeflowPricePane {
    explicit TradeflowPricePane(const ChartPaneContext& c);
    TradeflowPricePane(const TradeflowPricePane&) = delete;
    TradeflowPricePane& operator=(const TradeflowPricePane&) = delete;
    FlowBarPens pens;
    PricePaneContext context;
};

// The price pane's operations on a trade-flow pane context.
void DrawPricePane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight, int axisWidth,
                   int topMargin, ChartGeometry* g, bool gridOn, bool separatorsOn, HDC dc);
void DrawPriceTicks(const ChartPaneContext& c, const ChartGeometry& g, int clientWidth, int axisWidth, int topMargin,
                    HDC dc);
void UpdateNewestPriceBar(const ChartPaneContext& c, ChartGeometry* g, HDC dc);
void MoveBarCursor(const ChartPaneContext& c, ChartGeometry* g, bool right, HDC dc);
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
