// The day files of volume bursts that the clients read (the outside burst tool's
// format), written from the simulated market's bursts of one symbol, so the demo's
// burst panes count the same trades its charts show:
//
//   <folder>/Data_Burst/YYYYMMDD.csv, one line per burst, in time order:
//   HHMM,category,side,symbol,lots,trades,count,buys,sells
//
// HHMM the minute it traded in; category 0 (the largest) .. 3; side 1 buy, 2
// sell; lots its shares / 100; trades its trades; count, buys and sells the day's
// bursts so far including this one (the breadth client keeps those of the day's
// last line). A client's BurstLocation.txt names <folder>.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim_market.h"

// The lines of one day's file.
std::string FormatBurstLines(const std::vector<SimBurst>& bursts, const std::string& symbol);

class BurstFileWriter {
public:
    BurstFileWriter(const SimMarket& market, std::string folder, std::string symbol, int days);

    // Brings the files up to `now`: every day of the window (the last `days`
    // trading days up to now) that has bursts, each past day once, today's again
    // whenever its lines changed. Returns the number of files written, -1 (with
    // *error) when one could not be written.
    int Update(const SimDateTime& now, std::string* error);

    // <folder>/Data_Burst
    std::string DayFolder() const;

private:
    const SimMarket& market_;
    std::string folder_;
    std::string symbol_;
    int days_;
    struct DayFile {
        size_t lines = 0;
        bool complete = false;  // the day had ended: its file never changes again
    };
    std::map<int64_t, DayFile> written_;  // by civil day
};
