/*
 * Plugs the trend-line code into the program's global command hooks and draws the burst pane,
 * drawn trend lines and flat levels for the chart window's repaint. The lines live in the
 * program-wide ProgramTrendlines() and ProgramFlatTrendlines(), and the functions of the anonymous
 * namespace reach the main window only as pointers stored by InstallTrendlineHooks. Each drawing
 * method prefers the pane context handed in through SetContext and falls back on g_settings,
 * ProgramPalette() and the main window's view and record when it is null. The hooks must be
 * installed before the main window is created.
 */
#include "trendline_hooks.h"

#include "alert_dialogs.h"
#include "burst_draw.h"
#include "command_hooks.h"
#include "file_names.h"
#include "flat_trendline_win.h"
#include "main_window.h"
#include "palette.h"
#include "settings.h"
#include "trendline_draw.h"

namespace {

TradeflowTrendlines& Lines() { return ProgramTrendlines(); }

// The old table is freed first, so calling this again replaces the table; drag and stamp are reset
// with it.
bool AllocProgramTrendlines() {
    TradeflowTrendlines& t = Lines();
    FreeTrendlines(t.table);
    t.table = AllocTrendlines(kTrendlineCount);
    t.drag = TrendlineDrag{};
    t.stamp = TrendlineStamp{};
    // The record tells the flat trend lines when a new or cleared record
    // drops them.
    ProgramMainWindow().record.flatTrendlines = &ProgramFlatTrendlines();
    // False means no table could be allocated; the record's flat hook is set either way.
    return t.table != nullptr;
}

void FreeProgramTrendlines() {
    FreeTrendlines(Lines().table);
    // The pointer is nulled after freeing so ReadProgramTrendlines returns false until the next
    // allocation.
    Lines().table = nullptr;
}

void ClearProgramTrendlines() {
    ClearTrendlines(Lines().table, kTrendlineCount);
    Lines().drag = TrendlineDrag{};
}

void DeleteLastProgramTrendline() { DeleteLastTrendline(Lines().table); }

void WriteProgramTrendlines(const char* symbol, const char* intervalCode) {
    SaveTrendlines(Lines(), symbol, intervalCode);
}

bool ReadProgramTrendlines(const char* symbol, const char* intervalCode) {
    char path[kMaxPathChars];
    // A missing table or a failed path build returns false without touching the lines; the drag is
    // cleared before reading so no half-drawn line survives.
    if (Lines().table == nullptr || !BuildTrendlinePath(symbol, intervalCode, path, sizeof path)) return false;
    Lines().drag = TrendlineDrag{};
    return ReadTrendlineFile(path, Lines().table);
}

void ReanchorProgramTrendlines(const ChartRecord* chart) { ReanchorTrendlines(ProgramTradeFlowFeed(), Lines(), chart); }

void ShiftProgramTrendlines(const ChartRecord* chart) {
    ShiftTrendlinesOnNewBar(ProgramTradeFlowFeed(), Lines(), chart);
}

void FlatTrendlineDialog(HWND owner) { ShowFlatTrendlineSettings(owner); }

void StoreFlat(uint8_t* table) { StoreProgramFlatTrendlines(table, nullptr); }
void LoadFlat(const uint8_t* table) { LoadProgramFlatTrendlines(table, nullptr); }

// The context wins; otherwise the visible range is counted, so firstVisible 10 and lastVisible 69
// give 60 bars, and a zero pixelsPerBar or an inverted range falls back to g_settings.barsShown.
int BarsShownOf(const ChartGeometry& g, const ChartPaneContext* c) {
    if (c != nullptr) return c->barsShown;
    // The visible range of the repaint holds exactly the bars shown.
    if (g.pixelsPerBar != 0.0f && g.lastVisible >= g.firstVisible) return g.lastVisible - g.firstVisible + 1;
    return g_settings.barsShown;
}

}  // namespace

void InstallTrendlineHooks() {
    // The flat trend lines get their pen maker before any hook can reach them.
    InstallFlatTrendlines();
    CommandHooks& h = ProgramCommandHooks();
    h.allocTrendlines = AllocProgramTrendlines;
    h.freeTrendlines = FreeProgramTrendlines;
    h.clearTrendlines = ClearProgramTrendlines;
    h.deleteLastTrendline = DeleteLastProgramTrendline;
    h.writeTrendlineFile = WriteProgramTrendlines;
    h.readTrendlineFile = ReadProgramTrendlines;
    h.reanchorTrendlines = ReanchorProgramTrendlines;
    h.shiftTrendlines = ShiftProgramTrendlines;
    h.flatTrendlineDialog = FlatTrendlineDialog;
    h.deleteFlatTrendlinePens = DeleteFlatTrendlinePens;
    h.storeFlatTrendlines = StoreFlat;
    h.loadFlatTrendlines = LoadFlat;
}

// Alerts, then bursts, then trend lines, each installer filling its own hooks.
void InstallAlertBurstTrendlineHooks() {
    InstallAlertHooks();
    InstallBurstHooks();
    InstallTrendlineHooks();
}

TrendlineGeometry ChartTrendlineGeometry(const ChartGeometry& g, const ChartPaneContext* context) {
    // The context's scaler is used only when both the context and its settings exist; the margin
    // needs only the context, else the main window's view.
    const float scaler =
        context != nullptr && context->settings != nullptr ? context->settings->priceScaler : g_settings.priceScaler;
    const int margin = context != nullptr ? context->rightMargin : ProgramMainWindow().view.rightMargin;
    return TrendlineGeometryOf(g, scaler, BarsShownOf(g, context), margin);
}

void TradeflowOverlayPanes::DrawBurstPane(const ChartPaneContext& c, int lastBarShown, int clientWidth, int plotHeight,
                                          int axisWidth, int topMargin, const ChartGeometry&, HDC dc) {
    // Without a record there are no burst counters, so nothing is drawn.
    if (c.record == nullptr) return;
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
    // Missing settings or palette in the context fall back on the program-wide ones, as for the
    // trend lines.
    const TradeflowSettings& s = c.settings != nullptr ? *c.settings : g_settings;
    in.volumeScaler = s.volumeScaler;
    in.cutoff = s.burstSpikeCutoff;
    const ChartPalette& p = c.palette != nullptr ? *c.palette : ProgramPalette();
    BurstPens pens;
    pens.low = p.burstLowPen.get();
    pens.moderate = p.burstModeratePen.get();
    pens.high = p.burstHighPen.get();
    pens.capper = p.burstCapperPen.get();
    ::DrawBurstPane(dc, in, pens);
}

void TradeflowOverlayPanes::DrawTrendlines(HDC dc, const ChartGeometry& g, const RECT& chart) {
    // Without a context the main window's record is used; a context with a null record draws
    // against 0 bars.
    const ChartRecord* record = context_ != nullptr ? context_->record : &ProgramMainWindow().record;
    const ChartPalette& p = context_ != nullptr && context_->palette != nullptr ? *context_->palette : ProgramPalette();
    ::DrawTrendlines(dc, Lines().table, ChartTrendlineGeometry(g, context_), record != nullptr ? record->barCount : 0,
                     chart, p.trendlinePen.get());
}

void TradeflowOverlayPanes::DrawFlatTrendlines(HDC dc, const ChartGeometry& g, const RECT& chart) {
    const FlatTrendlines& flat = ProgramFlatTrendlines();
    // No flat levels means no geometry is computed and nothing drawn.
    if (flat.table().count == 0) return;
    ::DrawFlatTrendlines(dc, flat, ChartTrendlineGeometry(g, context_), chart);
}

TradeflowOverlayPanes& ProgramOverlayPanes() {
    // One instance built on first call; the context set on it stays until SetContext changes it.
    static TradeflowOverlayPanes panes;
    return panes;
}
