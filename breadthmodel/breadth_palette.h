// The chart palette of the breadth-model client as data: its pens and brushes
// (indices into the palette's arrays), which colour setting makes each, with
// which style and width, and which COLORDIALOG button edits it.
//
// Pens are one pixel wide except the price-bar pen (bar width) and the volume
// pen (volume width). The dash-style pens (grid line, separator, crosshair,
// price average, fast grid, slow grid) take the pen-style setting; the two
// signal-threshold pens and the price-pane line pen are re-made, solid, with
// them. Every colour with a button has a brush for its swatch; the two fill
// colours, the four strip colours and the three data-box colours have brushes
// only.
#pragma once

#include <cstdint>

#include "breadth_settings.h"
#include "palette_spec.h"

enum BreadthPen : int16_t {
    kBackgroundPen,
    kPriceBarPen,
    kClosePen,
    kVolumePen,
    kGridPen,        // time-axis ticks
    kGridLinePen,    // price ticks and the price axis: dash style
    kLegendTextPen,  // not drawn with
    kTimeTextPen,    // not drawn with
    kCrosshairPen,   // dash style
    kTrendlinePen,
    kSeparatorPen,  // dash style
    kSigThresUpPen,
    kSigThresDownPen,
    kPriceAveragePen,  // dash style
    kFastOutlinePen,
    kFastLinePen,
    kFastGridPen,    // dash style
    kFastSignalPen,  // not drawn with
    kSlowOutlinePen,
    kSlowLinePen,
    kSlowGridPen,  // dash style
    kSlowSignalPen,
    kTopBottom1Pen,
    kTopBottom2Pen,
    kSpreadSignalPen,
    kVolumeOnPricePen,
    kPriceLinePen,  // the price pane's line of field 28
    kStateUp1Pen,   // model-pane state colours
    kStateUp2Pen,
    kStateDown1Pen,
    kStateDown2Pen,
    kStateOther1Pen,
    kStateOther2Pen,
    kModelPanePen,  // fixed 192, 192, 192
    kBreadthPenCount
};

enum BreadthBrush : int16_t {
    kBackgroundBrush,
    kPriceBarBrush,
    kCloseBrush,
    kVolumeBrush,
    kGridBrush,
    kLegendTextBrush,
    kTimeTextBrush,
    kCrosshairBrush,
    kTrendlineBrush,
    kStripSwatchBrush,  // the strip background's swatch
    kStripBackBrush,    // the strip's background
    kStripLabelTextBrush,
    kStripFieldBackBrush,
    kStripFieldTextBrush,
    kSeparatorBrush,
    kSigThresUpBrush,
    kSigThresDownBrush,
    kPriceAverageBrush,
    kFastOutlineBrush,
    kFastFillBrush,
    kFastLineBrush,
    kFastGridBrush,
    kFastSignalBrush,
    kSlowOutlineBrush,
    kSlowFillBrush,
    kSlowLineBrush,
    kSlowGridBrush,
    kSlowSignalBrush,
    kTopBottom1Brush,
    kTopBottom2Brush,
    kSpreadSignalBrush,
    kVolumeOnPriceBrush,
    kDataBoxBackBrush,
    kDataBoxForeBrush,
    kDataBoxTextBrush,
    kStateUp1Brush,
    kStateUp2Brush,
    kStateDown1Brush,
    kStateDown2Brush,
    kStateOther1Brush,
    kStateOther2Brush,
    kModelPaneBrush,   // fixed 192, 192, 192
    kClockStaleBrush,  // fixed 200, 0, 0: the strip's clock field
    kClockFreshBrush,  // fixed 0, 200, 0
    kStripGreyBrush,   // fixed 160, 160, 160
    kBreadthBrushCount
};

constexpr uint32_t kModelPaneColour = Rgb(192, 192, 192);
constexpr uint32_t kClockStaleColour = Rgb(200, 0, 0);
constexpr uint32_t kClockFreshColour = Rgb(0, 200, 0);
constexpr uint32_t kStripGreyColour = Rgb(160, 160, 160);

const PaletteTable<BreadthSettings>& BreadthPaletteTable();

// The pen widths of the palette: the settings', or one pixel each while
// COLORDIALOG is open (its Set buttons re-make the price-bar and volume pens
// one pixel wide; its Ok makes the main window re-make them at their widths).
PenWidths BreadthPenWidths(const BreadthSettings& s, bool colourDialogOpen);
