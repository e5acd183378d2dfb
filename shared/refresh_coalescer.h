// Coalesces refreshes of a display that arrive faster than the eye can follow.
//
// After a quiet period the first update is shown at once; updates that follow
// within the gap share one pending refresh, run when the gap has passed, which
// then shows the newest state. So at most one refresh runs per gap, no update
// waits longer than the gap, and the newest state is always shown last.
//
// One thread only (the window's); the caller supplies the time in
// milliseconds from any steady clock and runs the one-shot timer it is asked
// for.
#pragma once

#include <cstdint>

class RefreshCoalescer {
public:
    // About ten refreshes a second at the most. A little under 100 ms, so
    // that updates which come ten times a second, give or take a few
    // milliseconds, are each shown at once rather than each a timer later.
    static constexpr int64_t kDefaultGapMs = 80;

    struct Step {
        bool showNow = false;  // refresh now
        bool armTimer = false; // arm the one-shot timer, delayMs from now
        int64_t delayMs = 0;
    };

    explicit RefreshCoalescer(int64_t gapMs = kDefaultGapMs) : gapMs_(gapMs > 0 ? gapMs : 0) {}

    // An update arrived at nowMs.
    Step Update(int64_t nowMs);
    // The armed timer fired at nowMs: true when the pending refresh is to be
    // shown now (the caller stops the timer either way).
    bool TimerFired(int64_t nowMs);
    // A refresh shown at nowMs outside this pacing (a user's action): it
    // counts as the latest; a pending refresh still runs.
    void Shown(int64_t nowMs);

    bool pending() const { return pending_; }
    int64_t gapMs() const { return gapMs_; }

private:
    int64_t gapMs_;
    bool shownOnce_ = false;
    bool pending_ = false;
    int64_t lastShownMs_ = 0;
};
