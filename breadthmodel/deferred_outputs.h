// The engine runs over the records with the record lock held, but its lines,
// sounds, timer and position notices reach windows, which must never happen
// under the lock. The engine speaks to one DeferredOutputs: while a step runs
// under the lock what it says is kept, in order, and handed on once the lock
// is let go; outside a step everything goes straight on. A step run on the
// feed thread (Take) leaves what it said to be handed on by the window's
// thread, so the outputs only ever reach their windows from that thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "line_output.h"

class DeferredOutputs : public BreadthOutputs {
    struct Output;

public:
    DeferredOutputs() = default;
    DeferredOutputs(const DeferredOutputs&) = delete;
    DeferredOutputs& operator=(const DeferredOutputs&) = delete;

    // Where everything goes (nowhere until the composition root says).
    void SendTo(BreadthOutputs& target) { target_ = &target; }

    // What one step said, kept for the thread that owns the outputs to hand on.
    class Said {
    public:
        bool empty() const { return outputs_.empty(); }

    private:
        friend class DeferredOutputs;
        std::vector<Output> outputs_;
    };

    // Runs step() with the lock held, then hands on what it said, in order,
    // with the lock released.
    template <typename Step>
    void Run(std::mutex& lock, Step step) {
        Said said;
        {
            std::lock_guard<std::mutex> held(lock);
            Hold(step, &said);
        }
        HandOn(said);
    }

    // Runs step() with the lock held on a thread that must not reach the
    // outputs itself (the feed thread) and returns what it said for HandOn on
    // the outputs' own thread. A position notice that repeats the position
    // last handed on is left out, so a step that changed nothing says nothing.
    template <typename Step>
    Said Take(std::mutex& lock, Step step) {
        Said said;
        {
            std::lock_guard<std::mutex> held(lock);
            Hold(step, &said);
        }
        DropRepeatedPosition(&said);
        return said;
    }

    // Hands on what a step said, in order (emptying it).
    void HandOn(Said& said);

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

    // Steps of two threads (the feed thread's live step, the window's own)
    // take turns under the lock; only the thread running one keeps what the
    // engine says, any other thread's outputs go straight on.
    template <typename Step>
    void Hold(Step& step, Said* said) {
        holder_ = std::this_thread::get_id();
        step();
        holder_ = std::thread::id();
        said->outputs_.swap(said_);
    }
    bool Holding() const { return holder_.load() == std::this_thread::get_id(); }
    void DropRepeatedPosition(Said* said) const;
    void ToTarget(const Output& o);

    NoBreadthOutputs none_;
    BreadthOutputs* target_ = &none_;
    std::atomic<std::thread::id> holder_{};
    std::vector<Output> said_;  // the holder's, under the lock
    // The position last handed on (-1: none yet).
    std::atomic<int> shownPosition_{-1};
};
