// Bar times of both programs.
//
// Bar-end times: a stamp h:m belongs to the bar that ends at h:(m / I) * I plus
// one interval I, by minute-of-day arithmetic: the result is the same as a
// local-time conversion on a fixed winter date, without depending on the
// machine's time zone. The hour wraps at midnight.
//
// A bar's time travels as one BarTime; the per-bar records keep it in six
// parallel arrays (hour, second, minute, day, month, year), read and written
// through BarTimeAt and SetBarTime.
#pragma once

#include <cstdint>

// Bar arithmetic never divides by an interval below 1: such a value is taken as 1.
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

struct BarTime {
    int year = 0;  // four digits
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

inline BarTime MakeBarTime(int year, int month, int day, int hour, int minute, int second) {
    BarTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

inline int MinuteOfDay(const BarTime& t) { return t.hour * 60 + t.minute; }

// The date of `t` is later than that of `than` (year, month, day compared in turn).
inline bool IsLaterDate(const BarTime& t, const BarTime& than) {
    if (t.year != than.year) return t.year > than.year;
    if (t.month != than.month) return t.month > than.month;
    return t.day > than.day;
}

// `t` is later than `than` by date, hour and minute (seconds not compared).
inline bool IsLaterMinute(const BarTime& t, const BarTime& than) {
    if (IsLaterDate(t, than)) return true;
    if (IsLaterDate(than, t)) return false;
    return MinuteOfDay(t) > MinuteOfDay(than);
}

// Bar i of a record of parallel time arrays (ChartRecord, BarRecord, ModelRecord).
template <typename Record>
BarTime BarTimeAt(const Record& r, int i) {
    return MakeBarTime(r.year[i], r.month[i], r.day[i], r.hour[i], r.minute[i], r.second[i]);
}

// Visits the six time arrays of such a record (allocation, clearing, rolls).
template <typename Record, typename F>
void ForEachTimeArray(Record& r, F f) {
    f(r.hour);
    f(r.second);
    f(r.minute);
    f(r.day);
    f(r.month);
    f(r.year);
}

template <typename Record>
void SetBarTime(Record& r, int i, const BarTime& t) {
    r.year[i] = t.year;
    r.month[i] = t.month;
    r.day[i] = t.day;
    r.hour[i] = t.hour;
    r.minute[i] = t.minute;
    r.second[i] = t.second;
}

// --- New bar ----------------------------------------------------------------------

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
inline long long CivilDayNumber(int year, int month, int day) {
    const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long mp = (month + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Number of the Monday-to-Sunday week that holds the date (weeks counted from
// Monday 5 January 1970).
inline long long WeekNumber(const BarTime& t) {
    const long long d = CivilDayNumber(t.year, t.month, t.day) - 4;
    return d >= 0 ? d / 7 : (d - 6) / 7;
}

// How the programs decide that a stamped update starts a new bar.
struct NewBarRule {
    int interval = 1;  // minutes
    // Only a later date starts a bar (daily bars).
    bool dateOnly = false;
    // Only a later week starts a bar (weekly bars, which the history dates by
    // the week's Monday).
    bool weekly = false;
    // Nothing that is not strictly later than the newest bar (date, hour and
    // minute) starts a bar, whatever the other tests say.
    bool requireLater = false;
};

// The rule that cuts live bars as the history answers cut them: intraday
// intervals (240 minutes too: 9:30 and 12:00) by their bucket of the minute of
// the day or a later date, the daily codes (390, 1000) by date, the weekly code
// (10000) by week.
inline NewBarRule NewBarRuleForInterval(int interval) {
    NewBarRule rule;
    rule.interval = interval;
    rule.weekly = interval >= 10000;
    rule.dateOnly = !rule.weekly && interval >= 390;
    return rule;
}

enum class NewBarKind {
    kNone,
    kLaterBucket,  // a later bar of the interval on the day
    kLaterDate,    // a later date (a later week for weekly bars)
};

// An update stamped `stamp` (its bar end and the session date) against the
// newest bar `newest`: a later bucket of the interval (minute of day divided by
// the interval), else a later date.
inline NewBarKind ClassifyNewBar(const BarTime& stamp, const BarTime& newest, const NewBarRule& rule) {
    if (rule.requireLater && !IsLaterMinute(stamp, newest)) return NewBarKind::kNone;
    if (rule.weekly) return WeekNumber(stamp) > WeekNumber(newest) ? NewBarKind::kLaterDate : NewBarKind::kNone;
    const int i = SafeInterval(rule.interval);
    if (!rule.dateOnly && MinuteOfDay(stamp) / i > MinuteOfDay(newest) / i) return NewBarKind::kLaterBucket;
    if (IsLaterDate(stamp, newest)) return NewBarKind::kLaterDate;
    return NewBarKind::kNone;
}

// --- Trading session --------------------------------------------------------------

// Minutes of the day (inclusive) whose updates the programs apply.
struct SessionWindow {
    int firstMinute;
    int lastMinute;
};

inline bool IsInSessionWindow(int hour, int minute, const SessionWindow& w) {
    const int x = hour * 60 + minute;
    return x >= w.firstMinute && x <= w.lastMinute;
}

// The same day's bars whose bar ends a history load keeps: 10:00 to 16:59, and
// from `firstMinuteAtNine` on in the nine o'clock hour.
inline bool IsSessionBarEnd(int hour, int minute, int firstMinuteAtNine) {
    return (hour >= 10 && hour <= 16) || (hour == 9 && minute >= firstMinuteAtNine);
}
