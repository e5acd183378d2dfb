// Pacing of display refreshes: sequences of updates and quiet periods run
// against a simulated one-shot timer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "refresh_coalescer.h"

namespace {

// A refresh as the display would show it: when, and the newest update it
// shows (its index in the sequence).
struct Shown {
    int64_t at;
    int newest;
    bool operator==(const Shown& o) const { return at == o.at && newest == o.newest; }
};

std::string Describe(const std::vector<Shown>& v) {
    std::string s;
    for (const Shown& x : v) s += "(" + std::to_string(x.at) + "," + std::to_string(x.newest) + ") ";
    return s;
}

// Runs the updates (ascending unless a case says otherwise) with a timer that
// fires exactly when it is due; an update due at the same time as the timer
// comes first, as a queued message comes before a timer's.
struct Paced {
    std::vector<Shown> shown;
    int timersArmed = 0;
};

Paced Drive(const std::vector<int64_t>& updates, int64_t gap = 100) {
    RefreshCoalescer c(gap);
    Paced run;
    bool armed = false;
    int64_t due = 0;
    int newest = -1;
    auto fireUntil = [&](int64_t t) {
        if (armed && due < t) {
            armed = false;
            if (c.TimerFired(due)) run.shown.push_back({due, newest});
        }
    };
    for (size_t i = 0; i < updates.size(); ++i) {
        fireUntil(updates[i]);
        newest = static_cast<int>(i);
        const RefreshCoalescer::Step s = c.Update(updates[i]);
        EXPECT_FALSE(s.showNow && s.armTimer);
        if (s.showNow) run.shown.push_back({updates[i], newest});
        if (s.armTimer) {
            EXPECT_FALSE(armed) << "a second timer while one is armed";
            EXPECT_GT(s.delayMs, 0);
            EXPECT_LE(s.delayMs, gap);
            armed = true;
            due = updates[i] + s.delayMs;
            ++run.timersArmed;
        }
    }
    fireUntil(INT64_MAX);
    EXPECT_FALSE(c.pending());
    return run;
}

std::vector<int64_t> Every(int64_t step, int64_t from, int64_t until) {
    std::vector<int64_t> v;
    for (int64_t t = from; t < until; t += step) v.push_back(t);
    return v;
}

}  // namespace

TEST(RefreshCoalescer, UpdateAndQuietSequences) {
    struct Case {
        const char* name;
        std::vector<int64_t> updates;
        std::vector<Shown> want;
    };
    const Case cases[] = {
        {"one update is shown at once", {1000}, {{1000, 0}}},
        {"updates a gap apart are each shown at once", {0, 100, 250, 900}, {{0, 0}, {100, 1}, {250, 2}, {900, 3}}},
        {"a burst: the first at once, the newest when the gap has passed", {0, 10, 20, 30, 40}, {{0, 0}, {100, 4}}},
        {"one late update waits only for the rest of the gap", {0, 95}, {{0, 0}, {100, 1}}},
        {"an update just after the pending refresh starts the next gap", {0, 50, 120}, {{0, 0}, {100, 1}, {200, 2}}},
        {"after the burst stops, quiet, then at once again", {0, 30, 60, 500, 530}, {{0, 0}, {100, 2}, {500, 3}, {600, 4}}},
        {"a clock that went back does not hold the update", {1000, 400}, {{1000, 0}, {400, 1}}},
    };
    for (const Case& c : cases) {
        const Paced run = Drive(c.updates);
        EXPECT_EQ(run.shown, c.want) << c.name << ": " << Describe(run.shown);
    }
}

// 100 updates a second for two seconds: ten refreshes a second, never two
// within the gap, none later than the gap after the update it waited for, and
// the last one shows the last update.
TEST(RefreshCoalescer, SteadyStreamIsPacedAndEndsOnTheNewest) {
    for (int64_t step : {1, 7, 10, 33, 99}) {
        const std::vector<int64_t> updates = Every(step, 0, 2000);
        const Paced run = Drive(updates);
        ASSERT_FALSE(run.shown.empty());
        EXPECT_LE(run.shown.size(), 2000 / 100 + 1) << "step " << step;
        EXPECT_GE(run.shown.size(), 2000 / 100) << "step " << step;
        for (size_t k = 1; k < run.shown.size(); ++k) EXPECT_GE(run.shown[k].at - run.shown[k - 1].at, 100);
        for (size_t i = 0; i < updates.size(); ++i) {
            // The first refresh that shows update i comes within the gap.
            bool seen = false;
            for (const Shown& s : run.shown) {
                if (s.newest >= static_cast<int>(i)) {
                    EXPECT_LE(s.at - updates[i], 100) << "step " << step << " update " << i;
                    seen = true;
                    break;
                }
            }
            EXPECT_TRUE(seen) << "update " << i << " never shown";
        }
        EXPECT_EQ(run.shown.back().newest, static_cast<int>(updates.size()) - 1);
    }
}

TEST(RefreshCoalescer, StrayTimerAndOutsideRefresh) {
    RefreshCoalescer c(100);
    // A timer with nothing pending (one left over from before) shows nothing.
    EXPECT_FALSE(c.TimerFired(5));
    // A refresh the user asked for counts as the latest shown: an update right
    // after it waits for the rest of the gap.
    c.Shown(1000);
    RefreshCoalescer::Step s = c.Update(1040);
    EXPECT_FALSE(s.showNow);
    ASSERT_TRUE(s.armTimer);
    EXPECT_EQ(s.delayMs, 60);
    // ... and one while the timer is armed still leaves that refresh to run.
    c.Shown(1050);
    s = c.Update(1060);
    EXPECT_FALSE(s.showNow || s.armTimer);
    EXPECT_TRUE(c.TimerFired(1100));
    EXPECT_FALSE(c.TimerFired(1101));
    // Without a gap every update is shown at once.
    RefreshCoalescer none(0);
    for (int64_t t : {0, 0, 1, 2}) EXPECT_TRUE(none.Update(t).showNow);
}
