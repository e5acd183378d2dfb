// The breadth-model data box: its ten lines for the bar under the crosshair,
// with "Bursts:" from the shown model while bursts are on, the flat line, the
// line rows and the box's size.
#include <gtest/gtest.h>

#include <string>

#include "breadth_data_box.h"
#include "breadth_records.h"

TEST(BreadthDataBox, TenLinesFromTheShownRecordAndModel) {
    BarRecord r;
    ModelRecord m;
    ASSERT_TRUE(AllocBarRecord(5, &r));
    ASSERT_TRUE(AllocModelRecord(5, &m));
    r.month[3] = 3, r.day[3] = 5, r.year[3] = 2024, r.hour[3] = 10, r.minute[3] = 30;
    r.high[3] = 451.256, r.low[3] = 449.5, r.close[3] = 450, r.open[3] = 450.75;
    r.volume[3] = 1234567.9;
    m.slope[3] = -45.9;
    m.value[3] = 12345.6;
    m.inputA[3] = 2100.7;
    m.inputB[3] = 900.2;
    m.bursts.count[0][3] = 17;

    DataBoxLine lines[kDataBoxMaxLines];
    int n = BuildBreadthDataBoxLines(r, m, 3, false, 450.25f, lines);
    ASSERT_EQ(n, kBreadthDataBoxLines);
    const char* labels[] = {"", "High:", "Low:", "Close:", "Open:", "Vol:", "Slope:", "Value:", "SWeight:", "Level:"};
    const char* values[] = {"03/05/2024 - 10:30", "451.26", "449.50", "450.00", "450.75",
                            "1,234,567",          "-45",    "12,345", "1,200",  "450.25"};
    for (int k = 0; k < n; ++k) {
        EXPECT_STREQ(lines[k].label, labels[k]) << k;
        EXPECT_STREQ(lines[k].value, values[k]) << k;
        EXPECT_EQ(lines[k].sectionStart, k == 1 || k == 6) << k;
    }
    int rows[kDataBoxMaxLines];
    DataBoxLineRows(lines, n, 100, 15, rows);
    EXPECT_EQ(rows[0], 105);
    EXPECT_EQ(rows[1], 130);  // f + 10 below the date
    EXPECT_EQ(rows[5], 190);
    EXPECT_EQ(rows[6], 215);  // the first model line: f + 10 again
    EXPECT_EQ(rows[9], 260);

    n = BuildBreadthDataBoxLines(r, m, 99, true, 1.0f, lines);  // held to the newest bar
    EXPECT_STREQ(lines[5].label, "Bursts:");
    EXPECT_STREQ(lines[5].value, "0");
    n = BuildBreadthDataBoxLines(r, m, 3, true, 1.0f, lines);
    EXPECT_STREQ(lines[5].value, "17");
    char flat[256];
    FormatDataBoxFlat(lines, n, flat, sizeof flat);
    EXPECT_EQ(std::string(flat).rfind("03/05/2024 - 10:30  High: 451.26  ", 0), 0u);
    EXPECT_NE(std::string(flat).find("SWeight: 1,200  Level: 1.00  "), std::string::npos);

    // A model of fewer bars leaves out its lines instead of reading past them.
    ModelRecord small;
    ASSERT_TRUE(AllocModelRecord(2, &small));
    EXPECT_EQ(BuildBreadthDataBoxLines(r, small, 3, true, 1.0f, lines), 7);
    EXPECT_STREQ(lines[5].value, "0");
    EXPECT_STREQ(lines[6].label, "Level:");
}

TEST(BreadthDataBox, EightByTwelveFontHeightsAtTheEdgeAwayFromTheCrosshair) {
    DataBoxRect b = ComputeBreadthDataBoxRect(false, 15, 1000, 700, 100);
    EXPECT_EQ(b.width, 120);
    EXPECT_EQ(b.height, 180);
    EXPECT_EQ(b.top, 520);  // crosshair in the upper half: at the bottom
    b = ComputeBreadthDataBoxRect(false, 15, 1000, 700, 400);
    EXPECT_EQ(b.top, 0);
    b = ComputeBreadthDataBoxRect(true, 15, 1000, 700, 400);
    EXPECT_EQ(b.width, 1000);
    EXPECT_EQ(b.height, 21);
    EXPECT_EQ(BreadthDataBoxValueX(15), 65);
}
