#include "burst_files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "feed_effects.h"
#include "field_helpers.h"
#include "file_names.h"
#include "text_lines.h"

namespace {

// atoi over at most maxChars characters of text, without overflow: blanks,
// sign, digits; a number beyond the int range saturates.
int ParseLeadingInt(const char* text, size_t maxChars) {
    char buffer[kBurstFieldSize];
    if (maxChars >= sizeof buffer) maxChars = sizeof buffer - 1;
    const size_t n = strnlen(text, maxChars);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    errno = 0;
    const long v = std::strtol(buffer, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

struct Date {
    int year;
    int month;
    int day;
};

bool SameDate(const ChartRecord* c, int i, const Date& d) {
    return c->year[i] == d.year && c->month[i] == d.month && c->day[i] == d.day;
}

Date DateOf(const ChartRecord* c, int i) { return Date{c->year[i], c->month[i], c->day[i]}; }

bool CountersUsable(const ChartRecord* c) {
    if (!IsChartUsable(c) || c->year == nullptr || c->month == nullptr || c->day == nullptr || c->hour == nullptr ||
        c->minute == nullptr) {
        return false;
    }
    for (int k = 0; k < kBurstArrays; ++k) {
        if (c->bursts.count[k] == nullptr) return false;
    }
    return true;
}

// The dates of the walk, newest first: from the newest bar down, each date
// once as the walk meets it; the walk ends at bar 0, whose date is not read
// (unless the record holds one bar).
std::vector<Date> WalkDates(const ChartRecord* c) {
    std::vector<Date> dates;
    const int n = c->barCount;
    if (n < 1) return dates;
    int i = n - 1;
    Date d = DateOf(c, i);
    for (;;) {
        dates.push_back(d);
        while (i > 0 && SameDate(c, i, d)) --i;
        if (i == 0) break;
        d = DateOf(c, i);
    }
    return dates;
}

constexpr int kMinutesPerDay = 1440;

// For each minute of the day, the newest bar of the date into which a burst
// at that minute (already moved on by one interval) falls; -1 for none. Gives
// the same bar as searching the bars from the newest down with BurstTimeInBar,
// at the cost of one pass over the bars per file instead of per line.
void BuildMinuteTable(const ChartRecord* c, const Date& d, int interval, std::vector<int>* table) {
    table->assign(kMinutesPerDay, -1);
    for (int i = 0; i < c->barCount; ++i) {
        if (!SameDate(c, i, d)) continue;
        const int h = c->hour[i];
        const int m = c->minute[i];
        if (h < 0 || h >= 24) continue;
        if (interval == 1) {
            if (m >= 0 && m < 60) (*table)[h * 60 + m] = i;
            continue;
        }
        if (interval < 1) continue;  // the bar's range is empty
        const long long from = m < 0 ? 0 : m;
        const long long to = static_cast<long long>(m) + interval;  // exclusive
        for (long long x = from; x < to && x < 60; ++x) (*table)[h * 60 + static_cast<int>(x)] = i;
    }
}

void CountLine(ChartRecord* c, int bar, const BurstLine& b) {
    uint32_t** a = c->bursts.count;
    a[kBurstLines][bar] += 1u;
    a[b.side == '1' ? kBurstSideOne : kBurstSideOther][bar] += 1u;
    int category = kBurstCategoryOther;
    if (b.category == '0')
        category = kBurstCategory0;
    else if (b.category == '1')
        category = kBurstCategory1;
    else if (b.category == '2')
        category = kBurstCategory2;
    a[category][bar] += 1u;
    // Sums wrap like the u32 counters they are.
    a[kBurstField5Sum][bar] += static_cast<uint32_t>(b.field5);
    a[kBurstField6Sum][bar] += static_cast<uint32_t>(b.field6);
}

// Reads the lines of one open day file that the loader uses: every complete
// line; a last line without a terminator and over-long lines are not used.
void ReadDayFile(FILE* f, std::vector<BurstLine>* lines, int* skipped) {
    char line[kTextLineSize];
    while (!std::feof(f) && !std::ferror(f)) {
        const TextLine r = ReadTextLine(f, line, sizeof line);
        if (r == TextLine::kTooLong) {
            ++*skipped;
            continue;
        }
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
    b.minute = strnlen(time, 2) == 2 ? ParseLeadingInt(time + 2, 2) : 0;
    b.category = fields[0][0];
    b.side = fields[1][0];
    b.field5 = ParseLeadingInt(fields[3], kBurstFieldSize - 1);
    b.field6 = ParseLeadingInt(fields[4], kBurstFieldSize - 1);
    return b;
}

bool BurstTimeInBar(int interval, int burstMinute, int barMinute, int burstHour, int barHour) {
    if (interval == 1) return burstMinute == barMinute && burstHour == barHour;
    return burstHour == barHour && barMinute <= burstMinute &&
           static_cast<long long>(burstMinute) < static_cast<long long>(barMinute) + interval;
}

int BurstDaysBack(int interval) {
    switch (interval) {
    case 5:
        return 35;
    case 15:
        return 100;
    default:
        return 10;
    }
}

bool ReadBurstLocation(const char* locationPath, BurstFolder* folder) {
    FILE* f = std::fopen(locationPath, "r");
    if (f == nullptr) return false;
    char line[kTextLineSize];
    const TextLine r = ReadTextLine(f, line, sizeof line);
    std::fclose(f);
    if (r == TextLine::kTooLong) return false;
    line[std::strcspn(line, "\r\n")] = '\0';
    if (std::strlen(line) > kBurstFolderLineChars) return false;
    char path[kBurstFolderSize];
    if (!FormatBounded(path, sizeof path, "%s%cData_Burst", line, kPathSeparator)) return false;
    std::memcpy(folder->path, path, sizeof path);
    return true;
}

bool BuildBurstFilePath(const char* folder, int year, int month, int day, char* out, size_t size) {
    return FormatBounded(out, size, "%s%c%d%02d%02d.csv", folder, kPathSeparator, year, month, day);
}

BurstLoadResult LoadBurstFiles(TradeFlowFeed& feed, ChartRecord* chart, const char* locationPath, BurstFolder* folder,
                               BurstLoadEffects& effects) {
    BurstLoadResult result;
    ReadBurstLocation(locationPath, folder);
    const int interval = feed.interval.load();
    const int limit = BurstDaysBack(interval);

    std::vector<Date> dates;
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (CountersUsable(chart)) dates = WalkDates(chart);
    }

    std::vector<BurstLine> lines;
    std::vector<int> table;
    for (const Date& d : dates) {
        if (result.filesOpened >= limit) break;
        char path[kMaxPathChars];
        if (!BuildBurstFilePath(folder->path, d.year, d.month, d.day, path, sizeof path)) continue;
        FILE* f = std::fopen(path, "r");
        if (f == nullptr) continue;
        ++result.filesOpened;
        lines.clear();
        ReadDayFile(f, &lines, &result.linesSkipped);
        std::fclose(f);

        // Count under the lock, against the bars as they stand now (a new bar
        // may have rolled in while the file was read).
        std::lock_guard<std::mutex> lock(feed.recordLock);
        if (!CountersUsable(chart)) break;
        BuildMinuteTable(chart, d, interval, &table);
        for (const BurstLine& b : lines) {
            const long long t = static_cast<long long>(b.hour) * 60 + b.minute + interval;
            int bar = -1;
            if (t >= 0 && t < kMinutesPerDay) bar = table[static_cast<int>(t)];
            if (bar < 0 || bar >= chart->barCount) {
                ++result.linesSkipped;
                continue;
            }
            CountLine(chart, bar, b);
            ++result.linesCounted;
        }
    }

    if (result.filesOpened == 0) {
        feed.burstsOn.store(0);
        effects.NoBurstFiles();
        NotifierOf(feed).Send(CommandTarget::kStrip, kStripBurstsOffCommand);
    }
    return result;
}
