// Burst files: the line reader's bounds, the burst folder file, the bar a
// burst falls into, counting a fixture folder of day files into the chart,
// the days-back limit, the "no files" path, and the burst pane's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recording_notifier.h"
#include "temp_folder.h"
#include "burst_files.h"
#include "burst_pane.h"
#include "feed_effects.h"
#include "file_names.h"
#include "text_lines.h"

namespace fs = std::filesystem;

namespace {

fs::path FixtureDir(const char* name) {
    return fs::path(PVLK_TEST_FIXTURES) / "bursts" / name;
}

class CountingEffects : public BurstLoadEffects {
public:
    explicit CountingEffects(TradeflowFeed& feed) : feed_(feed) {}
    void NoBurstFiles() override {
        ++boxes;
        // The box is shown with the lock released.
        lockFree = feed_.recordLock.try_lock();
        if (lockFree) feed_.recordLock.unlock();
    }
    int boxes = 0;
    bool lockFree = false;

private:
    TradeflowFeed& feed_;
};

// A chart whose bars carry the given times (bar-end times).
struct Chart {
    ChartRecord c;
    explicit Chart(const std::vector<BarTime>& bars) {
        EXPECT_TRUE(AllocChartRecord(int(bars.size()), &c));
        ClearBurstCounters(&c.bursts, c.barCount);
        for (int i = 0; i < c.barCount; ++i) {
            SetBarTime(c, i, bars[i]);
            c.close[i] = 100;
        }
    }
    uint32_t At(int array, int bar) const { return c.bursts.count[array][bar]; }
};

// Bars of one day at the interval, ending from first (minutes of day) on.
void AddDay(std::vector<BarTime>* bars, int y, int m, int d, int firstEnd, int count, int interval) {
    for (int k = 0; k < count; ++k) {
        const int t = firstEnd + k * interval;
        bars->push_back(MakeBarTime(y, m, d, t / 60, t % 60, 0));
    }
}

std::string LocationFileFor(const TempFolder& dir, const fs::path& folder) {
    return dir.Write("BurstLocation.txt", folder.string() + "\n").string();
}

}  // namespace

// --- Line reader and folder file ---------------------------------------------------------

TEST(BurstLines, ReadTextLineKeepsTerminatorsAndBoundsEveryLine) {
    TempFolder dir("burst_test_lines");
    const std::string longLine(300, 'x');
    const fs::path p = dir.path() / "t.txt";
    {
        std::ofstream out(p, std::ios::binary);
        out << "ab\ncd\r";
        out.put('e');
        out.put('\0');
        out << "f\n" << std::string(254, 'y') << "\n" << longLine << "\nlast";
    }
    FILE* f = std::fopen(p.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[kTextLineSize];
    struct Want {
        TextLine r;
        std::string text;
    };
    const Want wants[] = {
        {TextLine::kLine, "ab\n"}, {TextLine::kLine, "cd\r"},
        {TextLine::kLine, "e"},                                                      // a NUL ends the line unstored
        {TextLine::kLine, "f\n"},  {TextLine::kLine, std::string(254, 'y') + "\n"},  // 255 characters: fits
        {TextLine::kTooLong, ""},                                                    // consumed to its end
        {TextLine::kLine, "last"},                                                   // ends at the end of the file
        {TextLine::kEnd, ""},
    };
    for (const Want& w : wants) {
        EXPECT_EQ(ReadTextLine(f, line, sizeof line), w.r);
        EXPECT_EQ(std::string(line), w.text);
    }
    std::fclose(f);
}

TEST(BurstLines, TheFolderFileGivesItsFirstLineWithDataBurstOrLeavesTheFolder) {
    TempFolder dir("burst_test_location");
    const std::string sep(1, kPathSeparator);
    BurstFolder folder;
    EXPECT_FALSE(ReadBurstLocation((dir.path() / "missing.txt").string().c_str(), &folder));
    EXPECT_STREQ(folder.path, "");
    EXPECT_TRUE(ReadBurstLocation(dir.Write("a.txt", "D:\\Bursts\r\nsecond\n").string().c_str(), &folder));
    EXPECT_EQ(std::string(folder.path), "D:\\Bursts" + sep + "Data_Burst");
    EXPECT_TRUE(ReadBurstLocation(dir.Write("b.txt", "E:\\NoEnd").string().c_str(), &folder));
    EXPECT_EQ(std::string(folder.path), "E:\\NoEnd" + sep + "Data_Burst");
    EXPECT_TRUE(ReadBurstLocation(dir.Write("c.txt", "\n").string().c_str(), &folder));
    EXPECT_EQ(std::string(folder.path), sep + "Data_Burst");
    // Too long for the folder buffer: the folder stays as it was.
    EXPECT_FALSE(ReadBurstLocation(dir.Write("d.txt", std::string(253, 'p') + "\n").string().c_str(), &folder));
    EXPECT_FALSE(ReadBurstLocation(dir.Write("e.txt", std::string(2000, 'p') + "\n").string().c_str(), &folder));
    EXPECT_EQ(std::string(folder.path), sep + "Data_Burst");
    EXPECT_TRUE(ReadBurstLocation(dir.Write("f.txt", std::string(252, 'p') + "\n").string().c_str(), &folder));
    EXPECT_EQ(std::strlen(folder.path), 252u + 11u);
}

TEST(BurstLines, LinesAreSplitIntoBoundedFields) {
    const BurstLine a = ParseBurstLine("0931,0,1,x,5,7,a,b,c\n");
    EXPECT_EQ(a.hour, 9);
    EXPECT_EQ(a.minute, 31);
    EXPECT_EQ(a.category, '0');
    EXPECT_EQ(a.side, '1');
    EXPECT_EQ(a.field5, 5);
    EXPECT_EQ(a.field6, 7);
    const BurstLine b = ParseBurstLine("1245,2");
    EXPECT_EQ(b.hour, 12);
    EXPECT_EQ(b.minute, 45);
    EXPECT_EQ(b.side, '\0');
    EXPECT_EQ(b.field5, 0);
    const BurstLine c = ParseBurstLine(("0931," + std::string(100, '1') + ",1,x,99999999999999999999,-5").c_str());
    EXPECT_EQ(c.category, '1');
    EXPECT_EQ(c.field5, 2147483647);  // saturates instead of overflowing
    EXPECT_EQ(c.field6, -5);
}

// --- Placement ---------------------------------------------------------------------------

TEST(BurstPlacement, TheBarOfABurstByInterval) {
    struct Row {
        int interval;
        int burstH, burstM;  // the burst's own time
        int barH, barM;      // a bar end
        bool in;
    };
    const Row rows[] = {
        {1, 10, 37, 10, 38, true},                              // 10:37 ends in the bar ending 10:38
        {1, 10, 37, 10, 37, false}, {5, 10, 37, 10, 40, true},  // the bar ending 10:40 at 5 minutes
        {5, 10, 35, 10, 40, true},  {5, 10, 34, 10, 35, true}, {5, 10, 34, 10, 40, false},
        {15, 9, 50, 10, 0, true},  // 9:50 at 15 minutes: the bar ending 10:00
        {15, 9, 44, 9, 45, true},   {15, 9, 44, 10, 0, false}, {5, 16, 30, 16, 0, false},
    };
    for (const Row& r : rows) {
        const int t = r.burstH * 60 + r.burstM + r.interval;
        EXPECT_EQ(BurstTimeInBar(r.interval, t % 60, r.barM, t / 60, r.barH), r.in)
            << r.interval << " " << r.burstH << ":" << r.burstM << " in " << r.barH << ":" << r.barM;
    }
    EXPECT_EQ(BurstDaysBack(1), 10);
    EXPECT_EQ(BurstDaysBack(5), 35);
    EXPECT_EQ(BurstDaysBack(15), 100);
    EXPECT_EQ(BurstDaysBack(30), 10);
}

TEST(BurstLoad, AFixtureFolderCountsIntoTheBarsOfEachDay) {
    TempFolder dir("burst_test_fixture");
    std::vector<BarTime> bars = {{2024, 1, 3, 16, 0}};
    AddDay(&bars, 2024, 1, 4, 9 * 60 + 32, 9, 1);   // bars 1..9
    AddDay(&bars, 2024, 1, 5, 9 * 60 + 32, 30, 1);  // bars 10..39
    Chart chart(bars);
    TradeflowFeed feed;
    feed.interval = 1;
    feed.burstsOn = 1;
    RecordingNotifier notifier(feed);
    feed.notifier = &notifier;
    CountingEffects effects(feed);
    BurstFolder folder;
    const BurstLoadResult r =
        LoadBurstFiles(feed, &chart.c, LocationFileFor(dir, FixtureDir("days")).c_str(), &folder, effects);
    EXPECT_EQ(r.filesOpened, 2);  // the file of bar 0's date is never read
    EXPECT_EQ(r.linesCounted, 5);
    EXPECT_EQ(effects.boxes, 0);
    EXPECT_TRUE(notifier.sent.empty());
    EXPECT_EQ(feed.burstsOn.load(), 1);

    struct Want {
        int bar;
        uint32_t counts[kBurstArrays];
    };
    const Want wants[] = {
        {10, {2, 1, 1, 0, 1, 1, 0, 0, 8, 7}},  // 9:31 twice; the second line has no field 6
        {19, {1, 1, 0, 0, 0, 0, 1, 0, 4, 4}},  // 9:40 (the 1000-character line is skipped)
        {24, {1, 1, 0, 0, 0, 0, 0, 1, 1, 1}},  // 9:45, another category
        {5, {1, 0, 1, 0, 0, 1, 0, 0, 2, 3}},   // the day before
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // bar 0's day is not read
        {29, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // 9:50 is the unterminated last line
    };
    for (const Want& w : wants) {
        for (int k = 0; k < kBurstArrays; ++k)
            EXPECT_EQ(chart.At(k, w.bar), w.counts[k]) << "bar " << w.bar << " array " << k;
    }
    uint32_t total = 0;
    for (int i = 0; i < chart.c.barCount; ++i) total += chart.At(kBurstLines, i);
    EXPECT_EQ(total, 5u);
}

TEST(BurstLoad, NoFileAtAllShowsTheBoxOnceAndTurnsBurstsOff) {
    TempFolder dir("burst_test_none");
    std::vector<BarTime> bars;
    AddDay(&bars, 2024, 1, 4, 9 * 60 + 35, 10, 5);
    AddDay(&bars, 2024, 1, 5, 9 * 60 + 35, 10, 5);
    Chart chart(bars);
    TradeflowFeed feed;
    feed.interval = 5;
    feed.burstsOn = 1;
    RecordingNotifier notifier(feed);
    feed.notifier = &notifier;
    CountingEffects effects(feed);
    BurstFolder folder;
    fs::create_directories(dir.path() / "empty" / "Data_Burst");
    const BurstLoadResult r =
        LoadBurstFiles(feed, &chart.c, LocationFileFor(dir, dir.path() / "empty").c_str(), &folder, effects);
    EXPECT_EQ(r.filesOpened, 0);
    EXPECT_EQ(effects.boxes, 1);
    EXPECT_TRUE(effects.lockFree);
    EXPECT_EQ(feed.burstsOn.load(), 0);
    ASSERT_EQ(notifier.sent.size(), 1u);
    EXPECT_EQ(notifier.sent[0].target, CommandTarget::kStrip);
    EXPECT_EQ(notifier.sent[0].command, kStripBurstsOffCommand);
    EXPECT_TRUE(notifier.sent[0].lockFree);
}

// Random day files against a plain search of the bars from the newest down, at
// three intervals, with more days than the limit and a missing day file.
TEST(BurstLoad, CountsMatchASearchOfEveryBarAndStopAtTheDaysBackLimit) {
    for (int interval : {1, 5, 15}) {
        SCOPED_TRACE("interval " + std::to_string(interval));
        TempFolder dir("burst_test_random" + std::to_string(interval));
        std::vector<BarTime> bars = {{2024, 2, 1, 16, 0}};
        const int perDay = 390 / interval;
        const int days = interval == 1 ? 13 : 4;
        for (int d = 2; d < 2 + days; ++d) AddDay(&bars, 2024, 2, d, 9 * 60 + 30 + interval, perDay, interval);
        Chart chart(bars);
        TradeflowFeed feed;
        feed.interval = interval;
        CountingEffects effects(feed);
        std::mt19937 rng(7 + interval);
        std::vector<std::vector<BurstLine>> perDayLines(2 + days);
        for (int d = 2; d < 2 + days; ++d) {
            if (d == 4) continue;  // no file that day
            std::string text;
            for (int k = 0; k < 60; ++k) {
                const int t = 9 * 60 + 25 + int(rng() % 400);
                char line[64];
                std::snprintf(line, sizeof line, "%02d%02d,%d,%d,x,%d,%d,0,0,0\n", t / 60, t % 60, int(rng() % 4),
                              int(rng() % 3), int(rng() % 50), int(rng() % 50));
                text += line;
                perDayLines[d].push_back(ParseBurstLine(line));
            }
            char name[32];
            std::snprintf(name, sizeof name, "f/Data_Burst/202402%02d.csv", d);
            dir.Write(name, text);
        }
        BurstFolder folder;
        const BurstLoadResult r =
            LoadBurstFiles(feed, &chart.c, LocationFileFor(dir, dir.path() / "f").c_str(), &folder, effects);
        const int limit = BurstDaysBack(interval);
        const int files = std::min(limit, days - 1);
        EXPECT_EQ(r.filesOpened, files);
        EXPECT_GT(r.linesCounted, 20 * files);

        // Expected: newest days first, skipping the missing one, up to the limit.
        std::vector<uint32_t> expected(chart.c.barCount, 0);
        int opened = 0;
        for (int d = 1 + days; d >= 2 && opened < limit; --d) {
            if (d == 4) continue;
            ++opened;
            for (const BurstLine& b : perDayLines[d]) {
                const int t = b.hour * 60 + b.minute + interval;
                for (int i = chart.c.barCount - 1; i >= 0; --i) {
                    if (chart.c.day[i] == d &&
                        BurstTimeInBar(interval, t % 60, chart.c.minute[i], t / 60, chart.c.hour[i])) {
                        ++expected[i];
                        break;
                    }
                }
            }
        }
        for (int i = 0; i < chart.c.barCount; ++i) ASSERT_EQ(chart.At(kBurstLines, i), expected[i]) << "bar " << i;
    }
}

// --- Pane ----------------------------------------------------------------------------------

TEST(BurstPane, LinesScaleToTheHighestCountAndTheCutOffCapsAndMarks) {
    BurstCounters counters;
    const int n = 10;
    ASSERT_TRUE(AllocBurstCounters(&counters, n));
    ClearBurstCounters(&counters, n);
    counters.count[kBurstLines][7] = 8;
    counters.count[kBurstCategory0][7] = 1;
    counters.count[kBurstCategory1][7] = 1;
    counters.count[kBurstLines][8] = 4;
    counters.count[kBurstCategory2][8] = 2;
    counters.count[kBurstCategory1][8] = 1;
    counters.count[kBurstLines][9] = 2;
    counters.count[kBurstCategory2][9] = 1;
    counters.count[kBurstLines][6] = 1;
    BurstPaneInput in;
    in.counters = &counters;
    in.barCount = n;
    in.lastBar = 9;
    in.clientWidth = 120;
    in.axisWidth = 100;
    in.paneHeight = 100;
    in.paneTop = 50;
    in.barsShown = 10;  // 2 pixels per bar
    in.volumeScaler = 0.5f;

    std::vector<BurstPaneLine> lines = ComputeBurstPane(in);
    ASSERT_EQ(lines.size(), 4u);
    // Bar i at x = 1 + 2 i; the highest count (8) reaches 100 * 0.5 above the bottom.
    EXPECT_EQ(lines[0].x, 13);
    EXPECT_EQ(lines[0].yTop, 143);  // 150 - 1 burst x 6.25, truncated
    EXPECT_EQ(lines[0].pen, BurstPen::kLow);
    EXPECT_EQ(lines[1].x, 15);
    EXPECT_EQ(lines[1].yTop, 100);
    EXPECT_EQ(lines[1].yBottom, 150);
    EXPECT_EQ(lines[1].pen, BurstPen::kCapper);  // category 0 wins over 1
    EXPECT_FALSE(lines[1].capped);
    EXPECT_EQ(lines[2].pen, BurstPen::kHigh);  // category 1 over 2
    EXPECT_EQ(lines[3].pen, BurstPen::kModerate);

    // Cut-off 5: the scale goes to 5, the 8-burst bar stops at 5 and is marked.
    in.cutoff = 5;
    lines = ComputeBurstPane(in);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].yTop, 100);
    EXPECT_TRUE(lines[1].capped);
    EXPECT_EQ(lines[2].yTop, 150 - 40);  // 4 x 10
    EXPECT_FALSE(lines[2].capped);

    // Scrolled back by 2 bars: every line two bars further left.
    in.cutoff = 0;
    in.scrollOffset = 2;
    lines = ComputeBurstPane(in);
    EXPECT_EQ(lines[0].x, 9);

    // More bars shown than held, a window narrower than the axis, no bars shown:
    // nothing is read beyond the record and nothing divides by zero.
    in.scrollOffset = 0;
    in.barsShown = 400;
    in.clientWidth = 900;
    lines = ComputeBurstPane(in);
    EXPECT_EQ(lines.size(), 4u);
    in.clientWidth = 50;
    for (const BurstPaneLine& l : ComputeBurstPane(in)) EXPECT_LE(l.x, 1);
    in.barsShown = 0;
    EXPECT_TRUE(ComputeBurstPane(in).empty());
}
