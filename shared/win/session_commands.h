// F1 and F2 of both programs: the session lifecycle's log-on and log-off as
// commands of the main window. The log-on's waits keep the window answering,
// so F2, a close or a second F1 can come in the middle of it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "feed_link.h"
#include "session_lifecycle.h"

// F1: nothing while logged on or while another sequence runs (its waits let
// the key in). Otherwise "Logging to Skelvane", the program's own start
// (SessionHost::LogOnStarting) and the log-on, the main window notified. A
// log-off or close asked for during it ends it as a log-off (FeedLink::LogIn).
void RunLogOnCommand(FeedLink& link, SessionHost& host);

// F2: during a sequence its waits end and the log-off (`logOffCommand`, the
// program's menu id) runs once the sequence has unwound; otherwise the
// session ends now, its lines written once (RunLogOff).
void RunLogOffCommand(FeedLink& link, uint8_t* online, SessionHost& host, WPARAM logOffCommand);
