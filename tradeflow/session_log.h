// The session log of the trade-flow client: a day log
// "Logs\<month>-<day>-<year>.qvlog" under the base folder of time-stamped lines.
// The program never opens it. Texts are written as data, never as a format.
#pragma once

#include <cstdint>
#include <cstdio>

#include "local_clock.h"

struct SessionLogState {
    uint8_t open = 0;
    std::FILE* stream = nullptr;
    LocalClockFn clock = SystemLocalTime;
};

// When not open: opens "<base>Logs\<month>-<day>-<year>.qvlog" for appending and
// writes "Log File Opened on MM-DD-YYYY, hh:mm". The base folder carries its
// trailing separator. The "Logs" folder is not created. False when it failed.
bool OpenSessionLog(SessionLogState* log, const char* baseFolder);
// When open: writes "[hh:mm] - text" and flushes.
void WriteSessionLog(SessionLogState* log, const char* text);
// When open: writes "Log File Closed" and closes; the open flag is 0 afterwards.
void CloseSessionLog(SessionLogState* log);
