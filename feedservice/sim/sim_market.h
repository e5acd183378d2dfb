// The simulated market behind our feed service. Deterministic: the same seed,
// symbol and time always give the same bars and updates, so history answers and
// live updates agree with each other.
//
// Model: trading days are Monday to Friday; one-minute bars start 9:30 .. 15:59.
// Each minute is made of six 10-second slices. A live update stamped m:s (s = 0,
// 10, .., 50) carries the totals of minute m over slices 0 .. s/10 (so the second-
// 50 update is the whole minute): open of the minute, high and low so far, close
// at the end of slice s/10, volume so far, and per trade filter and flow group the
// buy (b) and sell (c) flow so far, a = b - c, and value = the group's running
// main line (value at the end of the previous minute + b - c). History bars of any
// interval aggregate whole minutes with the same numbers, so that within a day
// value[k] = value[k-1] + (b[k] - c[k]) for every group of every filter.
// Advance/decline instruments ("$@IINA" ...) carry issue counts as prices, no
// volume and no flow.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "feed_records.h"
#include "sim_time.h"

class SimMarket {
public:
    explicit SimMarket(uint64_t seed = 20261214);

    // Known symbols: a default list of equities and index funds plus the sixteen
    // advance/decline instruments; scenarios may add or remove symbols.
    bool IsKnown(const std::string& symbol) const;
    void AddSymbol(const std::string& symbol, const std::string& description, double basePrice);
    void RemoveSymbol(const std::string& symbol);

    // Description with "_" in place of every blank, at most 127 characters.
    std::string Description(const std::string& symbol) const;

    // Up to `count` bars of `interval` (minutes 1-5, 10, 15, 30, 60, 240; 1000
    // daily; 10000 weekly), oldest first, stamped at their start (daily bars at
    // 9:30 of their day, weekly at 9:30 of the week's first trading day), ending
    // with the bar that holds `now` when the session is open (a partial bar: the
    // slices completed by `now`), else with the last completed bar. Intraday
    // history reaches back at most kMaxIntradayDays trading days. Unknown symbol
    // or interval: empty.
    std::vector<HistoryBar> History(const std::string& symbol, int interval, int count,
                                    const SimDateTime& now) const;

    // The live update stamped at `at` (second a multiple of 10 inside a session
    // minute 9:30:00 .. 15:59:50; 16:00:00 gives the closing minute's last
    // snapshot again, stamped 16:00:00). False for other times or unknown symbols.
    bool Snapshot(const std::string& symbol, const SimDateTime& at, UpdateRecord* out) const;

    static constexpr int kMaxIntradayDays = 400;

private:
    struct SymbolInfo {
        std::string description;
        double basePrice = 100.0;
        int advanceDeclineTotal = 0;  // > 0 for advance/decline instruments
        bool declines = false;
    };
    const SymbolInfo* Find(const std::string& symbol) const;

    uint64_t seed_;
    std::map<std::string, SymbolInfo> symbols_;
    mutable std::mutex mutex_;  // guards symbols_ and any caches
};
