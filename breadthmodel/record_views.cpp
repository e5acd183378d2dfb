#include "record_views.h"

BarSeries BarSeriesOf(const BarRecord& r) {
    BarSeries s;
    s.high = r.high;
    s.low = r.low;
    s.close = r.close;
    s.open = r.open;
    s.volume = r.volume;
    s.hour = r.hour;
    s.minute = r.minute;
    s.day = r.day;
    s.month = r.month;
    s.year = r.year;
    s.count = r.close != nullptr ? r.barCount : 0;
    return s;
}

BarSeries ModelTimes(const ModelRecord& m) {
    BarSeries s;
    s.hour = m.hour;
    s.minute = m.minute;
    s.day = m.day;
    s.month = m.month;
    s.year = m.year;
    s.count = m.hour != nullptr ? m.barCount : 0;
    return s;
}

TrendlineBars TrendlineBarsOf(const BarRecord& r) {
    TrendlineBars b;
    if (r.hour == nullptr || r.barCount < 1) return b;
    b.hour = r.hour;
    b.second = r.second;
    b.minute = r.minute;
    b.day = r.day;
    b.month = r.month;
    b.year = r.year;
    b.count = r.barCount;
    return b;
}
