// The private WM_COMMAND codes of both programs (the low 16 bits of wParam),
// grouped by the window that receives them. A code has one meaning in both
// programs wherever both use it; codes of one program only are marked (T) for
// the trade-flow client and (B) for the breadth-model client. Codes of
// different receivers may share a value (the breadth strip's CMD_STRIP_MODEL
// and the list windows' CMD_ADD_LINE are both 10013).
//
// Portable: the feed roads send these through their notifiers without the
// platform headers.
#pragma once

#include <cstdint>

// --- To the main window -------------------------------------------------------

// Feed session. CMD_CONNECTED differs between the programs and has no action.
constexpr int CMD_CONNECTED_TRADEFLOW = 100003;  // (T)
constexpr int CMD_CONNECTED_BREADTH = 10000;     // (B)
constexpr int CMD_UNAVAILABLE = 10001;
constexpr int CMD_LOGGED_OFF = 10002;
constexpr int CMD_DROPPED = 10003;
constexpr int CMD_NO_LOGIN = 10004;
constexpr int CMD_ONLINE = 10005;
// A library of a logged-on session lost its connection and retries, or the
// pair is back: the status follows whether both are ready.
constexpr int CMD_FEED_READINESS = 10040;

// History and live updates.
constexpr int CMD_SETS_LOADED = 10006;
constexpr int CMD_BAR_UPDATED = 10007;
constexpr int CMD_NEW_BAR = 10009;
constexpr int CMD_NO_DATA = 10010;
constexpr int CMD_REDRAW = 10011;
constexpr int CMD_RECOMPUTE = 10012;
constexpr int CMD_TRENDLINE_MODE = 10018;  // (T)
constexpr int CMD_LAST_JPG = 10022;        // (T) no action
constexpr int CMD_PRESET_FIRST = 10024;    // (B) presets 1-8: 10024 to 10031
constexpr int CMD_PRESET_LAST = 10031;
constexpr int CMD_SHOW_PRIMARY = 4001;    // (B)
constexpr int CMD_SHOW_SECONDARY = 4002;  // (B)
constexpr int CMD_BURSTS_TOGGLED = 4003;
// The strip's Bursts box was pressed: the main window has the strip turn the
// bursts on or off, after a running load (4004).
constexpr int CMD_BURSTS_PRESSED = 4004;
constexpr int CMD_SPIKE_ALERT = 58000;  // (T)
constexpr int CMD_LIMIT_ALERT = 58001;
constexpr int CMD_REREQUEST = 58002;  // (T)

// The strip's mode and filter buttons (T): display modes 1, 2, 4, 5 and trade
// filters 0, 1, 2.
constexpr int CMD_SET_MODE_1 = 40022;
constexpr int CMD_SET_MODE_2 = 40024;
constexpr int CMD_SET_MODE_4 = 40059;
constexpr int CMD_SET_MODE_5 = 40051;
constexpr int CMD_SET_FILTER_ALL = 40079;
constexpr int CMD_SET_FILTER_ALGOS = 40083;
constexpr int CMD_SET_FILTER_DARK_POOL = 40082;

// --- To the statistics strip ----------------------------------------------------

constexpr int CMD_STRIP_SYMBOL = 2001;
constexpr int CMD_STRIP_STATUS = 2004;
constexpr int CMD_STRIP_CLEAR = 2005;
constexpr int CMD_STRIP_CLOCK_ON = 2006;
constexpr int CMD_STRIP_CLOCK_OFF = 2007;
constexpr int CMD_STRIP_MODEL = 10013;           // (B)
constexpr int CMD_STRIP_TIME = 10014;            // (B)
constexpr int CMD_STRIP_INTERVAL_FIRST = 11010;  // + button index
constexpr int CMD_STRIP_INTERVAL_LAST = 11021;
constexpr int CMD_STRIP_MODE_1 = 11023;  // (T)
constexpr int CMD_STRIP_MODE_2 = 11024;
constexpr int CMD_STRIP_MODE_4 = 11025;
constexpr int CMD_STRIP_MODE_3 = 11026;
constexpr int CMD_STRIP_MODE_5 = 11027;
constexpr int CMD_STRIP_BURSTS_OFF = 11028;

// --- To the strip and the chart window ----------------------------------------

constexpr int CMD_REFRESH_NEWEST = 11000;

// --- To the chart window ----------------------------------------------------------

constexpr int CMD_ERASE_OVERLAY = 11001;
constexpr int CMD_CHART_GRID = 40005;  // the grid flag was toggled

// --- To the list windows (B): data window, stats calculator, Debugger Window ------

constexpr int CMD_ADD_LINE = 10013;
constexpr int CMD_CLEAR_LIST = 10014;
constexpr int CMD_ADD_LINE2 = 10015;
constexpr int CMD_DUMP_TIMES = 10016;
constexpr int CMD_ADD_BLANK = 10019;
constexpr int CMD_SHOW_POSITION = 12001;
// The data window's generator pressed during a load: the main window presses
// it again once the load has ended (B).
constexpr int CMD_GENERATE_SIGNALS = 12002;
constexpr int CMD_DATA_ROLL = 15002;
constexpr int CMD_PRESET_TITLE = 15012;

// --- Private window messages ------------------------------------------------------

// The feed threads never arm a timer themselves: they post this message to the
// main window, which arms the timer of wParam (FeedTimerArm) with period
// lParam (milliseconds), unless the session it was asked in has ended.
// WM_APP + 26.
constexpr unsigned WM_ARM_FEED_TIMER = 0x8000u + 26u;
// wParam of WM_ARM_FEED_TIMER: the timer in the low 16 bits, the count of
// sessions ended when it was asked for (FeedSessionState) in the next 16.
constexpr uintptr_t FeedTimerArm(int timer, uint16_t sessionsEnded) {
    return uintptr_t(timer & 0xFFFF) | (uintptr_t(sessionsEnded) << 16);
}
constexpr int FeedTimerOfArm(uintptr_t arm) { return int(arm & 0xFFFF); }
constexpr uint16_t SessionOfArm(uintptr_t arm) { return uint16_t((arm >> 16) & 0xFFFF); }
