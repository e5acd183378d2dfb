// The local wall clock, behind a function pointer so that tests can fix it.
#pragma once

#include <ctime>

struct LocalDateTime {
    int year = 0;   // four digits
    int month = 0;  // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using LocalClockFn = LocalDateTime (*)();

// The machine's local date and time now.
LocalDateTime SystemLocalTime();
// A time value as the machine's local date and time.
LocalDateTime LocalTimeOf(std::time_t value);
