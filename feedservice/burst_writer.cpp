/*
 * Turns the simulated market's bursts of one symbol into one CSV file per trading day under the
 * Data_Burst folder. FormatBurstLines renders a day's lines with running totals. Update walks back
 * from today over trading days, asks the market for each day's bursts up to now, and rewrites a
 * file only when its line count changed. written_ keeps each day's count and whether the day had
 * ended, so ended days are not asked for again.
 */
#include "burst_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "atomic_file.h"
#include "sim_time.h"

std::string FormatBurstLines(const std::vector<SimBurst>& bursts, const std::string& symbol) {
    std::string out;
    int count = 0, buys = 0, sells = 0;
    for (const SimBurst& b : bursts) {
        ++count;
        (b.buy ? buys : sells) += 1;
        char line[160];
        // A burst at minute 605 prints as "1005", and 1250 shares print as 12 lots because the
        // division truncates; count, buys and sells already include this burst.
        std::snprintf(line, sizeof line, "%02d%02d,%d,%d,%s,%lld,%d,%d,%d,%d\n", b.minuteOfDay / 60, b.minuteOfDay % 60,
                      b.category, b.buy ? 1 : 2, symbol.c_str(), static_cast<long long>(b.shares / 100), b.trades,
                      count, buys, sells);
        out += line;
    }
    return out;
}

BurstFileWriter::BurstFileWriter(const SimMarket& market, std::string folder, std::string symbol, int days)
    : market_(market), folder_(std::move(folder)), symbol_(std::move(symbol)), days_(days < 1 ? 1 : days) {}

std::string BurstFileWriter::DayFolder() const { return folder_ + "/Data_Burst"; }

int BurstFileWriter::Update(const SimDateTime& now, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(DayFolder()), ec);
    if (ec) {
        *error = "cannot make " + DayFolder() + ": " + ec.message();
        return -1;
    }
    const int64_t today = DaysFromCivil(now.year, now.month, now.day);
    int written = 0;
    int seen = 0;
    // The walk stops after days_ trading days or after 2 * days_ + 7 calendar days, whichever
    // comes first; with days_ = 1 it looks at most at today and the 8 days before.
    for (int64_t day = today; seen < days_ && day > today - 2 * days_ - 7; --day) {
        if (!IsTradingDay(day)) continue;
        ++seen;
        const auto done = written_.find(day);
        if (done != written_.end() && done->second.complete) continue;
        SimDateTime date;
        CivilFromDays(day, &date.year, &date.month, &date.day);
        const std::vector<SimBurst> bursts = market_.Bursts(symbol_, date, now);
        // A past day is complete; today is complete only once the clock has reached
        // kSessionCloseMinute.
        const bool complete = day < today || now.hour * 60 + now.minute >= kSessionCloseMinute;
        // Only the number of lines is compared, so today's file is rewritten only when bursts were
        // added or removed.
        const bool same = done != written_.end() && done->second.lines == bursts.size();
        // The day is recorded before its file is written; the erase on failure makes the next
        // Update try it again.
        written_[day] = DayFile{bursts.size(), complete};
        // A day with no bursts gets no file, but it is still recorded, so a complete empty day is
        // skipped from then on.
        if (same || bursts.empty()) continue;
        char name[32];
        std::snprintf(name, sizeof name, "/%04d%02d%02d.csv", date.year, date.month, date.day);
        const std::string path = DayFolder() + name;
        const std::string text = FormatBurstLines(bursts, symbol_);
        if (!WriteFileAtomic(path.c_str(), text.data(), text.size(), FileMode::Text)) {
            written_.erase(day);
            *error = "cannot write " + path;
            return -1;
        }
        ++written;
    }
    return written;
}
