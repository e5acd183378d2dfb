// Calendar arithmetic of the simulated market: naive exchange-local date-times,
// no time zones. Days are counted from 1970-01-01.
#pragma once

#include <cstdint>

struct SimDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(int64_t days, int* year, int* month, int* day);
int WeekdayFromDays(int64_t days);  // 0 = Sunday .. 6 = Saturday
bool IsTradingDay(int64_t days);    // Monday to Friday

int64_t ToSeconds(const SimDateTime& t);  // seconds since 1970-01-01 00:00:00
SimDateTime FromSeconds(int64_t seconds);

// Parses "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD HH:MM"); false on anything else:
// other lengths or separators, signs, blanks, year 0000, a day the month does not
// have, hour > 23, minute or second > 59. *out is left alone on failure.
bool ParseSimDateTime(const char* text, SimDateTime* out);

constexpr int kSessionOpenMinute = 9 * 60 + 30;                            // first one-minute bar starts 9:30
constexpr int kSessionCloseMinute = 16 * 60;                               // last one starts 15:59
constexpr int kSessionMinutes = kSessionCloseMinute - kSessionOpenMinute;  // 390
