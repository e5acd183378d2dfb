// The trade-flow chart's drawing over inputs a test or a timing program sets,
// for the shared chart window: the panes, the data box and the commands are
// the program's own (ChartPaintContent); only where the inputs come from and
// the record lock belong to the caller.
#pragma once

#include <cstdio>
#include <mutex>

#include "chart_paint.h"

class HandMadeChart : public ChartPaintContent {
public:
    explicit HandMadeChart(const ChartPaintInputs& in) : in_(in) {}
    ChartPaintInputs Inputs() override { return in_; }
    std::mutex& RecordLock() override { return lock_; }
    void Caption(char* out, size_t size) override { std::snprintf(out, size, "SPY"); }
    bool Loaded() override { return in_.chartLoaded; }
    TrendlineGestures& Gestures() override { return gestures_; }
    bool TrendlineMode() override { return false; }

private:
    const ChartPaintInputs& in_;
    std::mutex lock_;
    TrendlineGestures gestures_;
};
