// Per-bar burst counts: ten parallel u32 arrays of N entries. What each array
// holds is up to the record that owns them (chart record or model record).
#pragma once

#include <cstdint>

constexpr int kBurstArrays = 10;

struct BurstCounters {
    BurstCounters() = default;
    BurstCounters(const BurstCounters&) = delete;  // owns heap arrays
    BurstCounters& operator=(const BurstCounters&) = delete;
    uint32_t* count[kBurstArrays] = {};
};

// Allocates the ten arrays for n bars (contents undefined); false when out of
// memory, leaving no array allocated.
bool AllocBurstCounters(BurstCounters* b, int n);
// Zeroes the first n entries of each allocated array.
void ClearBurstCounters(BurstCounters* b, int n);
// Releases the arrays; a second call is harmless.
void FreeBurstCounters(BurstCounters* b);
