// Parsing, stepping and formatting of the dialogs' number fields, and the
// text utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "field_helpers.h"

namespace {

TEST(FieldHelpers, FloatFieldTable) {
    struct Case {
        const char* text;
        int maxChars;
        float min, max, before;
        int changed;
        float after;
    };
    const Case cases[] = {
        {"", 13, 1, 10000000, 500, 0, 500},  // empty: no change
        {"   ", 13, 0, 100, 5, 1, 0},        // blanks read as 0
        {"750", 13, 1, 10000000, 500, 1, 750},
        {"500", 13, 1, 10000000, 500, 0, 500},  // equal to the current value
        {"0", 13, 1, 10000000, 500, 0, 500},    // below min: ignored
        {"1", 13, 1, 10000000, 500, 1, 1},      // bounds are inclusive
        {"10000000", 13, 1, 10000000, 500, 1, 10000000},
        {"10000001", 13, 1, 10000000, 500, 0, 500},
        {"12abc", 13, 0, 100, 5, 1, 12},  // stops at the first non-number
        {"abc", 13, 0, 100, 5, 1, 0},     // no number reads as 0
        {"abc", 13, 1, 100, 5, 0, 5},
        {"  -2.5e1x", 13, -100, 100, 5, 1, -25},
        {"1e", 13, 0, 100, 5, 1, 1},  // exponent without digits
        {".5", 13, 0, 1, 0, 1, 0.5f},
        {"0x10", 13, 0, 100, 5, 1, 0},        // no hexadecimal
        {"inf", 13, -1e30f, 1e30f, 5, 1, 0},  // no infinity: reads as 0
        {"nan", 13, 0, 100, 5, 1, 0},
        {"1e300", 13, -3e38f, 3e38f, 5, 0, 5},  // beyond the float range
        {"123456", 4, 0, 1e9f, 0, 1, 12345},    // only maxChars + 1 characters count
        {"300000.5", 14, 0.01f, 300000, 7, 0, 7},
    };
    for (const Case& c : cases) {
        float v = c.before;
        EXPECT_EQ(ParseFloatField(c.text, c.maxChars, &v, c.min, c.max), c.changed) << c.text;
        EXPECT_EQ(v, c.after) << c.text;
    }
}

TEST(FieldHelpers, IntFieldTable) {
    struct Case {
        const char* text;
        int maxChars;
        int min, max, before;
        int changed;
        int after;
    };
    const Case cases[] = {
        {"", 5, 25, 2500, 400, 0, 400},
        {"20", 5, 25, 2500, 400, 0, 400},  // below the DAYDIALOG range
        {"25", 5, 25, 2500, 400, 1, 25},
        {"2500", 5, 25, 2500, 400, 1, 2500},
        {"2501", 5, 25, 2500, 400, 0, 400},
        {"400", 5, 25, 2500, 400, 0, 400},
        {" +77z", 5, 0, 100, 0, 1, 77},
        {"-3", 5, -5, 5, 0, 1, -3},
        {"x", 5, 0, 5, 3, 1, 0},
        {"1234567", 5, 0, INT_MAX, 0, 1, 123456},
        {"99999999999999999999", 254, 0, INT_MAX, 0, 1, INT_MAX},  // saturates
        {"-99999999999999999999", 254, INT_MIN, 0, 0, 1, INT_MIN},
        {"4294967297", 254, 0, 10, 3, 0, 3},  // no wrap-around to 1
    };
    for (const Case& c : cases) {
        int v = c.before;
        EXPECT_EQ(ParseIntField(c.text, c.maxChars, &v, c.min, c.max), c.changed) << c.text;
        EXPECT_EQ(v, c.after) << c.text;
    }
    // maxChars beyond what a field buffer holds is limited, never overrun.
    EXPECT_EQ(FieldReadCapacity(4), 6);
    EXPECT_EQ(FieldReadCapacity(100000), 256);
    EXPECT_EQ(FieldReadCapacity(-1), 2);
    std::string longText(1000, '7');
    int v = 0;
    EXPECT_EQ(ParseIntField(longText.c_str(), 100000, &v, 0, INT_MAX), 1);
    EXPECT_EQ(v, INT_MAX);
}

TEST(FieldHelpers, StepTable) {
    // Codes: 0 line up, 1 line down, 8 end of scroll, 4 | position << 16 thumb.
    struct Case {
        float value, min, max, step;
        int code;
        int stepped;
        float after;
    };
    const Case cases[] = {
        {50000, 1, 10000000, 10000, 0, 1, 60000},
        {50000, 1, 10000000, 10000, 1, 1, 40000},
        {10000000, 1, 10000000, 10000, 0, 0, 10000000},  // at the upper bound
        {5000, 1, 10000000, 10000, 1, 1, -5000},         // one step inside min goes past it
        {1, 1, 10000000, 10000, 1, 0, 1},
        {9999995, 1, 10000000, 10000, 0, 1, 10009995},  // no clamp after the step
        {50000, 1, 10000000, 10000, 8, 0, 50000},
        {50000, 1, 10000000, 10000, 4 | (7 << 16), 0, 50000},
    };
    for (const Case& c : cases) {
        float v = c.value;
        EXPECT_EQ(StepFloatValue(&v, c.min, c.max, c.step, c.code), c.stepped) << c.value << " " << c.code;
        EXPECT_EQ(v, c.after);
        int i = int(c.value);
        EXPECT_EQ(StepIntValue(&i, int(c.min), int(c.max), int(c.step), c.code), c.stepped);
        EXPECT_EQ(i, int(c.after));
    }
    int big = INT_MAX - 1;
    EXPECT_EQ(StepIntValue(&big, 0, INT_MAX, 1000, 0), 1);
    EXPECT_EQ(big, INT_MAX);  // saturates instead of overflowing
    int small = INT_MIN + 1;
    EXPECT_EQ(StepIntValue(&small, INT_MIN, 0, 1000, 1), 1);
    EXPECT_EQ(small, INT_MIN);
}

TEST(FieldHelpers, FormattingAFieldValue) {
    char out[kFieldTextChars];
    EXPECT_TRUE(FormatFieldDouble(out, sizeof out, "%0.0f", 50000.0));
    EXPECT_STREQ(out, "50000");
    EXPECT_TRUE(FormatFieldDouble(out, sizeof out, "%0.2f", 12.5));
    EXPECT_STREQ(out, "12.50");
    EXPECT_TRUE(FormatFieldInt(out, sizeof out, "%d", -100));
    EXPECT_STREQ(out, "-100");
    EXPECT_TRUE(FormatFieldInt(out, sizeof out, "%5d%%", 7));
    EXPECT_STREQ(out, "    7%");
    // Formats that would read arguments that are not there, or of another type.
    for (const char* bad : {"%s", "%d %d", "%n", "%*d", "", "%", "%0.2f"}) {
        std::strcpy(out, "old");
        EXPECT_FALSE(FormatFieldInt(out, sizeof out, bad, 1)) << bad;
        EXPECT_STREQ(out, "");
    }
    EXPECT_FALSE(FormatFieldDouble(out, sizeof out, "%d", 1.0));
    // A number wider than the buffer is not cut.
    char small[4];
    EXPECT_FALSE(FormatFieldDouble(small, sizeof small, "%0.0f", 50000.0));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(FormatFieldDouble(out, sizeof out, "%0.0f", 1e300));  // 301 digits
}

TEST(FieldHelpers, FormatThousandsTable) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {12345, "12,345"},
        {1000000, "1,000,000"},
        {-1234567, "-1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        char out[15];
        ASSERT_TRUE(FormatThousands(c.first, out, sizeof out)) << c.first;
        EXPECT_STREQ(out, c.second);
    }
    char small[5];
    EXPECT_FALSE(FormatThousands(1000, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(FormatThousands(999, small, 4));
}

TEST(FieldHelpers, CopyTokenSplitsAFixedNumberOfFields) {
    // The command line: ten calls at blanks, whatever the line holds.
    const char* line = "IBM 5 1  3";
    const char* expected[] = {"IBM", "5", "1", "", "3", "", "", "", "", ""};
    const char* p = line;
    for (const char* want : expected) {
        char token[28];
        p = CopyToken(p, token, sizeof token, ' ');
        EXPECT_STREQ(token, want);
    }
    EXPECT_EQ(*p, '\0');

    // A text without the delimiter: the whole text, then empty tokens.
    char token[8];
    p = CopyToken("SPY", token, sizeof token, ',');
    EXPECT_STREQ(token, "SPY");
    EXPECT_EQ(*p, '\0');
    p = CopyToken(p, token, sizeof token, ',');
    EXPECT_STREQ(token, "");

    // A token longer than the buffer is cut; the next one still starts after
    // the delimiter.
    p = CopyToken("ABCDEFGHIJKL,next", token, sizeof token, ',');
    EXPECT_STREQ(token, "ABCDEFG");
    EXPECT_STREQ(p, "next");
}

TEST(FieldHelpers, InsertChar) {
    char text[8] = "12345";
    ASSERT_TRUE(InsertChar(text, sizeof text, 5, 2, ','));
    EXPECT_STREQ(text, "12,345");
    ASSERT_TRUE(InsertChar(text, sizeof text, 6, 6, '!'));
    EXPECT_STREQ(text, "12,345!");
    EXPECT_FALSE(InsertChar(text, sizeof text, 7, 0, '-'));  // no room
    EXPECT_FALSE(InsertChar(text, sizeof text, 7, 8, '-'));
    char one[4] = "ab";
    EXPECT_FALSE(InsertChar(one, sizeof one, 2, -1, 'x'));
    ASSERT_TRUE(InsertChar(one, sizeof one, 2, 0, '-'));
    EXPECT_STREQ(one, "-ab");
}

}  // namespace
