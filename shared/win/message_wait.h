// Waits on the user-interface thread. Each lets messages sent from other
// threads through, so a feed thread blocked in SendMessage to one of our
// windows never deadlocks against the wait; WaitPumping also keeps the
// windows painting and answering input, posted messages and timers.
#pragma once

#include <windows.h>

#include <functional>

class DialogWindows;

// Sleeps about `ms` milliseconds, handling every message sent to this thread's
// windows meanwhile (posted messages stay queued). Only for waits that must not
// run anything else (a window being taken apart).
void WaitLettingSendsThrough(DWORD ms);

// Waits up to `ms` milliseconds for `object` (a thread, an event) while this
// thread's windows keep answering: messages sent from other threads are
// handled and windows repaint; input and posted messages stay queued until
// the wait ends. True when the object was signalled.
bool WaitAnswering(HANDLE object, DWORD ms);

// Waits up to `ms` milliseconds, or until `done` (checked between messages)
// holds, running this thread's messages as the main loop does: sent and
// posted messages, input, timers and paints, each offered to `dialogs` first
// (null: none). A WM_QUIT is kept for the main loop, posted again when the
// wait ends. A handler that runs here may start what the waiting code does
// itself; callers guard against that (RunningRequest). True when `done` held.
bool WaitPumping(DWORD ms, DialogWindows* dialogs, const std::function<bool()>& done);
