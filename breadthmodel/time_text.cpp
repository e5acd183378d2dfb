/*
 * Provides the local time, the minutes and seconds between two times, an ordered comparison of
 * three-field times, and a decoder that copies a byte string's plain prefix and expands its
 * remaining bytes into text. The time helpers take the current time from std::time and also write
 * it through their pointer argument. DecodePackedDigits writes a bounded, NUL-terminated result
 * and uses NibbleCharacter for each half-byte after the first ';'.
 */
#include "time_text.h"

#include <initializer_list>

namespace {

char NibbleCharacter(unsigned nibble) {
    // Digits are shifted by one, so nibble 1 gives '0' and nibble 10 gives '9'.
    if (nibble >= 1 && nibble <= 10) return static_cast<char>('0' + nibble - 1);
    switch (nibble) {
    case 11:
        return ':';
    case 12:
        return 'A';
    case 13:
        return 'D';
    case 14:
        return '|';
    default:
        return '\0';  // 0 and 15 stand for nothing
    }
}

}  // namespace

LocalDateTime GetLocalNow(std::time_t* value) {
    *value = std::time(nullptr);
    return LocalTimeOf(*value);
}

MinutesAndSeconds MinutesBetween(std::time_t stored, std::time_t now) {
    const double d = std::difftime(now, stored);
    MinutesAndSeconds r;
    // Both parts truncate toward zero. For example, d = 150 gives 2 minutes and 30 seconds. When
    // `stored` is later than `now`, both parts come out negative: d = -90 gives -1 and -30.
    r.minutes = static_cast<int>(d / 60.0);
    r.seconds = static_cast<int>(static_cast<long long>(d) % 60);
    return r;
}

int MinutesSince(std::time_t stored, MinutesAndSeconds* result, std::time_t* value) {
    *value = std::time(nullptr);
    *result = MinutesBetween(stored, *value);
    return result->minutes;
}

bool IsTimeLater(int a1, int a2, int a3, int b1, int b2, int b3) {
    // Equal triples compare as not later. Only the first differing field decides.
    if (b1 != a1) return b1 > a1;
    if (b2 != a2) return b2 > a2;
    return b3 > a3;
}

int DecodePackedDigits(const unsigned char* src, char* dst, int length, size_t dstSize) {
    if (dstSize == 0) return 0;
    size_t o = 0;
    int i = 0;
    // The plain part, up to and including the first ';'.
    while (i < length && o + 1 < dstSize) {
        const char c = static_cast<char>(src[i++]);
        dst[o++] = c;
        if (c == ';') break;
    }
    for (; i < length; ++i) {
        // The high nibble comes first. For example, byte 0x2B yields '1' from nibble 2 and then
        // ':' from nibble 11.
        for (unsigned nibble : {unsigned(src[i]) >> 4, unsigned(src[i]) & 0x0Fu}) {
            const char c = NibbleCharacter(nibble);
            // Once dst is full, the remaining bytes are still walked but nothing more is written.
            if (c != '\0' && o + 1 < dstSize) dst[o++] = c;
        }
    }
    // This write is in bounds because o never exceeds dstSize - 1. That is also why dstSize 0
    // returns before any write.
    dst[o] = '\0';
    return static_cast<int>(o);
}
