// IntervalCode: the text that names a bar interval in history requests.
#pragma once

#include <cstddef>

constexpr int kIntervalDaily = 1000;    // trade-flow client's daily
constexpr int kIntervalWeekly = 10000;  // trade-flow client's weekly
constexpr int kBreadthDaily = 390;      // breadth-model client's daily
constexpr int kIntervalCodeMax = 7;     // characters

// Trade-flow form: writes the text for 1-5, 10, 15, 30, 60, 240, 1000 and 10000
// and returns true; any other value leaves the previous text and returns false.
bool SetIntervalCodeText(int interval, char* code, size_t size);

// Breadth-model form: the minutes as a decimal number below 390, else "D".
void BreadthIntervalCodeText(int interval, char* code, size_t size);

// Minutes for an IntervalCode text (daily 1000, weekly 10000), 0 when it is none.
int IntervalFromCodeText(const char* code);

// Streaming interest argument of the trade-flow client: 1 intraday, 8 daily or weekly.
int InterestTypeForInterval(int interval);
