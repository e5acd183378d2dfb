#include "refresh_coalescer.h"

RefreshCoalescer::Step RefreshCoalescer::Update(int64_t nowMs) {
    Step s;
    // A refresh is already on its way and will show this update too.
    if (pending_) return s;
    // A clock that went backwards counts as a quiet period: never hold an
    // update back for longer than the gap.
    const int64_t since = nowMs - lastShownMs_;
    if (!shownOnce_ || since >= gapMs_ || since < 0) {
        Shown(nowMs);
        s.showNow = true;
        return s;
    }
    pending_ = true;
    s.armTimer = true;
    s.delayMs = gapMs_ - since;
    return s;
}

bool RefreshCoalescer::TimerFired(int64_t nowMs) {
    if (!pending_) return false;
    pending_ = false;
    Shown(nowMs);
    return true;
}

void RefreshCoalescer::Shown(int64_t nowMs) {
    shownOnce_ = true;
    lastShownMs_ = nowMs;
}
