// Price indicators of the shown bar record: a simple moving average of the closes
// and two widths of swing markers (1 top, 2 bottom) for bars that no bar within
// the marker's width on either side goes beyond.
#pragma once

#include "breadth_records.h"

// Moving-average period clamped to 1 .. N.
int ClampMovingAveragePeriod(int period, int barCount);

// Average and both markers for bars 1 .. N-1.
void ComputeIndicators(BarRecord* shown, int period);
// Average of the newest bar, marker A of bar N-1-wA and marker B of bar N-1-wB.
void ComputeIndicatorsNewest(BarRecord* shown, int period);
