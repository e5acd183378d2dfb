// What the breadth-model main window shows and what its commands change: the
// Secondary/Primary/5 M/30 M table, the trend lines that follow the record they
// were drawn on (the file of each view), the preset keys and the captions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "breadth_records.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "breadth_view.h"
#include "presets.h"
#include "command_codes.h"
#include "file_names.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

TEST(BreadthView, SecondaryShowsTheDailyModelWithoutTouchingTheWorkingInterval) {
    struct Step {
        ViewCommand command;
        bool changed, shownChanged, request;
        int interval;
        const char* leave;
        const char* enter;
        int shown;  // model and bar record
    };
    const Step steps[] = {
        {ViewCommand::kShowSecondary, true, true, false, 30, "30", "D", 1},
        {ViewCommand::kShowSecondary, false, false, false, 30, "D", "D", 1},  // already shown
        {ViewCommand::kInterval5, true, false, true, 5, "D", "D", 1},         // the data's interval, daily still shown
        {ViewCommand::kShowPrimary, true, true, false, 5, "D", "5", 0},       // back to the interval in force
        {ViewCommand::kInterval5, false, false, false, 5, "5", "5", 0},
        {ViewCommand::kInterval30, true, false, true, 30, "5", "30", 0},
        {ViewCommand::kShowPrimary, false, false, false, 30, "30", "30", 0},
    };
    BreadthView v;
    for (const Step& s : steps) {
        const ViewChange c = ApplyViewCommand(&v, s.command);
        SCOPED_TRACE(std::string(s.leave) + " -> " + s.enter);
        EXPECT_EQ(c.changed, s.changed);
        EXPECT_EQ(c.shownChanged, s.shownChanged);
        EXPECT_EQ(c.request, s.request);
        EXPECT_EQ(c.workingInterval, s.interval);
        EXPECT_EQ(v.workingInterval, s.interval);  // never 1000
        EXPECT_STREQ(c.leaveCode, s.leave);
        EXPECT_STREQ(c.enterCode, s.enter);
        EXPECT_EQ(ShownModel(v), s.shown);
        EXPECT_EQ(ShownBarRecord(v), s.shown);
    }
    char code[8];
    v.workingInterval = 390;
    WorkingIntervalCode(v, code, sizeof code);
    EXPECT_STREQ(code, "D");
}

namespace {

class BreadthLines : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / kBreadthTrendlineFolder);
        base_ = dir_.string() + kPathSeparator;
        ASSERT_TRUE(AllocBreadthRecords(&records_, 100));
        SetFeedRecords(&feed_, &records_);
        // BarRecord 0: five-minute bars; BarRecord 1: daily bars.
        for (int i = 0; i < 100; ++i) {
            BarRecord& r0 = records_.bar[0];
            const int t = 9 * 60 + 35 + 5 * i;
            r0.year[i] = 2024, r0.month[i] = 1, r0.day[i] = 5, r0.hour[i] = t / 60, r0.minute[i] = t % 60;
            BarRecord& r1 = records_.bar[1];
            r1.year[i] = 2023 + i / 60, r1.month[i] = 1 + (i % 60) / 28, r1.day[i] = 1 + i % 28, r1.hour[i] = 16;
        }
        lines_.table = AllocTrendlines(kTrendlineCount);
    }
    // A line from bar a to bar b on the shown record.
    void Draw(int shown, int a, int b) {
        TrendlineGeometry g;
        g.topPrice = 110, g.bottomPrice = 90, g.topMargin = 14, g.plotHeight = 200, g.priceScaler = 0.5f;
        g.pixelsPerPrice = 5, g.pixelsPerBar = 2, g.barsShown = 50, g.lastVisibleBar = 99;
        const TrendlineBarsFn bars = BreadthTrendlineBars(feed_, shown);
        ASSERT_TRUE(BeginTrendlineInSet(feed_.recordLock, lines_, 0, 60, a, g, 200, bars));
        EndTrendlineInSet(feed_.recordLock, lines_, 10, 80, b, g, 200, bars);
        lines_.drag.active = false;
    }
    // The main window's handling of a view change.
    void Switch(BreadthView* v, ViewCommand command) {
        const ViewChange c = ApplyViewCommand(v, command);
        ASSERT_TRUE(c.shownChanged);
        SaveBreadthTrendlines(lines_, base_.c_str(), "SPY", c.leaveCode);
        ClearTrendlines(lines_.table, kTrendlineCount);
        LoadBreadthTrendlines(feed_, lines_, base_.c_str(), "SPY", c.enterCode, ShownBarRecord(*v));
    }
    TempFolder folder_{std::string("breadth_lines_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& dir_ = folder_.path();
    std::string base_;
    BreadthRecords records_;
    BreadthFeed feed_;
    TrendlineSet lines_;
};

}  // namespace

// A view moves for a new bar only when the record it shows gained one: an
// intraday roll under the daily view, or a daily roll under the intraday
// view, leaves it where it is.
TEST(BreadthView, OnlyANewBarOfTheShownRecordCountsForTheView) {
    struct Step {
        uint32_t intraday, daily;  // bars started so far
        int shown;
        bool gained;
    };
    const Step steps[] = {
        {1, 0, 1, false},  // an intraday roll, the daily view shown
        {2, 0, 1, false},
        {2, 1, 1, true},   // the new day: both records
        {3, 1, 0, true},   // back to the intraday view: its own roll
        {3, 2, 0, false},  // a daily roll under the intraday view
        {3, 2, 0, false},  // nothing new since the last look
        {3, 2, 1, false},  // a switch of view alone is no new bar
    };
    SeenBarStarts seen;
    for (const Step& s : steps) {
        const uint32_t started[2] = {s.intraday, s.daily};
        EXPECT_EQ(TakeShownBarGain(&seen, started, s.shown), s.gained) << s.intraday << " " << s.daily << " " << s.shown;
    }
}

TEST_F(BreadthLines, EachViewKeepsItsOwnLinesUnderItsOwnName) {
    BreadthView v;
    Draw(0, 10, 40);
    Switch(&v, ViewCommand::kShowSecondary);
    EXPECT_TRUE(fs::exists(dir_ / kBreadthTrendlineFolder / "SPY-30"));
    EXPECT_EQ(TrendlineLastIndex(lines_.table), -1);  // the daily view has none yet
    Draw(1, 70, 90);
    Draw(1, 20, 30);
    Switch(&v, ViewCommand::kShowPrimary);
    ASSERT_EQ(TrendlineLastIndex(lines_.table), 0);
    EXPECT_EQ(lines_.table[0].bar1, 10);
    EXPECT_EQ(lines_.table[0].bar2, 40);
    Switch(&v, ViewCommand::kShowSecondary);
    ASSERT_EQ(TrendlineLastIndex(lines_.table), 1);
    EXPECT_EQ(lines_.table[0].bar1, 70);
    // The daily file holds the daily record's anchors: re-anchored on record 1.
    EXPECT_EQ(lines_.table[0].anchor1[kAnchorYear], records_.bar[1].year[70]);
}

TEST_F(BreadthLines, TheFileNameComesFromTheBaseFolderTheSymbolAndTheViewsCode) {
    char path[kMaxPathChars];
    const std::string sep(1, kPathSeparator);
    ASSERT_TRUE(BuildBreadthTrendlinePath(base_.c_str(), "ES:F", "5", path, sizeof path));
    EXPECT_EQ(std::string(path), base_ + "DataSets" + sep + "ES_F-5");
    ASSERT_TRUE(BuildBreadthTrendlinePath("C:\\Prog\\", "..x", "D", path, sizeof path));
    EXPECT_EQ(std::string(path), "C:\\Prog\\DataSets" + sep + "..x-D");
    EXPECT_FALSE(BuildBreadthTrendlinePath(base_.c_str(), "..", "5", path, sizeof path));
    EXPECT_FALSE(BuildBreadthTrendlinePath(base_.c_str(), "", "5", path, sizeof path));
    // A path of 255 characters or more is not used.
    const std::string longBase(254 - std::string("DataSets/A-5").size(), 'b');
    EXPECT_TRUE(BuildBreadthTrendlinePath(longBase.c_str(), "A", "5", path, sizeof path));
    EXPECT_EQ(std::strlen(path), 254u);
    EXPECT_FALSE(BuildBreadthTrendlinePath((longBase + "b").c_str(), "A", "5", path, sizeof path));
    EXPECT_STREQ(path, "");
    // Nothing is written without a symbol shown.
    EXPECT_FALSE(SaveBreadthTrendlines(lines_, base_.c_str(), "", "30"));
}

TEST(BreadthKeys, PresetsCaptionsAndTitles) {
    struct Key {
        int key, preset, command;
        const char* caption;
        const char* title;
    };
    const Key keys[] = {
        {kKeyF4, 1, 10024, "SPY - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL", "SPY Data Window"},
        {kKeyF4 + 4, 5, 10028, "QQQ-FM - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL", "QQQ-FM Data Window"},
        {kKeyF9, 6, 10029, "QQQ-QW - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL", "QQQ-QW Data Window"},
        {kKeyF11, 7, 10030, "SPY-NW - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL", "SPY-NW Data Window"},
        {kKeyF12, 8, 10031, "QQQ-NW - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL", "QQQ-NW Data Window"},
    };
    for (const Key& k : keys) {
        EXPECT_EQ(PresetOfKey(k.key), k.preset);
        EXPECT_EQ(PresetCommand(k.preset), k.command);
        EXPECT_EQ(PresetOfCommand(k.command), k.preset);
        const BreadthPreset* p = FindPreset(k.preset);
        ASSERT_NE(p, nullptr);
        char text[128];
        ASSERT_TRUE(FormatBreadthCaption(p->label, text, sizeof text));
        EXPECT_STREQ(text, k.caption);
        ASSERT_TRUE(FormatPresetDataWindowTitle(k.preset, text, sizeof text));
        EXPECT_STREQ(text, k.title);
    }
    EXPECT_EQ(PresetOfKey(kKeyF10), 0);
    EXPECT_EQ(PresetOfKey(0x72), 0);  // F3
    EXPECT_EQ(PresetCommand(9), 0);
    EXPECT_EQ(PresetOfCommand(10032), 0);
    char text[128] = "Data Window";
    EXPECT_FALSE(FormatPresetDataWindowTitle(0, text, sizeof text));
    EXPECT_STREQ(text, "Data Window");
    ASSERT_TRUE(FormatBreadthTitle(text, sizeof text));
    EXPECT_STREQ(text, "Skelvane Veltrane Varnel Model #3 Ver 3.3.C CL");
    ASSERT_TRUE(FormatBreadthCaption("%s%n", text, sizeof text));  // outside text is never a format
    EXPECT_STREQ(text, "%s%n - Skelvane Veltrane Varnel Model #3 -  Ver 3.3.C CL");
}
