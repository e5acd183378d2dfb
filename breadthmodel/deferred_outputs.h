// The engine runs over the records with the record lock held, but its lines,
// sounds, timer and position notices reach windows, which must never happen
// under the lock. The engine speaks to one DeferredOutputs: while a step runs
// under the lock what it says is kept, in order, and handed on once the lock
// is let go; outside a step everything goes straight on.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "line_output.h"

class DeferredOutputs : public BreadthOutputs {
public:
    DeferredOutputs() = default;
    DeferredOutputs(const DeferredOutputs&) = delete;
    DeferredOutputs& operator=(const DeferredOutputs&) = delete;

    // Where everything goes (nowhere until the composition root says).
    void SendTo(BreadthOutputs& target) { target_ = &target; }

    // Runs step() with the lock held, then hands on what it said, in order,
    // with the lock released.
    template <typename Step>
    void Run(std::mutex& lock, Step step) {
        {
            std::lock_guard<std::mutex> held(lock);
            holding_ = true;
            step();
            holding_ = false;
        }
        HandOn();
    }

    void AddLine(LineList list, const char* text) override;
    void Play(const char* path, unsigned flags) override;
    void Stop() override;
    void ArmTimer(int timerId, unsigned periodMs) override;
    void ShowPosition(uint8_t position) override;
    void LimitAlert() override;

private:
    enum class Kind { kLine, kPlay, kStop, kTimer, kPosition, kLimitAlert };
    struct Output {
        Kind kind;
        LineList list = LineList::kFirst;
        std::string text;    // line or sound path
        unsigned value = 0;  // sound flags, timer period or position
        int timer = 0;
    };

    void HandOn();

    NoBreadthOutputs none_;
    BreadthOutputs* target_ = &none_;
    bool holding_ = false;
    std::vector<Output> said_;
};
