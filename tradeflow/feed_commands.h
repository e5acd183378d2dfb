// WM_COMMAND codes that the feed road of the trade-flow client sends. The values
// are the program's private command codes; the feed side sends them through
// FeedNotifier (feed_effects.h) and never includes the platform headers.
#pragma once

constexpr int CMD_CONNECTED = 100003;
constexpr int CMD_UNAVAILABLE = 10001;
constexpr int CMD_LOGGED_OFF = 10002;
constexpr int CMD_NO_LOGIN = 10004;
constexpr int CMD_ONLINE = 10005;
constexpr int CMD_SETS_LOADED = 10006;
constexpr int CMD_BAR_UPDATED = 10007;
constexpr int CMD_NEW_BAR = 10009;
constexpr int CMD_NO_DATA = 10010;
constexpr int CMD_LAST_JPG = 10022;
constexpr int CMD_BURSTS_TOGGLED = 4003;
constexpr int CMD_SPIKE_ALERT = 58000;
constexpr int CMD_LIMIT_ALERT = 58001;
constexpr int CMD_STRIP_STATUS = 2004;
constexpr int CMD_STRIP_CLOCK_ON = 2006;
constexpr int CMD_STRIP_CLOCK_OFF = 2007;
