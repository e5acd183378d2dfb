// The engine's outputs leave only after the record lock is let go, in the
// order the engine said them; outside a step they go straight on.
#include "deferred_outputs.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "signal_engine.h"

namespace {

struct LockCheckingOutputs : BreadthOutputs {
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
    void ArmTimer(int timer, unsigned period) override {
        Note("timer " + std::to_string(timer) + " " + std::to_string(period));
    }
    void ShowPosition(uint8_t position) override { Note("position " + std::to_string(position)); }
    void LimitAlert() override { Note("limit alert"); }
    std::mutex& lock_;
};

}  // namespace

TEST(DeferredOutputs, EverythingLeavesAfterTheLockInOrder) {
    std::mutex lock;
    LockCheckingOutputs out(lock);
    SignalEngine engine;
    engine.out.SendTo(out);

    bool ran = false;
    engine.out.Run(lock, [&] {
        ran = true;
        EXPECT_FALSE(lock.try_lock());  // the step holds the lock
        engine.out.AddLine(LineList::kFirst, "Long Entry");
        engine.out.Play("enter.wav", kSoundAsync | kSoundLoop);
        engine.out.ArmTimer(kTimerAlertStop, kAlertStopPeriodMs);
        engine.out.AddLine(LineList::kSecond, "second list");
        engine.out.Stop();
        engine.out.ShowPosition(kLong);
        engine.out.LimitAlert();
        EXPECT_TRUE(out.said.empty());  // nothing left yet
    });
    ASSERT_TRUE(ran);
    const std::vector<std::string> expected = {"line Long Entry",
                                               "play enter.wav " + std::to_string(kSoundAsync | kSoundLoop),
                                               "timer 2 30000",
                                               "line2 second list",
                                               "stop",
                                               "position 1",
                                               "limit alert"};
    EXPECT_EQ(out.said, expected);
    // The engine speaks to its outputs again at once, and the next step
    // hands on only what it said itself.
    engine.out.AddLine(LineList::kFirst, "after");
    EXPECT_EQ(out.said.back(), "line after");
    out.said.clear();
    engine.out.Run(lock, [&] { engine.out.Stop(); });
    EXPECT_EQ(out.said, std::vector<std::string>{"stop"});
}

TEST(DeferredOutputs, AnEngineWithoutOutputsSaysNothingAnywhere) {
    std::mutex lock;
    SignalEngine engine;  // no outputs at all
    engine.out.Run(lock, [&] {
        engine.out.AddLine(LineList::kFirst, "dropped");
        engine.out.Play("x.wav", 0);
        engine.out.ArmTimer(2, 1);
        engine.out.ShowPosition(kShort);
    });
    engine.out.Stop();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}
