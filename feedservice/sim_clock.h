// The simulated clock: a start time that runs at a settable speed from the moment
// it was set, and can be paused.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

#include "sim_time.h"

class SimClock {
public:
    using RealTime = std::chrono::steady_clock::time_point;

    SimClock();
    void Set(const SimDateTime& t);
    void SetSpeed(double speed);  // simulated seconds per real second, >= 0
    void Pause();
    void Resume();
    int64_t NowSeconds() const;  // whole simulated seconds since 1970-01-01
    SimDateTime Now() const { return FromSeconds(NowSeconds()); }

    // The real time at which NowSeconds() reaches simSeconds (now when it has);
    // false when the clock stands (paused or speed 0).
    bool RealTimeAt(int64_t simSeconds, RealTime* at) const;
    // Called (without the clock's lock) after every Set, SetSpeed, Pause and
    // Resume, so a thread that sleeps until a simulated time can wake.
    void SetOnChange(std::function<void()> onChange);

private:
    double NowMillisLocked() const;
    void Changed();
    mutable std::mutex mutex_;
    double baseMillis_ = 0;  // simulated time at the anchor
    std::chrono::steady_clock::time_point anchor_;
    double speed_ = 1.0;
    bool paused_ = false;
    std::function<void()> onChange_;
};
