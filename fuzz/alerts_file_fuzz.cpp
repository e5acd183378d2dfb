// An AlertsFile ("Alerts\<symbol>.txt") through ReadAlerts, then the spike
// checks and sounds over the levels read: names end inside their field, the
// run-time words start over, and the alert texts stay within their buffers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "alerts.h"
#include "alerts_checks.h"
#include "feed_effects.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile("Alerts/FUZZ.txt", data, size);
    TradeflowFeed feed;
    TradeflowAlerts a;
    for (AlarmRecord& r : a.spikes) r.word1 = r.word2 = 9;
    FUZZ_CHECK(ReadAlerts(feed, a, "FUZZ", ScratchFolder().c_str()));
    for (const AlarmRecord& r : a.spikes) {
        CheckRecordRead(r);
        FUZZ_CHECK(r.word1 == 0 && r.word2 == 0);
    }

    CheckingSounds sounds;
    for (int slot = 0; slot < kSpikeSlots; ++slot) PlaySpikeSound(feed, a, slot, sounds, sounds);
    {
        RecordSection section(feed);
        const double values[] = {1.0,
                                 1e9,
                                 -1.0,
                                 std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 a.spikes[0].level,
                                 a.spikes[7].level};
        for (double v : values) {
            for (int side : {kSideBuy, kSideSell}) {
                const int slot = CheckSpikeLevel(section, a, 31, 9, side, v, "FUZZ");
                FUZZ_CHECK(slot >= -1 && slot < kSpikeSlots);
                FUZZ_CHECK(std::memchr(a.alertText, '\0', sizeof a.alertText) != nullptr);
            }
        }
    }
    if (a.spikeSlot >= 0 && a.spikeSlot < kSpikeSlots) PlaySpikeSound(feed, a, a.spikeSlot, sounds, sounds);
    return 0;
}
