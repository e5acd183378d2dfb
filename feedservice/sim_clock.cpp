#include "sim_clock.h"

#include <cmath>

SimClock::SimClock() : anchor_(std::chrono::steady_clock::now()) {}

double SimClock::NowMillisLocked() const {
    if (paused_) return baseMillis_;
    double realMillis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anchor_).count();
    return baseMillis_ + realMillis * speed_;
}

void SimClock::Set(const SimDateTime& t) {
    std::lock_guard<std::mutex> lock(mutex_);
    baseMillis_ = double(ToSeconds(t)) * 1000.0;
    anchor_ = std::chrono::steady_clock::now();
}

void SimClock::SetSpeed(double speed) {
    std::lock_guard<std::mutex> lock(mutex_);
    baseMillis_ = NowMillisLocked();
    anchor_ = std::chrono::steady_clock::now();
    speed_ = speed < 0 ? 0 : speed;
}

void SimClock::Pause() {
    std::lock_guard<std::mutex> lock(mutex_);
    baseMillis_ = NowMillisLocked();
    paused_ = true;
}

void SimClock::Resume() {
    std::lock_guard<std::mutex> lock(mutex_);
    anchor_ = std::chrono::steady_clock::now();
    paused_ = false;
}

int64_t SimClock::NowSeconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int64_t(std::floor(NowMillisLocked() / 1000.0));
}
