// The engine's outputs leave only after the record lock is let go, in the
// order the engine said them, and from the thread that owns them; outside a
// step they go straight on.
#include "deferred_outputs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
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

namespace {

struct RecordingOutputs : BreadthOutputs {
    std::vector<std::string> said;
    void AddLine(LineList, const char* text) override { said.push_back(std::string("line ") + text); }
    void Play(const char* path, unsigned) override { said.push_back(std::string("play ") + path); }
    void Stop() override { said.push_back("stop"); }
    void ArmTimer(int timer, unsigned) override { said.push_back("timer " + std::to_string(timer)); }
    void ShowPosition(uint8_t position) override { said.push_back("position " + std::to_string(position)); }
    void LimitAlert() override { said.push_back("limit alert"); }
};

// Waits for a flag another thread sets, at most a few seconds.
bool WaitFlag(const std::atomic<bool>& flag) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

// The feed thread's live step keeps what the engine says for the window's
// thread; the window's own calls meanwhile go straight on, never into the
// feed thread's batch.
TEST(DeferredOutputs, AStepTakenOnTheFeedThreadIsHandedOnByTheWindowsThread) {
    std::mutex lock;
    RecordingOutputs out;
    SignalEngine engine;
    engine.out.SendTo(out);

    std::atomic<bool> inStep{false};
    std::atomic<bool> windowSpoke{false};
    DeferredOutputs::Said said;
    std::thread feed([&] {
        said = engine.out.Take(lock, [&] {
            engine.out.AddLine(LineList::kFirst, "Long Entry");
            inStep = true;
            WaitFlag(windowSpoke);
            engine.out.ArmTimer(kTimerAlertStop, kAlertStopPeriodMs);
            engine.out.ShowPosition(kLong);
        });
    });
    ASSERT_TRUE(WaitFlag(inStep));
    engine.out.Stop();  // "Stop Alarm Sound" while the feed thread's step runs
    EXPECT_EQ(out.said, std::vector<std::string>{"stop"});
    windowSpoke = true;
    feed.join();

    EXPECT_EQ(out.said, std::vector<std::string>{"stop"});  // the feed thread reached nothing
    ASSERT_FALSE(said.empty());
    engine.out.HandOn(said);
    EXPECT_EQ(out.said, (std::vector<std::string>{"stop", "line Long Entry", "timer 2", "position 1"}));
    EXPECT_TRUE(said.empty());
}

// Every update's step tells the position; a taken step hands it on only when
// it differs from the one last handed on, by any path.
TEST(DeferredOutputs, ATakenStepRepeatsNoPosition) {
    std::mutex lock;
    RecordingOutputs out;
    SignalEngine engine;
    engine.out.SendTo(out);
    enum class Path { kTaken, kDirect, kRun };  // kDirect: the data window's generator
    struct Row {
        const char* how;
        uint8_t position;
        Path path;
        bool handedOn;
    };
    const Row rows[] = {
        {"the first", kFlat, Path::kTaken, true},
        {"repeated", kFlat, Path::kTaken, false},
        {"changed", kLong, Path::kTaken, true},
        {"repeated again", kLong, Path::kTaken, false},
        {"told outside a step", kShort, Path::kDirect, true},
        {"back after it", kLong, Path::kTaken, true},
        {"through Run", kShort, Path::kRun, true},
        {"after Run", kShort, Path::kTaken, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        out.said.clear();
        if (row.path == Path::kDirect) engine.out.ShowPosition(row.position);
        if (row.path == Path::kRun) engine.out.Run(lock, [&] { engine.out.ShowPosition(row.position); });
        if (row.path == Path::kTaken) {
            DeferredOutputs::Said said = engine.out.Take(lock, [&] { engine.out.ShowPosition(row.position); });
            EXPECT_EQ(!said.empty(), row.handedOn);
            engine.out.HandOn(said);
        }
        const std::vector<std::string> none;
        EXPECT_EQ(out.said, row.handedOn ? std::vector<std::string>{"position " + std::to_string(row.position)} : none);
    }
    // A line said in the same step still goes, the repeated position not.
    out.said.clear();
    DeferredOutputs::Said said = engine.out.Take(lock, [&] {
        engine.out.AddLine(LineList::kFirst, "Exit");
        engine.out.ShowPosition(kShort);
    });
    engine.out.HandOn(said);
    EXPECT_EQ(out.said, std::vector<std::string>{"line Exit"});
}
