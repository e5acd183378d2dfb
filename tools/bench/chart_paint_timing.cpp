// Timing of the chart window's drawing under Wine (Google Benchmark cannot
// drive GDI natively, and its sources are not at hand for the Windows build).
// Prints the median and the mean of each case; no case asserts a time.
//
//   chart_paint_timing.exe [iterations]
//
// Cases: the full repaint of a 2500-bar record with 400 bars shown at
// 953 x 667 and at 1920 x 1080 (the chart window's one repaint into a
// screen-format bitmap, as the back buffer is), the whole WM_PAINT of a real
// chart window, the copy of the back buffer to a window, the newest-bar
// redraw of a live update (fixed bins and absolute pricing), and the same
// repaint and redraw with 20000 bars held, which must cost the same.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_timing.h"
#include "chart_paint.h"
#include "chart_panes.h"
#include "gdi_objects.h"
#include "hand_made_chart.h"
#include "offscreen_bitmap.h"
#include "palette.h"
#include "settings.h"

namespace {

void FillRecord(ChartRecord* r, int n) {
    AllocChartRecord(n, r);
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    };
    double price = 100.0;
    for (int i = 0; i < n; ++i) {
        price += (next() - 0.5) * 0.4;
        r->low[i] = price - next() * 0.3;
        r->high[i] = price + next() * 0.3;
        r->close[i] = price;
        r->open[i] = price;
        r->volume[i] = 1000 + next() * 50000;
        const int t = 9 * 60 + 31 + i % 390;
        r->hour[i] = t / 60;
        r->minute[i] = t % 60;
        r->day[i] = 1 + (i / 390) % 28;
        r->month[i] = 3;
        r->year[i] = 2024;
        for (int f = 0; f < kTradeFilters; ++f) {
            SeriesBlock& b = r->series[f];
            for (int s = 0; s < 30; ++s) Series(b, s)[i] = (next() - 0.3) * 40000;
            Series(b, kSeriesTrailing0)[i] = next() * 10;
            Series(b, kSeriesTrailing1)[i] = next() * 10;
        }
    }
}


// The settings and the palette every timed chart draws with.
struct Style {
    TradeflowSettings settings;
    TradeflowPalette palette{settings};
};

// A record drawn by the shared chart window, as the program's chart draws.
struct Chart {
    ChartRecord record;
    ChartPaneState state;
    ChartPaintInputs in;
    HandMadeChart content{in};
    ChartWindow chartWindow{content, ChartWindowStyle{}};
    ChartWindowState& window = chartWindow.state();
    ChartGeometry& geometry = chartWindow.geometry();
    Chart(int bars, Style& style) {
        FillRecord(&record, bars);
        in.panes.record = &record;
        in.panes.settings = &style.settings;
        in.panes.palette = &style.palette;
        in.panes.axisFont = style.palette.fonts.axisFont.get();
        in.panes.barsShown = 400;
        in.panes.intervalCode = "1";
        in.panes.state = &state;
        in.lastBarShown = bars - 1;
        in.chartLoaded = true;
        in.streamingInterest = true;
        in.gridOn = true;
        in.separatorsOn = true;
        in.dataBoxFont = style.palette.fonts.dataBoxFont.get();
    }
    // One live update of the newest bar: a new high and more volume and flow.
    void Update(int k) {
        const int n = record.barCount - 1;
        record.high[n] = record.close[n] + 0.05 * (k % 7);
        record.volume[n] += 100;
        Series(record.series[0], 13)[n] = 1000 + (k % 50) * 100;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Style style;
    TradeflowSettings& settings = style.settings;
    settings.flipColors = 1;
    style.palette.CreatePensAndBrushes();
    style.palette.CreateFonts();
    std::printf(
        "%d iterations per case; 400 bars shown; volume on price, grid, separators, flip colours,\n"
        "flow bars and Sumbrook line on\n\n",
        iterations);

    for (int held : {2500, 20000}) {
        Chart chart(held, style);
        for (const SIZE size : {SIZE{953, 667}, SIZE{1920, 1080}}) {
            Buffer buffer(size.cx, size.cy);
            char name[128];
            std::snprintf(name, sizeof name, "full repaint, %d bars held, %ld x %ld", held, size.cx, size.cy);
            Report(name, Time(iterations, [&] {
                       chart.chartWindow.PaintInto(buffer.dc, RECT{0, 0, size.cx, size.cy});
                   }));
            chart.window.mouse.crosshairOn = true;
            chart.window.mouse.crosshairX = size.cx / 3;
            chart.window.mouse.crosshairY = size.cy / 3;
            std::snprintf(name, sizeof name, "full repaint with crosshair and data box, %d bars, %ld x %ld", held,
                          size.cx, size.cy);
            Report(name, Time(iterations, [&] {
                       chart.chartWindow.PaintInto(buffer.dc, RECT{0, 0, size.cx, size.cy});
                   }));
            chart.window.mouse = ChartMouseState{};
            chart.chartWindow.PaintInto(buffer.dc, RECT{0, 0, size.cx, size.cy});
            int k = 0;
            std::snprintf(name, sizeof name, "newest-bar redraw, %d bars held, %ld x %ld", held, size.cx, size.cy);
            Report(name, Time(iterations * 5, [&] {
                       chart.Update(++k);
                       RefreshNewestOnWindow(buffer.dc, chart.in, chart.window, &chart.geometry);
                   }));
            settings.absolutePricing = 1;
            chart.chartWindow.PaintInto(buffer.dc, RECT{0, 0, size.cx, size.cy});
            std::snprintf(name, sizeof name, "newest-bar redraw, absolute pricing, %d bars, %ld x %ld", held, size.cx,
                          size.cy);
            Report(name, Time(iterations * 5, [&] {
                       chart.Update(++k);
                       RefreshNewestOnWindow(buffer.dc, chart.in, chart.window, &chart.geometry);
                   }));
            settings.absolutePricing = 0;
            settings.volumeOnPriceBins = 101;
        }
    }

    // The whole WM_PAINT of a real chart window: draw into its back buffer
    // and copy. The chart window takes its parent's client size less two pixels.
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CHARTTIMINGFRAME";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChartWindow::Procedure;
    wc.lpszClassName = "CHARTTIMINGCLASS";
    RegisterClassA(&wc);
    RECT frame{0, 0, 953 + 2, 667};
    AdjustWindowRect(&frame, WS_POPUP, FALSE);
    HWND parent = CreateWindowA("CHARTTIMINGFRAME", "timing", WS_POPUP | WS_VISIBLE, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, nullptr);
    Chart chart(2500, style);
    HWND window = parent == nullptr ? nullptr
                                    : CreateWindowA("CHARTTIMINGCLASS", "chart", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                                    parent, nullptr, wc.hInstance, &chart.chartWindow);
    if (window != nullptr) {
        SendMessageA(window, WM_SIZE, 0, 0);
        const OffscreenBitmap& back = chart.chartWindow.backBuffer();
        if (back) {
            Report("window repaint: back buffer + copy, 2500 bars, 953 x 667",
                   Time(iterations, [&] { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }));
            Report("copy of the back buffer alone, 953 x 667", Time(iterations, [&] { back.Show(); }));
            WindowDC dc(window);
            int k = 0;
            Report("newest-bar redraw on the window DC, 953 x 667", Time(iterations * 5, [&] {
                       chart.Update(++k);
                       RefreshNewestOnWindow(dc.get(), chart.in, chart.window, &chart.geometry);
                   }));
        }
        DestroyWindow(window);
    }
    if (parent != nullptr) DestroyWindow(parent);
    style.palette.DeleteFonts();
    style.palette.DeleteGdiObjects();
    return 0;
}
