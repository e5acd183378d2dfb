// The commands that wait for a running load's end: in the order asked, each
// once, a close alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "deferred_commands.h"

namespace {

constexpr uint32_t kCommand = 0x0111;  // the window messages' values, as the window queues them
constexpr uint32_t kClose = 0x0010;

struct Asked {
    uint32_t message;
    uintptr_t wParam;
};

std::vector<uintptr_t> TakeAll(DeferredCommands& d) {
    std::vector<uintptr_t> out;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    while (d.Take(&message, &wParam)) out.push_back(message == kClose ? 0 : wParam);
    return out;
}

TEST(DeferredCommandsTest, RunInTheOrderAskedEachOnceAndACloseAlone) {
    const struct {
        const char* name;
        std::vector<Asked> asked;
        std::vector<uintptr_t> taken;  // the commands' ids; 0 the close
    } cases[] = {
        {"nothing", {}, {}},
        {"in order", {{kCommand, 40017}, {kCommand, 40008}, {kCommand, 40002}}, {40017, 40008, 40002}},
        {"the same twice runs once, where first asked",
         {{kCommand, 40017}, {kCommand, 40008}, {kCommand, 40017}},
         {40017, 40008}},
        {"a close drops what came before", {{kCommand, 40017}, {kCommand, 40002}, {kClose, 0}}, {0}},
        {"and what comes after", {{kClose, 0}, {kCommand, 40017}, {kClose, 0}}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredCommands d;
        for (const Asked& a : c.asked) d.Add(a.message, a.wParam, a.message == kClose);
        EXPECT_EQ(d.Empty(), c.taken.empty());
        EXPECT_EQ(TakeAll(d), c.taken);
        EXPECT_TRUE(d.Empty());
    }
}

TEST(DeferredCommandsTest, AFullQueueDropsTheNewestAndServesAgainOnceEmptied) {
    DeferredCommands d;
    for (uintptr_t k = 0; k < DeferredCommands::kCapacity + 3; ++k) d.Add(kCommand, 40000 + k, false);
    const std::vector<uintptr_t> taken = TakeAll(d);
    ASSERT_EQ(taken.size(), DeferredCommands::kCapacity);
    EXPECT_EQ(taken.front(), 40000u);
    EXPECT_EQ(taken.back(), 40000u + DeferredCommands::kCapacity - 1);

    // A close taken, the next load's commands queue again.
    d.Add(kClose, 0, true);
    EXPECT_EQ(TakeAll(d), std::vector<uintptr_t>{0});
    d.Add(kCommand, 40017, false);
    EXPECT_EQ(TakeAll(d), std::vector<uintptr_t>{40017});
}

}  // namespace
