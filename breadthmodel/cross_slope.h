// Cross-slope solver: the slope that each signal weight on a fixed grid would give
// the next bar, and the slope change point (SCP), the first grid weight at which
// that slope turns positive.
#pragma once

#include "breadth_records.h"
#include "engine_settings.h"
#include "line_output.h"

// Weight grid: -5000, -4980, ..., 4980.
constexpr int kCrossGridFirst = -5000;
constexpr int kCrossGridEnd = 5000;  // exclusive
constexpr int kCrossGridStep = 20;

// Slope of weight x from the averages of m's bar b.
double CrossSlopeAt(const ModelRecord* m, int b, int x, const EngineSettings& s);

// Rows of the table for m's newest bar whose slope lies inside the window of
// model `list` (1 or 2), as "%d\t%8.2f" lines (with "\tXSLOPE" where the slope
// changes sign) to the sink's first (1) or second (2) list.
void ListCrossSlopeTable(const ModelRecord* m, int list, const EngineSettings& s, LineSink* sink);

// SCP of m's bar i, from the averages of bar i-1, on model 1's window; 0 when no
// row of the window changes sign.
float FindSlopeCrossWeight(const ModelRecord* m, int i, const EngineSettings& s);
