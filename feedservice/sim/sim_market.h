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
// value[k] = value[k-1] + (b[k] - c[k]) for every group of every filter; the
// running line starts from 0 at each day's open (a daily bar's value is its b - c,
// a weekly bar's the value of its last day).
// Flow is counted in flow units, sized per symbol (a typical day of any symbol
// holds the same number), so one volume spike cut-off fits every symbol. Volume is
// in shares.
//
// Bursts: a few minutes a day hold a large block on one side, traded within one
// 10-second slice: its shares, its trades and its flow (90 % on its side) are part
// of the minute's figures from that slice on. Bursts() lists them.
//
// Advance/decline instruments ("$@IINA" ...) carry issue counts as prices, no
// volume and no flow.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "feed_records.h"
#include "sim_time.h"

struct SimDayData;  // one symbol's whole trading day, slices and minutes

struct SimBurst {
    int minuteOfDay = 0;  // the minute it traded in (hour * 60 + minute)
    int slice = 0;        // its 10-second slice of that minute, 0 .. 5
    bool buy = true;      // the side it took
    int category = 3;     // 0 the largest .. 3 the smallest
    int64_t shares = 0;
    int32_t trades = 0;
};

class SimMarket {
public:
    explicit SimMarket(uint64_t seed = 20261214);

    // Known symbols: a default list of equities and index funds plus the sixteen
    // advance/decline instruments; scenarios may add or remove symbols. Symbols
    // match exactly (case matters). AddSymbol adds or replaces: a default symbol
    // keeps its volatility and volume, a new one gets generic ones; the base price
    // is held to 1 .. 1e6 (an invalid one keeps the default); an empty description
    // gives the default or a generic one; a default advance/decline name comes
    // back as that instrument (its base price does not apply).
    bool IsKnown(const std::string& symbol) const;
    void AddSymbol(const std::string& symbol, const std::string& description, double basePrice);
    void RemoveSymbol(const std::string& symbol);

    // Description with "_" in place of every blank (and control character), at
    // most 127 characters; empty for an unknown symbol.
    std::string Description(const std::string& symbol) const;

    // Up to `count` bars of `interval` (minutes 1-5, 10, 15, 30, 60, 240; 1000
    // daily; 10000 weekly), oldest first, stamped at their start (daily bars at
    // 9:30 of their day, weekly at 9:30 of the week's first trading day), ending
    // with the bar that holds `now` when the session is open (a partial bar: the
    // slices completed by `now`), else with the last completed bar. Intraday
    // history reaches back at most kMaxIntradayDays trading days. Unknown symbol
    // or interval, or count <= 0: empty; count is capped at 20000.
    // Intraday buckets are aligned on the minute of the day, the first one cut at
    // the open: 60-minute bars start 9:30, 10:00, .., 15:00 and 240-minute bars
    // 9:30 and 12:00, which the clients' bar-end rule (hour:(minute / I) * I + I)
    // turns into 10:00 .. 16:00 and 13:00, 16:00, the ends live updates get. A bar needs one completed slice: at
    // 9:30:00 .. 9:30:09 the history still ends with the previous session. Days older than the intraday horizon come
    // from a day-level model (same opens and closes, drawn high, low, volume and flow).
    std::vector<HistoryBar> History(const std::string& symbol, int interval, int count, const SimDateTime& now) const;

    // The live update stamped at `at` (second a multiple of 10 inside a session
    // minute 9:30:00 .. 15:59:50; 16:00:00 gives the closing minute's last
    // snapshot again, stamped 16:00:00). False for other times or unknown symbols.
    bool Snapshot(const std::string& symbol, const SimDateTime& at, UpdateRecord* out) const;

    // The bursts of `symbol` on the trading day of `date` (its time is not read)
    // that have traded by `now`, in time order; none for advance/decline
    // instruments, unknown symbols and days that are not trading days.
    std::vector<SimBurst> Bursts(const std::string& symbol, const SimDateTime& date, const SimDateTime& now) const;

    static constexpr int kMaxIntradayDays = 400;

private:
    struct SymbolInfo {
        std::string description;
        double basePrice = 100.0;
        int advanceDeclineTotal = 0;  // > 0 for advance/decline instruments
        bool declines = false;
        double dailyVolatility = 0.02;  // deviation of the close-to-close log return
        double marketBeta = 0.55;       // share of the moves that the whole market makes
        double dailyShares = 5e6;       // a typical day's volume
        double tradeSize = 100.0;       // typical shares per trade
        std::string breadthGroup;       // "$@IIN" for "$@IINA"/"$@IIND": one state for both
        std::string underlying;         // the index fund whose moves the breadth follows
    };
    struct CacheEntry {
        std::string symbol;
        SymbolInfo info;  // the parameters the day was computed with
        int64_t tradingDay = 0;
        std::shared_ptr<const SimDayData> day;
        uint64_t lastUse = 0;
    };
    const SymbolInfo* Find(const std::string& symbol) const;
    // The day from the cache, or computed (outside the lock); `keep` caches it,
    // else it is computed into *scratch (reused while only the caller holds it).
    std::shared_ptr<const SimDayData> Day(const std::string& symbol, const SymbolInfo& info, int64_t tradingDay,
                                          bool keep, std::shared_ptr<SimDayData>* scratch = nullptr) const;

    static constexpr size_t kCacheDays = 24;  // about 200 KB each

    uint64_t seed_;
    std::map<std::string, SymbolInfo> symbols_;
    mutable std::mutex mutex_;  // guards symbols_ and any caches
    mutable std::vector<CacheEntry> cache_;
    mutable uint64_t cacheTick_ = 0;
};
