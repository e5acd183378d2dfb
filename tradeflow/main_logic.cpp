/*
 * Steps the request-pending timer's state and chooses what a CMD_SETS_LOADED does with the trend
 * lines; the window code carries out both answers.
 */
#include "main_logic.h"

RequestPendingTick TickRequestPending(RequestPendingState* state) {
    static const char* const kSpinner[4] = {"Request Pending...|", "Request Pending.../", "Request Pending...-",
                                            "Request Pending...\\"};
    RequestPendingTick tick;
    int spinner = state->spinner;
    // Any spinner outside 1 to 4 restarts at 1, so the index into kSpinner stays 0 to 3.
    if (spinner < 1 || spinner > 4) spinner = 1;
    tick.spinnerText = kSpinner[spinner - 1];
    state->spinner = spinner == 4 ? 1 : spinner + 1;
    for (uint8_t& flag : state->loadFlags) {
        if (flag != 0) {
            ++tick.recomputes;
            flag = 0;
        }
    }
    tick.finished = true;  // both flags are clear after the tick
    return tick;
}

void SetLoadFlags(RequestPendingState* state) {
    state->loadFlags[0] = 1;
    state->loadFlags[1] = 1;
}

TrendlineReload SetsLoadedTrendlines(bool historyRequestFlag, bool fromParametersDialog) {
    // The dialog case wins even while a history request runs.
    if (fromParametersDialog) return TrendlineReload::kKeep;
    return historyRequestFlag ? TrendlineReload::kReadFile : TrendlineReload::kShift;
}
