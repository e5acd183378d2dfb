// One request sequence (or log-on) started on the window's thread. Its waits
// keep the window answering, so a command, key or timer handled inside them
// could start a second sequence in the middle of the first: a scope that did
// not get the running mark (Taken() false) refuses its sequence without a
// word. A close or log-off asked for during the sequence's waits (FeedLink::
// EndWaitsThen) runs once the sequence has unwound, when nothing of it is
// left on the stack to use what the close or log-off takes away.
#pragma once

#include <windows.h>

#include "feed_link.h"
#include "session_lifecycle.h"

// After a sequence run through the shared request path (which holds the
// running mark itself): a close or log-off asked for during its waits runs
// now, unless an outer sequence still runs, whose end takes it over.
inline void RunDeferredAfterRequest(FeedLink& link) {
    UINT message = 0;
    WPARAM wParam = 0;
    if (link.state().requestRunning == 0 && link.TakeDeferred(&message, &wParam) && link.mainWindow() != nullptr)
        PostMessageA(link.mainWindow(), message, wParam, 0);
}

// A sequence outside the shared request path (the log-on) takes the running
// mark itself through this scope.
class RequestScope {
public:
    explicit RequestScope(FeedLink& link) : link_(link), running_(link.state()) {}
    ~RequestScope() {
        UINT message = 0;
        WPARAM wParam = 0;
        if (running_.Taken() && link_.TakeDeferred(&message, &wParam) && link_.mainWindow() != nullptr)
            PostMessageA(link_.mainWindow(), message, wParam, 0);
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
    bool Taken() const { return running_.Taken(); }

private:
    FeedLink& link_;
    RunningRequest running_;
};
