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

    // No model (an advancing or declining set is missing), or one of fewer
    // bars: the bar's lines as ever, the model's labels without a figure
    // (never read past the model's bars).
    ModelRecord none;
    ModelRecord small;
    ASSERT_TRUE(AllocModelRecord(2, &small));
    for (const ModelRecord* model : {&none, &small}) {
        SCOPED_TRACE(model->barCount);
        ASSERT_EQ(BuildBreadthDataBoxLines(r, *model, 3, false, 1.0f, lines), kBreadthDataBoxLines);
        for (int k = 0; k < kBreadthDataBoxLines; ++k) {
            EXPECT_STREQ(lines[k].label, labels[k]) << k;
            const bool modelLine = k >= 6 && k <= 8;
            EXPECT_STREQ(lines[k].value, modelLine ? "" : k == 9 ? "1.00" : values[k]) << k;
        }
        EXPECT_TRUE(lines[6].sectionStart);
        EXPECT_EQ(BuildBreadthDataBoxLines(r, *model, 3, true, 1.0f, lines), kBreadthDataBoxLines);
        EXPECT_STREQ(lines[5].value, "0") << "no model counts no bursts";
    }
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

// The value column and the box's width follow the texts measured in the box's
// font: every label ends a blank before the values, every value and the date
// line a blank inside the box, whatever the volume's digits; a big font keeps
// the 8 x 12 box and its column.
TEST(BreadthDataBox, MeasuredTextsSizeTheValueColumnAndTheBox) {
    // Proportional-looking widths: 7 px a digit or letter, 3 a comma or point,
    // 4 a blank.
    const DataBoxTextWidth width = [](const char* text) {
        int w = 0;
        for (const char* c = text; *c != '\0'; ++c) w += *c == ' ' ? 4 : (*c == ',' || *c == '.') ? 3 : 7;
        return w;
    };
    BarRecord r;
    ModelRecord m;
    ASSERT_TRUE(AllocBarRecord(2, &r));
    ASSERT_TRUE(AllocModelRecord(2, &m));
    r.month[1] = 12, r.day[1] = 16, r.year[1] = 2026, r.hour[1] = 15, r.minute[1] = 30;
    r.high[1] = 612.5, r.low[1] = 605.25, r.close[1] = 610, r.open[1] = 606;
    m.slope[1] = -123.4, m.value[1] = -45678.9, m.inputA[1] = 1000, m.inputB[1] = 3100;
    for (double volume : {12063056.0, 93222754.0, 1234567890.0, 120.0}) {
        SCOPED_TRACE(volume);
        r.volume[1] = volume;
        DataBoxLine lines[kDataBoxMaxLines];
        const int n = BuildBreadthDataBoxLines(r, m, 1, false, 608.5f, lines);
        ASSERT_EQ(n, kBreadthDataBoxLines);
        for (int f : {13, 15}) {
            const BreadthDataBoxColumns c = MeasureBreadthDataBoxColumns(f, lines, n, width);
            const DataBoxRect box = ComputeBreadthDataBoxRect(false, f, 1000, 700, 100, c.width);
            EXPECT_GE(c.valueX, BreadthDataBoxValueX(f));
            EXPECT_GE(box.width, 8 * f);
            for (int k = 0; k < n; ++k) {
                SCOPED_TRACE(lines[k].value);
                if (lines[k].label[0] == '\0') {
                    EXPECT_LE(5 + width(lines[k].value) + width(" "), box.width);
                    continue;
                }
                EXPECT_LE(5 + width(lines[k].label) + width(" "), c.valueX);
                EXPECT_LE(c.valueX + width(lines[k].value) + width(" "), box.width);
            }
        }
        // A big font: the texts fit the box of 8 font heights as it is.
        const BreadthDataBoxColumns big = MeasureBreadthDataBoxColumns(30, lines, n, width);
        if (volume < 1e9) {
            EXPECT_EQ(big.valueX, BreadthDataBoxValueX(30));
            EXPECT_EQ(big.width, 240);
        }
    }
    // Small volumes keep the width of an eight-digit one: the box does not
    // change as the crosshair moves.
    DataBoxLine lines[kDataBoxMaxLines];
    r.volume[1] = 120.0;
    int n = BuildBreadthDataBoxLines(r, m, 1, false, 608.5f, lines);
    const int small = MeasureBreadthDataBoxColumns(13, lines, n, width).width;
    r.volume[1] = 93222754.0;
    n = BuildBreadthDataBoxLines(r, m, 1, false, 608.5f, lines);
    EXPECT_EQ(MeasureBreadthDataBoxColumns(13, lines, n, width).width, small);
}
