// What the feed status codes mean to both main windows, and the status text of
// a library that retries its connection.
#include <gtest/gtest.h>

#include <string>

#include "command_codes.h"
#include "feed_status.h"

namespace {

// "Online" only while the session is logged on, online and both libraries are
// ready; a library that retries makes it "Reconnecting"; a session that ended
// (logged off, dropped) keeps its own status text.
TEST(FeedStatusTest, ReadinessFollowsBothLibrariesOnlyWhileLoggedOnAndOnline) {
    const struct {
        int loggedIn, barData, streaming;
        bool online;
        const char* text;  // null: the status stays as it is
    } cases[] = {
        {1, 1, 1, true, "Online"},        {1, 0, 1, true, "Reconnecting"}, {1, 1, 0, true, "Reconnecting"},
        {1, 0, 0, true, "Reconnecting"},  {0, 0, 0, true, nullptr},        {0, 1, 1, true, nullptr},
        {1, 0, 0, false, nullptr},        {1, 1, 1, false, nullptr},
    };
    for (const auto& c : cases) {
        FeedSessionState s;
        s.loggedIn = uint8_t(c.loggedIn);
        s.barDataReady = uint8_t(c.barData);
        s.streamingReady = uint8_t(c.streaming);
        const char* text = FeedReadinessStatus(s, c.online);
        SCOPED_TRACE(::testing::Message() << c.loggedIn << c.barData << c.streaming << c.online);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.text);
            // The strips keep the day's percentage out of the status exactly
            // while it says "Reconnecting".
            EXPECT_EQ(FeedRetrying(s), std::string(c.text) == "Reconnecting");
        }
    }
    EXPECT_EQ(FeedStatusOf(CMD_FEED_READINESS).kind, FeedStatusKind::kReadiness);
}

}  // namespace
