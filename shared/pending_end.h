// What ends a session while one of its loads (or its log-on) runs: a close or
// a log-off ends the load's waits at once and runs once the load has unwound,
// when nothing of the load is left on the stack to use what it takes away.
// No other command waits for a load: each one either runs at once or is
// unavailable while the load runs (the program's list of them).
//
// One slot, not a queue: a close outranks a log-off (the close logs off too),
// asking again changes nothing, and nothing else can take their place.
#pragma once

#include <cstddef>
#include <cstdint>

enum class SessionEnd : uint8_t {
    kNone,
    kLogOff,
    kClose,
};

class PendingEnd {
public:
    void Ask(SessionEnd end) {
        if (end > asked_) asked_ = end;
    }
    // The end asked for, taken: kNone when none was.
    SessionEnd Take() {
        const SessionEnd end = asked_;
        asked_ = SessionEnd::kNone;
        return end;
    }

private:
    SessionEnd asked_ = SessionEnd::kNone;
};

// Whether `code` is among a program's `codes` (its commands that are
// unavailable while a load runs).
template <size_t N>
constexpr bool IsAmong(const int (&codes)[N], int code) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}
