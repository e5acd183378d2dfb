/*
 * Wraps the shared trend-line routines for one chart window: the drawn line table with its drag
 * and stamp state, and the flat levels with their pens, all reached through a host instead of
 * program-wide objects. The constructor hooks the flat levels into the record, and the destructor
 * unhooks them before their pens are deleted. Alloc must run before Read and the mouse gestures do
 * anything, since each of those returns early while the table pointer is null. The gestures map
 * mouse positions onto the scale of the chart window's last repaint through Geometry.
 */
#include "trendline_feature.h"

#include "file_names.h"
#include "gdi_objects.h"
#include "tradeflow_chart.h"
#include "trendline_draw.h"

// Without settings in the context the scaler is 0.0f rather than any program-wide value; the bars
// shown and the right margin always come from the context.
TrendlineGeometry ChartTrendlineGeometry(const ChartGeometry& g, const ChartPaneContext& c) {
    const float scaler = c.settings != nullptr ? c.settings->priceScaler : 0.0f;
    return TrendlineGeometryOf(g, scaler, c.barsShown, c.rightMargin);
}

TradeflowTrendlinesFeature::TradeflowTrendlinesFeature(TradeflowTrendlinesHost& host) : host_(host) {
    // The record tells the flat trend lines when a new or cleared record drops them.
    host_.HookFlatTrendlines(&flat_);
}

// Unhooking comes first so the record holds no pointer to flat_ once it is gone; the host forgets
// it only while it is the one hooked.
TradeflowTrendlinesFeature::~TradeflowTrendlinesFeature() {
    host_.UnhookFlatTrendlines(&flat_);
    flat_.DeletePens();
}

bool TradeflowTrendlinesFeature::Alloc() {
    // Drag and stamp are reset with the new table so no gesture or stamp from an earlier table
    // carries over; false means AllocTrendlines gave no table.
    lines_.table = AllocTrendlines(kTrendlineCount);
    lines_.drag = TrendlineDrag{};
    lines_.stamp = TrendlineStamp{};
    host_.HookFlatTrendlines(&flat_);
    return lines_.table != nullptr;
}

// With the pointer reset, Read, Begin, End and EraseLast return early until the next Alloc.
void TradeflowTrendlinesFeature::Release() { lines_.table.reset(); }

void TradeflowTrendlinesFeature::Clear() {
    ClearTrendlines(lines_.table, kTrendlineCount);
    // An unfinished drag is dropped with the lines, so a later End has nothing to finish.
    lines_.drag = TrendlineDrag{};
}

void TradeflowTrendlinesFeature::DeleteLast() { DeleteLastTrendline(lines_.table); }

void TradeflowTrendlinesFeature::Write(const char* symbol, const char* intervalCode) {
    SaveTrendlines(lines_, host_.BaseFolder(), symbol, intervalCode);
}

bool TradeflowTrendlinesFeature::Read(const char* symbol, const char* intervalCode) {
    char path[kMaxPathChars];
    // The path lies under the host's base folder, built from symbol and interval code; a missing
    // table or a failed path build returns false without touching the lines.
    if (lines_.table == nullptr || !BuildTrendlinePath(host_.BaseFolder(), symbol, intervalCode, path, sizeof path)) return false;
    // The drag is cleared before reading so no half-drawn line survives into the lines just read.
    lines_.drag = TrendlineDrag{};
    return ReadTrendlineFile(path, lines_.table);
}

void TradeflowTrendlinesFeature::Reanchor(const ChartRecord& chart) { ReanchorTrendlines(host_.Feed(), lines_, &chart); }

void TradeflowTrendlinesFeature::Shift(const ChartRecord& chart) {
    ShiftTrendlinesOnNewBar(host_.Feed(), lines_, &chart);
}

void TradeflowTrendlinesFeature::FlatTrendlineDialog(HWND owner) { ShowFlatTrendlineSettings(owner, flat_, *this); }

void TradeflowTrendlinesFeature::DeleteFlatPens() { flat_.DeletePens(); }

void TradeflowTrendlinesFeature::StoreFlat(uint8_t* table) { flat_.Store(table); }

void TradeflowTrendlinesFeature::LoadFlat(const uint8_t* table) { flat_.Load(table); }

void TradeflowTrendlinesFeature::Draw(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) {
    // With no record the lines are drawn against a bar count of 0.
    const int bars = c.record != nullptr ? c.record->barCount : 0;
    ::DrawTrendlines(dc, lines_.table, ChartTrendlineGeometry(g, c), bars, chart, host_.Palette().trendlinePen.get());
}

void TradeflowTrendlinesFeature::DrawFlat(HDC dc, const ChartGeometry& g, const RECT& chart,
                                          const ChartPaneContext& c) {
    // No flat levels means no geometry is computed and nothing drawn.
    if (flat_.table().count == 0) return;
    ::DrawFlatTrendlines(dc, flat_, ChartTrendlineGeometry(g, c), chart);
}

TrendlineGeometry TradeflowTrendlinesFeature::Geometry() {
    // The chart window's current paint inputs supply the pane context, so a gesture uses the same
    // scale as the last repaint.
    const ChartPaintInputs in = host_.Chart().Inputs();
    return ChartTrendlineGeometry(host_.Chart().geometry(), in.panes);
}

bool TradeflowTrendlinesFeature::Begin(int x, int y, int bar) {
    // Without a table no gesture starts; otherwise the shared routine decides, given the pane
    // height and the record.
    if (lines_.table == nullptr) return false;
    return BeginTrendlineOnChart(host_.Feed(), lines_, x, y, bar, Geometry(), host_.Chart().state().paneHeight,
                                 &host_.Record());
}

void TradeflowTrendlinesFeature::End(int x, int y, int bar) {
    if (lines_.table == nullptr) return;
    EndTrendlineOnChart(host_.Feed(), lines_, x, y, bar, Geometry(), host_.Chart().state().paneHeight, &host_.Record());
}

void TradeflowTrendlinesFeature::EraseLast() {
    if (lines_.table == nullptr) return;
    WindowDC dc(host_.Chart().handle());
    // The erase draws straight onto a window DC of the chart window, with the palette's trend-line
    // pen.
    EraseLastTrendline(dc.get(), lines_.table, &lines_.drag, host_.Palette().trendlinePen.get());
}

// Any non-empty symbol counts; an empty one lets the dialog know there is nothing to save under.
bool TradeflowTrendlinesFeature::HasSymbol() { return host_.Symbol()[0] != '\0'; }

void TradeflowTrendlinesFeature::SaveSymbolSettings() { host_.WriteSymbolSettings(host_.Symbol()); }
