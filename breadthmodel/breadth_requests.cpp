/*
 * Maps each caller of the shared request path to a static row of its name, two refusal notices and
 * four flags. Reconnect, and any value outside the enum, gets the reconnect row.
 */
#include "breadth_requests.h"

// Function-local statics are built once, so the returned reference stays valid.
const RequestRow& BreadthRequestRow(BreadthCaller caller) {
    static const RequestRow kSymbol = {"symbol", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain,
                                       false, true, true, true};
    static const RequestRow kPreset = {"preset", RefusalNotice::kBoxOfMain, RefusalNotice::kBoxOfMain,
                                       false, true, true, true};
    static const RequestRow kIntervalSwitch = {"interval switch", RefusalNotice::kSilent, RefusalNotice::kSilent,
                                               true, true, true, true};
    static const RequestRow kReconnect = {"reconnect", RefusalNotice::kSilent, RefusalNotice::kSilent,
                                          true, true, true, true};
    switch (caller) {
    case BreadthCaller::kSymbol:
        return kSymbol;
    case BreadthCaller::kPreset:
        return kPreset;
    case BreadthCaller::kIntervalSwitch:
        return kIntervalSwitch;
    case BreadthCaller::kReconnect:
        // Breaking to the return after the switch gives every path a row, including values outside
        // the enum.
        break;
    }
    return kReconnect;
}
