#include "tradeflow_chart.h"

#include <cstdio>

#include "main_window.h"

namespace {

ChartWindowStyle Style() {
    ChartWindowStyle s;
    s.stripHeight = kStripHeight;
    s.reportSurfaceFailure = true;
    return s;
}

}  // namespace

TradeflowChart::TradeflowChart(MainWindow& main) : main_(main), window_(*this, Style()) {}

ChartPaintInputs TradeflowChart::Inputs() {
    MainWindow& m = main_;
    ChartPaintInputs in;
    in.panes.record = &m.record;
    in.panes.settings = &m.settings;
    in.panes.palette = &m.palette;
    in.panes.axisFont = m.palette.fonts.axisFont.get();
    in.panes.barsShown = m.settings.barsShown;
    in.panes.rightMargin = m.view.rightMargin;
    in.panes.intervalCode = m.CurrentIntervalCode();
    in.panes.flipTradesRemoved = m.flipTradesRemoved != 0;
    in.panes.movingAverageOverlay = false;  // nothing turns the overlay on
    in.panes.state = &paneState_;
    in.lastBarShown = m.view.lastBarShown;
    in.chartLoaded = m.chartLoaded != 0;
    in.upDownBars = m.settings.flowBarsOn != 0;
    in.burstsOn = m.feed.burstsOn.load() != 0;
    in.streamingInterest = m.feed.session.interest.load() != 0;
    in.gridOn = m.settings.gridOn != 0;
    in.separatorsOn = m.settings.separatorsOn != 0;
    in.interval = m.CurrentInterval();
    in.dataBoxFont = m.palette.fonts.dataBoxFont.get();
    in.overlays = this;
    return in;
}

std::mutex& TradeflowChart::RecordLock() { return main_.feed.recordLock; }

void TradeflowChart::Caption(char* out, size_t size) { std::snprintf(out, size, "%s", main_.session.symbols().symbol); }

bool TradeflowChart::Loaded() { return main_.chartLoaded != 0; }

TrendlineGestures& TradeflowChart::Gestures() { return main_.features.trendlines->Gestures(); }

bool TradeflowChart::TrendlineMode() { return main_.trendlineMode != 0; }

void TradeflowChart::DrawBurstPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight,
                                   int axisWidth, int topMargin, const ChartGeometry&, HDC dc) {
    main_.features.bursts->DrawPane(c, lastBarShown, clientWidth, plotHeight, axisWidth, topMargin, dc);
}

void TradeflowChart::DrawTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) {
    main_.features.trendlines->Draw(dc, g, chart, c);
}

void TradeflowChart::DrawFlatTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) {
    main_.features.trendlines->DrawFlat(dc, g, chart, c);
}
