#include "feed_state.h"

void ResetLiveUpdateState(LiveUpdateState* live) { *live = LiveUpdateState{}; }
