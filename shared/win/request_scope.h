// One request sequence (or log-on) started on the window's thread. Its waits
// keep the window answering, so a command, key or timer handled inside them
// could start a second sequence in the middle of the first: a scope that did
// not get the running mark (Taken() false) refuses its sequence without a
// word. A close asked for during the sequence's waits (FeedLink::
// EndWaitsForClose) runs once the sequence has unwound, when nothing of it
// is left on the stack to use what the close frees.
#pragma once

#include <windows.h>

#include "feed_link.h"
#include "session_lifecycle.h"

class RequestScope {
public:
    explicit RequestScope(FeedLink& link) : link_(link), running_(link.state()) {}
    ~RequestScope() {
        if (running_.Taken() && link_.CloseAsked() && link_.mainWindow() != nullptr)
            PostMessageA(link_.mainWindow(), WM_CLOSE, 0, 0);
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
    bool Taken() const { return running_.Taken(); }

private:
    FeedLink& link_;
    RunningRequest running_;
};
