// The breadth-model settings files against hand-made bytes: every expected
// byte comes from the offset table below, never from the codec under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "breadth_settings.h"
#include "breadth_settings_files.h"
#include "breadth_trendlines.h"
#include "burst_day_files.h"
#include "file_image.h"
#include "file_names.h"
#include "login_file.h"
#include "trendline.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The SettingsFile of a program that never read one.
std::vector<Row> DefaultRows() {
    // White is reused by most colour rows below.
    const double white = Rgb3(255, 255, 255);
    // The offset column advances by 4 after kU32, kF32 and kReserved32 rows and by 1 after kU8 and
    // kReserved8 rows. The kZeros row spans 1064 bytes, from 273 to 1337. Field 110 at 1415 ends
    // at 1419, the file size checked below, and every reserved field defaults to 1.
    return {
        {1, 0, kU32, 120, 0},
        {2, 4, kU8, 0, 0},
        {3, 5, kU8, 0, 0},
        {4, 6, kU8, 0, 0},
        {5, 7, kU8, 0, 0},
        {6, 8, kU8, 1, 0},
        {7, 9, kU32, Rgb3(0, 0, 0), 0},
        {8, 13, kU32, Rgb3(0, 0, 0), 0},
        {9, 17, kU32, Rgb3(68, 68, 68), 0},
        {10, 21, kU32, Rgb3(255, 255, 0), 0},
        {11, 25, kU32, Rgb3(127, 0, 0), 0},
        {12, 29, kU32, white, 0},
        {13, 33, kU32, Rgb3(0, 140, 216), 0},
        {14, 37, kU32, white, 0},
        {15, 41, kU32, white, 0},
        {16, 45, kU32, Rgb3(0, 128, 0), 0},
        {17, 49, kU32, white, 0},
        {18, 53, kU32, white, 0},
        {19, 57, kU32, white, 0},
        {20, 61, kU32, Rgb3(128, 128, 128), 0},
        {21, 65, kU32, white, 0},
        {22, 69, kU32, white, 0},
        {23, 73, kF32, 0.85f, 0},
        {24, 77, kF32, 0.25f, 0},
        {25, 81, kU32, Rgb3(255, 0, 0), 0},
        {26, 85, kU32, Rgb3(18, 158, 8), 0},
        {27, 89, kU32, Rgb3(180, 34, 38), 0},
        {28, 93, kU32, Rgb3(192, 192, 192), 0},
        {29, 97, kU32, Rgb3(252, 126, 70), 0},
        {30, 101, kU32, Rgb3(255, 255, 0), 0},
        {31, 105, kU32, Rgb3(2, 0, 62), 0},
        {32, 109, kU32, Rgb3(220, 100, 0), 0},
        {33, 113, kU32, Rgb3(0, 76, 4), 0},
        {34, 117, kU32, Rgb3(20, 80, 16), 0},
        {35, 121, kU32, Rgb3(0, 255, 0), 0},
        {36, 125, kU32, Rgb3(30, 62, 32), 0},
        {37, 129, kU32, Rgb3(255, 255, 0), 0},
        {38, 133, kU32, white, 0},
        {39, 137, kU32, 2, 0},
        {40, 141, kU32, Rgb3(0, 255, 0), 0},
        {41, 145, kF32, 2.0f, 0},
        {42, 149, kU32, 4001, 0},
        {43, 153, kReserved8, 1, 0},
        {44, 154, kU32, Rgb3(0, 255, 0), 0},
        {45, 158, kU32, 30, 0},
        {46, 162, kReserved8, 1, 0},
        {47, 163, kU8, 1, 0},
        {48, 164, kU8, 1, 0},
        {49, 165, kReserved8, 1, 0},
        {50, 166, kReserved8, 1, 0},
        {51, 167, kU8, 1, 0},
        {52, 168, kU32, white, 0},
        {53, 172, kU32, white, 0},
        {54, 176, kU8, 1, 0},
        {55, 177, kU8, 1, 0},
        {56, 178, kReserved8, 1, 0},
        {57, 179, kU32, 50, 0},
        {58, 183, kU32, 5, 0},
        {59, 187, kU32, 3, 0},
        {60, 191, kU32, 3, 0},
        {61, 195, kU8, 1, 0},
        {62, 196, kReserved32, 1, 0},
        {63, 200, kU32, 2500, 0},
        {64, 204, kU32, white, 0},
        {65, 208, kU8, 1, 0},
        {66, 209, kU32, Rgb3(0, 255, 0), 0},
        {67, 213, kU32, Rgb3(0, 255, 0), 0},
        {68, 217, kU32, Rgb3(0, 255, 0), 0},
        {69, 221, kU32, Rgb3(255, 0, 0), 0},
        {70, 225, kU32, Rgb3(255, 0, 0), 0},
        {71, 229, kU32, Rgb3(255, 0, 0), 0},
        {72, 233, kU32, Rgb3(0, 0, 128), 0},
        {73, 237, kU32, Rgb3(0, 0, 128), 0},
        {74, 241, kU32, Rgb3(0, 0, 255), 0},
        {75, 245, kU32, 75, 0},
        {76, 249, kU32, 20, 0},
        {77, 253, kU8, 1, 0},
        {78, 254, kU8, 0, 0},
        {79, 255, kU8, 1, 0},
        {80, 256, kU32, 75, 0},
        {81, 260, kU32, -75, 0},
        {82, 264, kU32, 75, 0},
        {83, 268, kU32, -75, 0},
        {84, 272, kU8, 0, 0},
        {85, 273, kZeros, 0, 1064},
        {86, 1337, kU32, 1200, 0},
        {87, 1341, kU32, 1200, 0},
        {88, 1345, kU32, 800, 0},
        {89, 1349, kU32, 500, 0},
        {90, 1353, kU32, 200, 0},
        {91, 1357, kU32, 25, 0},
        {92, 1361, kU8, 1, 0},
        {93, 1362, kU32, Rgb3(158, 158, 156), 0},
        {94, 1366, kU8, 1, 0},
        {95, 1367, kU32, 101, 0},
        {96, 1371, kU8, 1, 0},
        {97, 1372, kU32, 101, 0},
        {98, 1376, kU8, 1, 0},
        {99, 1377, kU32, 2, 0},
        {100, 1381, kU32, 1, 0},
        {101, 1385, kU32, 1, 0},
        {102, 1389, kReserved8, 1, 0},
        {103, 1390, kU32, Rgb3(50, 50, 50), 0},
        {104, 1394, kU32, white, 0},
        {105, 1398, kU32, white, 0},
        {106, 1402, kU32, 15, 0},
        {107, 1406, kU8, 0, 0},
        {108, 1407, kU32, 0, 0},
        {109, 1411, kU32, 0, 0},
        {110, 1415, kU32, 100, 0},
    };
}

// Sets the value of every row with that field number; an unknown field number changes nothing. The
// table holds each field once, so one row changes.
void SetRow(std::vector<Row>* rows, int field, double v) {
    for (Row& r : *rows) {
        if (r.field == field) r.value = v;
    }
}

// A default record with every field of the optional tail (93 to 110) changed.
BreadthSettings ChangedTail() {
    // Gives each tail field a value unlike its default, so after a short read each field shows
    // whether it came from the file or was kept.
    BreadthSettings s;
    s.volumeOnPriceColor = 0x123456;
    s.volumeOnPriceOn = 0;
    s.volumeOnPriceBins = 55;
    s.absolutePricing = 0;
    s.volumeOnPriceSegments = 31;
    s.newLegend = 0;
    s.barWidth = 3;
    s.volumeWidth = 4;
    s.autoJpegMinutes = 15;
    s.dataBoxBackColor = 0x010203;
    s.dataBoxForeColor = 0x040506;
    s.dataBoxTextColor = 0x070809;
    s.dataBoxFontSize = 22;
    s.dataBoxFlat = 1;
    s.legendX = 12;
    s.legendY = 34;
    s.autoLimitAmount = 250;
    return s;
}

// Builds a buffer of kBreadthSettingsFileBytes and lets the encoder fill it. The tests compare
// that buffer with the hand-built image.
Bytes Encoded(const BreadthSettings& s) {
    Bytes b(kBreadthSettingsFileBytes);
    EncodeBreadthSettingsFile(s, b.data());
    return b;
}

// Each test runs in a fresh folder that is also the base folder.
class BreadthSettingsFiles : public ::testing::Test {
protected:
    // The base folder is the test folder plus a separator, and the breadth folders are created
    // under it before each test body runs.
    void SetUp() override {
        base_ = dir_.string() + kPathSeparator;
        ASSERT_TRUE(CreateBreadthFolders(base_.c_str()));
    }
    // The folder is named after the running test, so each test gets its own. The first test finds
    // two folders by relative name, which resolves there only because the current folder is this
    // one.
    TempFolder folder_{std::string("pvlk_breadth_settings_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                       TempFolder::Enter::kYes};
    // dir_ refers into folder_, so it must be declared after folder_; members are built in
    // declaration order.
    const fs::path& dir_ = folder_.path();
    std::string base_;
};

}  // namespace

TEST_F(BreadthSettingsFiles, DefaultsWriteTheGoldenFileAndEveryFolderExists) {
    // These two folders are checked by relative name and the other two under dir_, so both ways of
    // reaching the base folder are covered.
    for (const char* folder : {kBreadthLimitsFolder, kBreadthWindowPositionFolder})
        EXPECT_TRUE(fs::is_directory(folder));
    for (const char* folder : {kBreadthSymbolSettingsFolder, kBreadthTrendlineFolder}) {
        EXPECT_TRUE(fs::is_directory(dir_ / folder));
    }
    ASSERT_TRUE(WriteBreadthSettings(base_.c_str(), BreadthSettings{}));
    const Bytes file = ReadAll(dir_ / kBreadthSettingsFileName);
    // 1419 is the end of field 110 in the offset table.
    ASSERT_EQ(file.size(), 1419u);
    EXPECT_EQ(file, Image(DefaultRows(), 1419));
}

TEST_F(BreadthSettingsFiles, AFileOfDistinctValuesIsReadFieldByFieldAndReservedBytesAreWrittenAsOne) {
    std::vector<Row> rows = DefaultRows();
    SetRow(&rows, 1, 333);    // bars shown
    SetRow(&rows, 5, 1);      // volume pane on
    SetRow(&rows, 23, 0.5f);  // price scaler
    SetRow(&rows, 42, 4002);  // model selector
    SetRow(&rows, 45, 5);     // working interval
    // Field 51 is not used by the program, so its value is read and written back unchanged.
    SetRow(&rows, 51, 0x44);  // not used: passes through
    SetRow(&rows, 63, 3000);  // bars held
    SetRow(&rows, 75, 100);   // spread required
    SetRow(&rows, 80, 90);    // cross-slope windows
    SetRow(&rows, 83, -60);
    // 15000 is read as stored; reading does not clamp it.
    SetRow(&rows, 88, 15000);  // SCP very high, typed beyond the spin range
    SetRow(&rows, 106, 19);    // data-box font size
    SetRow(&rows, 110, 400);   // auto-limit amount
    // Reserved fields hold 0x5A in the file, and the written-back image expects 1 in them again.
    for (int reserved : {43, 46, 49, 50, 56, 62, 102}) SetRow(&rows, reserved, 0x5A);
    const Bytes image = Image(rows, 1419);
    WriteAll(dir_ / kBreadthSettingsFileName, image);

    BreadthSettings s;
    ASSERT_TRUE(ReadBreadthSettings(base_.c_str(), &s));
    EXPECT_EQ(s.barsShown, 333);
    EXPECT_EQ(s.volumePaneOn, 1);
    EXPECT_EQ(s.priceScaler, 0.5f);
    EXPECT_EQ(s.modelSelector, kShowSecondary);
    EXPECT_EQ(s.workingInterval, 5);
    EXPECT_EQ(s.unusedFlag51, 0x44);
    EXPECT_EQ(s.barsHeld, 3000);
    EXPECT_EQ(s.spreadRequired, 100);
    EXPECT_EQ(s.crossUpper1, 90);
    EXPECT_EQ(s.crossLower2, -60);
    EXPECT_EQ(s.scpVeryHigh, 15000);
    EXPECT_EQ(s.dataBoxFontSize, 19);
    EXPECT_EQ(s.autoLimitAmount, 400);

    // The engine takes spreadThreshold from field 75 and the cross windows from fields 80 to 83.
    // scpHighLimit takes the very-high value of field 88 (15000), while 500 and 200 are the
    // defaults of fields 89 and 90.
    EngineSettings e;
    ApplyStoredEngineSettings(s, &e);
    EXPECT_EQ(e.spreadThreshold, 100);
    EXPECT_EQ(e.crossUpper[0], 90);
    EXPECT_EQ(e.crossLower[1], -60);
    EXPECT_EQ(e.scpHighLimit, 15000);  // "Very High" bounds the "SCP: High" grade
    EXPECT_EQ(e.scpLowLimit, 500);
    EXPECT_EQ(e.scpVeryLowLimit, 200);

    // Written back: the same bytes, except that reserved fields hold 1 again.
    for (int reserved : {43, 46, 49, 50, 56, 62, 102}) SetRow(&rows, reserved, 1);
    // Apart from the reserved fields, every changed value comes back at its own offset.
    EXPECT_EQ(Encoded(s), Image(rows, 1419));
}

TEST_F(BreadthSettingsFiles, AFileCutShortKeepsTheFieldsItDoesNotHoldWhole) {
    // The full image of the defaults is cut at each size below.
    const Bytes full = Encoded(BreadthSettings{});
    struct Case {
        size_t size;
        int firstKept;  // first tail field (93 to 110) that keeps the changed value
    };
    // 1362: ends after field 92. 1366: after 93. 1395: inside the group 103 to
    // 105, whose first colour it holds whole. 1418: inside field 110.
    for (const Case& c : {Case{1362, 93}, Case{1366, 94}, Case{1395, 104}, Case{1418, 110}, Case{1419, 111}}) {
        SCOPED_TRACE(c.size);
        // Only the first c.size bytes of the defaults are written.
        WriteAll(dir_ / kBreadthSettingsFileName, Bytes(full.begin(), full.begin() + long(c.size)));
        // s starts with the changed tail, so any field the short file does not hold whole keeps
        // its changed value.
        const BreadthSettings changed = ChangedTail();
        BreadthSettings s = changed;
        ASSERT_TRUE(ReadBreadthSettings(base_.c_str(), &s));
        const BreadthSettings defaults;
        // Field by field: from the file (the defaults) before firstKept, kept after.
        auto expect = [&](int field, auto got, auto fromFile, auto kept) {
            EXPECT_EQ(got, field < c.firstKept ? fromFile : kept) << "field " << field;
        };
        expect(93, s.volumeOnPriceColor, defaults.volumeOnPriceColor, changed.volumeOnPriceColor);
        expect(94, s.volumeOnPriceOn, defaults.volumeOnPriceOn, changed.volumeOnPriceOn);
        expect(101, s.autoJpegMinutes, defaults.autoJpegMinutes, changed.autoJpegMinutes);
        expect(103, s.dataBoxBackColor, defaults.dataBoxBackColor, changed.dataBoxBackColor);
        expect(104, s.dataBoxForeColor, defaults.dataBoxForeColor, changed.dataBoxForeColor);
        expect(106, s.dataBoxFontSize, defaults.dataBoxFontSize, changed.dataBoxFontSize);
        expect(109, s.legendY, defaults.legendY, changed.legendY);
        expect(110, s.autoLimitAmount, defaults.autoLimitAmount, changed.autoLimitAmount);
    }
    // A file that does not open changes nothing.
    fs::remove(dir_ / kBreadthSettingsFileName);
    // With the file removed, the read fails and leaves the 250 set by ChangedTail.
    BreadthSettings s = ChangedTail();
    EXPECT_FALSE(ReadBreadthSettings(base_.c_str(), &s));
    EXPECT_EQ(s.autoLimitAmount, 250);
}

TEST(BreadthSettingsClamp, ValuesFromADamagedFileAreHeldToWhatTheDialogsAccept) {
    BreadthSettings s;
    s.barsHeld = 0;
    s.barsShown = 99999;
    s.workingInterval = 1000;  // the daily model is shown by the selector, never by the interval
    s.modelSelector = 17;
    s.movingAveragePeriod = -3;
    s.penStyle = 9;
    s.barWidth = 0;
    s.volumeWidth = -7;
    s.dataBoxFontSize = 0;
    s.spreadRequired = 0;
    s.compressRequired = 5000;
    s.weightUpLimit = 0;
    s.weightDownLimit = 1 << 30;
    s.scpLow = -1;
    s.crossUpper1 = -4;
    s.crossLower2 = 9;
    s.autoLimitAmount = -1;
    s.legendX = 5000;
    s.volumeOnPriceBins = 0;
    s.volumeOnPriceSegments = 2;
    s.autoJpegMinutes = 7;
    // A NaN scaler is replaced by 0.85, the default of field 23.
    s.priceScaler = std::numeric_limits<float>::quiet_NaN();
    s.volumeScaler = 3.0f;
    s.gridOn = 9;
    s.signalMode = 200;
    s.unusedFlag51 = 0x77;  // not used: passes through
    // The folder text fills its whole buffer with no terminator, and the clamp ends it with a '\0'
    // in the last char.
    std::memset(s.jpegFolder, 'x', sizeof s.jpegFolder);
    ClampBreadthSettings(&s);
    EXPECT_EQ(s.barsHeld, 64);
    EXPECT_EQ(s.barsShown, 64);
    EXPECT_EQ(s.workingInterval, 30);
    EXPECT_EQ(s.modelSelector, kShowSecondary);
    EXPECT_EQ(s.movingAveragePeriod, 1);
    EXPECT_EQ(s.penStyle, 2);
    EXPECT_EQ(s.barWidth, 1);
    EXPECT_EQ(s.volumeWidth, 1);
    EXPECT_EQ(s.dataBoxFontSize, 8);
    EXPECT_EQ(s.spreadRequired, 10);
    EXPECT_EQ(s.compressRequired, 1000);
    EXPECT_EQ(s.weightUpLimit, 10);
    EXPECT_EQ(s.weightDownLimit, 10000);
    EXPECT_EQ(s.scpLow, 10);
    EXPECT_EQ(s.crossUpper1, 0);
    EXPECT_EQ(s.crossLower2, 0);
    EXPECT_EQ(s.autoLimitAmount, 0);
    EXPECT_EQ(s.legendX, 3000);
    EXPECT_EQ(s.volumeOnPriceBins, 2);
    EXPECT_EQ(s.volumeOnPriceSegments, 11);
    EXPECT_EQ(s.autoJpegMinutes, 1);
    EXPECT_EQ(s.priceScaler, 0.85f);
    EXPECT_EQ(s.volumeScaler, 1.0f);
    EXPECT_EQ(s.gridOn, 1);
    EXPECT_EQ(s.signalMode, 1);
    EXPECT_EQ(s.unusedFlag51, 0x77);
    EXPECT_EQ(s.jpegFolder[kBreadthJpegFolderChars - 1], '\0');

    // Sound values stay as they are.
    BreadthSettings sound;
    // Equal encodings before and after show that the clamp changed no encoded field of a sound
    // record.
    sound.workingInterval = 390;
    sound.barsShown = 2500;
    const Bytes before = Encoded(sound);
    ClampBreadthSettings(&sound);
    EXPECT_EQ(Encoded(sound), before);
}

// A symbol file is the 1419-byte settings image followed by 25 entries of 104 bytes, 1419 + 2600 =
// 4019. Within an entry, the first bar sits at +16 and the last index at +48, as little-endian
// 32-bit values.
TEST_F(BreadthSettingsFiles, TheSymbolFileHoldsTheSettingsAndTheTwentyFiveTrendLineEntries) {
    std::vector<TrendlineEntry> lines(kTrendlineCount);
    ClearTrendlines(lines.data(), kTrendlineCount);
    lines[0].lastIndex = 1;
    lines[0].bar1 = 10;
    lines[1].bar1 = 20;
    lines[24].bar1 = 99;
    BreadthSettings s;
    s.barsShown = 200;
    // The colon in ES:F becomes an underscore in the file name ES_F.set.
    ASSERT_TRUE(WriteBreadthSymbolSettings(base_.c_str(), "ES:F", s, lines.data()));
    const fs::path file = dir_ / kBreadthSymbolSettingsFolder / "ES_F.set";
    const Bytes bytes = ReadAll(file);
    ASSERT_EQ(bytes.size(), 4019u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 1419), Encoded(s));
    EXPECT_EQ(le::GetI32(&bytes[1419 + 16]), 10);             // entry 0, first bar
    EXPECT_EQ(le::GetI32(&bytes[1419 + 48]), 1);              // entry 0, last index
    EXPECT_EQ(le::GetI32(&bytes[1419 + 24 * 104 + 16]), 99);  // entry 24

    struct Case {
        size_t size;
        int entries;
    };
    // Whole file; settings only; cut inside entry 2 (entries 0 and 1 read).
    for (const Case& c : {Case{4019, 25}, Case{1419, 0}, Case{1419 + 2 * 104 + 50, 2}}) {
        SCOPED_TRACE(c.size);
        WriteAll(file, Bytes(bytes.begin(), bytes.begin() + long(c.size)));
        std::vector<TrendlineEntry> table(kTrendlineCount);
        ClearTrendlines(table.data(), kTrendlineCount);
        // Entries the read does not reach keep -5 in bar1 and -1 in entry 0's last index.
        for (TrendlineEntry& e : table) e.bar1 = -5;  // marks what was not read
        table[0].lastIndex = -1;
        BreadthSettings read;
        int entries = -1;
        char path[kMaxPathChars];
        ASSERT_TRUE(BuildBreadthSymbolSettingsPath(base_.c_str(), "ES:F", path, sizeof path));
        ASSERT_TRUE(ReadBreadthSymbolSettingsFile(path, &read, table.data(), &entries));
        EXPECT_EQ(read.barsShown, 200);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(table[0].bar1, c.entries > 0 ? 10 : -5);
        EXPECT_EQ(table[0].lastIndex, c.entries > 0 ? 1 : -1);
        // A read entry 2 has bar1 0, since the written table was cleared there.
        EXPECT_EQ(table[2].bar1, c.entries > 2 ? 0 : -5);
        EXPECT_EQ(table[24].bar1, c.entries == 25 ? 99 : -5);
    }

    // A symbol without a file changes nothing at all.
    BreadthSettings kept;
    kept.barsShown = 77;
    std::vector<TrendlineEntry> table(kTrendlineCount);
    table[3].bar1 = 42;
    // With no file, the read returns false and leaves both the settings and the table untouched.
    // The name ".." is refused the same way.
    EXPECT_FALSE(ReadBreadthSymbolSettings(base_.c_str(), "QQQ", &kept, table.data()));
    EXPECT_EQ(kept.barsShown, 77);
    EXPECT_EQ(table[3].bar1, 42);
    EXPECT_FALSE(ReadBreadthSymbolSettings(base_.c_str(), "..", &kept, table.data()));
}

TEST_F(BreadthSettingsFiles, TheWindowPositionIsKeptPerSymbolWhateverTheInterval) {
    char path[kMaxPathChars];
    ASSERT_TRUE(BuildBreadthWindowPositionPath(base_.c_str(), "BRK:B", path, sizeof path));
    // The path is the base folder, the position folder, a separator, and the symbol with its colon
    // made an underscore, plus .dspos.
    EXPECT_EQ(std::string(path), base_ + kBreadthWindowPositionFolder + kPathSeparator + "BRK_B.dspos");
    WindowPositionValues v;
    v.normalLeft = 11;
    v.normalTop = 22;
    v.normalRight = 871;
    v.normalBottom = 622;
    v.showCmd = 1;
    ASSERT_TRUE(WriteBreadthWindowPosition(base_.c_str(), "SPY", v));
    WindowPositionValues back;
    ASSERT_TRUE(ReadBreadthWindowPosition(base_.c_str(), "SPY", &back));
    EXPECT_EQ(back.normalRight, 871);
    EXPECT_EQ(back.showCmd, 1);
    // No symbol shown: no file is named, so none is written.
    EXPECT_FALSE(WriteBreadthWindowPosition(base_.c_str(), "", v));
    // An empty symbol names no file, so none called .dspos appears.
    EXPECT_FALSE(fs::exists(fs::path(kBreadthWindowPositionFolder) / ".dspos"));
    // QQQ was never written, so its read fails.
    EXPECT_FALSE(ReadBreadthWindowPosition(base_.c_str(), "QQQ", &back));
}

// A file dialog may change the current folder while the program runs: every
// folder and file still goes to the base folder, none to the current one.
TEST_F(BreadthSettingsFiles, FoldersAndFilesGoToTheBaseFolderWhateverTheCurrentFolder) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    // From here on, the current folder is a subfolder that must stay empty.
    fs::current_path(elsewhere);
    ASSERT_TRUE(CreateBreadthFolders(base_.c_str()));
    WindowPositionValues v;
    v.normalRight = 500;
    ASSERT_TRUE(WriteBreadthWindowPosition(base_.c_str(), "SPY", v));
    ASSERT_TRUE(WriteBreadthSettings(base_.c_str(), BreadthSettings{}));
    for (const char* folder : {kBreadthLimitsFolder, kBreadthWindowPositionFolder, kBreadthSymbolSettingsFolder,
                               kBreadthTrendlineFolder})
        EXPECT_TRUE(fs::is_directory(dir_ / folder)) << folder;
    EXPECT_TRUE(fs::exists(dir_ / kBreadthWindowPositionFolder / "SPY.dspos"));
    EXPECT_TRUE(fs::exists(dir_ / kBreadthSettingsFileName));

    // The other files of the client: each is written (or named, where only
    // the Windows side writes it) with the current folder elsewhere, and must
    // land in the base folder.
    char path[kMaxPathChars];
    // StandIn writes one byte at the path it is given, so the test can check where that path
    // points.
    const auto StandIn = [](const char* at) {
        WriteAll(at, Bytes{'x'});
        return true;
    };
    TrendlineSet lines;
    lines.table = AllocTrendlines(kTrendlineCount);
    struct Row {
        std::string file;  // below the base folder
        std::function<bool()> write;
    };
    // Each row pairs a file name below the base folder with the call that writes it. The
    // trend-line save writes for real, while the login and burst-location rows only build their
    // paths.
    const Row rows[] = {
        {std::string(kBreadthTrendlineFolder) + "/SPY-30",
         [&] { return SaveBreadthTrendlines(lines, base_.c_str(), "SPY", "30"); }},
        {kLoginFileName, [&] { return BuildLoginFilePath(base_.c_str(), path, sizeof path) && StandIn(path); }},
        {kBurstLocationFile,
         [&] { return BuildBurstLocationPath(base_.c_str(), path, sizeof path) && StandIn(path); }},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(r.write()) << r.file;
        EXPECT_TRUE(fs::exists(dir_ / r.file)) << r.file;
    }
    // An empty subfolder shows that nothing went to the current folder.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}
