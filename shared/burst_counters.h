// Per-bar burst counts: ten parallel u32 arrays of N entries. What each array
// holds is up to the record that owns them (chart record or model record).
#pragma once

#include <cstdint>

#include "heap_arrays.h"

constexpr int kBurstArrays = 10;

// Owns its arrays; moved with its record, never copied.
struct BurstCounters {
    HeapArray<uint32_t> count[kBurstArrays];
};

// Allocates the ten arrays for n bars in place of what it held; false when out
// of memory, leaving no array allocated.
bool AllocBurstCounters(BurstCounters* b, int n);
// Zeroes the first n entries of each allocated array.
void ClearBurstCounters(BurstCounters* b, int n);
