/*
 * Allocates and zeroes the ten per-bar counter arrays; a failed allocation resets the whole set,
 * so none stays allocated.
 */
#include "burst_counters.h"

#include <cstring>

bool AllocBurstCounters(BurstCounters* b, int n) {
    for (HeapArray<uint32_t>& a : b->count) {
        if (!a.Allocate(n)) {
            *b = BurstCounters();
            return false;
        }
    }
    return true;
}

void ClearBurstCounters(BurstCounters* b, int n) {
    if (n <= 0) return;
    for (HeapArray<uint32_t>& a : b->count) {
        if (a != nullptr) std::memset(a, 0, size_t(n) * sizeof(uint32_t));
    }
}
