// The engine's outputs leave only after the record lock is let go, in the
// order the engine said them, and the engine gets its own outputs back.
#include "deferred_outputs.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

struct LockCheckingOutputs : LineSink, AlertSound {
    explicit LockCheckingOutputs(std::mutex& lock) : lock_(lock) {}
    std::vector<std::string> said;
    void Note(const std::string& what) {
        // Taking the lock here would deadlock if the step still held it.
        if (!lock_.try_lock()) {
            said.push_back("UNDER LOCK " + what);
            return;
        }
        lock_.unlock();
        said.push_back(what);
    }
    void AddLine(LineList list, const char* text) override {
        Note(std::string(list == LineList::kFirst ? "line " : "line2 ") + text);
    }
    void Play(const char* path, unsigned flags) override {
        Note("play " + std::string(path) + " " + std::to_string(flags));
    }
    void Stop() override { Note("stop"); }
    std::mutex& lock_;
};

}  // namespace

TEST(DeferredOutputs, EverythingLeavesAfterTheLockInOrder) {
    std::mutex lock;
    LockCheckingOutputs out(lock);
    SignalEngine engine;
    engine.dataWindow = &out;
    engine.sound = &out;
    engine.armTimer = [&](int timer, unsigned period) {
        out.Note("timer " + std::to_string(timer) + " " + std::to_string(period));
    };
    engine.showPosition = [&](uint8_t position) { out.Note("position " + std::to_string(position)); };

    bool ran = false;
    DeferredOutputs::Run(engine, lock, [&] {
        ran = true;
        EXPECT_FALSE(lock.try_lock());  // the step holds the lock
        engine.dataWindow->AddLine(LineList::kFirst, "Long Entry");
        engine.sound->Play("enter.wav", kSoundAsync | kSoundLoop);
        engine.armTimer(kTimerAlertStop, kAlertStopPeriodMs);
        engine.dataWindow->AddLine(LineList::kSecond, "second list");
        engine.sound->Stop();
        engine.showPosition(kLong);
        EXPECT_TRUE(out.said.empty());  // nothing left yet
    });
    ASSERT_TRUE(ran);
    const std::vector<std::string> expected = {"line Long Entry",
                                               "play enter.wav " + std::to_string(kSoundAsync | kSoundLoop),
                                               "timer 2 30000",
                                               "line2 second list",
                                               "stop",
                                               "position 1"};
    EXPECT_EQ(out.said, expected);
    // The engine speaks to its own outputs again, at once.
    engine.dataWindow->AddLine(LineList::kFirst, "after");
    EXPECT_EQ(out.said.back(), "line after");
}

TEST(DeferredOutputs, MissingOutputsAreSkipped) {
    std::mutex lock;
    SignalEngine engine;  // no outputs at all
    DeferredOutputs::Run(engine, lock, [&] {
        engine.dataWindow->AddLine(LineList::kFirst, "dropped");
        engine.sound->Play("x.wav", 0);
        engine.armTimer(2, 1);
        engine.showPosition(kShort);
    });
    EXPECT_EQ(engine.dataWindow, nullptr);
    EXPECT_EQ(engine.sound, nullptr);
    EXPECT_FALSE(engine.armTimer);
}
