/*
 * Reads the burst day files. ReadBurstLocation sets the folder and BuildBurstFilePath names each
 * day's file. ReadBurstDays opens the files in order, splits their complete lines through
 * ReadDayFile and ParseBurstLine, and hands each day's lines to the caller's counter.
 * BuildBurstMinuteTable and BurstBarOfLine then place a line in a bar with one lookup.
 */
#include "burst_day_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "field_helpers.h"
#include "file_names.h"
#include "text_lines.h"

namespace {

// atoi over at most maxChars characters of text, without overflow: blanks,
// sign, digits; a number beyond the int range saturates.
int ParseLeadingInt(const char* text, size_t maxChars) {
    // The 28-byte buffer caps maxChars at 27, so the copy and its terminator fit; callers ask for
    // 2 or 27 characters.
    char buffer[kBurstFieldSize];
    if (maxChars >= sizeof buffer) maxChars = sizeof buffer - 1;
    const size_t n = strnlen(text, maxChars);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    errno = 0;
    // strtol stops at the first non-digit, so "12ab" gives 12 and an empty field gives 0.
    const long v = std::strtol(buffer, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

constexpr int kMinutesPerDay = 1440;

// Reads the lines of one open day file that a load uses: every complete line;
// a last line without a terminator and over-long lines are not used.
void ReadDayFile(FILE* f, std::vector<BurstLine>* lines, int* skipped) {
    char line[kTextLineSize];
    while (!std::feof(f) && !std::ferror(f)) {
        const TextLine r = ReadLine(f, line, sizeof line, kBurstLineRule);
        // An over-long line counts as skipped, and reading goes on with the next line.
        if (r == TextLine::kTooLong) {
            ++*skipped;
            continue;
        }
        // A line whose read reached end of file is not used, and neither is the end marker.
        if (r == TextLine::kEnd || std::feof(f)) break;
        lines->push_back(ParseBurstLine(line));
    }
}

}  // namespace

BurstLine ParseBurstLine(const char* line) {
    BurstLine b;
    char time[kBurstTimeFieldSize];
    char fields[kBurstFields - 1][kBurstFieldSize];
    const char* p = CopyToken(line, time, sizeof time, ',');
    for (int k = 0; k < kBurstFields - 1; ++k) p = CopyToken(p, fields[k], sizeof fields[k], ',');
    b.hour = ParseLeadingInt(time, 2);
    // "0931" gives 9:31; a one-character time gives its hour and minute 0.
    b.minute = strnlen(time, 2) == 2 ? ParseLeadingInt(time + 2, 2) : 0;
    b.category = fields[0][0];
    b.side = fields[1][0];
    b.field5 = ParseLeadingInt(fields[3], kBurstFieldSize - 1);
    b.field6 = ParseLeadingInt(fields[4], kBurstFieldSize - 1);
    b.field7 = ParseLeadingInt(fields[5], kBurstFieldSize - 1);
    b.field8 = ParseLeadingInt(fields[6], kBurstFieldSize - 1);
    b.field9 = ParseLeadingInt(fields[7], kBurstFieldSize - 1);
    return b;
}

bool BurstTimeInBar(int interval, int burstMinute, int barMinute, int burstHour, int barHour) {
    if (interval == 1) return burstMinute == barMinute && burstHour == barHour;
    return burstHour == barHour && barMinute <= burstMinute &&
           static_cast<long long>(burstMinute) < static_cast<long long>(barMinute) + interval;
}

bool BuildBurstLocationPath(const char* baseFolder, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s", baseFolder != nullptr ? baseFolder : "", kBurstLocationFile);
}

bool ReadBurstLocation(const char* locationPath, BurstFolder* folder, MissingBurstLocation missing) {
    FILE* f = std::fopen(locationPath, "r");
    if (f == nullptr) {
        if (missing == MissingBurstLocation::kClearFolder) folder->path[0] = '\0';
        return false;
    }
    char line[kTextLineSize];
    const TextLine r = ReadLine(f, line, sizeof line, kBurstLineRule);
    std::fclose(f);
    if (r == TextLine::kTooLong) return false;
    line[std::strcspn(line, "\r\n")] = '\0';
    if (std::strlen(line) > kBurstFolderLineChars) return false;
    char path[kBurstFolderSize];
    // A 252-character line plus the separator and "Data_Burst" makes 263 characters and the NUL,
    // exactly the 264-byte folder. The folder changes only after the whole path is formed.
    if (!FormatBounded(path, sizeof path, "%s%cData_Burst", line, kPathSeparator)) return false;
    std::memcpy(folder->path, path, sizeof path);
    return true;
}

bool BuildBurstFilePath(const char* folder, int year, int month, int day, char* out, size_t size) {
    return FormatBounded(out, size, "%s%c%d%02d%02d.csv", folder, kPathSeparator, year, month, day);
}

void BuildBurstMinuteTable(const BarSeries& bars, const BurstDay& d, int interval, std::vector<int>* table) {
    table->assign(kMinutesPerDay, -1);
    if (!HasTimes(bars)) return;
    // Bars are walked oldest to newest, so where two bars claim a minute the newer one overwrites
    // it and wins.
    for (int i = 0; i < bars.count; ++i) {
        if (bars.year[i] != d.year || bars.month[i] != d.month || bars.day[i] != d.day) continue;
        const int h = bars.hour[i];
        const int m = bars.minute[i];
        if (h < 0 || h >= 24) continue;
        if (interval == 1) {
            if (m >= 0 && m < 60) (*table)[h * 60 + m] = i;
            continue;
        }
        if (interval < 1) continue;  // the bar's range is empty
        const long long from = m < 0 ? 0 : m;
        const long long to = static_cast<long long>(m) + interval;  // exclusive
        // At interval 5, a bar at 10:35 marks minutes 635-639; the range stops at minute 59,
        // because BurstTimeInBar requires the same hour.
        for (long long x = from; x < to && x < 60; ++x) (*table)[h * 60 + static_cast<int>(x)] = i;
    }
}

int BurstBarOfLine(const std::vector<int>& table, const BurstLine& b, int interval) {
    // The burst moves on one interval before the lookup: at interval 5, 10:32 reads slot 637, and
    // 23:58 gives 1443, past the table, so -1.
    const long long t = static_cast<long long>(b.hour) * 60 + b.minute + interval;
    if (t < 0 || t >= static_cast<long long>(table.size())) return -1;
    return table[static_cast<size_t>(t)];
}

BurstLoadResult ReadBurstDays(const BurstFolder& folder, const std::vector<BurstDay>& days, int limit,
                              const BurstDayCounter& count) {
    BurstLoadResult result;
    std::vector<BurstLine> lines;
    for (const BurstDay& d : days) {
        // Only opened files count toward the limit; days with a missing file or a path that does
        // not fit cost nothing.
        if (result.filesOpened >= limit) break;
        char path[kMaxPathChars];
        if (!BuildBurstFilePath(folder.path, d.year, d.month, d.day, path, sizeof path)) continue;
        FILE* f = std::fopen(path, "r");
        if (f == nullptr) continue;
        ++result.filesOpened;
        lines.clear();
        ReadDayFile(f, &lines, &result.linesSkipped);
        std::fclose(f);
        // A false from the counter ends the walk at once, returning the totals so far.
        if (!count(d, lines, &result)) break;
    }
    return result;
}
