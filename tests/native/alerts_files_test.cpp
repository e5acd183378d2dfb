// The three alert files against hand-made bytes, short and missing files, the
// default AlertsFile, and symbols that must not name a file outside their
// folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alarm_record_bytes.h"
#include "alerts.h"
#include "file_bytes.h"
#include "file_names.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t k250[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6F, 0x40};    // 250.0
const uint8_t k101_5[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x60, 0x59, 0x40};  // 101.5
const uint8_t k3[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40};      // 3.0
const uint8_t kZero[8] = {};

// Clears the whole record before filling it, so unused path bytes and any padding are zero and the
// written file can be compared byte for byte with RecordBytes; snprintf cuts a too-long path to
// the field and always terminates it.
void SetRecord(AlarmRecord* r, const char* path, uint8_t loop, uint8_t use, uint8_t email, double level, int32_t w1,
               int32_t w2) {
    std::memset(r, 0, sizeof *r);
    std::snprintf(r->path, sizeof r->path, "%s", path);
    r->loop = loop;
    r->use = use;
    r->email = email;
    r->level = level;
    r->word1 = w1;
    r->word2 = w2;
}

// Expected paths are built with the platform's separator so the string comparisons hold on either
// separator.
std::string Sep() { return std::string(1, kPathSeparator); }

// Runs each test in a fresh folder with "Alerts" and "Limits" in it and in
// the base folder below it: a file in the wrong one shows.
class AlertFiles : public ::testing::Test {
protected:
    // The folders exist both in the test folder and under base, so a file written beside base
    // instead of inside it lands in a different place and fails the byte checks. base_ ends with a
    // separator because the path builders append "Alerts" or "Limits" to it directly.
    void SetUp() override {
        fs::create_directories(dir_ / "Alerts");
        fs::create_directories(dir_ / "Limits");
        fs::create_directories(dir_ / "base" / "Alerts");
        fs::create_directories(dir_ / "base" / "Limits");
        base_ = (dir_ / "base").string() + Sep();
    }
    TempFolder folder_{std::string("alerts_files_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(), TempFolder::Enter::kYes};
    // Members initialise in declaration order, so folder_ exists before dir_ binds to its path.
    const fs::path& dir_ = folder_.path();
    std::string base_;
    TradeflowFeed feed;
    TradeflowAlerts a;
};

}  // namespace

TEST_F(AlertFiles, AlertsFileIsTheEightRecordsThenTheFlagAndReadingForgetsTheBars) {
    for (int k = 0; k < kSpikeSlots; ++k) SetRecord(&a.spikes[k], "", 0, 0, 0, 0, 0, 0);
    // word1 31 and word2 10 are written to the file, but the read below returns them as 0.
    SetRecord(&a.spikes[1], "C:\\w\\buy2.wav", 1, 1, 0, 250.0, 31, 10);
    a.spikeToFront = 1;
    ASSERT_TRUE(WriteAlerts(feed, a, "BRK:B", base_.c_str()));
    Bytes expected;
    for (int k = 0; k < kSpikeSlots; ++k) {
        const Bytes r =
            k == 1 ? RecordBytes("C:\\w\\buy2.wav", 1, 1, 0, k250, 31, 10) : RecordBytes("", 0, 0, 0, kZero, 0, 0);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    expected.push_back(1);
    // The colon in "BRK:B" cannot appear in the file name and becomes an underscore.
    const Bytes got = ReadAll(dir_ / "base" / "Alerts" / "BRK_B.txt");
    // 8705 is eight 1088-byte records plus the one flag byte.
    ASSERT_EQ(got.size(), 8705u);
    EXPECT_EQ(got, expected);

    // A fresh struct, so every value checked below comes from the file.
    TradeflowAlerts b;
    ASSERT_TRUE(ReadAlerts(feed, b, "BRK:B", base_.c_str()));
    EXPECT_STREQ(b.spikes[1].path, "C:\\w\\buy2.wav");
    EXPECT_EQ(b.spikes[1].level, 250.0);
    EXPECT_EQ(b.spikes[1].use, 1);
    EXPECT_EQ(b.spikes[1].loop, 1);
    EXPECT_EQ(b.spikes[1].word1, 0);
    EXPECT_EQ(b.spikes[1].word2, 0);
    EXPECT_EQ(b.spikeToFront, 1);
}

TEST_F(AlertFiles, LimitsAndClockFilesMatchTheirBytes) {
    SetRecord(&a.limits[kLimitUp], "up.wav", 0, 1, 1, 101.5, 1, 77);
    SetRecord(&a.limits[kLimitDown], "", 0, 0, 0, 0, 0, 0);
    a.limitToFront = 0;
    SetRecord(&a.clock, "clock.wav", 1, 1, 1, 3.0, -1, 5);
    ASSERT_TRUE(WriteLimitsFile(feed, a, "SPY", base_.c_str()));
    ASSERT_TRUE(WriteClockAlert(feed, a, base_.c_str()));
    Bytes limits = RecordBytes("up.wav", 0, 1, 1, k101_5, 1, 77);
    const Bytes down = RecordBytes("", 0, 0, 0, kZero, 0, 0);
    limits.insert(limits.end(), down.begin(), down.end());
    limits.push_back(0);
    EXPECT_EQ(ReadAll(dir_ / "base" / "Limits" / "SPY.txt"), limits);
    // The clock alert is one bare record in the base folder itself, with no flag byte.
    EXPECT_EQ(ReadAll(dir_ / "base" / "PVLK_EST.dat"), RecordBytes("clock.wav", 1, 1, 1, k3, -1, 5));

    TradeflowAlerts b;
    // Marking the limits fired first means a zero word1 after the read comes from the read, not
    // from a default.
    MarkLimitsFired(&b);
    ASSERT_TRUE(ReadLimitsFile(feed, b, "SPY", base_.c_str()));
    EXPECT_EQ(b.limits[kLimitUp].level, 101.5);
    EXPECT_EQ(b.limits[kLimitUp].word1, 0);  // not fired
    EXPECT_EQ(b.limits[kLimitUp].word2, 0);
    EXPECT_EQ(b.limits[kLimitDown].word1, 0);
    ASSERT_TRUE(ReadClockAlert(feed, b, base_.c_str()));
    EXPECT_STREQ(b.clock.path, "clock.wav");
    EXPECT_EQ(b.clock.email, 1);
    // The clock keeps word1 from the file but word2 is cleared.
    EXPECT_EQ(b.clock.word1, -1);  // kept; the main window sets it to -1 anyway
    EXPECT_EQ(b.clock.word2, 0);
}

TEST_F(AlertFiles, MissingFilesZeroTheLimitsFallBackToTheDefaultAlertsOrKeepTheLevels) {
    // No LimitsFile: both limits zeroed and fired, so no limit can sound.
    SetRecord(&a.limits[kLimitUp], "up.wav", 0, 1, 0, 50, 0, 0);
    // A missing limits file returns false and leaves both limits empty with word1 set to 1, so
    // neither can sound.
    EXPECT_FALSE(ReadLimitsFile(feed, a, "QQQ", base_.c_str()));
    EXPECT_EQ(a.limits[kLimitUp].level, 0);
    EXPECT_EQ(a.limits[kLimitUp].path[0], '\0');
    EXPECT_EQ(a.limits[kLimitUp].word1, 1);
    EXPECT_EQ(a.limits[kLimitDown].word1, 1);
    // No ClockAlertFile: the record is zeroed.
    SetRecord(&a.clock, "c.wav", 1, 1, 1, 3, 0, 0);
    EXPECT_FALSE(ReadClockAlert(feed, a, base_.c_str()));
    EXPECT_EQ(a.clock.use, 0);

    // Neither the symbol's nor a default AlertsFile: the previous levels stay.
    SetRecord(&a.spikes[0], "keep.wav", 0, 1, 0, 123, 5, 6);
    // With neither file present, the spike records are left exactly as they were, including word1.
    EXPECT_FALSE(ReadAlerts(feed, a, "QQQ", base_.c_str()));
    EXPECT_EQ(a.spikes[0].level, 123);
    EXPECT_EQ(a.spikes[0].word1, 5);
    // The default file in the base folder stands in for a symbol without one.
    TradeflowAlerts d;
    SetRecord(&d.spikes[3], "default.wav", 0, 1, 0, 999, 0, 0);
    // The default file replaces every slot: slot 0's previous 123 and word1 5 become 0, since d's
    // slot 0 is empty.
    Bytes file(kAlertsFileBytes);
    EncodeAlertsFile(d, file.data());
    WriteAll(dir_ / "base" / "Alerts" / "default_alerts.txt", file);
    EXPECT_TRUE(ReadAlerts(feed, a, "QQQ", base_.c_str()));
    EXPECT_EQ(a.spikes[3].level, 999);
    EXPECT_EQ(a.spikes[0].level, 0);
    EXPECT_EQ(a.spikes[0].word1, 0);
    // "default_alerts" is written in the base folder's Alerts.
    EXPECT_TRUE(WriteAlerts(feed, a, kDefaultAlertsName, base_.c_str()));
    EXPECT_TRUE(fs::exists(dir_ / "base" / "Alerts" / "default_alerts.txt"));
}

TEST_F(AlertFiles, AShortFileFillsOnlyWholeFieldsAndUnterminatedPathsAreCut) {
    // A LimitsFile cut inside the down record's level, with the up path filling
    // its whole field without a terminator.
    Bytes file = RecordBytes("", 1, 1, 0, k101_5, 9, 9);
    // The path field is 1064 bytes and is filled with no terminator. The read keeps 1063
    // characters and puts the terminator in the last byte.
    std::memset(file.data(), 'A', 1064);
    const Bytes down = RecordBytes("down.wav", 0, 1, 0, k250, 0, 0);
    // 1075 of the down record's 1088 bytes: its path, loop, use and email are whole, but its level
    // is cut off partway.
    file.insert(file.end(), down.begin(), down.begin() + 1075);
    WriteAll(dir_ / "base" / "Limits" / "SPY.txt", file);
    SetRecord(&a.limits[kLimitDown], "old.wav", 0, 0, 0, 7.0, 1, 1);
    a.limitToFront = 1;
    ASSERT_TRUE(ReadLimitsFile(feed, a, "SPY", base_.c_str()));
    EXPECT_EQ(std::strlen(a.limits[kLimitUp].path), 1063u);
    EXPECT_EQ(a.limits[kLimitUp].level, 101.5);
    EXPECT_STREQ(a.limits[kLimitDown].path, "down.wav");
    EXPECT_EQ(a.limits[kLimitDown].use, 1);
    EXPECT_EQ(a.limits[kLimitDown].level, 0.0);  // not held whole: reset
    EXPECT_EQ(a.limits[kLimitDown].word1, 0);    // fired flags cleared whatever was read
    // The flag byte after the two records is absent, so the value already in memory stays.
    EXPECT_EQ(a.limitToFront, 1);                // no flag byte: kept
}

TEST_F(AlertFiles, AShortLimitsFileResetsWhatItDoesNotHoldInsteadOfKeepingThePreviousSymbols) {
    // The previous symbol's limits are armed; the new symbol's file ends early.
    const Bytes up = RecordBytes("up.wav", 0, 1, 0, k101_5, 0, 0);
    struct Row {
        size_t size;
        bool upHeld;
    };
    // 0 and 500 bytes hold no whole up record, 1088 holds exactly one, and 1500 holds one plus 412
    // zero bytes of a partial down record. In every case down is not whole and is reset.
    for (const Row& row : {Row{0, false}, Row{500, false}, Row{1088, true}, Row{1500, true}}) {
        SCOPED_TRACE(row.size);
        Bytes file = up;
        // Truncate to the record's length, then pad with zeros up to the row size; for example
        // 1500 gives 1088 record bytes followed by 412 zeros.
        file.resize(row.size > up.size() ? up.size() : row.size);
        file.resize(row.size, 0);
        WriteAll(dir_ / "base" / "Limits" / "QQQ.txt", file);
        // Re-arm the previous symbol's limits on each row, because the previous row's read
        // overwrote them.
        SetRecord(&a.limits[kLimitUp], "spy_up.wav", 1, 1, 1, 500.0, 1, 1);
        SetRecord(&a.limits[kLimitDown], "spy_down.wav", 1, 1, 1, 400.0, 1, 1);
        // Even an empty file that exists counts as read and returns true; only a missing file
        // returns false.
        ASSERT_TRUE(ReadLimitsFile(feed, a, "QQQ", base_.c_str()));
        EXPECT_STREQ(a.limits[kLimitUp].path, row.upHeld ? "up.wav" : "");
        EXPECT_EQ(a.limits[kLimitUp].level, row.upHeld ? 101.5 : 0.0);
        EXPECT_EQ(a.limits[kLimitUp].use, row.upHeld ? 1 : 0);
        EXPECT_EQ(a.limits[kLimitUp].loop, 0);
        for (const AlarmRecord& r : a.limits) EXPECT_EQ(r.word1, 0);
        const AlarmRecord& down = a.limits[kLimitDown];
        EXPECT_STREQ(down.path, "");
        EXPECT_EQ(down.level, 0.0);
        EXPECT_EQ(down.use, 0);
        EXPECT_EQ(down.loop, 0);
        EXPECT_EQ(down.email, 0);
    }
}

TEST_F(AlertFiles, SymbolsNeverNameAFileOutsideTheirFolder) {
    char path[kMaxPathChars];
    // Both ".." and an empty symbol are refused outright.
    EXPECT_FALSE(BuildAlertsPath(base_.c_str(), "..", path, sizeof path));
    EXPECT_FALSE(BuildLimitsPath(base_.c_str(), "", path, sizeof path));
    // Backslashes become underscores, so "..\\..\\x" stays as one file name inside Limits.
    ASSERT_TRUE(BuildLimitsPath(base_.c_str(), "..\\..\\x", path, sizeof path));
    EXPECT_EQ(std::string(path), base_ + "Limits" + Sep() + ".._.._x.txt");
    // CON is a reserved device name on Windows; the leading underscore keeps it an ordinary file.
    ASSERT_TRUE(BuildAlertsPath(base_.c_str(), "CON", path, sizeof path));
    EXPECT_EQ(std::string(path), base_ + "Alerts" + Sep() + "_CON.txt");
    EXPECT_FALSE(WriteLimitsFile(feed, a, ".", base_.c_str()));
    // A 300-character symbol is refused, and the read returns false.
    EXPECT_FALSE(ReadLimitsFile(feed, a, std::string(300, 'A').c_str(), base_.c_str()));
}
