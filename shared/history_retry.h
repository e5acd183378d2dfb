// The pause before a history request that failed is sent again. It starts
// long enough for a user to read why the last one failed and for a service
// that was briefly busy to recover, and doubles with each failure in a row up
// to the longest pause.
#pragma once

constexpr int kHistoryRetryFirstMs = 5000;
constexpr int kHistoryRetryLongestMs = 30000;

// The pause after `failuresBefore` failures in a row were already retried
// (0 for the first failure).
int HistoryRetryDelayMs(int failuresBefore, int firstMs = kHistoryRetryFirstMs, int longestMs = kHistoryRetryLongestMs);
