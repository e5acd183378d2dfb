// The program clock that both feed roads keep: the time of the last update of
// the charted symbol, or of the data when a history block arrives.
#pragma once

#include <cstdint>

#include "feed_records.h"

struct ClockReading {
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t minuteOfDay = 0;  // hour * 60 + minute
};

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
