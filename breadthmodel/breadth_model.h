// The breadth model: signal weight W = A - B, its McClellan oscillator (the slope
// D = F - L of a fast and a slow exponential average) and the running sum of the
// slope (the value V), with turns, trend state, large moves and, for the working
// interval model, an agreement flag against the daily model.
#pragma once

#include "breadth_records.h"
#include "engine_settings.h"

// Full pass over all bars of m.
void ComputeBreadthModel(ModelRecord* m, const EngineSettings& s);
// Recomputes the newest bar of m from the bar before it (needs at least 4 bars).
void UpdateBreadthModel(ModelRecord* m, const EngineSettings& s);
// Agreement flags of m1 for bars S+1 .. N-1, and for the newest bar only.
void ComputeAgreementFlags(ModelRecord* m1, const ModelRecord* m2, const EngineSettings& s);
void UpdateAgreementFlag(ModelRecord* m1, const ModelRecord* m2, const EngineSettings& s);
// Both models' full passes, then model 1's agreement flags: after a history
// load and whenever the model settings changed ("ReCalc NOW", the settings
// dialog's Cancel and Ok). The caller holds the record lock.
void RecomputeBreadthModels(BreadthRecords* r, const EngineSettings& s);
// Index of b's bar before the newest bar of b carrying the date of a's bar i;
// -1 when none or i <= S.
int FindAlignedBar(const ModelRecord* a, const ModelRecord* b, int i);

// First bar of the newest day of the shown bar record (0 when all bars share
// the day or N < 2).
int FindDayStartBar(const BarRecord* shown);
// Volume of bars i .. N-2 summed in single precision; 0 when i >= N-1.
float SumVolumeFrom(const BarRecord* shown, int i);
// Mean high - low of the last 21 bars with positive, different high and low;
// false (mean untouched) when no bar counts.
bool ComputeAverageRange(const BarRecord* shown, double* mean);
