// Timing of the breadth-model client's chart drawing under Wine: the real
// main window and chart window of the program (not logged on), their records
// filled with 2500 made-up bars of a 30-minute symbol and its advancing and
// declining issues, both models computed from them, 400 bars shown and every
// pane on (grids, separators, markers, volume pane, volume on price, slope and
// value lines). Run under wine64 by hand, on a screen of at least 1920 x 1080
// for the window cases:
//
//   breadth_chart_timing.exe [iterations]
//
// Cases: the full repaint into a screen-format bitmap at 953 x 667 and at
// 1920 x 1080; on the chart window, the redraw of a live update of the symbol
// (price bar, volume line), of an update of the issues that moved the models'
// newest point within their scales (its segment alone) and of one that moved
// it beyond a scale (a full repaint); and a whole CMD_BAR_UPDATED, whose
// redraws are paced. Prints median and mean; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "breadth_app.h"
#include "breadth_history.h"
#include "breadth_made_up_chart.h"
#include "command_codes.h"

namespace {

constexpr int kBars = 2500;

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + "pvlk_breadth_chart_timing";
    CreateDirectoryA(dir.c_str(), nullptr);
    SetCurrentDirectoryA(dir.c_str());
    // A login file, so that the start asks for none.
    if (FILE* f = std::fopen("QZXUSER.txt", "r")) {
        std::fclose(f);
    } else if (FILE* w = std::fopen("QZXUSER.txt", "w")) {
        std::fputs("timing timing\n", w);
        std::fclose(w);
    }

    auto app = std::make_unique<BreadthApp>(GetModuleHandleA(nullptr));
    HWND main = app->Start();
    if (main == nullptr) {
        std::printf("the main window could not be made\n");
        return 1;
    }
    BreadthMainView m = app->main().Inspect();
    BreadthSettings& s = m.settings;
    s.barsShown = 400;
    AllChartPanesOn(&s);
    {
        std::lock_guard<std::mutex> lock(app->feed().recordLock);
        FillMadeUpRecords(&m.records);
    }
    FillModelsAfterLoad(&app->feed());
    m.chartLoaded = 1;
    m.RecomputeShownValues();
    m.chartView.lastBarShown = m.records.barCount - 1;

    std::printf("%d iterations per case; %d bars held, 400 shown; every pane on\n\n", iterations, kBars);
    for (const SIZE size : {SIZE{953, 667}, SIZE{1920, 1080}}) {
        Buffer buffer(size.cx, size.cy);
        char name[128];
        std::snprintf(name, sizeof name, "full repaint, %ld x %ld", size.cx, size.cy);
        Report(name, Time(iterations, [&] { m.chart.window().PaintInto(buffer.dc, RECT{0, 0, size.cx, size.cy}); }));
    }

    // What each pane costs: the 1920 x 1080 repaint with one of them off.
    {
        Buffer buffer(1920, 1080);
        const struct {
            const char* name;
            uint8_t* flag;
        } panes[] = {
            {"volume on price", &s.volumeOnPriceOn}, {"volume pane", &s.volumePaneOn},
            {"grid", &s.gridOn},                     {"fast grid", &s.fastGridOn},
            {"slow grid", &s.slowGridOn},            {"separators", &s.separatorsOn},
            {"level 1 markers", &s.level1MarkersOn}, {"level 2 markers", &s.level2MarkersOn},
            {"slope line", &s.slopeLineOn},          {"value line", &s.valueLineOn},
        };
        for (const auto& pane : panes) {
            *pane.flag = 0;
            char name[128];
            std::snprintf(name, sizeof name, "  full repaint 1920 x 1080 without the %s", pane.name);
            Report(name, Time(iterations / 4 + 1, [&] {
                       m.chart.window().PaintInto(buffer.dc, RECT{0, 0, 1920, 1080});
                   }));
            *pane.flag = 1;
        }
    }

    {
        Buffer buffer(1920, 1080);
        s.barWidth = 1;
        m.gdi.CreatePensAndBrushes();
        Report("  full repaint 1920 x 1080 with price bars 1 pixel wide", Time(iterations / 4 + 1, [&] {
                   m.chart.window().PaintInto(buffer.dc, RECT{0, 0, 1920, 1080});
               }));
        s.barWidth = 2;
        m.gdi.CreatePensAndBrushes();
    }

    // The chart window itself at 1920 x 1080: the main window made large
    // enough, painted once, then the redraws of live updates.
    RECT frame = {0, 0, 1920, 1080 + kBreadthStripHeight + 60};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    MoveWindow(main, 0, 0, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    HWND chart = m.chart.handle();
    RECT client;
    GetClientRect(chart, &client);
    InvalidateRect(chart, nullptr, FALSE);
    UpdateWindow(chart);
    Pump();
    BarRecord& shown = m.records.bar[0];
    const int n = shown.barCount - 1;
    int k = 0;
    char name[128];
    auto liveUpdate = [&] {
        std::lock_guard<std::mutex> lock(app->feed().recordLock);
        shown.close[n] = shown.low[n] + (shown.high[n] - shown.low[n]) * double(++k % 10) / 10.0;
        shown.volume[n] += 10;
    };
    // What the chart window draws for one CMD_REFRESH_NEWEST that its pacing
    // lets through.
    HDC windowDc = GetDC(chart);
    auto redraw = [&] { return m.chart.RefreshNewestInto(windowDc); };
    std::snprintf(name, sizeof name, "newest-bar redraw (price bar, volume line), chart %ld x %ld", client.right,
                  client.bottom);
    Report(name, Time(iterations * 5, [&] {
               liveUpdate();
               redraw();
           }));
    std::snprintf(name, sizeof name, "the same after %d more updates", iterations * 50);
    for (int j = 0; j < iterations * 50; ++j) {
        liveUpdate();
        redraw();
    }
    Report(name, Time(iterations * 5, [&] {
               liveUpdate();
               redraw();
           }));

    // The model's newest point moved as an update of the issues moves it:
    // within both scales (a share of the largest visible value), or beyond one.
    ModelRecord& model = m.records.model[0];
    const int last = model.barCount - 1;
    double slopeMost = 0.0, valueMost = 0.0;
    for (int i = last - s.barsShown + 1; i < last; ++i) {
        slopeMost = std::max(slopeMost, std::abs(model.slope[i]));
        valueMost = std::max(valueMost, std::abs(model.value[i]));
    }
    auto moveModel = [&](double share) {
        std::lock_guard<std::mutex> lock(app->feed().recordLock);
        const double sign = ++k % 2 == 0 ? 1.0 : -1.0;
        model.slope[last] = sign * share * slopeMost;
        model.value[last] = -sign * share * valueMost * 0.8;
    };
    int segments = 0;
    std::snprintf(name, sizeof name, "update that moves the model within its scales, chart %ld x %ld", client.right,
                  client.bottom);
    Report(name, Time(iterations * 5, [&] {
               moveModel(0.5);
               segments += redraw() == BreadthChart::NewestRedraw::kSegment ? 1 : 0;
           }));
    std::printf("  (%d of %d drawn as the newest segment alone)\n", segments, iterations * 5 + 1);
    std::snprintf(name, sizeof name, "update that moves the model beyond a scale, chart %ld x %ld", client.right,
                  client.bottom);
    Report(name, Time(iterations, [&] {
               moveModel(1.5 + 0.1 * (k % 2));
               redraw();
               UpdateWindow(chart);
           }));
    ReleaseDC(chart, windowDc);

    Report("a whole CMD_BAR_UPDATED, redraws paced (indicators, signal step)", Time(iterations * 5, [&] {
               liveUpdate();
               SendMessageA(main, WM_COMMAND, CMD_BAR_UPDATED, 0);
           }));
    Report("  the same with a model move within its scales", Time(iterations * 5, [&] {
               liveUpdate();
               moveModel(0.5);
               SendMessageA(main, WM_COMMAND, CMD_BAR_UPDATED, 0);
               SendMessageA(m.strip.handle(), WM_COMMAND, CMD_STRIP_MODEL, 0);
               Pump();
           }));
    SendMessageA(main, WM_CLOSE, 0, 0);
    Pump();
    return 0;
}
