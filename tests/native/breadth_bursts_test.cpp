// Burst files of the breadth-model client: walked by the daily model's dates,
// counted per bar into model 1 and kept as the day's last line in model 2;
// the folder file that empties the folder when missing; the "no files" path;
// and the burst pane of this client.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "breadth_bursts.h"
#include "breadth_records.h"
#include "burst_pane.h"
#include "command_codes.h"
#include "file_names.h"
#include "recording_notifier.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBars = 64;

class Boxes : public BurstLoadEffects {
public:
    explicit Boxes(BreadthFeed& feed) : feed_(feed) {}
    void NoBurstFiles() override {
        ++count;
        lockFree = feed_.recordLock.try_lock();
        if (lockFree) feed_.recordLock.unlock();
    }
    int count = 0;
    bool lockFree = false;

private:
    BreadthFeed& feed_;
};

// A breadth feed whose models hold: model 2, daily bars ending on 2024-01-05
// (bar N-1) and the days before it; model 1, five-minute bars of 2024-01-05
// ending 9:35 to 14:00, after those of 2024-01-04 ending 15:15 to 16:00.
class BurstFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "Data_Burst");
        location_ = Write("BurstLocation.txt", dir_.string() + "\n");
        ASSERT_TRUE(AllocBreadthRecords(&records_, kBars));
        SetFeedRecords(&feed_, &records_);
        feed_.notifier = &notifier_;
        feed_.burstsOn = 1;
        ModelRecord& m2 = records_.model[1];
        for (int i = 0; i < kBars; ++i) {
            const int back = kBars - 1 - i;  // days before 2024-01-05
            DailyDate(back, &m2.year[i], &m2.month[i], &m2.day[i]);
            m2.hour[i] = 16;
        }
        ModelRecord& m1 = records_.model[0];
        for (int i = 0; i < kBars; ++i) {
            const int k = i - 10;  // bar 10 ends 9:35 on the 5th, bar 9 16:00 on the 4th
            const int end = k < 0 ? 16 * 60 + 5 * (k + 1) : 9 * 60 + 35 + 5 * k;
            m1.year[i] = 2024;
            m1.month[i] = 1;
            m1.day[i] = k < 0 ? 4 : 5;
            m1.hour[i] = end / 60;
            m1.minute[i] = end % 60;
        }
    }
    // Days back from 2024-01-05 over January and December 2023.
    static void DailyDate(int back, int32_t* y, int32_t* m, int32_t* d) {
        const int day = 5 - back;
        if (day >= 1) {
            *y = 2024, *m = 1, *d = day;
        } else {
            *y = 2023, *m = 12 - (-day) / 31, *d = 31 - (-day) % 31;
        }
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream out(p, std::ios::binary);
        out << text;
        return p.string();
    }
    std::string DayFile(int y, int m, int d) {
        char name[32];
        std::snprintf(name, sizeof name, "Data_Burst/%d%02d%02d.csv", y, m, d);
        return name;
    }
    BurstLoadResult Load(int interval = 5) {
        BurstFolder folder;
        return LoadBreadthBurstFiles(feed_, interval, location_.c_str(), &folder, boxes_);
    }
    uint32_t M1(int bar) const { return records_.model[0].bursts.count[0][bar]; }
    uint32_t M2(int array, int bar) const { return records_.model[1].bursts.count[array][bar]; }

    TempFolder folder_{std::string("breadth_bursts_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& dir_ = folder_.path();
    std::string location_;
    BreadthRecords records_;
    BreadthFeed feed_;
    RecordingNotifier notifier_{feed_};
    Boxes boxes_{feed_};
};

}  // namespace

TEST_F(BurstFixture, LinesCountPerBarIntoModelOneAndTheDaysLastLineStaysInModelTwo) {
    Write(DayFile(2024, 1, 5),
          "0931,0,1,x,5,7,11,12,13\n"
          "0932,1,2,x,5,7,21,22,23\n"
          "0947,2,1,x,5,7,31,32,33\n"
          "1630,2,1,x,5,7,41,42,43\n"  // after the last bar of the day: counted nowhere
          "0950,2,1,x,5,7,51,52,53");  // no line end: not used
    Write(DayFile(2024, 1, 4), "1535,0,1,x,1,1,61,62,63\n");
    const BurstLoadResult r = Load(5);
    EXPECT_EQ(r.filesOpened, 2);
    EXPECT_EQ(r.linesCounted, 4);
    EXPECT_EQ(r.linesSkipped, 1);
    EXPECT_EQ(M1(10), 2u);  // ends 9:35: 9:31 and 9:32
    EXPECT_EQ(M1(13), 1u);  // ends 9:50: 9:47
    // 15:35 on the 4th moves on to 15:40: the bar ending 15:40 of that day.
    const ModelRecord& m1 = records_.model[0];
    int bar1540 = -1;
    for (int i = 0; i < kBars; ++i) {
        if (m1.day[i] == 4 && m1.hour[i] == 15 && m1.minute[i] == 40) bar1540 = i;
    }
    ASSERT_GE(bar1540, 0);
    EXPECT_EQ(M1(bar1540), 1u);
    // The 5th is daily bar N-1: fields 7, 9, 8 of its last complete line.
    EXPECT_EQ(M2(kDailyBurstField7, kBars - 1), 41u);
    EXPECT_EQ(M2(kDailyBurstField9, kBars - 1), 43u);
    EXPECT_EQ(M2(kDailyBurstField8, kBars - 1), 42u);
    EXPECT_EQ(M2(kDailyBurstField7, kBars - 2), 61u);
    EXPECT_EQ(M2(3, kBars - 1), 0u);  // nothing else is filled
    EXPECT_EQ(boxes_.count, 0);
    EXPECT_EQ(feed_.burstsOn.load(), 1);
}

TEST_F(BurstFixture, TheWalkVisitsEveryDailyBarButBarZeroAndStopsAtTheFileLimit) {
    // One file for bar 0's date and one for bar 1's: only bar 1's is read.
    const ModelRecord& m2 = records_.model[1];
    Write(DayFile(m2.year[0], m2.month[0], m2.day[0]), "1000,0,1,x,1,1,7,8,9\n");
    Write(DayFile(m2.year[1], m2.month[1], m2.day[1]), "1000,0,1,x,1,1,7,8,9\n");
    BurstLoadResult r = Load(5);
    EXPECT_EQ(r.filesOpened, 1);
    EXPECT_EQ(M2(kDailyBurstField7, 0), 0u);
    EXPECT_EQ(M2(kDailyBurstField7, 1), 7u);

    // The same date on every daily bar: one file, opened once per bar, up to 500.
    ASSERT_TRUE(ReallocBreadthRecords(&records_, 700, false));
    ModelRecord& big = records_.model[1];
    for (int i = 0; i < big.barCount; ++i) big.year[i] = 2024, big.month[i] = 1, big.day[i] = 5;
    Write(DayFile(2024, 1, 5), "1000,0,1,x,1,1,7,8,9\n");
    r = Load(5);
    EXPECT_EQ(r.filesOpened, kBreadthBurstFileLimit);
    EXPECT_EQ(M2(kDailyBurstField7, 699), 7u);
    EXPECT_EQ(M2(kDailyBurstField7, 699 - 499), 7u);
    EXPECT_EQ(M2(kDailyBurstField7, 699 - 500), 0u);
}

TEST_F(BurstFixture, NoFileAtAllTurnsBurstsOffOnceAndAMissingFolderFileEmptiesTheFolder) {
    BurstFolder folder;
    std::snprintf(folder.path, sizeof folder.path, "%s", "C:\\Old");
    const std::string missing = (dir_ / "none.txt").string();
    const BurstLoadResult r = LoadBreadthBurstFiles(feed_, 5, missing.c_str(), &folder, boxes_);
    EXPECT_EQ(folder.path[0], '\0');
    EXPECT_EQ(r.filesOpened, 0);
    EXPECT_EQ(boxes_.count, 1);
    EXPECT_TRUE(boxes_.lockFree);
    EXPECT_EQ(feed_.burstsOn.load(), 0);
    EXPECT_EQ(notifier_.Count(CMD_STRIP_BURSTS_OFF), 1);
    EXPECT_TRUE(notifier_.AllSentWithTheLockFree());

    // Without records nothing is walked, and the same path follows.
    SetFeedRecords(&feed_, nullptr);
    Load(5);
    EXPECT_EQ(boxes_.count, 2);
}

TEST(BreadthBurstPane, LinesStartTwoRowsAboveThePaneBottomAndABarWithoutBurstsIsAStub) {
    BurstCounters c;
    ASSERT_TRUE(AllocBurstCounters(&c, 10));
    ClearBurstCounters(&c, 10);
    c.count[0][8] = 4;
    c.count[0][9] = 2;
    c.count[4][9] = 1;  // a category: this client draws no category colours
    BurstPaneInput in;
    in.counters = &c;
    in.barCount = 10;
    in.lastBar = 9;
    in.clientWidth = 120;
    in.axisWidth = 100;
    in.paneHeight = 200;
    in.paneTop = 14;
    in.barsShown = 10;
    in.volumeScaler = 0.25f;
    const BurstPaneStyle breadth{false, true, -2, -1};
    BurstPaneScale scale;
    const std::vector<BurstPaneLine> lines = ComputeBurstPane(in, breadth, &scale);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(scale.maximum, 4.0f);
    EXPECT_EQ(scale.scale, 12.5f);  // 200 x 0.25 / 4
    EXPECT_EQ(scale.pixelsPerBar, 2.0f);
    EXPECT_EQ(lines[8].yBottom, 212);
    EXPECT_EQ(lines[8].yTop, 200 - 50 + 14 - 1);
    EXPECT_EQ(lines[9].pen, BurstPen::kLow);
    EXPECT_EQ(lines[0].yTop, 213);  // one-pixel stub: 212 down to 213
    EXPECT_EQ(lines[0].x, 1);
}
