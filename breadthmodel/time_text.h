// Small time and text utilities of the breadth-model client.
#pragma once

#include <cstddef>
#include <ctime>

#include "local_clock.h"

// Stores the current time in *value and returns it as local time.
LocalDateTime GetLocalNow(std::time_t* value);

// Whole minutes and the remaining seconds from `stored` to `now`.
struct MinutesAndSeconds {
    int minutes = 0;
    int seconds = 0;
};
MinutesAndSeconds MinutesBetween(std::time_t stored, std::time_t now);
// Takes the current time into *value and returns the whole minutes since
// `stored`; the minutes and remaining seconds go to *result.
int MinutesSince(std::time_t stored, MinutesAndSeconds* result, std::time_t* value);

// Whether (b1, b2, b3) is later than (a1, a2, a3), the first field the most
// significant.
bool IsTimeLater(int a1, int a2, int a3, int b1, int b2, int b3);

// Copies src up to and including its first ';' (or `length` bytes), then
// expands each further byte into two characters from its high and low nibble:
// 1-10 the digits 0-9, 11 ':', 12 'A', 13 'D', 14 '|', 0 and 15 nothing. Reads at
// most `length` bytes of src, writes at most dstSize - 1 characters and a NUL.
// Returns the length of dst.
int DecodePackedDigits(const unsigned char* src, char* dst, int length, size_t dstSize);
