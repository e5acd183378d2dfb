// A delivered history block for tests of the portable history loading: a
// BarDataBlock header with its bars, stamped with their start times.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "feed_records.h"

struct Block {
    BarDataBlock block{};
    std::vector<HistoryBar> bars;
    Block(const char* symbol, const char* interval, int day = 3, int month = 3, int year = 2026) {
        std::strncpy(block.symbol, symbol, sizeof block.symbol - 1);
        std::strncpy(block.interval, interval, sizeof block.interval - 1);
        block.day = uint8_t(day);
        block.month = uint8_t(month);
        block.year = uint16_t(year);
        block.hour = 11;
        block.minute = 22;
        block.second = 37;
        bars.reserve(64);  // Add hands out references
    }
    // A bar starting hour:minute whose close is `close` (open half below, high
    // and low one away), volume 12345.
    HistoryBar& Add(int hour, int minute, double close, int day = 3, int month = 3, int year = 2026) {
        HistoryBar b{};
        b.day = uint8_t(day);
        b.month = uint8_t(month);
        b.year = uint16_t(year);
        b.hour = uint8_t(hour);
        b.minute = uint8_t(minute);
        b.open = close - 0.5;
        b.high = close + 1;
        b.low = close - 1;
        b.close = close;
        b.volume = 12345;
        bars.push_back(b);
        return bars.back();
    }
    BarDataBlock* get() {
        block.bars = bars.data();
        block.barCount = int32_t(bars.size());
        return &block;
    }
};
