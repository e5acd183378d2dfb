/*
 * Resets live-update state and supplies the program's single function-local feed instance.
 */
#include "feed_state.h"

void ResetLiveUpdateState(LiveUpdateState* live) { *live = LiveUpdateState{}; }

TradeFlowFeed& ProgramTradeFlowFeed() {
    static TradeFlowFeed feed;
    return feed;
}
