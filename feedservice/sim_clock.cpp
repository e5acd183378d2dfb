/*
 * Simulated time is a base value in milliseconds plus the real steady-clock time elapsed since an
 * anchor, multiplied by the speed. Each change first folds the time elapsed so far into the base
 * and resets the anchor, so earlier time keeps the speed it ran at. One mutex guards all state,
 * and the change callback runs only after the mutex is released.
 */
#include "sim_clock.h"

#include <cmath>

SimClock::SimClock() : anchor_(std::chrono::steady_clock::now()) {}

// The caller must hold mutex_. While paused, the frozen base alone is the time.
double SimClock::NowMillisLocked() const {
    if (paused_) return baseMillis_;
    double realMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anchor_).count();
    return baseMillis_ + realMillis * speed_;
}

void SimClock::Changed() {
    std::function<void()> onChange;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The callback is copied under the lock and called outside it, so it may call this clock's
        // methods without deadlocking on the non-recursive mutex.
        onChange = onChange_;
    }
    if (onChange) onChange();
}

void SimClock::SetOnChange(std::function<void()> onChange) {
    std::lock_guard<std::mutex> lock(mutex_);
    onChange_ = std::move(onChange);
}

void SimClock::Set(const SimDateTime& t) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        baseMillis_ = double(ToSeconds(t)) * 1000.0;
        anchor_ = std::chrono::steady_clock::now();
    }
    Changed();
}

void SimClock::SetSpeed(double speed) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The base is rebased before speed_ changes, so time already elapsed counts at the old
        // speed.
        baseMillis_ = NowMillisLocked();
        anchor_ = std::chrono::steady_clock::now();
        speed_ = speed < 0 ? 0 : speed;
    }
    Changed();
}

void SimClock::Pause() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        baseMillis_ = NowMillisLocked();
        paused_ = true;
    }
    Changed();
}

void SimClock::Resume() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The base stays where Pause froze it, so real time spent paused is not counted.
        anchor_ = std::chrono::steady_clock::now();
        paused_ = false;
    }
    Changed();
}

int64_t SimClock::NowSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // This floors rather than truncates, so -0.5 s gives -1.
    return int64_t(std::floor(NowMillisLocked() / 1000.0));
}

bool SimClock::RealTimeAt(int64_t simSeconds, RealTime* at) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (paused_ || speed_ <= 0) return false;
    // At speed 60 with the target 30 simulated seconds ahead, the wait is 30000 / 60 + 1 = 501 ms.
    // Waits longer than an hour are cut to one hour, and the caller then asks again.
    const double aheadMillis = double(simSeconds) * 1000.0 - NowMillisLocked();
    const auto now = std::chrono::steady_clock::now();
    if (aheadMillis <= 0) {
        *at = now;
        return true;
    }
    // A millisecond late rather than early, so the second has surely begun.
    const double realMillis = aheadMillis / speed_ + 1.0;
    *at = realMillis > 3.6e6 ? now + std::chrono::hours(1)
                             : now + std::chrono::microseconds(int64_t(realMillis * 1000.0));
    return true;
}
