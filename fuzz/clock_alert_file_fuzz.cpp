// The ClockAlertFile ("PVLK_EST.dat") through ReadClockAlert, then the clock
// check and its sound: the name ends inside its field, the second word starts
// over, and the check fires at most once per newest-bar minute.
#include <cstddef>
#include <cstdint>

#include "alerts.h"
#include "alerts_checks.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile(kClockAlertFileName, data, size);
    TradeflowFeed feed;
    TradeflowAlerts a;
    a.clock.word2 = 5;
    // The base folder is the start folder, ending in its separator.
    FUZZ_CHECK(ReadClockAlert(feed, a, ScratchFolder().c_str()));
    CheckRecordRead(a.clock);
    FUZZ_CHECK(a.clock.word2 == 0);

    LocalDateTime now;
    now.hour = 7;  // 10:00 at the EST offset of 3 hours: 30 minutes ahead of the bar
    now.minute = 0;
    const bool fired = CheckClockSynch(&a, 9, 30, now);
    FUZZ_CHECK(!fired || a.clock.word1 == 30);
    if (a.clock.word1 == 30) FUZZ_CHECK(!CheckClockSynch(&a, 9, 30, now));
    return 0;
}
