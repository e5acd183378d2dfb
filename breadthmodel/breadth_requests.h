// The breadth-model client's callers of the shared request path
// (request_path.h) as rows: a typed symbol and a preset tell a refusal with
// the box; the interval switch and the reconnect are refused without a word,
// since the reconnect's own request loads what is shown.
#pragma once

#include "request_path.h"

enum class BreadthCaller { kSymbol, kPreset, kIntervalSwitch, kReconnect };

const RequestRow& BreadthRequestRow(BreadthCaller caller);
