// A read-only view of one chart's bars: the parallel per-bar arrays that the
// price pane, the axes, the volume profile and the separators draw from. Each
// program's record hands out such a view of itself, so the chart code does not
// depend on which record it is drawing.
#pragma once

#include <cstdint>

struct BarSeries {
    const double* high = nullptr;
    const double* low = nullptr;
    const double* close = nullptr;
    const double* open = nullptr;
    const double* volume = nullptr;
    const int32_t* hour = nullptr;  // bar-end time stamp
    const int32_t* minute = nullptr;
    const int32_t* day = nullptr;
    const int32_t* month = nullptr;  // 1-12
    const int32_t* year = nullptr;   // four digits
    int32_t count = 0;               // entries of every array
};

// The view of a record whose per-bar arrays carry these names (high, low,
// close, open, volume, hour, minute, day, month, year, barCount): empty while
// it holds no price arrays.
template <typename Record>
BarSeries BarSeriesOfRecord(const Record& r) {
    BarSeries s;
    if (r.high == nullptr) return s;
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
    s.count = r.barCount;
    return s;
}

inline bool InSeries(const BarSeries& s, int i) { return i >= 0 && i < s.count; }
inline bool HasPrices(const BarSeries& s) { return s.high != nullptr && s.low != nullptr && s.close != nullptr; }
inline bool HasTimes(const BarSeries& s) {
    return s.hour != nullptr && s.minute != nullptr && s.day != nullptr && s.month != nullptr && s.year != nullptr;
}
