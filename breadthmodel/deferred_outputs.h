// The engine runs over the records with the record lock held, but its lines,
// sounds, timer and position notices reach windows, which must never happen
// under the lock. While a step runs, its outputs are collected here, in order,
// and handed to the real outputs once the lock is let go.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "signal_engine.h"

class DeferredOutputs : private LineSink, private AlertSound {
public:
    // Runs step() with the lock held and the engine's outputs pointed here,
    // then puts the engine's outputs back and replays what was said, in
    // order, with the lock released.
    template <typename Step>
    static void Run(SignalEngine& engine, std::mutex& lock, Step step) {
        DeferredOutputs d;
        d.Capture(engine);
        {
            std::lock_guard<std::mutex> held(lock);
            step();
        }
        d.Release(engine);
    }

private:
    enum class Kind { kLine, kPlay, kStop, kTimer, kPosition };
    struct Output {
        Kind kind;
        LineList list = LineList::kFirst;
        std::string text;    // line or sound path
        unsigned value = 0;  // sound flags, timer period or position
        int timer = 0;
    };

    void AddLine(LineList list, const char* text) override;
    void Play(const char* path, unsigned flags) override;
    void Stop() override;
    void Capture(SignalEngine& engine);
    void Release(SignalEngine& engine);

    LineSink* lines_ = nullptr;
    AlertSound* sound_ = nullptr;
    ArmTimerFn armTimer_;
    ShowPositionFn showPosition_;
    std::vector<Output> said_;
};
