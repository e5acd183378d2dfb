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
// 1920 x 1080; the newest-bar redraw of a live update of the symbol (price
// bar, volume line) on the chart window; and the same redraw when an update
// of the issues moved the model (the chart window then repaints in full,
// since both model scales follow every visible value). Prints median and
// mean; asserts nothing.
#include <windows.h>

#include <algorithm>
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
#include "command_codes.h"

namespace {

constexpr int kBars = 2500;

// 13 bars a day of 30 minutes (ends 10:00 to 16:00), or one a day at 16:00.
void FillBars(BarRecord* r, bool daily, double base, double swing, unsigned seed) {
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65536.0;
    };
    double price = base;
    for (int i = 0; i < r->barCount; ++i) {
        const int day = daily ? i : i / 13;
        const int end = daily ? 16 * 60 : 10 * 60 + (i % 13) * 30;
        r->hour[i] = end / 60;
        r->minute[i] = end % 60;
        r->day[i] = 1 + day % 28;
        r->month[i] = 1 + (day / 28) % 12;
        r->year[i] = 2020 + day / 336;
        price += (next() - 0.5) * swing;
        r->open[i] = price;
        r->close[i] = price + (next() - 0.5) * swing;
        r->high[i] = std::max(r->open[i], r->close[i]) + next() * swing;
        r->low[i] = std::min(r->open[i], r->close[i]) - next() * swing;
        r->volume[i] = 10000 + next() * 500000;
    }
    r->loaded = 1;
}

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
    BreadthMainWindow& m = app->main();
    BreadthSettings& s = m.settings;
    s.barsShown = 400;
    s.volumePaneOn = 1;
    s.volumeOnPriceOn = 1;
    s.gridOn = 1;
    s.fastGridOn = 1;
    s.slowGridOn = 1;
    s.separatorsOn = 1;
    s.level1MarkersOn = 1;
    s.level2MarkersOn = 1;
    s.slopeLineOn = 1;
    s.valueLineOn = 1;
    {
        std::lock_guard<std::mutex> lock(app->feed().recordLock);
        BreadthRecords& r = m.records;
        FillBars(&r.bar[0], false, 450.0, 0.8, 1);
        FillBars(&r.bar[1], true, 450.0, 4.0, 2);
        FillBars(&r.bar[2], false, 1800.0, 60.0, 3);
        FillBars(&r.bar[3], false, 1700.0, 60.0, 4);
        FillBars(&r.bar[4], true, 1800.0, 120.0, 5);
        FillBars(&r.bar[5], true, 1700.0, 120.0, 6);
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
        Report(name, Time(iterations, [&] { m.chart.Paint(buffer.dc, size.cx, size.cy); }));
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
            Report(name, Time(iterations / 4 + 1, [&] { m.chart.Paint(buffer.dc, 1920, 1080); }));
            *pane.flag = 1;
        }
    }

    {
        Buffer buffer(1920, 1080);
        s.barWidth = 1;
        m.gdi.CreatePensAndBrushes();
        Report("  full repaint 1920 x 1080 with price bars 1 pixel wide",
               Time(iterations / 4 + 1, [&] { m.chart.Paint(buffer.dc, 1920, 1080); }));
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
    std::snprintf(name, sizeof name, "newest-bar redraw (price bar, volume line), chart %ld x %ld", client.right,
                  client.bottom);
    Report(name, Time(iterations * 5, [&] {
               liveUpdate();
               SendMessageA(chart, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
           }));
    std::snprintf(name, sizeof name, "the same after %d more updates", iterations * 50);
    for (int j = 0; j < iterations * 50; ++j) {
        liveUpdate();
        SendMessageA(chart, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
    }
    Report(name, Time(iterations * 5, [&] {
               liveUpdate();
               SendMessageA(chart, WM_COMMAND, CMD_REFRESH_NEWEST, 0);
           }));
    Report("a whole CMD_BAR_UPDATED (indicators, redraw, strip, signal step)", Time(iterations * 5, [&] {
               liveUpdate();
               SendMessageA(main, WM_COMMAND, CMD_BAR_UPDATED, 0);
           }));
    std::snprintf(name, sizeof name, "update that moves the model: redraw and repaint, chart %ld x %ld", client.right,
                  client.bottom);
    ModelRecord& model = m.records.model[0];
    Report(name, Time(iterations, [&] {
               {
                   std::lock_guard<std::mutex> lock(app->feed().recordLock);
                   model.slope[model.barCount - 1] += 0.5;
                   model.value[model.barCount - 1] += 0.5;
               }
               SendMessageA(main, WM_COMMAND, CMD_BAR_UPDATED, 0);
               UpdateWindow(chart);
           }));
    SendMessageA(main, WM_CLOSE, 0, 0);
    Pump();
    return 0;
}
