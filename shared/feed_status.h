// What the feed status codes do to both programs' main windows: which ones end
// the session, and the status texts. The breadth-model client also shows a
// "...Cleaning Up" text while it cleans up; each program does its own
// cleaning (its own interest drop, timers and records).
#pragma once

enum class FeedStatusKind {
    kNone,          // not a feed status code (CMD_CONNECTED included: no action)
    kSessionEnded,  // logged off and offline; the interest is dropped
    kOnline,
    kNoData,  // the history request found no data
};

struct FeedStatusStep {
    FeedStatusKind kind = FeedStatusKind::kNone;
    // CMD_LOGGED_OFF: the log-off dropped the interest already (and a pending
    // close of the trade-flow client follows).
    bool loggedOff = false;
    const char* cleaningText = nullptr;  // shown first by the breadth-model client
    const char* text = nullptr;          // the final status text
};

FeedStatusStep FeedStatusOf(int code);
