// The pause before a failed history request is sent again.
#include <gtest/gtest.h>

#include "history_retry.h"

TEST(HistoryRetryTest, DoublesFromAReadablePauseUpToTheLongest) {
    const struct {
        int failuresBefore;
        int expectedMs;
    } cases[] = {
        {0, 5000}, {1, 10000}, {2, 20000}, {3, 30000}, {4, 30000}, {30, 30000}, {1000000, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failuresBefore);
        EXPECT_EQ(HistoryRetryDelayMs(c.failuresBefore), c.expectedMs);
    }
    // Other limits (tests shorten them): the same doubling, never past the
    // longest, never below the first.
    EXPECT_EQ(HistoryRetryDelayMs(0, 25, 30000), 25);
    EXPECT_EQ(HistoryRetryDelayMs(4, 25, 30000), 400);
    EXPECT_EQ(HistoryRetryDelayMs(-3, 25, 30000), 25);
    EXPECT_EQ(HistoryRetryDelayMs(3, 1000, 1500), 1500);
    EXPECT_EQ(HistoryRetryDelayMs(2, 0, 0), 1);
}
