// The data box of the chart window: lines per display mode, the flat line,
// the size and place of the box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chart_record.h"
#include "data_box.h"

namespace {

// Allocation failure shows up as a test failure through EXPECT_TRUE instead of stopping the
// constructor; copying the wrapper is deleted.
struct TestRecord {
    ChartRecord r;
    explicit TestRecord(int n) { EXPECT_TRUE(AllocChartRecord(n, &r)); }
    TestRecord(const TestRecord&) = delete;
    TestRecord& operator=(const TestRecord&) = delete;
};

// Copies the first n labels, where n is the count BuildDataBoxLines returned, so whole line lists
// compare against the expected vectors in one check.
std::vector<std::string> Labels(const DataBoxLine* lines, int n) {
    std::vector<std::string> out;
    for (int k = 0; k < n; ++k) out.push_back(lines[k].label);
    return out;
}

// Bar 1 of a 3-bar record with distinct values in every series group.
class DataBoxTest : public ::testing::Test {
protected:
    // Only bar 1 of the three is filled, so bars 0 and 2 keep whatever AllocChartRecord left
    // there.
    DataBoxTest() : t_(3) {
        ChartRecord& r = t_.r;
        r.month[1] = 3;
        r.day[1] = 7;
        r.year[1] = 2024;
        r.hour[1] = 9;
        r.minute[1] = 45;
        r.high[1] = 101.256;
        r.low[1] = 99.5;
        r.close[1] = 100.0;
        r.open[1] = 99.75;
        r.volume[1] = 1234567.9;
        for (int f = 0; f < kTradeFilters; ++f) {
            // Each value names its filter and series: filter 1, series 10 holds 1010.9 and is
            // expected as "1,010", with the fraction cut off.
            for (int s = 0; s < 30; ++s) Series(r.series[f], s)[1] = 1000.0 * f + s + 0.9;
            // Filter f shows 4000 + f, so filter 1 is expected as "4,001".
            FlipUps(r.series[f])[1] = 4000u + f;
            FlipDowns(r.series[f])[1] = 0xFFFFFFFFu;  // counters are shown as 32-bit integers
        }
        r.bursts.count[0][1] = 12;
    }
    TestRecord t_;
};

}  // namespace

TEST_F(DataBoxTest, LinesOfEachDisplayMode) {
    // The date line has an empty label; the flow labels follow these six price lines.
    const std::vector<std::string> price = {"", "High:", "Low:", "Close:", "Open:", "Vol:"};
    std::vector<std::string> withFlips = price;
    for (const char* l : {"Sumbr:", "Diff This Bar:", "Up:", "Down:", "FlipUps:", "FlipDowns:", "Level:"}) {
        withFlips.push_back(l);
    }
    std::vector<std::string> noFlips = price;
    for (const char* l : {"Sumbr:", "Diff This Bar:", "Up:", "Down:", "Level:"}) noFlips.push_back(l);

    // Mode and flip flag pick the first series of the group: mode 2 starts at series 10, so filter
    // 1 gives "1,010" and Up (series 13) "1,013". A null sumbr means only the price lines are
    // built.
    struct Case {
        int mode;
        bool flipRemoved;
        int filter;
        const std::vector<std::string>* labels;
        const char* sumbr;  // value of the group's first series
        const char* up;
    } cases[] = {
        {1, false, 0, &withFlips, "0", "3"},      {1, true, 0, &withFlips, "25", "28"},
        {2, true, 1, &noFlips, "1,010", "1,013"}, {3, false, 2, &withFlips, "2,005", "2,008"},
        {4, false, 0, &noFlips, "15", "18"},      {5, false, 0, &noFlips, "20", "23"},
        {0, false, 0, &price, nullptr, nullptr},  {6, false, 0, &price, nullptr, nullptr},
        {2, false, 3, &price, nullptr, nullptr},  // no such trade filter
    };
    for (const Case& c : cases) {
        DataBoxOptions o;
        o.displayMode = c.mode;
        o.flipTradesRemoved = c.flipRemoved;
        o.tradeFilter = c.filter;
        // Expected as "100.12" on the last line whenever a flow section is present.
        o.level = 100.125f;
        DataBoxLine lines[kDataBoxMaxLines];
        const int n = BuildDataBoxLines(t_.r, 1, o, lines);
        EXPECT_EQ(Labels(lines, n), *c.labels) << c.mode << " " << c.filter;
        if (c.sumbr == nullptr) continue;
        // Index 6 is Sumbr, the first flow line; index 8 is Up.
        EXPECT_STREQ(lines[6].value, c.sumbr) << c.mode;
        EXPECT_STREQ(lines[8].value, c.up) << c.mode;
        EXPECT_TRUE(lines[6].sectionStart);
        EXPECT_STREQ(lines[n - 1].value, "100.12");
    }
}

TEST_F(DataBoxTest, ValuesOfTheBar) {
    DataBoxOptions o;
    o.displayMode = 1;
    o.flipTradesRemoved = false;
    o.tradeFilter = 1;
    DataBoxLine lines[kDataBoxMaxLines];
    // Mode 1 without flip removal gives 6 price lines plus 7 flow lines.
    ASSERT_EQ(BuildDataBoxLines(t_.r, 1, o, lines), 13);
    EXPECT_STREQ(lines[0].value, "03/07/2024 - 09:45");
    EXPECT_STREQ(lines[1].value, "101.26");
    EXPECT_TRUE(lines[1].sectionStart);
    EXPECT_STREQ(lines[4].value, "99.75");
    EXPECT_STREQ(lines[5].value, "1,234,567");  // truncated toward zero
    EXPECT_STREQ(lines[7].value, "1,001");
    EXPECT_STREQ(lines[10].value, "4,001");
    // FlipDowns 0xFFFFFFFF read as a 32-bit signed integer is -1.
    EXPECT_STREQ(lines[11].value, "-1");

    // With bursts on, the Bursts line replaces Vol at index 5.
    o.burstsOn = true;
    BuildDataBoxLines(t_.r, 1, o, lines);
    EXPECT_STREQ(lines[5].label, "Bursts:");
    EXPECT_STREQ(lines[5].value, "12");

    // Flow values beyond 32 bits are held to the int range, not converted blindly.
    Series(t_.r.series[1], 0)[1] = 1e12;
    Series(t_.r.series[1], 1)[1] = -1e12;
    BuildDataBoxLines(t_.r, 1, o, lines);
    EXPECT_STREQ(lines[6].value, "2,147,483,647");
    EXPECT_STREQ(lines[7].value, "-2,147,483,648");

    // A bar outside the record is the nearest bar there is.
    BuildDataBoxLines(t_.r, 99, o, lines);
    // Bar 99 falls back to bar 2, the last bar, which was never filled, so its date and time are
    // all zero.
    EXPECT_STREQ(lines[0].value, "00/00/0000 - 00:00");
    TestRecord empty(1);
    // A default-constructed record has no bars, so no lines are built at all.
    empty.r = ChartRecord();
    EXPECT_EQ(BuildDataBoxLines(empty.r, 0, o, lines), 0);
}

TEST_F(DataBoxTest, FlatLine) {
    DataBoxOptions o;
    o.displayMode = 2;
    o.level = 99.5f;
    DataBoxLine lines[kDataBoxMaxLines];
    const int n = BuildDataBoxLines(t_.r, 1, o, lines);
    // Larger than the 255-character cap, so the cap is set by FormatDataBoxFlat, not by the
    // buffer.
    char flat[300];
    FormatDataBoxFlat(lines, n, flat, sizeof flat);
    EXPECT_STREQ(flat,
                 "03/07/2024 - 09:45  High: 101.26  Low: 99.50  Close: 100.00  Open: 99.75  Vol: 1,234,567  "
                 "Sumbr: 10  Diff This Bar: 11  Up: 13  Down: 14  Level: 99.50  ");
    // Every counter near its largest: the line is cut at 255 characters.
    for (int k = 1; k < n; ++k) std::strcpy(lines[k].value, "-2,147,483,648");
    FormatDataBoxFlat(lines, n, flat, sizeof flat);
    // The cap is not reached: 20 characters for the date line, plus 58 label characters, plus 17 a
    // line (blank, 14-character value, two blanks) for 10 lines, totals 248.
    EXPECT_EQ(std::strlen(flat), 248u);
    DataBoxLine many[kDataBoxMaxLines];
    for (DataBoxLine& l : many) {
        std::strcpy(l.label, "FlipDowns:");
        std::strcpy(l.value, "-2,147,483,648");
    }
    FormatDataBoxFlat(many, kDataBoxMaxLines, flat, sizeof flat);
    // Every line holding a 14-character value far exceeds the cap, so the text stops at exactly
    // kDataBoxFlatChars.
    EXPECT_EQ(std::strlen(flat), kDataBoxFlatChars);
    char small[8];
    FormatDataBoxFlat(many, kDataBoxMaxLines, small, sizeof small);
    // The first line is written as its value alone, like the date line, and is cut to 7 characters
    // plus the terminator.
    EXPECT_STREQ(small, "-2,147,");
}

TEST(DataBoxRect, SizeAndPlace) {
    struct Case {
        bool flat;
        int mode, interval, y;
        int top, width, height;
    } cases[] = {
        {false, 2, 1, 100, 667 - 13 * 15, 11 * 15 + 10, 13 * 15},  // upper half: bottom edge
        {false, 1, 5, 400, 0, 12 * 15 + 10, 15 * 15},              // lower half: top edge
        {false, 3, 15, 333, 0, 12 * 15 + 10, 15 * 15},             // exactly half: top edge
        {false, 4, 60, 332, 667 - 13 * 15, 12 * 15 + 10, 13 * 15},
        {false, 7, 1000, 332, 667 - 15 * 15, 12 * 15 + 10, 15 * 15},
        {true, 1, 1, 10, 667 - 21, 953, 21},
    };
    for (const Case& c : cases) {
        // 15 is the font height: the box is one row per line. A y in the upper half of the 667-row
        // client puts the box on the bottom edge; a y of 333 or more puts it on the top edge. The
        // flat box spans the full 953-pixel width.
        const DataBoxRect r = ComputeDataBoxRect(c.flat, c.mode, c.interval, 15, 953, 667, c.y);
        EXPECT_EQ(r.top, c.top) << c.mode << " " << c.y;
        EXPECT_EQ(r.width, c.width) << c.mode;
        EXPECT_EQ(r.height, c.height) << c.mode;
        EXPECT_EQ(r.left, 0);
    }
}

TEST_F(DataBoxTest, LineRows) {
    DataBoxOptions o;
    o.displayMode = 2;
    DataBoxLine lines[kDataBoxMaxLines];
    const int n = BuildDataBoxLines(t_.r, 1, o, lines);
    int rows[kDataBoxMaxLines] = {};
    // The first row is top + 5; the line after the date and every sectionStart line sit f + 10
    // below the line before them, and the others sit f below.
    DataBoxLineRows(lines, n, 100, 15, rows);
    EXPECT_EQ(rows[0], 105);
    EXPECT_EQ(rows[1], 105 + 25);  // the second line lies f + 10 below
    EXPECT_EQ(rows[5], 130 + 4 * 15);
    EXPECT_EQ(rows[6], 190 + 25);  // and so does the flow section
    EXPECT_EQ(rows[10], 215 + 4 * 15);
}
