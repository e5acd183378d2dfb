// A window's handling of a frequent notice from another thread, paced: the
// first notice after a quiet spell is handled at once, later ones within the
// gap share one run on a one-shot timer of the window, which handles the
// newest state. While that run is pending, `wanted` is false, so the sender
// may leave its notices out (each one wakes the window's thread); it is true
// again before the run reads the state, so no change is left unshown.
// The window's thread only (the sender only reads `wanted`).
#pragma once

#include <windows.h>

#include <atomic>

#include "refresh_coalescer.h"

class PacedNotice {
public:
    PacedNotice(UINT_PTR timer, std::atomic<bool>& wanted) : timer_(timer), wanted_(wanted) {}

    // A notice arrived: true when it is to be handled now.
    bool Arrived(HWND window);
    // The timer fired, or something that must come after the pending run is
    // about to happen: true when the pending run is to be made now.
    bool TakePending(HWND window);
    // The window goes: no timer and notices wanted again.
    void Stop(HWND window);

    bool pending() const { return pacing_.pending(); }
    UINT_PTR timer() const { return timer_; }

private:
    UINT_PTR timer_;
    std::atomic<bool>& wanted_;
    RefreshCoalescer pacing_;
};
