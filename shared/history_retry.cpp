/*
 * Computes a retry pause that doubles per earlier failure, capped at longestMs.
 */
#include "history_retry.h"

int HistoryRetryDelayMs(int failuresBefore, int firstMs, int longestMs) {
    if (firstMs <= 0) firstMs = 1;
    if (longestMs < firstMs) longestMs = firstMs;
    long long delay = firstMs;
    // Defaults: 2 earlier failures give 20000 ms.
    for (int k = 0; k < failuresBefore && delay < longestMs; ++k) delay *= 2;
    return delay > longestMs ? longestMs : int(delay);
}
