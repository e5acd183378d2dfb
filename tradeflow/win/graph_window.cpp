// The chart window below the statistics strip: the full repaint into the back
// buffer, the crosshair and data box on the right button, trend lines drawn
// with the left button, the keyboard bar cursor, and the newest bar redrawn
// straight onto the window on a live update.
//
// Every read of the ChartRecord here holds the record lock; nothing sends a
// message while holding it (the trend-line operations take the lock
// themselves, so the gestures are called without it).
#include "graph_window.h"

#include <cstring>
#include <mutex>

#include "child_windows.h"
#include "commands.h"
#include "feed_session.h"
#include "main_window.h"
#include "paint_hook.h"
#include "palette.h"
#include "requests.h"
#include "settings.h"
#include "stat_window.h"
#include "trendline_draw.h"
#include "trendline_hooks.h"
#include "trendlines.h"

namespace {

TradeFlowFeed& Feed() { return ProgramTradeFlowFeed(); }

ChartPaneState& PaneState() {
    static ChartPaneState state;
    return state;
}

int ClientWidth(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return r.right;
}

int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// The mouse's trend-line calls on the program's table, on the scale of the
// last repaint.
class ChartGestures : public TrendlineGestures {
public:
    ChartGestures(HWND window, const ChartPaintInputs& in) : window_(window), in_(in) {}

    bool Begin(int x, int y, int bar) override {
        TradeflowTrendlines& t = ProgramTrendlines();
        if (t.table == nullptr) return false;
        return BeginTrendlineOnChart(Feed(), t, x, y, bar, Geometry(), ProgramChartWindow().paneHeight,
                                     in_.panes.record);
    }
    void End(int x, int y, int bar) override {
        TradeflowTrendlines& t = ProgramTrendlines();
        if (t.table == nullptr) return;
        EndTrendlineOnChart(Feed(), t, x, y, bar, Geometry(), ProgramChartWindow().paneHeight, in_.panes.record);
    }
    void EraseLast() override {
        TradeflowTrendlines& t = ProgramTrendlines();
        if (t.table == nullptr) return;
        HDC dc = GetDC(window_);
        EraseLastTrendline(dc, t.table, &t.drag, ProgramPalette().trendlinePen.get());
        ReleaseDC(window_, dc);
    }

private:
    TrendlineGeometry Geometry() const { return ChartTrendlineGeometry(ProgramChartGeometry(), &in_.panes); }

    HWND window_;
    const ChartPaintInputs& in_;
};

void ShowSymbolAsCaption(HWND window) {
    const char* symbol = ProgramChartSymbols().symbol;
    char caption[kRequestSymbolSize + 1] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (std::strcmp(caption, symbol) != 0) SetWindowTextA(window, symbol);
}

void OnSize(HWND window) {
    MainWindowState& m = ProgramMainWindow();
    ReleaseOffscreen(&m.offscreen);
    if (!CreateOffscreen(window, &m.offscreen)) MessageBoxA(nullptr, "NO SURFACE", "", MB_OK);
    // A main window smaller than the strip leaves the chart no room rather
    // than a negative size.
    const int width = m.client.right - m.client.left - 2;
    const int height = m.client.bottom - m.client.top - kStripHeight;
    // A nested WM_SIZE re-creates the back buffer when this changes the size.
    SetWindowPos(window, nullptr, 0, kStripHeight, width > 0 ? width : 0, height > 0 ? height : 0,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    // Ends a crosshair and a trend line being drawn, and repaints.
    SendMessageA(window, WM_RBUTTONUP, 0, 0);
}

void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    ShowSymbolAsCaption(window);
    if (!IsPaintSuppressed()) {
        ChartPaintInputs in = ProgramChartInputs();
        TradeflowOverlayPanes& overlays = ProgramOverlayPanes();
        overlays.SetContext(&in.panes);
        in.overlays = &overlays;
        {
            std::lock_guard<std::mutex> lock(Feed().recordLock);
            RepaintChart(window, &ProgramMainWindow().offscreen, in, &ProgramChartWindow(), &ProgramChartGeometry());
        }
        overlays.SetContext(nullptr);
    }
    EndPaint(window, &ps);
}

// The incremental codes draw on the window's own device context.
void OnCommand(HWND window, int code) {
    if (code != CMD_REFRESH_NEWEST && code != CMD_ERASE_OVERLAY && code != CMD_CHART_GRID) return;
    const ChartPaintInputs in = ProgramChartInputs();
    HDC dc = GetDC(window);
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        if (code == CMD_REFRESH_NEWEST) RefreshNewestOnWindow(dc, in, ProgramChartWindow(), &ProgramChartGeometry());
        if (code == CMD_ERASE_OVERLAY) EraseOverlayOnWindow(dc, in, ProgramChartGeometry());
        if (code == CMD_CHART_GRID) ToggleGridOnWindow(dc, in, ProgramChartWindow(), ProgramChartGeometry());
    }
    ReleaseDC(window, dc);
}

void OnArrowKey(HWND window, bool right) {
    const ChartPaintInputs in = ProgramChartInputs();
    if (!in.chartLoaded) return;
    HDC dc = GetDC(window);
    {
        std::lock_guard<std::mutex> lock(Feed().recordLock);
        MoveBarCursor(in.panes, &ProgramChartGeometry(), right, dc);
    }
    ReleaseDC(window, dc);
}

void OnMouse(HWND window, UINT message, LPARAM lParam) {
    const ChartPaintInputs in = ProgramChartInputs();
    ChartWindowState& w = ProgramChartWindow();
    const SlotView view = ChartSlotView(in, w, ClientWidth(window));
    const bool mode = ProgramMainWindow().trendlineMode != 0;
    ChartGestures gestures(window, in);
    const int x = MouseX(lParam);
    const int y = MouseY(lParam);
    bool repaint = false;
    switch (message) {
    case WM_RBUTTONDOWN:
        repaint = MouseRightDown(&w.mouse);
        break;
    case WM_MOUSEMOVE:
        repaint = MouseMove(&w.mouse, view, ProgramChartGeometry(), x, y, mode, &gestures);
        break;
    case WM_LBUTTONDOWN:
        repaint = MouseLeftDown(&w.mouse, view, x, y, mode, &gestures);
        break;
    case WM_LBUTTONUP:
        repaint = MouseLeftUp(&w.mouse, view, x, y, mode, &gestures);
        break;
    default:
        repaint = MouseCrosshairEnd(&w.mouse, mode, &gestures);
        break;
    }
    if (repaint) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

ChartWindowState& ProgramChartWindow() {
    static ChartWindowState state;
    return state;
}

ChartGeometry& ProgramChartGeometry() {
    static ChartGeometry geometry;
    return geometry;
}

ChartPaintInputs ProgramChartInputs() {
    MainWindowState& m = ProgramMainWindow();
    ChartPaintInputs in;
    in.panes.record = &m.record;
    in.panes.settings = &g_settings;
    in.panes.palette = &ProgramPalette();
    in.panes.axisFont = ProgramFonts().axisFont.get();
    in.panes.barsShown = g_settings.barsShown;
    in.panes.rightMargin = m.view.rightMargin;
    in.panes.intervalCode = CurrentIntervalCode();
    in.panes.flipTradesRemoved = m.flipTradesRemoved != 0;
    in.panes.movingAverageOverlay = false;  // nothing turns the overlay on
    in.panes.state = &PaneState();
    in.lastBarShown = m.view.lastBarShown;
    in.chartLoaded = m.chartLoaded != 0;
    in.upDownBars = g_settings.flowBarsOn != 0;
    in.burstsOn = Feed().burstsOn.load() != 0;
    in.streamingInterest = Feed().session.interest.load() != 0;
    in.gridOn = g_settings.gridOn != 0;
    in.separatorsOn = g_settings.separatorsOn != 0;
    in.interval = CurrentInterval();
    in.dataBoxFont = ProgramFonts().dataBoxFont.get();
    return in;
}

LRESULT CALLBACK GraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // One chart window per program: a new one starts with no repaint behind it.
        ProgramChartWindow() = ChartWindowState{};
        ProgramChartGeometry() = ChartGeometry{};
        PaneState() = ChartPaneState{};
        return 0;
    case WM_SIZE:
        OnSize(window);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_CLOSE:
        return 0;  // the chart window is not closed on its own
    case WM_GETDLGCODE:
        // The message loop offers every message to the dialog-message handling
        // of this window: keep the arrow keys for the bar cursor.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_RIGHT) OnArrowKey(window, true);
        if (wParam == VK_LEFT) OnArrowKey(window, false);
        return 0;
    case WM_COMMAND:
        OnCommand(window, LOWORD(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_NCMOUSEMOVE:
        OnMouse(window, message, lParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
