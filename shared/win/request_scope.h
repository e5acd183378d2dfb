// One request sequence (or log-on) started on the window's thread. Its waits
// keep the window answering, so a command, key or timer handled inside them
// could start a second sequence in the middle of the first: a scope that did
// not get the running mark (Taken() false) refuses its sequence without a
// word. A close or log-off asked for during the sequence's waits (FeedLink::
// EndWaitsThen), and a command that changes what the sequence relies on
// (FeedLink::RunAfterSequence), run once the sequence has unwound, when
// nothing of it is left on the stack to use what they take away or change.
#pragma once

#include <windows.h>

#include "feed_link.h"
#include "session_lifecycle.h"

// After a sequence run through the shared request path (which holds the
// running mark itself): what waited for it runs now, unless an outer sequence
// still runs, whose end takes it over.
inline void RunDeferredAfterRequest(FeedLink& link) {
    if (link.state().requestRunning == 0) link.SequenceEnded();
}

// A sequence outside the shared request path (the log-on) takes the running
// mark itself through this scope.
class RequestScope {
public:
    explicit RequestScope(FeedLink& link) : link_(link), running_(link.state()) {}
    ~RequestScope() {
        if (running_.Taken()) link_.SequenceEnded();
    }
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;
    bool Taken() const { return running_.Taken(); }

private:
    FeedLink& link_;
    RunningRequest running_;
};
