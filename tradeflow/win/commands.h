// Private WM_COMMAND codes of the trade-flow client's windows (the low 16 bits
// of wParam) and the main window's timers. The feed road's codes come from
// feed_commands.h; CMD_DROPPED, TIMER_RECONNECT and TIMER_MIDNIGHT_ROLL from
// feed_session.h.
#pragma once

#include "feed_commands.h"

// To the main window.
constexpr int CMD_REDRAW = 10011;
constexpr int CMD_RECOMPUTE = 10012;
constexpr int CMD_TRENDLINE_MODE = 10018;
constexpr int CMD_REREQUEST = 58002;
// The strip's mode buttons: display modes 1, 2, 4, 5.
constexpr int CMD_SET_MODE_1 = 40022;
constexpr int CMD_SET_MODE_2 = 40024;
constexpr int CMD_SET_MODE_4 = 40059;
constexpr int CMD_SET_MODE_5 = 40051;
// The strip's filter buttons: trade filters 0, 1, 2.
constexpr int CMD_SET_FILTER_ALL = 40079;
constexpr int CMD_SET_FILTER_ALGOS = 40083;
constexpr int CMD_SET_FILTER_DARK_POOL = 40082;

// To the statistics strip (CMD_STRIP_STATUS, CMD_STRIP_CLOCK_ON and
// CMD_STRIP_CLOCK_OFF are the feed road's).
constexpr int CMD_STRIP_SYMBOL = 2001;
constexpr int CMD_STRIP_CLEAR = 2005;
constexpr int CMD_STRIP_INTERVAL_FIRST = 11010;  // + button index 0 to 11
constexpr int CMD_STRIP_INTERVAL_LAST = 11021;
constexpr int CMD_STRIP_MODE_1 = 11023;
constexpr int CMD_STRIP_MODE_2 = 11024;
constexpr int CMD_STRIP_MODE_4 = 11025;
constexpr int CMD_STRIP_MODE_3 = 11026;
constexpr int CMD_STRIP_MODE_5 = 11027;
constexpr int CMD_STRIP_BURSTS_OFF = 11028;

// To the strip and the chart window.
constexpr int CMD_REFRESH_NEWEST = 11000;
// To the chart window.
constexpr int CMD_ERASE_OVERLAY = 11001;
constexpr int CMD_CHART_GRID = 40005;  // the grid flag was toggled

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
