// Proleptic Gregorian calendar arithmetic (days counted from 1970-01-01) and the
// strict date-time parser used for scenario files and command lines.
#include "sim_time.h"

namespace {

// Rounds the quotient toward negative infinity instead of toward zero. For a = -7, b = 2 the
// division gives -3 with remainder -1; the signs differ, so the result is -4.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// By this rule 1900 is not a leap year and 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month must already be in 1..12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Reads exactly `width` decimal digits; no sign, no blanks.
bool ReadDigits(const char* p, int width, int* value) {
    // A non-digit at any of the width positions fails without writing *value. Width is at most 4
    // here, so v cannot overflow.
    int v = 0;
    for (int i = 0; i < width; ++i) {
        if (p[i] < '0' || p[i] > '9') return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

}  // namespace

// Days from civil: eras of 400 years (146097 days) starting on 1 March.
int64_t DaysFromCivil(int year, int month, int day) {
    // Counting years from March puts the leap day at the end of each year, so January and February
    // belong to the previous year. Traced for 1970-01-01: y = 1969, era = 4, yoe = 369, mp = 10,
    // doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                          // [0, 399]
    const int64_t mp = (month + 9) % 12;                        // March = 0
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int* year, int* month, int* day) {
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;                                       // [0, 146096]
    // The three divisions take out the era's leap days before dividing by 365, so each day maps to
    // its year 0..399. Day 146096 is the leap day of year 399.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;                             // [1, 31]
    // Undoes the March-first month count. January and February then fall in the next calendar
    // year, hence the +1 below.
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;                                // [1, 12]
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    // Any output pointer may be null to skip that field.
    if (year) *year = static_cast<int>(y);
    if (month) *month = static_cast<int>(m);
    if (day) *day = static_cast<int>(d);
}

// FloorDiv keeps the result in 0..6 before 1970 too. Day -1 gives -1 - 0 + 4 = 3, a Wednesday; day
// 3 gives 3 - 7 + 4 = 0, a Sunday.
int WeekdayFromDays(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(days - FloorDiv(days + 4, 7) * 7 + 4);
}

// Only the weekday decides; holidays are not considered.
bool IsTradingDay(int64_t days) {
    const int wd = WeekdayFromDays(days);
    return wd >= 1 && wd <= 5;
}

int64_t ToSeconds(const SimDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + static_cast<int64_t>(t.hour) * 3600 +
           static_cast<int64_t>(t.minute) * 60 + t.second;
}

SimDateTime FromSeconds(int64_t seconds) {
    // FloorDiv keeps rest in 0..86399, so second -1 becomes day -1 at 23:59:59, which is
    // 1969-12-31.
    const int64_t days = FloorDiv(seconds, 86400);
    const int64_t rest = seconds - days * 86400;
    SimDateTime t;
    CivilFromDays(days, &t.year, &t.month, &t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool ParseSimDateTime(const char* text, SimDateTime* out) {
    if (!text || !out) return false;
    // "YYYY-MM-DD HH:MM" is 16 characters, with ":SS" 19; nothing may follow.
    int len = 0;
    while (len < 20 && text[len] != '\0') ++len;
    // The count stops at 20, so the scan never runs past the terminator, and any longer text is
    // rejected with a length of 20.
    if (len != 16 && len != 19) return false;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return false;
    if (len == 19 && text[16] != ':') return false;

    SimDateTime t;
    if (!ReadDigits(text, 4, &t.year) || !ReadDigits(text + 5, 2, &t.month) || !ReadDigits(text + 8, 2, &t.day) ||
        !ReadDigits(text + 11, 2, &t.hour) || !ReadDigits(text + 14, 2, &t.minute))
        return false;
    // The 16-character form has no seconds, so they default to 0.
    t.second = 0;
    if (len == 19 && !ReadDigits(text + 17, 2, &t.second)) return false;

    // The month is checked before DaysInMonth, which indexes its table by it. Year 0000 is
    // rejected, leaving years 1..9999.
    if (t.year < 1 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
    if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
    *out = t;
    // t is local, so *out changes only when every check has passed.
    return true;
}
