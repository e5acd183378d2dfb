// Drawn trend lines: the drawing gesture, a full table, shifting on new bars,
// re-anchoring after a reload, deleting, the segments drawn (also past the
// data and in a window narrower than the axis) and the TrendlineFile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_names.h"
#include "trendline.h"
#include "trendlines.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A small chart of 120 one-minute bars over two days: bars 0..59 on 4 Jan
// 2024 from 9:32, bars 60..119 on 5 Jan from 9:32, each bar also stamped with
// second 0.
struct Bars {
    std::vector<int32_t> hour, second, minute, day, month, year;
    explicit Bars(int n = 120, int startMinuteOfDay = 9 * 60 + 32) {
        for (int i = 0; i < n; ++i) Push(i < 60 ? 4 : 5, startMinuteOfDay + (i % 60));
    }
    void Push(int d, int t) {
        hour.push_back(t / 60);
        second.push_back(0);
        minute.push_back(t % 60);
        day.push_back(d);
        month.push_back(1);
        year.push_back(2024);
    }
    // A new bar rolls in: everything one place left, a new newest bar.
    void Roll() {
        for (auto* v : {&hour, &second, &minute, &day, &month, &year}) v->erase(v->begin());
        const int t = hour.back() * 60 + minute.back() + 1;
        Push(day.back(), t);
    }
    TrendlineBars View() const {
        TrendlineBars b;
        b.hour = hour.data();
        b.second = second.data();
        b.minute = minute.data();
        b.day = day.data();
        b.month = month.data();
        b.year = year.data();
        b.count = int(hour.size());
        return b;
    }
};

// Price of row y: 110 - 0.2 (y - 14); 400 bars shown across 800 pixels.
TrendlineGeometry Geometry() {
    TrendlineGeometry g;
    g.topPrice = 110;
    g.bottomPrice = 90;
    g.topMargin = 14;
    g.plotHeight = 200;
    g.priceScaler = 0.5f;
    g.pixelsPerPrice = 5;  // 100 rows for 20 price units
    g.pixelsPerBar = 2;
    g.barsShown = 50;
    g.lastVisibleBar = 119;
    return g;
}

struct Table {
    TrendlineTable t = AllocTrendlines(kTrendlineCount);
    int last() const { return TrendlineLastIndex(t); }
};

// Draws a line from (bar a, row ya) to (bar b, row yb) as the chart window does.
void Draw(Table& table, const Bars& bars, int a, int ya, int b, int yb, TrendlineDrag* drag = nullptr) {
    TrendlineDrag local;
    if (drag == nullptr) drag = &local;
    const TrendlineGeometry g = Geometry();
    ASSERT_TRUE(BeginTrendline(table.t, drag, 0, ya, a, g, g.plotHeight, bars.View().count));
    EndTrendline(table.t, drag, 10, yb, b, g, g.plotHeight, bars.View());
    drag->active = false;
}

}  // namespace

TEST(Trendlines, ANewTableIsEmptyAndAFullOneRefusesANewLine) {
    Table table;
    ASSERT_NE(table.t, nullptr);
    EXPECT_EQ(table.last(), -1);
    Bars bars;
    for (int k = 0; k < kTrendlineCount; ++k) Draw(table, bars, k, 64, k + 10, 14);
    EXPECT_EQ(table.last(), 24);
    TrendlineDrag drag;
    const TrendlineGeometry g = Geometry();
    EXPECT_FALSE(BeginTrendline(table.t, &drag, 5, 5, 5, g, 200, 120));
    EXPECT_FALSE(drag.active);
    EXPECT_EQ(table.last(), 24);
}

TEST(Trendlines, ADragLeftRunsFromTheReleasePointToThePressPoint) {
    Table table;
    Bars bars;
    const TrendlineGeometry g = Geometry();
    TrendlineDrag drag;
    ASSERT_TRUE(BeginTrendline(table.t, &drag, 700, 64, 100, g, 200, 120));  // price 100 at bar 100
    EXPECT_FLOAT_EQ(table.t[0].price1, 100.0f);
    for (int b : {99, 98, 97}) EndTrendline(table.t, &drag, 600 + b, 14, b, g, 200, bars.View());
    const TrendlineEntry& e = table.t[0];
    EXPECT_EQ(e.bar1, 97);
    EXPECT_FLOAT_EQ(e.price1, 110.0f);
    EXPECT_EQ(e.bar2, 100);
    EXPECT_FLOAT_EQ(e.price2, 100.0f);
    EXPECT_FLOAT_EQ(e.slope, -10.0f / 3.0f);
    EXPECT_EQ(e.x1, 700);  // the pixel points are not exchanged
    EXPECT_EQ(e.x2, 697);
    EXPECT_EQ(e.runsPast, 0);
    EXPECT_EQ(e.anchor1[kAnchorMinute], bars.minute[97]);
    EXPECT_EQ(e.anchor1[kAnchorDay], 5);
    EXPECT_EQ(e.anchor2[kAnchorHour], bars.hour[100]);
    // Back to the right of the press point: the press point is the first end again.
    EndTrendline(table.t, &drag, 710, 114, 105, g, 200, bars.View());
    EXPECT_EQ(e.bar1, 100);
    EXPECT_FLOAT_EQ(e.price1, 100.0f);
    EXPECT_EQ(e.bar2, 105);
    EXPECT_FLOAT_EQ(e.price2, 90.0f);
    // A press beyond the data is held to the newest bar.
    ASSERT_TRUE(BeginTrendline(table.t, &drag, 0, 64, 500, g, 200, 120));
    EXPECT_EQ(table.t[1].bar1, 119);
}

TEST(Trendlines, SegmentsFollowTheBarsAndPricesAndRunPastTheDataToTheRightEdge) {
    Table table;
    Bars bars;
    Draw(table, bars, 100, 64, 110, 14);  // 100 at bar 100 to 110 at bar 110
    Draw(table, bars, 105, 64, 105, 14);  // no run: never drawn
    TrendlineSegment s[kTrendlineCount];
    const TrendlineGeometry g = Geometry();
    ASSERT_EQ(TrendlineSegments(table.t, g, 120, 900, s), 1);
    // Bar b at (b - 119 + 50) x 2 - 1; price p at 200 - (p - 90) x 5 + 14 - 100.
    EXPECT_EQ(s[0].x1, 61);
    EXPECT_EQ(s[0].y1, 64);
    EXPECT_EQ(s[0].x2, 81);
    EXPECT_EQ(s[0].y2, 14);

    // Runs past: from bar N (x 101) on to the right edge 111 in 5 steps of 2,
    // the price one slope step per bar from bar 100 to bar 125.
    table.t[0].runsPast = 1;
    ASSERT_EQ(TrendlineSegments(table.t, g, 120, 111, s), 1);
    EXPECT_EQ(s[0].x2, 111);
    float price = 100.0f;
    for (int b = 100; b < 125; ++b) price += 1.0f;
    EXPECT_EQ(s[0].y2, int(200.0f - (price - 90.0f) * 5.0f + 14.0f - 100.0f));

    // A window narrower than the axis: no bar width, the loop ends at once.
    TrendlineGeometry narrow = g;
    narrow.pixelsPerBar = -0.25f;
    EXPECT_EQ(TrendlineSegments(table.t, narrow, 120, 50, s), 1);
    narrow.pixelsPerBar = 0.0f;
    EXPECT_EQ(TrendlineSegments(table.t, narrow, 120, 50, s), 1);
    narrow.pixelsPerBar = 1e-9f;  // too small to move x: the steps are bounded
    EXPECT_EQ(TrendlineSegments(table.t, narrow, 120, 50, s), 1);
}

TEST(Trendlines, ShiftMovesLinesLeftClampsAtBarZeroAndRemovesLinesThatRunOut) {
    Table table;
    Bars bars;
    Draw(table, bars, 0, 64, 4, 44);    // 0: first end at bar 0, slope 1
    Draw(table, bars, 0, 64, 1, 14);    // 1: second end reaches its first end
    Draw(table, bars, 20, 64, 30, 14);  // 2
    Draw(table, bars, 50, 64, 50, 14);  // 3: no run
    Draw(table, bars, 60, 64, 70, 14);  // 4
    ASSERT_EQ(table.last(), 4);
    bars.Roll();
    ShiftTrendlines(table.t, bars.View());
    ASSERT_EQ(table.last(), 2);
    const TrendlineEntry& a = table.t[0];
    EXPECT_EQ(a.bar1, 0);
    EXPECT_EQ(a.bar2, 3);
    EXPECT_FLOAT_EQ(a.price1, 101.0f);  // on its course at the new bar 0
    EXPECT_EQ(a.anchor1[kAnchorMinute], bars.minute[0]);
    EXPECT_EQ(a.anchor1[kAnchorMinute], 33);
    EXPECT_EQ(table.t[1].bar1, 19);
    EXPECT_EQ(table.t[2].bar1, 59);
    EXPECT_EQ(table.t[0].lastIndex, 2);
    EXPECT_EQ(table.t[3].bar1, 0);  // freed places are zeroed
    EXPECT_EQ(table.t[4].bar2, 0);

    // Five lines, entry 0 removed: four remain in their order.
    Table five;
    Bars b2;
    Draw(five, b2, 0, 64, 1, 64);
    for (int k = 1; k < 5; ++k) Draw(five, b2, 10 * k, 64, 10 * k + 5, 14);
    ShiftTrendlines(five.t, b2.View());
    ASSERT_EQ(five.last(), 3);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(five.t[k].bar1, 10 * (k + 1) - 1);
}

TEST(Trendlines, OnlyARealNewBarShiftsTheLines) {
    Table table;
    Bars bars;
    Draw(table, bars, 50, 64, 60, 14);
    TrendlineStamp stamp;
    StampTrendlines(&stamp, bars.View());
    // A load or settings change without a new bar: nothing moves.
    EXPECT_EQ(ShiftTrendlinesForNewBars(table.t, &stamp, bars.View()), 0);
    EXPECT_EQ(table.t[0].bar1, 50);
    bars.Roll();
    EXPECT_EQ(ShiftTrendlinesForNewBars(table.t, &stamp, bars.View()), 1);
    EXPECT_EQ(table.t[0].bar1, 49);
    EXPECT_EQ(ShiftTrendlinesForNewBars(table.t, &stamp, bars.View()), 0);
    bars.Roll();
    bars.Roll();
    EXPECT_EQ(ShiftTrendlinesForNewBars(table.t, &stamp, bars.View()), 2);
    EXPECT_EQ(table.t[0].bar1, 47);
    EXPECT_EQ(table.t[0].bar2, 57);
}

TEST(Trendlines, ReanchoringFindsTheBarsByDateAndRemovesLinesWhoseBarsAreGone) {
    Table table;
    Bars bars;
    Draw(table, bars, 10, 64, 20, 14);   // 0
    Draw(table, bars, 30, 64, 40, 14);   // 1: its first bar will be gone
    Draw(table, bars, 31, 64, 41, 14);   // 2: gone as well
    Draw(table, bars, 70, 64, 110, 14);  // 3
    // The same bars: nothing moves.
    ReanchorTrendlines(table.t, bars.View());
    ASSERT_EQ(table.last(), 3);
    EXPECT_EQ(table.t[3].bar1, 70);
    EXPECT_EQ(table.t[3].bar2, 110);

    // A reload that lacks 9:2x-9:3x of the first day and starts 5 bars later.
    Bars reloaded(0);
    for (int i = 0; i < 120; ++i) {
        if (i >= 25 && i < 50) continue;
        reloaded.Push(bars.day[i], bars.hour[i] * 60 + bars.minute[i]);
    }
    for (int i = 0; i < 25; ++i) reloaded.Push(6, 9 * 60 + 32 + i);
    ReanchorTrendlines(table.t, reloaded.View());
    ASSERT_EQ(table.last(), 1);  // two neighbouring lines removed
    EXPECT_EQ(table.t[0].bar1, 10);
    EXPECT_EQ(table.t[0].bar2, 20);
    EXPECT_EQ(table.t[1].bar1, 45);
    EXPECT_EQ(table.t[1].bar2, 85);
    EXPECT_EQ(table.t[0].lastIndex, 1);
}

TEST(Trendlines, EraseDropsTheLineBeingDrawnAndDeleteLastEmptiesTheTable) {
    Table table;
    Bars bars;
    Draw(table, bars, 10, 64, 20, 14);
    TrendlineDrag drag;
    const TrendlineGeometry g = Geometry();
    ASSERT_TRUE(BeginTrendline(table.t, &drag, 300, 40, 30, g, 200, 120));
    TrendlineSegment old, now, band;
    EXPECT_FALSE(MoveTrendlineLooseEnd(table.t, 320, 60, &old, &now));
    EXPECT_TRUE(MoveTrendlineLooseEnd(table.t, 330, 70, &old, &now));
    EXPECT_EQ(old.x2, 320);
    EXPECT_TRUE(EraseLastTrendlineEntry(table.t, &drag, &band));
    EXPECT_EQ(band.x1, 300);
    EXPECT_EQ(band.x2, 330);
    EXPECT_FALSE(drag.active);
    EXPECT_EQ(table.last(), 0);
    EXPECT_EQ(table.t[1].x1, -1);
    DeleteLastTrendline(table.t);
    EXPECT_EQ(table.last(), -1);
    DeleteLastTrendline(table.t);  // nothing left: nothing happens
    EXPECT_EQ(table.last(), -1);
    EXPECT_FALSE(EraseLastTrendlineEntry(table.t, &drag, &band));
    EXPECT_EQ(table.last(), -1);
}

TEST(Trendlines, TheFileIsTheTwentyFiveEntriesByteForByte) {
    TempFolder folder("trendline_file_test");
    const fs::path& dir = folder.path();
    const std::string path = (dir / "SPY-5").string();
    Table table;
    Bars bars;
    Draw(table, bars, 10, 64, 20, 14);
    ASSERT_TRUE(WriteTrendlineFile(path.c_str(), table.t));
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);  // closed before the file is replaced
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(bytes.size(), 2600u);
    auto i32 = [&](size_t at) {
        return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24);
    };
    auto f32 = [&](size_t at) {
        const uint32_t u = uint32_t(i32(at));
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    };
    EXPECT_EQ(i32(16), 10);
    EXPECT_EQ(i32(20), 20);
    EXPECT_EQ(f32(24), 100.0f);
    EXPECT_EQ(f32(28), 110.0f);
    EXPECT_EQ(f32(32), 1.0f);
    EXPECT_EQ(i32(40), -1);
    EXPECT_EQ(i32(48), 0);  // last index
    EXPECT_EQ(i32(52), 9);  // first anchor: 9:42:00 on 4 Jan 2024
    EXPECT_EQ(i32(56), 0);
    EXPECT_EQ(i32(60), 42);
    EXPECT_EQ(i32(64), 4);
    EXPECT_EQ(i32(68), 1);
    EXPECT_EQ(i32(72), 2024);
    EXPECT_EQ(i32(104 + 48), 0);  // other entries carry no last index

    // The next run reads the same lines and finds their bars again.
    Table next;
    ASSERT_TRUE(ReadTrendlineFile(path.c_str(), next.t));
    ReanchorTrendlines(next.t, bars.View());
    EXPECT_EQ(0, std::memcmp(next.t, table.t, sizeof(TrendlineEntry) * kTrendlineCount));

    // "Clear Last" with one line writes -1 at offset 48.
    DeleteLastTrendline(table.t);
    ASSERT_TRUE(WriteTrendlineFile(path.c_str(), table.t));
    Table cleared;
    ASSERT_TRUE(ReadTrendlineFile(path.c_str(), cleared.t));
    EXPECT_EQ(cleared.last(), -1);

    // A damaged last index means an empty table; a short file fills what it holds.
    std::vector<uint8_t> bad(bytes);
    bad[48] = 25;
    Table damaged;
    DecodeTrendlineFile(bad.data(), bad.size(), damaged.t);
    EXPECT_EQ(damaged.last(), -1);
    bad[48] = 0xFE;  // -2 in the low byte of a negative word
    bad[49] = bad[50] = bad[51] = 0xFF;
    DecodeTrendlineFile(bad.data(), bad.size(), damaged.t);
    EXPECT_EQ(damaged.last(), -1);
    Table shortRead;
    DecodeTrendlineFile(bytes.data(), 30, shortRead.t);
    EXPECT_EQ(shortRead.t[0].bar1, 10);
    EXPECT_EQ(shortRead.t[0].price1, 100.0f);
    EXPECT_EQ(shortRead.t[0].price2, 0.0f);  // cut inside: kept
    EXPECT_EQ(shortRead.last(), -1);
    EXPECT_FALSE(ReadTrendlineFile((dir / "none").string().c_str(), shortRead.t));
}

TEST(Trendlines, TheFileNameComesFromTheSymbolAndIntervalCode) {
    char path[kMaxPathChars];
    const std::string sep(1, kPathSeparator);
    ASSERT_TRUE(BuildTrendlinePath("", "ES:F", "5", path, sizeof path));
    EXPECT_EQ(std::string(path), "Trendlines" + sep + "ES_F-5");
    ASSERT_TRUE(BuildTrendlinePath("", "a/b", "D", path, sizeof path));
    EXPECT_EQ(std::string(path), "Trendlines" + sep + "a_b-D");
    EXPECT_FALSE(BuildTrendlinePath("", "..", "1", path, sizeof path));
    EXPECT_FALSE(BuildTrendlinePath("", "", "1", path, sizeof path));
}
