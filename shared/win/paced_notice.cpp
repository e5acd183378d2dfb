#include "paced_notice.h"

#include <cstdint>

namespace {
int64_t NowMs() { return static_cast<int64_t>(GetTickCount64()); }
}  // namespace

bool PacedNotice::Arrived(HWND window) {
    const RefreshCoalescer::Step s = pacing_.Update(NowMs());
    if (s.armTimer) {
        wanted_ = false;
        if (window == nullptr || SetTimer(window, timer_, UINT(s.delayMs), nullptr) == 0) {
            // No timer to wait for: handle it now rather than never.
            wanted_ = true;
            return pacing_.TimerFired(NowMs());
        }
    }
    return s.showNow;
}

bool PacedNotice::TakePending(HWND window) {
    if (!pacing_.pending()) return false;
    if (window != nullptr) KillTimer(window, timer_);
    // Wanted again before the state is read: a change made after this point
    // sends its own notice.
    wanted_ = true;
    return pacing_.TimerFired(NowMs());
}

void PacedNotice::Stop(HWND window) {
    if (window != nullptr) KillTimer(window, timer_);
    pacing_.TimerFired(NowMs());
    wanted_ = true;
}
