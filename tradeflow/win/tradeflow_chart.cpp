/*
 * Adapts the host main window to the shared chart window. Inputs gathers, for each repaint,
 * pointers to the host's record, settings, palette and fonts plus the current flags; the other
 * overrides forward to the host and to its trend-line and burst features. The record lock is the
 * feed's, the same one the strip takes.
 */
#include "tradeflow_chart.h"

#include <cstdio>

#include "tradeflow_strip.h"


namespace {

ChartWindowStyle Style() {
    ChartWindowStyle s;
    // The strip height is passed so the chart is placed below the strip.
    s.stripHeight = kStripHeight;
    s.reportSurfaceFailure = true;
    return s;
}

}  // namespace

// window_ is the last member, so host_ and paneState_ exist when it is built from *this.
TradeflowChart::TradeflowChart(TradeflowChartHost& host) : host_(host), window_(*this, Style()) {}

// The pointers point into host-owned objects; the atomic flags are read once per call, so one
// repaint sees one value of each.
ChartPaintInputs TradeflowChart::Inputs() {
    TradeflowChartHost& m = host_;
    TradeflowSettings& settings = m.Settings();
    const TradeflowPalette& palette = m.Palette();
    const ChartView& view = m.View();
    ChartPaintInputs in;
    in.panes.record = &m.Record();
    in.panes.settings = &settings;
    in.panes.palette = &palette;
    in.panes.axisFont = palette.fonts.axisFont.get();
    in.panes.barsShown = settings.barsShown;
    in.panes.rightMargin = view.rightMargin;
    in.panes.intervalCode = m.CurrentIntervalCode();
    in.panes.flipTradesRemoved = m.FlipTradesRemoved();
    in.panes.movingAverageOverlay = false;  // nothing turns the overlay on
    in.panes.state = &paneState_;
    in.lastBarShown = view.lastBarShown;
    in.chartLoaded = m.ChartLoaded();
    in.upDownBars = settings.flowBarsOn != 0;
    in.burstsOn = m.Feed().burstsOn.load() != 0;
    // True when the session's interest flag is non-zero.
    in.streamingInterest = m.Feed().session.interest.load() != 0;
    in.gridOn = settings.gridOn != 0;
    in.separatorsOn = settings.separatorsOn != 0;
    in.interval = m.CurrentInterval();
    in.dataBoxFont = palette.fonts.dataBoxFont.get();
    in.overlays = this;
    return in;
}

std::mutex& TradeflowChart::RecordLock() { return host_.Feed().recordLock; }

void TradeflowChart::Caption(char* out, size_t size) { std::snprintf(out, size, "%s", host_.Symbol()); }

bool TradeflowChart::Loaded() { return host_.ChartLoaded(); }

TrendlineGestures& TradeflowChart::Gestures() { return host_.Trendlines().Gestures(); }

bool TradeflowChart::TrendlineMode() { return host_.TrendlineMode(); }

void TradeflowChart::DrawBurstPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight,
                                   int axisWidth, int topMargin, const ChartGeometry&, HDC dc) {
    // The chart geometry is not passed on; the burst pane gets only the layout numbers.
    host_.Bursts().DrawPane(c, lastBarShown, clientWidth, plotHeight, axisWidth, topMargin, dc);
}

void TradeflowChart::DrawTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) {
    host_.Trendlines().Draw(dc, g, chart, c);
}

void TradeflowChart::DrawFlatTrendlines(const ChartPaneContext& c, HDC dc, const ChartGeometry& g, const RECT& chart) {
    host_.Trendlines().DrawFlat(dc, g, chart, c);
}
