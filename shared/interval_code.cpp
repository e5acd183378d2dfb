/*
 * Converts bar intervals in minutes to and from the text used in history requests. The trade-flow
 * form is a single table that SetIntervalCodeText and IntervalFromCodeText read in opposite
 * directions; the breadth-model form is computed from the number instead.
 */
#include "interval_code.h"

#include <cstdio>
#include <cstring>

namespace {

struct IntervalName {
    int interval;
    const char* text;
};

constexpr IntervalName kNames[] = {
    {1, "1"},
    {2, "2"},
    {3, "3"},
    {4, "4"},
    {5, "5"},
    {10, "10"},
    {15, "15"},
    {30, "30"},
    {60, "60"},
    {240, "240"},
    {kIntervalDaily, "D"},
    {kIntervalWeekly, "W"},
};

}  // namespace

bool SetIntervalCodeText(int interval, char* code, size_t size) {
    for (const IntervalName& n : kNames) {
        if (n.interval == interval) {
            // snprintf cuts the text to size - 1 characters and terminates it whenever size is
            // above 0.
            std::snprintf(code, size, "%s", n.text);
            return true;
        }
    }
    return false;
}

void BreadthIntervalCodeText(int interval, char* code, size_t size) {
    if (interval < kBreadthDaily)
        std::snprintf(code, size, "%d", interval);
    else
        std::snprintf(code, size, "D");
}

int IntervalFromCodeText(const char* code) {
    if (code == nullptr) return 0;
    for (const IntervalName& n : kNames) {
        if (std::strcmp(n.text, code) == 0) return n.interval;
    }
    // Unknown or null text gives 0, which no table entry uses.
    return 0;
}

int InterestTypeForInterval(int interval) { return interval < kBreadthDaily ? 1 : 8; }
