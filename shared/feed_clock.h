// The program clock that both feed roads keep: the time of the last update of
// the charted symbol, or of the data when a history block arrives.
#pragma once

#include <cstdint>

#include "bar_time.h"
#include "feed_records.h"

struct ClockReading {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t minuteOfDay = 0;  // hour * 60 + minute
};

// The trading day that updates are stamped with and the program clock, as both
// programs' live states keep them (guarded by the record lock).
struct FeedClockState {
    // Set from each history block (and, in the breadth-model client, each date
    // notice).
    uint16_t sessionDay = 0;
    uint16_t sessionMonth = 0;
    uint16_t sessionYear = 0;
    // Time of the last update of the charted symbol, shown by the statistics strip.
    int32_t clockHour = 0;
    int32_t clockMinute = 0;
    int32_t clockSecond = 0;
    int32_t clockMinuteOfDay = 0;
    int32_t stalenessCount = 0;  // 0 at every such update; the strip's timer counts it up
    int32_t secondZero = 0;      // 1 after an update stamped second 0
};

// The clock the strip shows (the staleness count is left alone).
void StoreClock(FeedClockState* state, const ClockReading& clock);
// A bar end h:m (and second) on the session date.
BarTime SessionStamp(const FeedClockState& state, int hour, int minute, int second);
void SetSessionDate(FeedClockState* state, int day, int month, int year);

// Splits seconds since midnight.
ClockReading ClockFromSeconds(int64_t seconds);

// The clock of an update stamped h:m:s: ten seconds later, except for the first
// of a row of second-0 updates. With `secondZeroRule` off every update adds ten
// seconds and *secondZero is left alone; with it on *secondZero becomes 1 after a
// second-0 update and 0 after any other.
ClockReading ClockFromUpdate(int hour, int minute, int second, bool secondZeroRule, int32_t* secondZero);

// The clock of a delivered block that holds bars: before 15:30 (by the start of
// its newest bar, as delivered) the service's data time rounded down to ten
// seconds, from then on the end of that bar.
ClockReading ClockFromBlock(const BarDataBlock& block, int interval);

// Moves every bar of the block from its start to its bar end.
void StampBlockBarEnds(BarDataBlock* block, int interval);
