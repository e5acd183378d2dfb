// The breadth-model list windows' text: "To Clipboard" collects the lines
// joined by carriage returns within its bound, and CMD_DUMP_TIMES lists the
// times of three records with a rule line at each new day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breadth_records.h"
#include "list_windows.h"

namespace {

class Lines : public LineSink {
public:
    void AddLine(LineList list, const char* text) override {
        EXPECT_EQ(list, LineList::kFirst);
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(DataWindowClipboard, LinesJoinedByCarriageReturnsWithinTheBound) {
    ClipboardText c;
    EXPECT_FALSE(c.AppendListLine("early"));  // not collecting
    c.Begin();
    EXPECT_TRUE(c.AppendListLine("a"));
    EXPECT_TRUE(c.AppendListLine("b"));
    EXPECT_EQ(c.text(), "a\rb\r");
    c.Finish();
    EXPECT_FALSE(c.collecting());
    EXPECT_TRUE(c.text().empty());

    ClipboardText small(8);
    small.Begin();
    EXPECT_TRUE(small.AppendListLine("abc"));
    EXPECT_TRUE(small.AppendListLine("def"));  // 8 bytes exactly
    EXPECT_FALSE(small.AppendListLine("g"));
    EXPECT_FALSE(small.Append(""));  // nothing after a line was left out
    EXPECT_TRUE(small.cut());
    EXPECT_EQ(small.text(), "abc\rdef\r");
    small.Begin();  // a new copy starts afresh
    EXPECT_TRUE(small.Append("xyz"));
    EXPECT_FALSE(small.cut());
}

TEST(DebuggerWindow, DumpTimesListsThreeRecordsWithARuleAtEachNewDay) {
    BreadthRecords r;
    ASSERT_TRUE(AllocBreadthRecords(&r, 64));
    for (int k = 0; k < 64; ++k) {
        BarRecord& a = r.bar[0];
        a.month[k] = 1, a.day[k] = k < 3 ? 4 : 5, a.hour[k] = 9 + k / 12, a.minute[k] = (k % 12) * 5;
        r.bar[3].month[k] = 1, r.bar[3].day[k] = 5, r.bar[3].hour[k] = 10, r.bar[3].minute[k] = k % 60;
        r.bar[4].month[k] = 12, r.bar[4].day[k] = 31, r.bar[4].hour[k] = 16;
    }
    Lines sink;
    EXPECT_EQ(DumpTimesLines(r, &sink), 64);  // 63 bars and one rule
    ASSERT_GE(sink.lines.size(), 4u);
    EXPECT_EQ(sink.lines[0], "01/04\t09:05\t 01/05\t10:01\t 12/31\t16:00");
    EXPECT_EQ(sink.lines[2], "--------------");
    EXPECT_EQ(sink.lines[3], "01/05\t09:15\t 01/05\t10:03\t 12/31\t16:00");
    r = BreadthRecords();
    EXPECT_EQ(DumpTimesLines(r, &sink), 0);  // no records
}

TEST(LineCollector, HandsOnTheLinesInOrderOnceAndKeepsTheirList) {
    struct Both : LineSink {
        void AddLine(LineList list, const char* text) override {
            lines.push_back((list == LineList::kSecond ? "2:" : "1:") + std::string(text));
        }
        std::vector<std::string> lines;
    } sink;
    LineCollector c;
    c.AddLine(LineList::kFirst, "a");
    c.AddLine(LineList::kSecond, "b");
    c.AddLine(LineList::kFirst, nullptr);
    EXPECT_EQ(c.size(), 3u);
    c.ReplayTo(&sink);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"1:a", "2:b", "1:"}));
    c.ReplayTo(&sink);  // nothing twice
    EXPECT_EQ(sink.lines.size(), 3u);
    c.AddLine(LineList::kFirst, "c");
    c.ReplayTo(nullptr);  // no sink: dropped
    EXPECT_EQ(c.size(), 0u);
}
