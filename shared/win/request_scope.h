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
