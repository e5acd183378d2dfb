#include "trendline_feature.h"

#include "file_names.h"
#include "gdi_objects.h"
#include "main_window.h"
#include "trendline_draw.h"

TrendlineGeometry ChartTrendlineGeometry(const ChartGeometry& g, const ChartPaneContext& c) {
    const float scaler = c.settings != nullptr ? c.settings->priceScaler : 0.0f;
    return TrendlineGeometryOf(g, scaler, c.barsShown, c.rightMargin);
}

TradeflowTrendlinesFeature::TradeflowTrendlinesFeature(MainWindow& main) : main_(main) {
    // The record tells the flat trend lines when a new or cleared record drops them.
    main_.record.flatTrendlines = &flat_;
}

TradeflowTrendlinesFeature::~TradeflowTrendlinesFeature() {
    if (main_.record.flatTrendlines == &flat_) main_.record.flatTrendlines = nullptr;
    flat_.DeletePens();
}

bool TradeflowTrendlinesFeature::Alloc() {
    lines_.table = AllocTrendlines(kTrendlineCount);
    lines_.drag = TrendlineDrag{};
    lines_.stamp = TrendlineStamp{};
    main_.record.flatTrendlines = &flat_;
    return lines_.table != nullptr;
}

void TradeflowTrendlinesFeature::Release() { lines_.table.reset(); }

void TradeflowTrendlinesFeature::Clear() {
    ClearTrendlines(lines_.table, kTrendlineCount);
    lines_.drag = TrendlineDrag{};
}

void TradeflowTrendlinesFeature::DeleteLast() { DeleteLastTrendline(lines_.table); }

void TradeflowTrendlinesFeature::Write(const char* symbol, const char* intervalCode) {
    SaveTrendlines(lines_, symbol, intervalCode);
}

bool TradeflowTrendlinesFeature::Read(const char* symbol, const char* intervalCode) {
    char path[kMaxPathChars];
    if (lines_.table == nullptr || !BuildTrendlinePath(symbol, intervalCode, path, sizeof path)) return false;
    lines_.drag = TrendlineDrag{};
    return ReadTrendlineFile(path, lines_.table);
}

void TradeflowTrendlinesFeature::Reanchor(const ChartRecord& chart) { ReanchorTrendlines(main_.feed, lines_, &chart); }

void TradeflowTrendlinesFeature::Shift(const ChartRecord& chart) {
    ShiftTrendlinesOnNewBar(main_.feed, lines_, &chart);
}

void TradeflowTrendlinesFeature::FlatTrendlineDialog(HWND owner) { ShowFlatTrendlineSettings(owner, flat_, *this); }

void TradeflowTrendlinesFeature::DeleteFlatPens() { flat_.DeletePens(); }

void TradeflowTrendlinesFeature::StoreFlat(uint8_t* table) { flat_.Store(table); }

void TradeflowTrendlinesFeature::LoadFlat(const uint8_t* table) { flat_.Load(table); }

void TradeflowTrendlinesFeature::Draw(HDC dc, const ChartGeometry& g, const RECT& chart, const ChartPaneContext& c) {
    const int bars = c.record != nullptr ? c.record->barCount : 0;
    ::DrawTrendlines(dc, lines_.table, ChartTrendlineGeometry(g, c), bars, chart, main_.palette.trendlinePen.get());
}

void TradeflowTrendlinesFeature::DrawFlat(HDC dc, const ChartGeometry& g, const RECT& chart,
                                          const ChartPaneContext& c) {
    if (flat_.table().count == 0) return;
    ::DrawFlatTrendlines(dc, flat_, ChartTrendlineGeometry(g, c), chart);
}

TrendlineGeometry TradeflowTrendlinesFeature::Geometry() {
    const ChartPaintInputs in = main_.chart.Inputs();
    return ChartTrendlineGeometry(main_.chart.geometry(), in.panes);
}

bool TradeflowTrendlinesFeature::Begin(int x, int y, int bar) {
    if (lines_.table == nullptr) return false;
    return BeginTrendlineOnChart(main_.feed, lines_, x, y, bar, Geometry(), main_.chart.state().paneHeight,
                                 &main_.record);
}

void TradeflowTrendlinesFeature::End(int x, int y, int bar) {
    if (lines_.table == nullptr) return;
    EndTrendlineOnChart(main_.feed, lines_, x, y, bar, Geometry(), main_.chart.state().paneHeight, &main_.record);
}

void TradeflowTrendlinesFeature::EraseLast() {
    if (lines_.table == nullptr) return;
    WindowDC dc(main_.chart.handle());
    EraseLastTrendline(dc.get(), lines_.table, &lines_.drag, main_.palette.trendlinePen.get());
}

bool TradeflowTrendlinesFeature::HasSymbol() { return main_.session.symbols().symbol[0] != '\0'; }

void TradeflowTrendlinesFeature::SaveSymbolSettings() { main_.WriteSymbolSettings(main_.session.symbols().symbol); }
