#include "burst_draw.h"

#include <mutex>

#include "chart_panes.h"
#include "command_codes.h"
#include "file_names.h"

static_assert(kStripBurstsOffCommand == CMD_STRIP_BURSTS_OFF, "the strip's burst command");

void TradeflowBurstsFeature::Reload(ChartRecord& chart) {
    {
        std::lock_guard<std::mutex> lock(feed_.recordLock);
        if (chart.barCount > 0) ClearBurstCounters(&chart.bursts, chart.barCount);
    }
    // A path that does not fit stays empty: read as a missing file.
    char location[kMaxPathChars];
    BuildBurstLocationPath(host_.BaseFolder(), location, sizeof location);
    LoadBurstFiles(feed_, &chart, location, &folder_, box_);
}

void TradeflowBurstsFeature::DrawPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight,
                                      int axisWidth, int topMargin, HDC dc) {
    if (c.record == nullptr || c.settings == nullptr || c.palette == nullptr) return;
    BurstPaneInput in;
    in.counters = &c.record->bursts;
    in.barCount = c.record->barCount;
    in.lastBar = lastBarShown;
    in.clientWidth = clientWidth;
    // The pane is the plot below the price band: the same height and top as
    // the flow panes, which it stands in for.
    in.paneHeight = plotHeight;
    in.paneTop = topMargin;
    in.axisWidth = axisWidth;
    in.barsShown = c.barsShown;
    in.scrollOffset = c.rightMargin;
    in.volumeScaler = c.settings->volumeScaler;
    in.cutoff = c.settings->burstSpikeCutoff;
    const ChartPalette& p = *c.palette;
    BurstPens pens;
    pens.low = p.burstLowPen.get();
    pens.moderate = p.burstModeratePen.get();
    pens.high = p.burstHighPen.get();
    pens.capper = p.burstCapperPen.get();
    ::DrawBurstPane(dc, in, pens);
}
