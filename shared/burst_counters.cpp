#include "burst_counters.h"

#include <cstdlib>
#include <cstring>

bool AllocBurstCounters(BurstCounters* b, int n) {
    size_t entries = n > 0 ? size_t(n) : 1;
    for (int i = 0; i < kBurstArrays; ++i) {
        b->count[i] = static_cast<uint32_t*>(std::malloc(entries * sizeof(uint32_t)));
        if (b->count[i] == nullptr) {
            FreeBurstCounters(b);
            return false;
        }
    }
    return true;
}

void ClearBurstCounters(BurstCounters* b, int n) {
    if (n <= 0) return;
    for (int i = 0; i < kBurstArrays; ++i) {
        if (b->count[i] != nullptr) std::memset(b->count[i], 0, size_t(n) * sizeof(uint32_t));
    }
}

void FreeBurstCounters(BurstCounters* b) {
    for (int i = 0; i < kBurstArrays; ++i) {
        std::free(b->count[i]);
        b->count[i] = nullptr;
    }
}
