#include "feed_state.h"

void ResetLiveUpdateState(LiveUpdateState* live) { *live = LiveUpdateState{}; }

void StoreClock(LiveUpdateState& live, const ClockReading& clock) {
    live.clockHour = clock.hour;
    live.clockMinute = clock.minute;
    live.clockSecond = clock.second;
    live.clockMinuteOfDay = clock.minuteOfDay;
}

TradeFlowFeed& ProgramTradeFlowFeed() {
    static TradeFlowFeed feed;
    return feed;
}
