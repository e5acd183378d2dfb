// Waits on the user-interface thread that still let messages sent from other
// threads through, so a feed thread blocked in SendMessage to one of our windows
// never deadlocks against the wait.
#pragma once

#include <windows.h>

// Sleeps about `ms` milliseconds, handling every message sent to this thread's
// windows meanwhile (posted messages stay queued).
void WaitLettingSendsThrough(DWORD ms);

// Waits up to `ms` milliseconds for `object` (a thread, an event) while this
// thread's windows keep answering: messages sent from other threads are
// handled and windows repaint; input and posted messages stay queued until
// the wait ends. True when the object was signalled.
bool WaitAnswering(HANDLE object, DWORD ms);
