// Bar-end times. A stamp h:m belongs to the bar that ends at
// h:(m / I) * I plus one interval I, by minute-of-day arithmetic: the result is
// the same as a local-time conversion on a fixed winter date, without depending
// on the machine's time zone. The hour wraps at midnight.
#pragma once

#include <cstdint>

// Bar arithmetic never divides by an interval below 1: such a value (only a
// command line can give one) is taken as 1.
inline int SafeInterval(int interval) { return interval >= 1 ? interval : 1; }

// Minute of day (0-1439) of the end of the bar that holds h:m.
inline int BarEndMinuteOfDay(int hour, int minute, int interval) {
    const int i = SafeInterval(interval);
    const long long m = static_cast<long long>(hour) * 60 + (minute / i) * static_cast<long long>(i) + i;
    return static_cast<int>(((m % 1440) + 1440) % 1440);
}

// Rewrites a stamp h:m in place as its bar end.
inline void StampBarEnd(uint8_t* hour, uint8_t* minute, int interval) {
    const int end = BarEndMinuteOfDay(*hour, *minute, interval);
    *hour = static_cast<uint8_t>(end / 60);
    *minute = static_cast<uint8_t>(end % 60);
}
