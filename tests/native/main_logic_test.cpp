// The main window's view keys, the TIMER_REQUEST_PENDING tick and the
// trend-line choice of CMD_SETS_LOADED.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_logic.h"

namespace {

const char* KeyName(ViewKey k) {
    switch (k) {
    case ViewKey::kRight:
        return "Right";
    case ViewKey::kLeft:
        return "Left";
    case ViewKey::kPageUp:
        return "PageUp";
    case ViewKey::kPageDown:
        return "PageDown";
    }
    return "?";
}

TEST(ViewKeys, Table) {
    struct Case {
        ViewKey key;
        bool shift, ctrl;
        int shown, held;
        int last, margin;  // before
        int lastAfter, marginAfter;
    };
    const Case cases[] = {
        // Right without modifiers widens the margin; at bars shown it jumps past.
        {ViewKey::kRight, false, false, 400, 2500, 2499, 0, 2499, 1},
        {ViewKey::kRight, false, false, 400, 2500, 2499, 399, 2499, 401},
        {ViewKey::kRight, false, false, 400, 2500, 2499, 401, 2499, 401},
        // Shift 1, Ctrl 10, never past the newest bar.
        {ViewKey::kRight, true, false, 400, 2500, 1000, 0, 1001, 0},
        {ViewKey::kRight, false, true, 400, 2500, 1000, 0, 1010, 0},
        {ViewKey::kRight, false, true, 400, 2500, 2495, 0, 2499, 0},
        {ViewKey::kRight, true, true, 400, 2500, 1000, 0, 1001, 0},  // Shift wins
        // Left: the margin narrows, not below 0.
        {ViewKey::kLeft, false, false, 400, 2500, 2499, 3, 2499, 2},
        {ViewKey::kLeft, false, false, 400, 2500, 2499, 0, 2499, 0},
        // Shift / Ctrl left stop at bars shown.
        {ViewKey::kLeft, true, false, 400, 2500, 1000, 0, 999, 0},
        {ViewKey::kLeft, false, true, 400, 2500, 1000, 0, 990, 0},
        {ViewKey::kLeft, true, false, 400, 2500, 400, 0, 400, 0},
        {ViewKey::kLeft, false, true, 400, 2500, 405, 0, 400, 0},
        // Page Up stops at the newest bar, Page Down at bars shown.
        {ViewKey::kPageUp, false, false, 400, 2500, 2300, 0, 2499, 0},
        {ViewKey::kPageUp, false, false, 400, 2500, 1000, 0, 1400, 0},
        {ViewKey::kPageDown, false, false, 400, 2500, 1000, 0, 600, 0},
        {ViewKey::kPageDown, false, false, 400, 2500, 700, 0, 400, 0},
        // Fewer bars held than shown: the last bar shown stays on the newest bar
        // instead of being moved to bars shown, past the data.
        {ViewKey::kPageDown, false, false, 400, 100, 99, 0, 99, 0},
        {ViewKey::kLeft, true, false, 400, 100, 99, 0, 99, 0},
        {ViewKey::kLeft, false, true, 400, 100, 99, 0, 99, 0},
        {ViewKey::kPageUp, false, false, 400, 100, 99, 0, 99, 0},
        // No record at all: bar 0.
        {ViewKey::kPageDown, false, false, 400, 0, 0, 0, 0, 0},
        {ViewKey::kRight, true, false, 400, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + (c.shift ? "+Shift" : "") + (c.ctrl ? "+Ctrl" : "") +
                     " shown=" + std::to_string(c.shown) + " held=" + std::to_string(c.held) +
                     " last=" + std::to_string(c.last) + " margin=" + std::to_string(c.margin));
        ChartView v;
        v.lastBarShown = c.last;
        v.rightMargin = c.margin;
        ApplyViewKey(&v, c.key, c.shift, c.ctrl, c.shown, c.held);
        EXPECT_EQ(v.lastBarShown, c.lastAfter);
        EXPECT_EQ(v.rightMargin, c.marginAfter);
    }
}

TEST(ViewKeys, RepeatedPressesStayInsideTheData) {
    // Any sequence of keys keeps the last bar shown on a bar the record holds.
    for (int held : {1, 25, 100, 399, 400, 401, 2500}) {
        ChartView v;
        ResetViewToNewest(&v, held);
        const ViewKey keys[] = {ViewKey::kLeft, ViewKey::kPageDown, ViewKey::kRight, ViewKey::kPageUp};
        for (int i = 0; i < 200; ++i) {
            ApplyViewKey(&v, keys[(i * 7) % 4], i % 3 == 0, i % 5 == 0, 400, held);
            ASSERT_GE(v.lastBarShown, 0) << held;
            ASSERT_LE(v.lastBarShown, held - 1) << held;
            ASSERT_GE(v.rightMargin, 0);
            ASSERT_LE(v.rightMargin, 401);
        }
    }
}

TEST(RequestPendingTimer, TicksAsAStateMachine) {
    RequestPendingState s;
    // The interval change sets both flags before it arms the timer: the first
    // tick recomputes twice and ends the timer.
    SetLoadFlags(&s);
    RequestPendingTick t = TickRequestPending(&s);
    EXPECT_STREQ(t.spinnerText, "Request Pending...|");
    EXPECT_EQ(t.recomputes, 2);
    EXPECT_TRUE(t.finished);
    EXPECT_EQ(s.loadFlags[0], 0);
    EXPECT_EQ(s.loadFlags[1], 0);

    // One flag: one recompute. No flag: none, and the timer still ends.
    s.loadFlags[1] = 1;
    t = TickRequestPending(&s);
    EXPECT_STREQ(t.spinnerText, "Request Pending.../");
    EXPECT_EQ(t.recomputes, 1);
    EXPECT_TRUE(t.finished);
    t = TickRequestPending(&s);
    EXPECT_STREQ(t.spinnerText, "Request Pending...-");
    EXPECT_EQ(t.recomputes, 0);
    EXPECT_TRUE(t.finished);
    // The spinner goes on where it stopped and wraps from 4 to 1.
    EXPECT_STREQ(TickRequestPending(&s).spinnerText, "Request Pending...\\");
    EXPECT_STREQ(TickRequestPending(&s).spinnerText, "Request Pending...|");
    // A damaged index starts over.
    s.spinner = 9;
    EXPECT_STREQ(TickRequestPending(&s).spinnerText, "Request Pending...|");
    EXPECT_EQ(s.spinner, 2);
}

TEST(SetsLoaded, TrendlineChoice) {
    EXPECT_EQ(SetsLoadedTrendlines(true, false), TrendlineReload::kReadFile);
    EXPECT_EQ(SetsLoadedTrendlines(false, false), TrendlineReload::kShift);
    // After the parameters dialog nothing moved: the lines stay as drawn,
    // whether or not a request has left its flag set.
    EXPECT_EQ(SetsLoadedTrendlines(false, true), TrendlineReload::kKeep);
    EXPECT_EQ(SetsLoadedTrendlines(true, true), TrendlineReload::kKeep);
}

}  // namespace
