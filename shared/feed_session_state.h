// The connection to the two feed libraries, as both programs keep it. The
// callbacks write the flags on the libraries' threads; the user-interface thread
// polls them. A callback stores "ready" before "answered", and the waiting
// thread reads "ready" only after it saw "answered".
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kLoginFieldSize = 255;

struct FeedSessionState {
    // The window that receives the CMD_ codes of the session, the history
    // request and the live updates (an HWND on the platform side).
    std::atomic<uintptr_t> notifyWindow{0};
    // Filled from the login file before each log-on; user-interface thread only.
    char userName[kLoginFieldSize] = {};
    char password[kLoginFieldSize] = {};
    std::atomic<uint8_t> barDataAnswered{0};
    std::atomic<uint8_t> barDataReady{0};
    std::atomic<uint8_t> streamingAnswered{0};
    std::atomic<uint8_t> streamingReady{0};
    // Both libraries came up at the last log-on and no disconnect was reported since.
    std::atomic<uint8_t> connected{0};
    // The last log-on succeeded; the main window reads and clears it.
    std::atomic<uint8_t> loggedIn{0};
    // A streaming interest in the charted symbol(s) is set.
    std::atomic<uint8_t> interest{0};
    // A request sequence runs: its waits keep the window answering, so a
    // second request could otherwise start inside the first.
    std::atomic<uint8_t> requestRunning{0};
    // Counts the sessions that ended (a drop or a log-off handled). A timer a
    // feed thread asks for carries the count it was asked in, so that one
    // asked for by a session that has ended since arms nothing.
    std::atomic<uint16_t> sessionsEnded{0};
};
