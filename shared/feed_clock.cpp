/*
 * Turns feed times into the program clock and into bar stamps on the session date. A live update
 * goes through ClockFromUpdate and a delivered history block through ClockFromBlock; both end in
 * ClockFromSeconds. StoreClock then copies the reading into the shared FeedClockState.
 * SetSessionDate fills in the date that SessionStamp later stamps onto each bar. ClockFromUpdate
 * carries its second-zero flag from one call to the next through the pointer, so updates must be
 * passed in the order they arrive.
 */
#include "feed_clock.h"

#include "bar_time.h"

void StoreClock(FeedClockState* state, const ClockReading& clock) {
    state->clockHour = clock.hour;
    state->clockMinute = clock.minute;
    state->clockSecond = clock.second;
    state->clockMinuteOfDay = clock.minuteOfDay;
}

BarTime SessionStamp(const FeedClockState& state, int hour, int minute, int second) {
    return MakeBarTime(state.sessionYear, state.sessionMonth, state.sessionDay, hour, minute, second);
}

void SetSessionDate(FeedClockState* state, int day, int month, int year) {
    state->sessionDay = static_cast<uint16_t>(day);
    state->sessionMonth = static_cast<uint16_t>(month);
    state->sessionYear = static_cast<uint16_t>(year);
}

ClockReading ClockFromSeconds(int64_t t) {
    ClockReading c;
    // No wrap at midnight: the hour is plain t / 3600. For example, t = 34210 gives 9:30:10 with
    // minuteOfDay 570.
    c.hour = static_cast<int32_t>(t / 3600);
    c.minute = static_cast<int32_t>((t % 3600) / 60);
    c.second = static_cast<int32_t>(t % 60);
    c.minuteOfDay = c.hour * 60 + c.minute;
    return c;
}

ClockReading ClockFromUpdate(int hour, int minute, int second, bool secondZeroRule, int32_t* secondZero) {
    int64_t t = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    // With the rule on and the flag at 0, an update at 9:30:00 keeps t = 34200, shows 9:30:00 and
    // sets the flag to 1. A following update at 9:31:00 gets the ten seconds added and shows
    // 9:31:10.
    if (!(secondZeroRule && second == 0 && *secondZero == 0)) t += 10;
    if (secondZeroRule) *secondZero = second == 0 ? 1 : 0;
    return ClockFromSeconds(t);
}

ClockReading ClockFromBlock(const BarDataBlock& block, int interval) {
    // The block must hold at least one bar, because index barCount - 1 is read without a check.
    const HistoryBar& newest = block.bars[block.barCount - 1];
    // Minutes since midnight, so the 930 below is 15:30.
    const int64_t start = newest.hour * 60 + newest.minute;
    // Example: the newest bar starts at 15:25 (925) and the data time is 15:27:43 (55663 seconds).
    // Integer division gives 55660, so the clock reads 15:27:40.
    if (start < 930) return ClockFromSeconds((block.hour * 3600 + block.minute * 60 + block.second) / 10 * 10);
    return ClockFromSeconds((start + SafeInterval(interval)) * 60);
}

void StampBlockBarEnds(BarDataBlock* block, int interval) {
    // A block with no bar array is left untouched.
    if (block->bars == nullptr) return;
    for (int k = 0; k < block->barCount; ++k) StampBarEnd(&block->bars[k].hour, &block->bars[k].minute, interval);
}
