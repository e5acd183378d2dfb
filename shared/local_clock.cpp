/*
 * Converts time values to local calendar fields with the platform's reentrant localtime variant,
 * moving the year on from 1900 and the month from 0.
 */
#include "local_clock.h"

#include <ctime>

LocalDateTime SystemLocalTime() { return LocalTimeOf(std::time(nullptr)); }

LocalDateTime LocalTimeOf(std::time_t value) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &value);
#else
    localtime_r(&value, &tm);
#endif
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}
