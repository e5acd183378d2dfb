// The simulated clock: a start time that runs at a settable speed from the moment
// it was set, and can be paused.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "sim_time.h"

class SimClock {
public:
    SimClock();
    void Set(const SimDateTime& t);
    void SetSpeed(double speed);  // simulated seconds per real second, >= 0
    void Pause();
    void Resume();
    int64_t NowSeconds() const;  // whole simulated seconds since 1970-01-01
    SimDateTime Now() const { return FromSeconds(NowSeconds()); }

private:
    double NowMillisLocked() const;
    mutable std::mutex mutex_;
    double baseMillis_ = 0;  // simulated time at the anchor
    std::chrono::steady_clock::time_point anchor_;
    double speed_ = 1.0;
    bool paused_ = false;
};
