// A close or a log-off asked for while a load runs: one slot, a close
// outranking a log-off, neither pushed out by asking again.
#include <gtest/gtest.h>

#include <vector>

#include "pending_end.h"

namespace {

TEST(PendingEndTest, ACloseOutranksALogOffAndNeitherIsLost) {
    using E = SessionEnd;
    const struct {
        const char* name;
        std::vector<E> asked;
        E taken;
    } cases[] = {
        {"nothing asked", {}, E::kNone},
        {"a log-off", {E::kLogOff}, E::kLogOff},
        {"many log-offs are one", std::vector<E>(40, E::kLogOff), E::kLogOff},
        {"a close after a log-off", {E::kLogOff, E::kClose}, E::kClose},
        {"a log-off after a close", {E::kClose, E::kLogOff, E::kLogOff}, E::kClose},
        {"nothing asked after a log-off", {E::kLogOff, E::kNone}, E::kLogOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PendingEnd pending;
        for (E e : c.asked) pending.Ask(e);
        EXPECT_EQ(pending.Take(), c.taken);
        // Taken once: the next load's end finds nothing.
        EXPECT_EQ(pending.Take(), E::kNone);
    }
}

}  // namespace
