// The trade-flow client's main-window timers (TIMER_RECONNECT and
// TIMER_MIDNIGHT_ROLL are the feed session's); the private WM_COMMAND codes of
// both programs are command_codes.h.
#pragma once

#include "command_codes.h"

// The main window's timers (no timer procedures; the id is the WM_TIMER code).
constexpr int TIMER_REQUEST_PENDING = 0;
constexpr int TIMER_CLOCK_CHECK = 1;
constexpr int TIMER_AUTO_JPG = 10;
constexpr int TIMER_AUTO_LOGON = 100;
constexpr int TIMER_AUTO_REQUEST = 101;
constexpr int kRequestPendingPeriodMs = 1000;
constexpr int kClockCheckPeriodMs = 10000;
constexpr int kAutoJpgPeriodMs = 150;
constexpr int kAutoLogonPeriodMs = 200;
constexpr int kAutoRequestPeriodMs = 1000;
