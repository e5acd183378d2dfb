// A made-up breadth chart for the timing program and the Windows tests: 13
// bars a day of 30 minutes (ends 10:00 to 16:00) or one a day at 16:00, from
// a fixed pseudo-random walk, and every pane of the chart on.
#pragma once

#include <algorithm>

#include "breadth_records.h"
#include "breadth_settings.h"

// Fills every bar of r from the walk of `seed`; `shift` bars of the walk are
// left out at its start, so a shift of 1 gives the records one roll later.
inline void FillMadeUpBars(BarRecord* r, bool daily, double base, double swing, unsigned seed, int shift = 0) {
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) & 0xFFFF) / 65536.0;
    };
    double price = base;
    for (int j = 0; j < r->barCount + shift; ++j) {
        const int i = j - shift;
        const int day = daily ? j : j / 13;
        const int end = daily ? 16 * 60 : 10 * 60 + (j % 13) * 30;
        price += (next() - 0.5) * swing;
        const double open = price;
        const double close = price + (next() - 0.5) * swing;
        const double high = std::max(open, close) + next() * swing;
        const double low = std::min(open, close) - next() * swing;
        const double volume = 10000 + next() * 500000;
        if (i < 0) continue;
        r->hour[i] = end / 60;
        r->minute[i] = end % 60;
        r->day[i] = 1 + day % 28;
        r->month[i] = 1 + (day / 28) % 12;
        r->year[i] = 2020 + day / 336;
        r->open[i] = open;
        r->close[i] = close;
        r->high[i] = high;
        r->low[i] = low;
        r->volume[i] = volume;
    }
    r->loaded = 1;
}

// The six records of preset 1's made-up symbol and issues (the models are
// computed from them by the caller).
inline void FillMadeUpRecords(BreadthRecords* r, int shift = 0) {
    FillMadeUpBars(&r->bar[0], false, 450.0, 0.8, 1, shift);
    FillMadeUpBars(&r->bar[1], true, 450.0, 4.0, 2, shift);
    FillMadeUpBars(&r->bar[2], false, 1800.0, 60.0, 3, shift);
    FillMadeUpBars(&r->bar[3], false, 1700.0, 60.0, 4, shift);
    FillMadeUpBars(&r->bar[4], true, 1800.0, 120.0, 5, shift);
    FillMadeUpBars(&r->bar[5], true, 1700.0, 120.0, 6, shift);
}

// Grids, separators, markers, volume pane, volume on price, slope and value lines.
inline void AllChartPanesOn(BreadthSettings* s) {
    s->volumePaneOn = 1;
    s->volumeOnPriceOn = 1;
    s->gridOn = 1;
    s->fastGridOn = 1;
    s->slowGridOn = 1;
    s->separatorsOn = 1;
    s->level1MarkersOn = 1;
    s->level2MarkersOn = 1;
    s->slopeLineOn = 1;
    s->valueLineOn = 1;
}
