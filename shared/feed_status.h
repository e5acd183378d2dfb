// What the feed status codes do to both programs' main windows: which ones end
// the session, and the status texts. The breadth-model client also shows a
// "...Cleaning Up" text while it cleans up; each program does its own
// cleaning (its own interest drop, timers and records).
#pragma once

#include "feed_session_state.h"

enum class FeedStatusKind {
    kNone,          // not a feed status code (CMD_CONNECTED included: no action)
    kSessionEnded,  // logged off and offline; the interest is dropped
    kOnline,
    kNoData,  // the history request found no data
    // A library of the session retries its connection, or both are ready
    // again: while logged on and online the status follows FeedReadinessStatus.
    kReadiness,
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

// The status text of a CMD_FEED_READINESS: "Online" while both libraries are
// ready, else "Reconnecting" (a library that retries its connection delivers
// nothing, so the status must not say online); null, leaving the status as it
// is, unless the session is logged on and online.
const char* FeedReadinessStatus(const FeedSessionState& session, bool online);

// A library of the logged-on session retries its connection: the status says
// "Reconnecting" for as long as that lasts, so the day's percentage, which the
// strips otherwise write into the status field with every update, waits.
bool FeedRetrying(const FeedSessionState& session);
