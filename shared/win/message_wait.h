// Waits on the user-interface thread that still let messages sent from other
// threads through, so a feed thread blocked in SendMessage to one of our windows
// never deadlocks against the wait.
#pragma once

#include <windows.h>

// Sleeps about `ms` milliseconds, handling every message sent to this thread's
// windows meanwhile (posted messages stay queued).
void WaitLettingSendsThrough(DWORD ms);
