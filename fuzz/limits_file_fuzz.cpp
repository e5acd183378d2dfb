// A LimitsFile ("Limits\<symbol>.txt") through ReadLimitsFile, then the limit
// checks and sounds over the levels read: names end inside their field, the
// limits start unfired, and each fires at most once.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "alerts.h"
#include "alerts_checks.h"
#include "feed_effects.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile("Limits/FUZZ.txt", data, size);
    TradeflowFeed feed;
    TradeflowAlerts a;
    MarkLimitsFired(&a);
    FUZZ_CHECK(ReadLimitsFile(feed, a, "FUZZ", ScratchFolder().c_str()));
    for (const AlarmRecord& r : a.limits) {
        CheckRecordRead(r);
        FUZZ_CHECK(r.word1 == 0 && r.word2 == 0);
    }

    CheckingSounds sounds;
    {
        RecordSection section(feed);
        const double prices[] = {0.0,
                                 100.0,
                                 a.limits[kLimitUp].level,
                                 a.limits[kLimitDown].level,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
        for (double p : prices) CheckLimitAlarms(section, a, p);
    }
    for (const AlarmRecord& r : a.limits) FUZZ_CHECK(r.word1 == 0 || r.word1 == 1);
    PlayLimitSound(feed, a, kLimitUp, sounds, sounds);
    PlayLimitSound(feed, a, kLimitDown, sounds, sounds);
    return 0;
}
