// Cross-slope solver: the listed rows of the table, the crossing mark and the SCP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cross_slope.h"

namespace {

// Keeps every line with the list it was sent to, so the tests can check both where each row went
// and its exact text.
struct RecordingSink : LineSink {
    struct Line {
        LineList list;
        std::string text;
    };
    std::vector<Line> lines;
    void AddLine(LineList list, const char* text) override { lines.push_back({list, text}); }
};

// A model whose newest bar follows bar N-2 with the given averages.
struct Model {
    ModelRecord m;
    Model(double fast, double slow) {
        AllocModelRecord(50, &m);
        // Index 48 is the bar before the newest of the 50 bars; the solver and the tests read bar
        // 48 or pass bar 49.
        m.fastAverage[48] = fast;
        m.slowAverage[48] = slow;
    }
};

}  // namespace

TEST(CrossSlope, ZeroAveragesListTheDefaultWindowWithoutCrossing) {
    Model a(0.0, 0.0);
    EngineSettings s;
    RecordingSink sink;
    ListCrossSlopeTable(&a.m, 1, s, &sink);

    // -1500 gives -75.0000011, just outside the window: rows -1480 .. 1480.
    ASSERT_EQ(sink.lines.size(), 149u);
    EXPECT_EQ(sink.lines.front().text, "-1480\t  -74.00");
    // Rows step by 20, so 149 rows run from -1480 to 1480 and row 74 is -1480 + 74 * 20 = 0.
    EXPECT_EQ(sink.lines[74].text, "0\t    0.00");
    EXPECT_EQ(sink.lines.back().text, "1480\t   74.00");
    for (const auto& line : sink.lines) {
        EXPECT_EQ(line.list, LineList::kFirst);
        EXPECT_EQ(line.text.find("XSLOPE"), std::string::npos) << line.text;
    }
    EXPECT_LT(CrossSlopeAt(&a.m, 48, -1500, s), -75.0);
    // Flat zero averages give no positive grid weight, so the weight found is 0.
    EXPECT_EQ(FindSlopeCrossWeight(&a.m, 49, s), 0.0f);
}

TEST(CrossSlope, SlopeChangePointIsTheFirstPositiveGridWeight) {
    // At x = 0 the slope is -0.19 and at x = 20 it is 0.81, so 20 is the first grid weight with a
    // positive slope and the only row marked.
    Model a(0.0, 0.2);  // s(x) = 0.05 x - 0.19
    EngineSettings s;
    RecordingSink sink;
    ListCrossSlopeTable(&a.m, 1, s, &sink);
    std::vector<std::string> marked;
    for (const auto& line : sink.lines) {
        if (line.text.find("XSLOPE") != std::string::npos) marked.push_back(line.text);
    }
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0], "20\t    0.81\tXSLOPE");
    EXPECT_EQ(FindSlopeCrossWeight(&a.m, 49, s), 20.0f);
}

TEST(CrossSlope, SecondListUsesModelTwoWindow) {
    Model a(0.0, 0.0);
    EngineSettings s;
    // List 2 reads the second entry of each window array; -380 .. 180 in steps of 20 is 29 rows.
    s.crossUpper[1] = 10;
    s.crossLower[1] = -20;
    RecordingSink sink;
    ListCrossSlopeTable(&a.m, 2, s, &sink);
    ASSERT_EQ(sink.lines.size(), 29u);  // -380 .. 180: -400 and 200 lie just outside
    EXPECT_EQ(sink.lines.front().list, LineList::kSecond);
    EXPECT_EQ(sink.lines.front().text, "-380\t  -19.00");
    EXPECT_EQ(sink.lines.back().text, "180\t    9.00");
}

TEST(CrossSlope, WindowLimitsAreClampedToTheirRanges) {
    Model a(0.0, 0.0);
    EngineSettings s;
    struct Case {
        int upper, lower;
        size_t rows;
    } cases[] = {
        {0, 0, 1},           // only x = 0 (slope exactly 0)
        {6000, -6000, 500},  // clamped to +-5000: the whole grid fits
        {-10, 10, 1},        // upper below 0 and lower above 0 clamp to 0
    };
    // Each case sets both limits again and gets a fresh sink, so row counts never carry over from
    // the case before.
    for (const Case& c : cases) {
        s.crossUpper[0] = c.upper;
        s.crossLower[0] = c.lower;
        RecordingSink sink;
        ListCrossSlopeTable(&a.m, 1, s, &sink);
        EXPECT_EQ(sink.lines.size(), c.rows) << c.upper << " " << c.lower;
    }
}

TEST(CrossSlope, OutOfRangeBarsAndListsListNothing) {
    Model a(0.0, 0.0);
    EngineSettings s;
    RecordingSink sink;
    // Lists 3 and 0 fall outside 1 and 2, and both calls add nothing to the shared sink.
    ListCrossSlopeTable(&a.m, 3, s, &sink);
    ListCrossSlopeTable(&a.m, 0, s, &sink);
    EXPECT_TRUE(sink.lines.empty());
    EXPECT_EQ(FindSlopeCrossWeight(&a.m, 0, s), 0.0f);
    // Bar 50 is past the 50 allocated bars, so the weight is 0.
    EXPECT_EQ(FindSlopeCrossWeight(&a.m, 50, s), 0.0f);
}
