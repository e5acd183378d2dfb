// The one line reader under each file's rule: which characters end a line,
// whether the end stays, how an over-long line is consumed, and that files and
// texts in memory read alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "email_files.h"
#include "symbol_lists.h"
#include "temp_folder.h"
#include "text_lines.h"

namespace {

struct Read {
    TextLine r;
    std::string text;
};

std::vector<Read> ReadAll(const std::string& text, size_t size, const LineRule& rule) {
    TextLineSource in(text);
    std::vector<Read> out;
    std::vector<char> line(size);
    for (int k = 0; k < 20; ++k) {
        const TextLine r = ReadLine(in, line.data(), line.size(), rule);
        out.push_back({r, line.data()});
        if (r == TextLine::kEnd) break;
    }
    return out;
}

bool operator==(const Read& a, const Read& b) { return a.r == b.r && a.text == b.text; }
void PrintTo(const Read& r, std::ostream* os) { *os << int(r.r) << " \"" << r.text << "\""; }

constexpr TextLine L = TextLine::kLine;
constexpr TextLine T = TextLine::kTooLong;
constexpr TextLine E = TextLine::kEnd;

TEST(LineReader, EachRuleEndsKeepsAndBoundsLinesItsOwnWay) {
    const LineRule dropAny{LineEnds::kAnyPair, false, false};
    const LineRule keepAny{LineEnds::kAnyPair, true, false};
    const struct {
        const char* what;
        std::string text;
        size_t size;
        LineRule rule;
        std::vector<Read> want;
    } cases[] = {
        {"LF, CR LF and a lone CR are one end each", "a\nb\r\nc\rd", 8, dropAny,
         {{L, "a"}, {L, "b"}, {L, "c"}, {L, "d"}, {E, ""}}},
        {"kept, CR LF stays whole", "a\r\nb\rc\n", 8, keepAny, {{L, "a\r\n"}, {L, "b\r"}, {L, "c\n"}, {E, ""}}},
        {"CR then CR is two ends", "a\r\rb", 8, dropAny, {{L, "a"}, {L, ""}, {L, "b"}, {E, ""}}},
        {"LF alone ends; a CR is text", "a\r\nb\rc\n", 8, kEmailUserLineRule, {{L, "a\r\n"}, {L, "b\rc\n"}, {E, ""}}},
        {"each CR and LF ends, CR LF twice", "a\r\nb", 8, kBurstLineRule, {{L, "a\r"}, {L, "\n"}, {L, "b"}, {E, ""}}},
        {"a NUL ends a burst line", std::string("ab\0cd\n", 6), 8, kBurstLineRule, {{L, "ab"}, {L, "cd\n"}, {E, ""}}},
        {"a NUL is text elsewhere", std::string("ab\0cd\n", 6), 8, dropAny, {{L, "ab"}, {E, ""}}},
        // Seven characters fit a buffer of 8; the eighth makes the line too
        // long, and the line after it reads whole.
        {"the longest line that fits", "1234567\nx", 8, dropAny, {{L, "1234567"}, {L, "x"}, {E, ""}}},
        {"one more is skipped to its end", "12345678\r\nx", 8, dropAny, {{T, ""}, {L, "x"}, {E, ""}}},
        {"a kept end needs room too", "1234567\nx", 8, keepAny, {{T, ""}, {L, "x"}, {E, ""}}},
        {"over-long to the end of the input", "123456789", 8, dropAny, {{T, ""}, {E, ""}}},
        {"an empty line is a line", "\n\n", 8, dropAny, {{L, ""}, {L, ""}, {E, ""}}},
        {"nothing at all", "", 8, dropAny, {{E, ""}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text, c.size, c.rule), c.want) << c.what;
}

// A stream reads as the same text in memory does, a CR that ends the file
// included.
TEST(LineReader, AFileReadsAsTheSameText) {
    TempFolder dir("pvlk_line_reader");
    const std::string text = "one\r\n" + std::string(20, 'z') + "\nlast\r";
    const std::string path = dir.Write("lines.txt", text).string();
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char line[16];
    std::vector<Read> got;
    for (TextLine r = L; r != E;) {
        r = ReadLine(f, line, sizeof line, kListLineRule);
        got.push_back({r, line});
    }
    EXPECT_EQ(got, ReadAll(text, sizeof line, kListLineRule));
    EXPECT_EQ(got, (std::vector<Read>{{L, "one"}, {T, ""}, {L, "last"}, {E, ""}}));
    std::fclose(f);
}

}  // namespace
