// The breadth client's LimitsFile ("<base>VeltrLimits\<symbol>.txt") through
// ReadLimitsFile, then the limit checks, resets and sounds over what was read:
// names end inside their field, the limits start unfired, the amount lies in
// its range, each limit alerts at most once until a reset, and writing what
// was read and reading it again gives the same limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fuzz_support.h"
#include "limit_alarms.h"

namespace {

class CheckingOutputs : public NoBreadthOutputs {
public:
    void Play(const char* path, unsigned) override {
        FUZZ_CHECK(path != nullptr && std::strlen(path) < kAlarmPathSize);
    }
    void AddLine(LineList, const char* text) override { FUZZ_CHECK(std::strlen(text) < kLineBufferSize); }
    void LimitAlert() override { ++alerts; }
    int alerts = 0;
};

bool SameFile(const BreadthLimits& a, const BreadthLimits& b) {
    uint8_t x[kBreadthLimitsFileBytes], y[kBreadthLimitsFileBytes];
    EncodeBreadthLimitsFile(a, x);
    EncodeBreadthLimitsFile(b, y);
    return std::memcmp(x, y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteScratchFile("VeltrLimits/FUZZ.txt", data, size);
    CheckingOutputs out;
    BreadthLimitAlarms alarms(out);
    alarms.SetBaseFolder(ScratchFolder().c_str());
    MarkLimitPairFired(alarms.limits().limits);
    FUZZ_CHECK(alarms.ReadLimitsFile("FUZZ"));
    const BreadthLimits& l = alarms.limits();
    for (const AlarmRecord& r : l.limits) {
        FUZZ_CHECK(std::memchr(r.path, '\0', sizeof r.path) != nullptr);
        FUZZ_CHECK(r.word1 == 0 && r.word2 == 0);
    }
    FUZZ_CHECK(l.autoLimitAmount >= kMinAutoLimitAmount && l.autoLimitAmount <= kMaxAutoLimitAmount);

    FUZZ_CHECK(alarms.WriteLimitsFile("FUZZ2"));
    CheckingOutputs quiet;
    BreadthLimitAlarms again(quiet);
    again.SetBaseFolder(ScratchFolder().c_str());
    FUZZ_CHECK(again.ReadLimitsFile("FUZZ2"));
    FUZZ_CHECK(SameFile(l, again.limits()));

    const double weights[] = {0.0,
                              120.0,
                              l.limits[kLimitUp].level,
                              l.limits[kLimitDown].level,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double w : weights) alarms.CheckLimitAlarms(w);
    FUZZ_CHECK(out.alerts <= kLimitSlots);
    for (const AlarmRecord& r : l.limits) FUZZ_CHECK(r.word1 == 0 || r.word1 == 1);
    alarms.PlayLastLimitAlert();
    alarms.PlayLimitSound(kLimitUp);
    alarms.PlayLimitSound(kLimitDown);
    alarms.ResetLimits();
    for (const AlarmRecord& r : l.limits) FUZZ_CHECK(r.word1 == 0);
    return 0;
}
