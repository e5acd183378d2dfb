// The breadth-model records as the shared chart code reads them: a bar record
// as a BarSeries (prices, volume, bar-end times), a model record's bar times,
// and a bar record's times for the trend lines.
#pragma once

#include "bar_series.h"
#include "breadth_records.h"
#include "trendline.h"

BarSeries BarSeriesOf(const BarRecord& r);
// Only the time arrays of the model (no prices).
BarSeries ModelTimes(const ModelRecord& m);
TrendlineBars TrendlineBarsOf(const BarRecord& r);
