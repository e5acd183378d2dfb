// The trade-flow client's symbol and interval requests on the platform: the
// program's request state and the entry points of the six callers. The
// sequences themselves are request_logic.h; here they reach the feed session,
// the files and the windows. User-interface thread only.
#pragma once

#include <windows.h>

#include "request_logic.h"

// The program's request state, wired to the feed session's symbols and interval.
RequestState& ProgramRequests();
// The effects the sequences run with (the program's windows, files and feed).
RequestEffects& ProgramRequestEffects();

// The menu "&Symbol" (and F3).
void RunSymbolCommand();
// CMD_REREQUEST (F4 and the first request after a start with arguments).
void RunReRequest();
// Enter in the strip's symbol field; the field gives the symbol.
void RequestFromStrip(HWND symbolField);
// TIMER_RECONNECT after both feed libraries reconnected.
void ReconnectAfterDisconnect();
// An interval button of the strip.
void ChangeInterval(int interval);
// TIMER_MIDNIGHT_ROLL after the feed's midnight roll or an unanswered request.
void RequestOnMidnightRoll();

// The interval and its IntervalCode text.
void SetIntervalCode(int interval);
const char* CurrentIntervalCode();
int CurrentInterval();

// Clears the strip's twelve interval buttons, then checks the one of 1, 5 or
// 15 minutes and makes it the strip's current button; any other interval
// leaves all clear and the current index as it was.
void CheckIntervalButton(int interval);
