/*
 * Adapts breadth records to the chart code's views. ModelTimes fills only the time arrays.
 */
#include "record_views.h"

BarSeries BarSeriesOf(const BarRecord& r) { return BarSeriesOfRecord(r); }

BarSeries ModelTimes(const ModelRecord& m) {
    BarSeries s;
    s.hour = m.hour;
    s.minute = m.minute;
    s.day = m.day;
    s.month = m.month;
    s.year = m.year;
    // A model without an hour array reads as an empty series with a count of 0.
    s.count = m.hour != nullptr ? m.barCount : 0;
    return s;
}

TrendlineBars TrendlineBarsOf(const BarRecord& r) { return TrendlineBarsOfRecord(r); }
