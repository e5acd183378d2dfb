/*
 * The chart palette of the breadth client is held as one constexpr table. Each colour entry names
 * the settings member that sets the colour, its COLORDIALOG button id (0 when it has none), a flag
 * set only for the four strip colours, two pen slots and two brush slots. The fixed arrays give
 * pens and brushes constant colours. A compile-time check ties the table to the pen and brush
 * enums. At run time the code only hands out the table and the pen widths.
 */
#include "breadth_palette.h"

#include "breadthmodel/settings_dialogs_ids.h"

namespace {

using S = BreadthSettings;
using Colour = PaletteColour<S>;

// Fills a brush slot that the entry does not use.
constexpr int16_t kNone = kNoPaletteObject;
// Fills a pen slot that the entry does not use; most entries leave their second pen slot empty.
constexpr PalettePen kNoPen = kNoPalettePen;

// A solid pen whose width comes from a setting rather than one pixel; its last field is false, so
// it is not re-made along with the dash-style pens.
constexpr PalettePen WidthPen(int16_t pen, PenWidthSource width) { return {pen, PenStyleSource::kSolid, width, false}; }
// Solid, but re-made whenever the dash-style pens are.
constexpr PalettePen SolidWithDashPens(int16_t pen) {
    return {pen, PenStyleSource::kSolid, PenWidthSource::kOnePixel, true};
}

// Slot order in each entry is: member, button, strip flag, {first pen, second pen}, {first brush,
// second brush}. Only two entries use a second slot. The grid colour makes both the solid
// time-axis pen and the dash-style price-tick pen, and the strip background makes both its swatch
// brush and the strip's own background brush.
constexpr Colour kColours[] = {
    {&S::graphBackColor, IDC_VCOLOR_GRAPH_BACK, false, {SolidPen(kBackgroundPen), kNoPen}, {kBackgroundBrush, kNone}},
    {&S::priceBarColor,
     IDC_VCOLOR_PRICE_BARS,
     false,
     {WidthPen(kPriceBarPen, PenWidthSource::kBarWidth), kNoPen},
     {kPriceBarBrush, kNone}},
    {&S::priceCloseColor, IDC_VCOLOR_PRICE_CLOSE, false, {SolidPen(kClosePen), kNoPen}, {kCloseBrush, kNone}},
    {&S::volumeColor,
     IDC_VCOLOR_VOLUME,
     false,
     {WidthPen(kVolumePen, PenWidthSource::kVolumeWidth), kNoPen},
     {kVolumeBrush, kNone}},
    {&S::gridColor, IDC_VCOLOR_GRID, false, {SolidPen(kGridPen), DashStylePen(kGridLinePen)}, {kGridBrush, kNone}},
    {&S::legendTextColor, IDC_VCOLOR_LEGEND_TEXT, false, {SolidPen(kLegendTextPen), kNoPen}, {kLegendTextBrush, kNone}},
    {&S::timeTextColor, IDC_VCOLOR_TIME_TEXT, false, {SolidPen(kTimeTextPen), kNoPen}, {kTimeTextBrush, kNone}},
    {&S::crosshairColor, IDC_VCOLOR_CROSSHAIR, false, {DashStylePen(kCrosshairPen), kNoPen}, {kCrosshairBrush, kNone}},
    {&S::trendlineColor, IDC_VCOLOR_TRENDLINE, false, {SolidPen(kTrendlinePen), kNoPen}, {kTrendlineBrush, kNone}},
    {&S::stripBackColor, IDC_VCOLOR_STRIP_BACK, true, {kNoPen, kNoPen}, {kStripSwatchBrush, kStripBackBrush}},
    {&S::stripLabelTextColor, IDC_VCOLOR_STRIP_LEGEND, true, {kNoPen, kNoPen}, {kStripLabelTextBrush, kNone}},
    {&S::stripFieldBackColor, IDC_VCOLOR_STRIP_TEXT_BACK, true, {kNoPen, kNoPen}, {kStripFieldBackBrush, kNone}},
    {&S::stripFieldTextColor, IDC_VCOLOR_STRIP_TEXT, true, {kNoPen, kNoPen}, {kStripFieldTextBrush, kNone}},
    {&S::separatorColor, IDC_VCOLOR_SEPARATOR, false, {DashStylePen(kSeparatorPen), kNoPen}, {kSeparatorBrush, kNone}},
    {&S::sigThresUpColor,
     IDC_VCOLOR_SIG_THRES_UP,
     false,
     {SolidWithDashPens(kSigThresUpPen), kNoPen},
     {kSigThresUpBrush, kNone}},
    {&S::sigThresDownColor,
     IDC_VCOLOR_SIG_THRES_DOWN,
     false,
     {SolidWithDashPens(kSigThresDownPen), kNoPen},
     {kSigThresDownBrush, kNone}},
    {&S::priceAverageColor,
     IDC_VCOLOR_PRICE_AVERAGE,
     false,
     {DashStylePen(kPriceAveragePen), kNoPen},
     {kPriceAverageBrush, kNone}},
    {&S::fastOutlineColor,
     IDC_VCOLOR_FAST_OUTLINE,
     false,
     {SolidPen(kFastOutlinePen), kNoPen},
     {kFastOutlineBrush, kNone}},
    {&S::fastFillColor, IDC_VCOLOR_FAST_FILL, false, {kNoPen, kNoPen}, {kFastFillBrush, kNone}},
    {&S::fastLineColor, IDC_VCOLOR_FAST_LINE, false, {SolidPen(kFastLinePen), kNoPen}, {kFastLineBrush, kNone}},
    {&S::fastGridColor, IDC_VCOLOR_FAST_GRID, false, {DashStylePen(kFastGridPen), kNoPen}, {kFastGridBrush, kNone}},
    {&S::fastSignalColor, IDC_VCOLOR_FAST_SIGNAL, false, {SolidPen(kFastSignalPen), kNoPen}, {kFastSignalBrush, kNone}},
    {&S::slowOutlineColor,
     IDC_VCOLOR_SLOW_OUTLINE,
     false,
     {SolidPen(kSlowOutlinePen), kNoPen},
     {kSlowOutlineBrush, kNone}},
    {&S::slowFillColor, IDC_VCOLOR_SLOW_FILL, false, {kNoPen, kNoPen}, {kSlowFillBrush, kNone}},
    {&S::slowLineColor, IDC_VCOLOR_SLOW_LINE, false, {SolidPen(kSlowLinePen), kNoPen}, {kSlowLineBrush, kNone}},
    {&S::slowGridColor, IDC_VCOLOR_SLOW_GRID, false, {DashStylePen(kSlowGridPen), kNoPen}, {kSlowGridBrush, kNone}},
    {&S::slowSignalColor, IDC_VCOLOR_SLOW_SIGNAL, false, {SolidPen(kSlowSignalPen), kNoPen}, {kSlowSignalBrush, kNone}},
    {&S::marker1Color, IDC_VCOLOR_TOP_BOTTOM_1, false, {SolidPen(kTopBottom1Pen), kNoPen}, {kTopBottom1Brush, kNone}},
    {&S::marker2Color, IDC_VCOLOR_TOP_BOTTOM_2, false, {SolidPen(kTopBottom2Pen), kNoPen}, {kTopBottom2Brush, kNone}},
    {&S::spreadSignalColor,
     IDC_VCOLOR_SPREAD_SIGNAL,
     false,
     {SolidPen(kSpreadSignalPen), kNoPen},
     {kSpreadSignalBrush, kNone}},
    {&S::volumeOnPriceColor,
     IDC_VCOLOR_VOLUME_ON_PRICE,
     false,
     {SolidPen(kVolumeOnPricePen), kNoPen},
     {kVolumeOnPriceBrush, kNone}},
    {&S::dataBoxBackColor, IDC_VCOLOR_DATABOX_BACK, false, {kNoPen, kNoPen}, {kDataBoxBackBrush, kNone}},
    {&S::dataBoxForeColor, IDC_VCOLOR_DATABOX_FORE, false, {kNoPen, kNoPen}, {kDataBoxForeBrush, kNone}},
    {&S::dataBoxTextColor, IDC_VCOLOR_DATABOX_TEXT, false, {kNoPen, kNoPen}, {kDataBoxTextBrush, kNone}},
    // Colours without a button.
    {&S::overlayLine2Color, 0, false, {SolidWithDashPens(kPriceLinePen), kNoPen}, {kNone, kNone}},
    {&S::compressLongColor, 0, false, {SolidPen(kStateUp1Pen), kNoPen}, {kStateUp1Brush, kNone}},
    {&S::risingColor, 0, false, {SolidPen(kStateUp2Pen), kNoPen}, {kStateUp2Brush, kNone}},
    {&S::compressShortColor, 0, false, {SolidPen(kStateDown1Pen), kNoPen}, {kStateDown1Brush, kNone}},
    {&S::fallingColor, 0, false, {SolidPen(kStateDown2Pen), kNoPen}, {kStateDown2Brush, kNone}},
    {&S::compressFlatColor, 0, false, {SolidPen(kStateOther1Pen), kNoPen}, {kStateOther1Brush, kNone}},
    {&S::flatColor, 0, false, {SolidPen(kStateOther2Pen), kNoPen}, {kStateOther2Brush, kNone}},
};

// The model pane colour makes both a pen and a brush, so it is listed in each fixed array.
constexpr PaletteFixed kFixedPens[] = {{kModelPanePen, kModelPaneColour}};
constexpr PaletteFixed kFixedBrushes[] = {
    {kModelPaneBrush, kModelPaneColour},
    {kClockStaleBrush, kClockStaleColour},
    {kClockFreshBrush, kClockFreshColour},
    {kStripGreyBrush, kStripGreyColour},
};

// Entry counts come from sizeof, and the totals come from the enums' count members. This lets the
// soundness check see every index.
constexpr PaletteTable<S> kTable = {
    kColours,         sizeof kColours / sizeof kColours[0],
    kFixedPens,       sizeof kFixedPens / sizeof kFixedPens[0],
    kFixedBrushes,    sizeof kFixedBrushes / sizeof kFixedBrushes[0],
    kBreadthPenCount, kBreadthBrushCount,
};
// The build fails unless PaletteTableIsSound accepts the table; its message requires that every
// pen and brush be made by one entry. A pen or brush added to the enums must therefore get an
// entry here.
static_assert(PaletteTableIsSound(kTable), "every pen and brush is made by one entry");

}  // namespace

// Returns the namespace-scope constexpr table, so the reference stays valid for the life of the
// program.
const PaletteTable<BreadthSettings>& BreadthPaletteTable() { return kTable; }

// Starts from a default-constructed PenWidths and copies the two widths only while the colour
// dialog is closed; while it is open, the defaults are returned.
PenWidths BreadthPenWidths(const BreadthSettings& s, bool colourDialogOpen) {
    PenWidths w;
    if (!colourDialogOpen) {
        w.barWidth = s.barWidth;
        w.volumeWidth = s.volumeWidth;
    }
    return w;
}
