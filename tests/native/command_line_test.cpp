// The trade-flow client's command line and the cascade of copies started side by side.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "command_line.h"

namespace {

CommandLineOptions Parse(const char* text) {
    CommandLineOptions o;
    ParseCommandLine(text, &o);
    return o;
}

TEST(CommandLine, FieldsInOrder) {
    struct Case {
        const char* text;
        const char* symbol;
        int interval;
        int mode;
        int filter;
        int window, xStep, yStep, perRow, rowStep;
        int readSettings;
    };
    const Case cases[] = {
        {"IBM 5 1 0 3 20 25 2 300 1", "IBM", 5, 1, 0, 3, 20, 25, 2, 300, 1},
        // Two fields: the rest is 0, display mode 0 included.
        {"SPY 15", "SPY", 15, 0, 0, 0, 0, 0, 0, 0, 0},
        // The symbol as typed; a field without a number is 0.
        {"ibm 1 four 2", "ibm", 1, 0, 2, 0, 0, 0, 0, 0, 0},
        // Two blanks give an empty field and shift nothing back.
        {"QQQ  4 1", "QQQ", 1, 4, 1, 0, 0, 0, 0, 0, 0},
        // Byte fields keep the low byte; 258 is 2.
        {"SPY 5 258 1 0 0 0 0 0 257", "SPY", 5, 2, 1, 0, 0, 0, 0, 0, 1},
        // Negative steps stay negative.
        {"X 1 2 0 2 -20 -5 3 0 0", "X", 1, 2, 0, 2, -20, -5, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CommandLineOptions o = Parse(c.text);
        EXPECT_STREQ(o.symbol, c.symbol);
        EXPECT_EQ(o.interval, c.interval);
        EXPECT_EQ(o.displayMode, c.mode);
        EXPECT_EQ(o.tradeFilter, c.filter);
        EXPECT_EQ(o.windowNumber, c.window);
        EXPECT_EQ(o.columnXStep, c.xStep);
        EXPECT_EQ(o.columnYStep, c.yStep);
        EXPECT_EQ(o.windowsPerRow, c.perRow);
        EXPECT_EQ(o.rowXStep, c.rowStep);
        EXPECT_EQ(o.readSymbolSettings, c.readSettings);
    }
}

TEST(CommandLine, IntervalsWithoutACodeFallBackToOne) {
    const struct {
        const char* text;
        int interval;
    } cases[] = {
        {"SPY 0", 1},     {"SPY 7", 1},       {"SPY 390", 1},       {"SPY -5", 1},  {"SPY", 1},
        {"SPY 2", 2},     {"SPY 3", 3},       {"SPY 10", 10},       {"SPY 30", 30}, {"SPY 60", 60},
        {"SPY 240", 240}, {"SPY 1000", 1000}, {"SPY 10000", 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Parse(c.text).interval, c.interval);
    }
}

TEST(CommandLine, TradeFilterOutsideItsRangeIsZero) {
    EXPECT_EQ(Parse("SPY 1 2 3").tradeFilter, 0);
    EXPECT_EQ(Parse("SPY 1 2 255").tradeFilter, 0);
    EXPECT_EQ(Parse("SPY 1 2 2").tradeFilter, 2);
}

TEST(CommandLine, LongFieldsAndLinesAreCutNotOverrun) {
    // A 40-character symbol keeps its first 27; the next field still starts after its blank.
    const std::string longSymbol(40, 'A');
    CommandLineOptions o = Parse((longSymbol + " 5 4").c_str());
    EXPECT_EQ(std::string(o.symbol), std::string(27, 'A'));
    EXPECT_EQ(o.interval, 5);
    EXPECT_EQ(o.displayMode, 4);

    // Numbers beyond the int range are held to it.
    o = Parse("SPY 1 2 0 99999999999999999999 -99999999999999999999");
    EXPECT_EQ(o.windowNumber, INT32_MAX);
    EXPECT_EQ(o.columnXStep, INT32_MIN);

    // Only the first 255 characters count: a field that starts later is empty.
    std::string line = "SPY 5 " + std::string(249, 'x') + " 4";  // the "4" lies past 255
    o = Parse(line.c_str());
    EXPECT_EQ(o.interval, 5);
    EXPECT_EQ(o.tradeFilter, 0);
    EXPECT_EQ(o.windowNumber, 0);

    o = Parse(nullptr);
    EXPECT_STREQ(o.symbol, "");
    EXPECT_EQ(o.interval, 1);
    EXPECT_EQ(o.displayMode, 0);
}

TEST(CommandLine, CascadePositions) {
    struct Case {
        const char* text;
        bool withArguments;
        bool fileExists;
        int x, y;
    };
    const Case cases[] = {
        // Window 3 with 2 per row: row 1, column 1.
        {"IBM 5 1 0 3 20 25 2 300 1", true, false, 300, 0},
        {"IBM 5 1 0 2 20 25 2 300 1", true, false, 20, 25},
        {"IBM 5 1 0 1 20 25 2 300 1", true, false, 0, 0},
        {"IBM 5 1 0 6 20 25 2 300 1", true, false, 620, 25},
        // A saved placement wins: the window starts at (0, 0).
        {"IBM 5 1 0 3 20 25 2 300 1", true, true, 0, 0},
        // Window number 0, whatever the steps.
        {"IBM 5 1 0 0 20 25 2 300 1", true, false, 0, 0},
        // No arguments: no cascade.
        {"IBM 5 1 0 3 20 25 2 300 1", false, false, 0, 0},
        // No windows per row: nothing to divide by, no cascade.
        {"IBM 5 1 0 3 20 25 0 300 1", true, false, 0, 0},
        // Steps so large the position leaves the int range: held to it.
        {"IBM 5 1 0 2147483647 2147483647 2147483647 2147483647 0 0", true, false, INT32_MAX, INT32_MAX},
        {"IBM 5 1 0 -2147483648 1 1 -1 -2147483647 0", true, false, INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.fileExists ? " (file)" : "") + (c.withArguments ? "" : " (no args)"));
        const CascadePosition p = ComputeCascadePosition(Parse(c.text), c.withArguments, c.fileExists);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

}  // namespace
