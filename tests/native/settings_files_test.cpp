// The trade-flow settings files against hand-made bytes: every expected byte
// comes from the offset tables below, never from the codec under test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "alerts.h"
#include "burst_day_files.h"
#include "byte_order.h"
#include "file_image.h"
#include "file_names.h"
#include "login_file.h"
#include "settings.h"
#include "settings_files.h"
#include "trendlines.h"
#include "window_position.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// The SettingsFile of a program that never read one.
std::vector<Row> DefaultRows() {
    return {
        {1, 0, kU32, 400, 0},
        {2, 4, kU8, 0, 0},
        {3, 5, kU8, 1, 0},
        {4, 6, kU8, 1, 0},
        {5, 7, kU32, Rgb3(0, 0, 0), 0},
        {6, 11, kU32, Rgb3(0, 0, 0), 0},
        {7, 15, kU32, Rgb3(68, 68, 68), 0},
        {8, 19, kU32, Rgb3(255, 255, 255), 0},
        {9, 23, kU32, Rgb3(127, 0, 0), 0},
        {10, 27, kU32, Rgb3(255, 255, 255), 0},
        {11, 31, kU32, Rgb3(0, 0, 255), 0},
        {12, 35, kU32, Rgb3(255, 255, 0), 0},
        {13, 39, kU32, Rgb3(255, 255, 255), 0},
        {14, 43, kU32, Rgb3(0, 128, 0), 0},
        {15, 47, kU32, Rgb3(255, 255, 255), 0},
        {16, 51, kU32, Rgb3(255, 255, 0), 0},
        {17, 55, kU32, Rgb3(0, 255, 255), 0},
        {18, 59, kU32, Rgb3(128, 128, 128), 0},
        {19, 63, kU32, Rgb3(255, 0, 255), 0},
        {20, 67, kU32, Rgb3(255, 255, 255), 0},
        {21, 71, kF32, 0.7f, 0},
        {22, 75, kF32, 0.1f, 0},
        {23, 79, kU32, Rgb3(0, 255, 0), 0},
        {24, 83, kU32, Rgb3(255, 0, 255), 0},
        {25, 87, kU32, Rgb3(255, 255, 0), 0},
        {26, 91, kU32, Rgb3(128, 128, 128), 0},
        {27, 95, kU32, Rgb3(0, 255, 0), 0},
        {28, 99, kReserved8, 1, 0},
        {29, 100, kU32, Rgb3(0, 255, 0), 0},
        {30, 104, kF32, 2.0f, 0},
        {31, 108, kU32, 0, 0},
        {32, 112, kReserved32, 1, 0},
        {33, 116, kReserved8, 1, 0},
        {34, 117, kU8, 1, 0},
        {35, 118, kReserved8, 1, 0},
        {36, 119, kU32, 50, 0},
        {37, 123, kU32, 5, 0},
        {38, 127, kU32, 3, 0},
        {39, 131, kU32, 3, 0},
        {40, 135, kReserved32, 1, 0},
        {41, 139, kU32, 2500, 0},
        {42, 143, kU32, Rgb3(255, 0, 255), 0},
        {43, 147, kU32, Rgb3(255, 255, 0), 0},
        {44, 151, kU32, Rgb3(0, 255, 255), 0},
        {45, 155, kU32, 10, 0},
        {46, 159, kU32, 21, 0},
        {47, 163, kU8, 2, 0},
        {48, 164, kU8, 1, 0},
        {49, 165, kReserved8, 1, 0},
        {50, 166, kReserved8, 1, 0},
        {51, 167, kU8, 0, 0},
        {52, 168, kU8, 0, 0},
        {53, 169, kZeros, 0, 1064},
        {54, 1233, kF64, 50000, 0},
        {55, 1241, kU32, Rgb3(0, 255, 0), 0},
        {56, 1245, kU32, Rgb3(255, 0, 0), 0},
        {57, 1249, kReserved32, 1, 0},
        {58, 1253, kReserved8, 1, 0},
        {59, 1254, kU32, Rgb3(182, 182, 182), 0},
        {60, 1258, kU8, 1, 0},
        {61, 1259, kU32, 101, 0},
        {62, 1263, kU8, 0, 0},
        {63, 1264, kU32, 101, 0},
        {64, 1268, kU8, 0, 0},
        {65, 1269, kU32, Rgb3(50, 50, 50), 0},
        {66, 1273, kU32, Rgb3(255, 255, 255), 0},
        {67, 1277, kU32, Rgb3(255, 255, 255), 0},
        {68, 1281, kU32, 15, 0},
        {69, 1285, kU8, 0, 0},
        {70, 1286, kU32, Rgb3(255, 255, 255), 0},
        {71, 1290, kU32, Rgb3(200, 200, 200), 0},
        {72, 1294, kU32, Rgb3(180, 0, 0), 0},
        {73, 1298, kU32, Rgb3(255, 0, 0), 0},
        {74, 1302, kF64, 0, 0},
    };
}

// Every field (reserved ones excepted) with a value of its own: the field
// number plus 1000 for numbers, and valid in-range values where the reader
// holds values to a range. Reserved fields hold 0x5A, which must not survive.
std::vector<Row> DistinctRows() {
    std::vector<Row> rows = DefaultRows();
    for (Row& r : rows) {
        switch (r.kind) {
        case kU8:
            r.value = 1;  // flags
            break;
        case kU32:
            r.value = 0x10000 * r.field + 0x0A0B;
            break;
        case kF32:
            r.value = 0.25f + r.field / 1024.0f;
            break;
        case kF64:
            r.value = 1000.5 + r.field;
            break;
        case kReserved8:
        case kReserved32:
            r.value = 0x5A;
            break;
        case kZeros:
            break;
        }
    }
    auto set = [&rows](int field, double v) {
        for (Row& r : rows) {
            if (r.field == field) r.value = v;
        }
    };
    set(1, 333);    // bars shown
    set(31, 2);     // pen style
    set(34, 0x44);  // not used: passes through
    set(36, 21);    // moving-average length
    set(41, 1500);  // bars held
    set(47, 4);     // display mode
    set(52, 0x55);  // not used: passes through
    set(61, 77);    // bins in use
    set(63, 51);    // segments
    set(64, 2);     // trade filter
    set(68, 19);    // data-box font size
    return rows;
}

// The distinct values set directly on a record, to compare with the rows.
TradeflowSettings DistinctRecord() {
    TradeflowSettings s;
    uint32_t* colours[] = {&s.graphBackColor,  &s.stripBackColor,      &s.stripFieldBackColor, &s.stripFieldTextColor,
                           &s.unusedColor9,    &s.stripLabelTextColor, &s.priceBarColor,       &s.priceCloseColor,
                           &s.unusedColor13,   &s.volumeColor,         &s.timeTextColor,       &s.gridColor,
                           &s.legendTextColor, &s.separatorColor,      &s.crosshairColor,      &s.trendlineColor};
    for (int i = 0; i < 16; ++i) *colours[i] = 0x10000u * uint32_t(5 + i) + 0x0A0B;
    auto c = [](int field) { return 0x10000u * uint32_t(field) + 0x0A0B; };
    auto f = [](int field) { return 0.25f + field / 1024.0f; };
    s.barsShown = 333;
    s.gridOn = s.flowBarsOn = s.separatorsOn = 1;
    s.priceScaler = f(21);
    s.volumeScaler = f(22);
    s.movingAverageColor = c(23);
    s.unusedColor24 = c(24);
    s.unusedColor25 = c(25);
    s.unusedColor26 = c(26);
    s.unusedColor27 = c(27);
    s.unusedColor29 = c(29);
    const float f30 = f(30);
    std::memcpy(s.unusedField30, &f30, 4);  // the test host is little-endian too
    s.penStyle = 2;
    s.unusedFlag34 = 0x44;
    s.movingAverageLength = 21;
    s.unusedInt37 = int32_t(c(37));
    s.unusedInt38 = int32_t(c(38));
    s.unusedInt39 = int32_t(c(39));
    s.barsHeld = 1500;
    s.sumbrookLineColor = c(42);
    s.modeLine2Color = c(43);
    s.modeLine3Color = c(44);
    s.unusedInt45 = int32_t(c(45));
    s.unusedInt46 = int32_t(c(46));
    s.displayMode = 4;
    s.sumbrookLineOn = 1;
    s.flipColors = 1;
    s.unusedFlag52 = 0x55;
    s.chartSpikeCutoff = 1054.5;
    s.upVolumeColor = c(55);
    s.downVolumeColor = c(56);
    s.volumeOnPriceColor = c(59);
    s.volumeOnPriceOn = 1;
    s.volumeOnPriceBins = 77;
    s.absolutePricing = 1;
    s.volumeOnPriceSegments = 51;
    s.tradeFilter = 2;
    s.dataBoxBackColor = c(65);
    s.dataBoxForeColor = c(66);
    s.dataBoxTextColor = c(67);
    s.dataBoxFontSize = 19;
    s.dataBoxFlat = 1;
    s.burstLowColor = c(70);
    s.burstModerateColor = c(71);
    s.burstHighColor = c(72);
    s.burstCapperColor = c(73);
    s.burstSpikeCutoff = 1074.5;
    return s;
}

// Encodes into a buffer of kSettingsFileBytes, so each test compares a full image against the
// 1310-byte images built from the rows, without touching the disk.
Bytes Encoded(const TradeflowSettings& s) {
    Bytes b(kSettingsFileBytes);
    EncodeSettingsFile(s, b.data());
    return b;
}

// Each test runs in a fresh folder that holds the program's sub-folders, as
// the main window creates them at start-up.
class SettingsFiles : public ::testing::Test {
protected:
    // The tests name files relative to the current folder (ReadAll(kSettingsFileName),
    // directory_iterator(".")), so they rely on folder_ having been entered; base_ ends in the
    // separator so that file and folder names can be appended to it directly.
    void SetUp() override {
        fs::create_directories(dir_ / kSymbolSettingsFolder);
        fs::create_directories(dir_ / kWindowPositionFolder);
        base_ = dir_.string() + kPathSeparator;
    }
    const char* base() const { return base_.c_str(); }
    // Relative to the current folder, which is the base folder unless a test moves away; the
    // symbol name goes in as given, so callers pass the already-mapped name (BRK_B for BRK:B).
    static fs::path SymbolFile(const std::string& name) { return fs::path(kSymbolSettingsFolder) / (name + "_QV.set"); }
    // The folder is named after the running test, so each test gets a folder of its own.
    TempFolder folder_{std::string("pvlk_settings_") + ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                       TempFolder::Enter::kYes};
    // A reference into folder_, valid only because folder_ is declared, and so constructed, before
    // it; swapping the two declarations would bind dir_ to an unbuilt object.
    const fs::path& dir_ = folder_.path();
    std::string base_;
    // The settings the files are read into and written from, and the hooks of
    // the symbol settings (none unless a test installs its own).
    TradeflowSettings settings_;
    SymbolSettingsHooks noHooks_;
    // Starts at the empty hooks; tests that need to see the flat trend-line table point it at a
    // FlatHooks local, which lives until the test ends.
    SymbolSettingsHooks* hooks_ = &noHooks_;
};

// A default-constructed record must write exactly the image of DefaultRows, byte for byte.
TEST_F(SettingsFiles, DefaultsWriteTheGoldenFile) {
    ASSERT_TRUE(WriteSettings(base(), settings_));
    const Bytes file = ReadAll(kSettingsFileName);
    ASSERT_EQ(file.size(), 1310u);
    EXPECT_EQ(file, Image(DefaultRows(), 1310));
    // Only the target is left in the folder: the temporary file was renamed.
    int entries = 0;
    // Only regular files count, so the two sub-folders made in SetUp do not; a leftover temporary
    // file would make the count 2.
    for (const auto& e : fs::directory_iterator(".")) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// Compares the codec with the hand-made image of DistinctRows both ways: encoding DistinctRecord,
// and decoding the image and encoding again.
TEST_F(SettingsFiles, EveryFieldAtItsOffsetAndReservedWrittenAsOne) {
    const Bytes distinct = Image(DistinctRows(), 1310);
    // Writing: reserved fields come out as 1, everything else as set.
    Bytes expected = distinct;
    // The writer puts 1 in every reserved field, so the expected image has a single byte 1 for an
    // 8-bit one and the little-endian word 1 (01 00 00 00) for a 32-bit one, in place of the 0x5A.
    for (const Row& r : DistinctRows()) {
        if (r.kind == kReserved8) expected[r.offset] = 1;
        if (r.kind == kReserved32) le::PutU32(&expected[r.offset], 1);
    }
    TradeflowSettings record = DistinctRecord();
    std::strcpy(record.jpegFolder, "C:\\pics");
    // Eight bytes: the seven characters C, :, \, p, i, c, s and the terminating zero, placed at
    // 169 where field 53's run of zeros starts.
    std::memcpy(&expected[169], "C:\\pics", 8);
    EXPECT_EQ(Encoded(record), expected);

    // Reading the file (reserved fields 0x5A) gives the record back, and
    // writing it again gives 1 in every reserved field.
    Bytes file = distinct;
    std::memcpy(&file[169], "C:\\pics", 8);
    // Here the reserved fields still hold 0x5A; the reader must take the other fields and ignore
    // these.
    WriteAll(kSettingsFileName, file);
    ASSERT_TRUE(ReadSettings(base(), &settings_));
    EXPECT_EQ(settings_.barsShown, 333);
    EXPECT_EQ(settings_.barsHeld, 1500);
    EXPECT_EQ(settings_.displayMode, 4);
    EXPECT_EQ(settings_.unusedFlag34, 0x44);
    EXPECT_EQ(settings_.unusedFlag52, 0x55);
    EXPECT_STREQ(settings_.jpegFolder, "C:\\pics");
    EXPECT_EQ(settings_.burstSpikeCutoff, 1074.5);
    // Encoding what was read must give the same bytes as encoding the hand-built record, with the
    // 0x5A gone and 1 in each reserved field.
    EXPECT_EQ(Encoded(settings_), expected);
}

// A file cut short at each size keeps the fields it does not hold whole.
TEST_F(SettingsFiles, TruncatedFilesKeepTheFieldsTheyDoNotHold) {
    // For each size, a field must come back with its distinct value only if all of its bytes lie
    // inside the cut file; otherwise it keeps the default value of the fresh record.
    const std::vector<Row> rows = DistinctRows();
    const Bytes distinct = Image(rows, 1310);
    const Bytes defaults = Image(DefaultRows(), 1310);
    // Inside field 1; inside field 29; the old 58-field file; inside field 59;
    // inside the group 65 to 67 (65 whole, 66 cut); after 69; inside 74.
    for (size_t size : {size_t(0), size_t(3), size_t(102), size_t(1254), size_t(1257), size_t(1275), size_t(1286),
                        size_t(1309), size_t(1310)}) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        TradeflowSettings s;
        // Decodes straight from the buffer with a length, so a cut file needs no separate copy.
        DecodeSettingsFile(distinct.data(), size, &s);
        const Bytes got = Encoded(s);
        for (const Row& r : rows) {
            // Reserved fields always come out as 1, whatever was read, so they say nothing about
            // truncation.
            if (r.kind == kReserved8 || r.kind == kReserved32) continue;
            // A field is held only when its last byte is inside the file; for example, at size
            // 1257, field 59 spans 1254 to 1257 (end 1258 > 1257), so its default is expected,
            // while field 58 at 1253 (end 1254) is held.
            const bool held = r.offset + WidthOf(r) <= size;
            const Bytes& want = held ? distinct : defaults;
            for (size_t i = r.offset; i < r.offset + WidthOf(r); ++i) {
                ASSERT_EQ(got[i], want[i]) << "field " << r.field << (held ? " (held)" : " (not held)");
            }
        }
    }
}

TEST_F(SettingsFiles, OldFileOf1254BytesLeavesTheTailAtItsValues) {
    Bytes file = Image(DistinctRows(), 1310);
    // 1254 bytes end just after field 58, the single byte at 1253, so fields 59 to 74 are missing.
    file.resize(1254);
    WriteAll(kSettingsFileName, file);
    // A value set before the read must survive, which shows the reader leaves a missing field
    // alone rather than resetting it to its default.
    settings_.dataBoxFontSize = 30;  // a value of this run, not the default
    ASSERT_TRUE(ReadSettings(base(), &settings_));
    EXPECT_EQ(settings_.barsShown, 333);
    EXPECT_EQ(settings_.upVolumeColor, 0x10000u * 55 + 0x0A0B);
    // Field 59 falls outside the cut file, so it keeps the default colour (182, 182, 182) from
    // DefaultRows.
    EXPECT_EQ(settings_.volumeOnPriceColor, Rgb(182, 182, 182));
    EXPECT_EQ(settings_.volumeOnPriceBins, 101);
    EXPECT_EQ(settings_.dataBoxFontSize, 30);
    // Field 74's default in DefaultRows is 0.
    EXPECT_EQ(settings_.burstSpikeCutoff, 0.0);
}

TEST_F(SettingsFiles, MissingFileChangesNothing) {
    settings_.barsShown = 125;
    // The read reports failure and changes nothing in the record.
    EXPECT_FALSE(ReadSettings(base(), &settings_));
    EXPECT_EQ(settings_.barsShown, 125);
}

// Each case writes the default image with one field changed (and field 41, bars held, set when
// barsHeld is not 0), then checks the value the reader holds it to.
TEST_F(SettingsFiles, HostileValuesAreHeldToTheDialogRanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int field;
        double stored;
        double expected;
        int barsHeld;  // field 41 of the same file
    };
    // Taken together, the cases show that bars shown is held between 25 and bars held (2000 with
    // 300 held gives 300); that bars shown is held at 2500 even when 5000 are held; and that NaN
    // falls back to the field's default while infinity is held to the top of its range.
    const Case cases[] = {
        {"bars held below 25", 41, 0, 25, 0},
        {"bars held huge", 41, 2000000000, 20000, 0},
        {"bars shown above bars held", 1, 2000, 300, 300},
        {"bars shown above the dialog's 2500", 1, 9000, 2500, 5000},
        {"bars shown negative", 1, -7, 25, 2500},
        {"moving-average length 0", 36, 0, 1, 2500},
        {"bins in use 1", 61, 1, 2, 2500},
        {"bins in use negative", 61, -50, 2, 2500},
        {"bins in use huge", 61, 1e9, 2500, 2500},
        {"segments 0", 63, 0, 11, 2500},
        {"segments huge", 63, 70000, 1001, 2500},
        {"display mode 0", 47, 0, 1, 2500},
        {"display mode 9", 47, 9, 5, 2500},
        {"trade filter 7", 64, 7, 2, 2500},
        {"pen style negative", 31, -3, 0, 2500},
        {"pen style 5", 31, 5, 2, 2500},
        {"data-box font size 0", 68, 0, 8, 2500},
        {"data-box font size beyond bars held", 68, 100000, 2500, 2500},
        {"grid flag 7", 2, 7, 1, 2500},
        {"price scaler NaN", 21, nan, 0.7f, 2500},
        {"price scaler negative", 21, -1, 0, 2500},
        {"volume scaler 5", 22, 5, 1, 2500},
        {"chart cut-off negative", 54, -5, 0, 2500},
        {"chart cut-off NaN", 54, nan, 50000, 2500},
        {"chart cut-off infinite", 54, inf, 10000000, 2500},
        {"burst cut-off huge", 74, 1e9, 10000, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows = DefaultRows();
        for (Row& r : rows) {
            if (r.field == c.field) r.value = c.stored;
            // Applied after the case's own field, so a case about field 41 passes 0 here and keeps
            // its own stored value.
            if (r.field == 41 && c.barsHeld != 0) r.value = c.barsHeld;
        }
        // Signed numbers go in as their two's complement bits.
        for (Row& r : rows) {
            // A negative number goes into the u32 row as its 32-bit pattern, e.g. -7 becomes
            // 4294967289 (0xFFFFFFF9), so the reader sees the bits a signed field would hold.
            if (r.kind == kU32 && r.value < 0) r.value = double(uint32_t(int32_t(r.value)));
            // Keeps an 8-bit row within one byte before Image writes it.
            if (r.kind == kU8 && r.value > 255) r.value = 255;
        }
        WriteAll(kSettingsFileName, Image(rows, 1310));
        // Each case starts from a fresh record, so a value clamped in one case cannot leak into
        // the next.
        settings_ = TradeflowSettings();
        ASSERT_TRUE(ReadSettings(base(), &settings_));
        const TradeflowSettings& s = settings_;
        double got = 0;
        // Maps each field number used in the cases to its member; a new case with another field
        // needs a branch here, or the test fails.
        switch (c.field) {
        case 1:
            got = s.barsShown;
            break;
        case 2:
            got = s.gridOn;
            break;
        case 21:
            got = s.priceScaler;
            break;
        case 22:
            got = s.volumeScaler;
            break;
        case 31:
            got = s.penStyle;
            break;
        case 36:
            got = s.movingAverageLength;
            break;
        case 41:
            got = s.barsHeld;
            break;
        case 47:
            got = s.displayMode;
            break;
        case 54:
            got = s.chartSpikeCutoff;
            break;
        case 61:
            got = s.volumeOnPriceBins;
            break;
        case 63:
            got = s.volumeOnPriceSegments;
            break;
        case 64:
            got = s.tradeFilter;
            break;
        case 68:
            got = s.dataBoxFontSize;
            break;
        case 74:
            got = s.burstSpikeCutoff;
            break;
        default:
            FAIL() << "no accessor for field " << c.field;
        }
        // Exact comparison; for the NaN price scaler, the expected 0.7f widens to the same double
        // as the float member, so equality holds.
        EXPECT_EQ(got, c.expected);
    }
}

// Field 53 is filled with 1064 letters and no zero; the reader keeps 1063 and puts the terminator
// in the last byte.
TEST_F(SettingsFiles, JpegFolderIsTerminatedAtItsLastByte) {
    Bytes file = Image(DefaultRows(), 1310);
    std::memset(&file[169], 'A', 1064);
    WriteAll(kSettingsFileName, file);
    ASSERT_TRUE(ReadSettings(base(), &settings_));
    EXPECT_EQ(std::strlen(settings_.jpegFolder), 1063u);
}

// The symbol file: fields 1 to 64, the flat trend-line table, the burst colours
// and the burst cut-off; no data-box fields.
struct FlatHooks : SymbolSettingsHooks {
    // Filled with i * 7 + 3 (mod 256), i.e. 3, 10, 17 and so on, a pattern that shows a shift or a
    // cut anywhere in the table.
    uint8_t stored[kFlatTrendlineTableBytes];
    std::vector<Bytes> loaded;
    int applied = 0;
    // The writer asks for the table to put in the file, and the reader hands a table back; each
    // copy is kept so a test can count the loads and check the bytes.
    void StoreFlatTrendlines(uint8_t* t) override { std::memcpy(t, stored, kFlatTrendlineTableBytes); }
    void LoadFlatTrendlines(const uint8_t* t) override { loaded.emplace_back(t, t + kFlatTrendlineTableBytes); }
    // Counts each time the reader reports the settings applied, whether they came from the symbol
    // file or not.
    void SettingsApplied() override { ++applied; }
    FlatHooks() {
        for (size_t i = 0; i < kFlatTrendlineTableBytes; ++i) stored[i] = uint8_t(i * 7 + 3);
    }
};

// Expected layout: the first 1269 bytes of the settings image (fields 1 to 64), then the flat
// trend-line table, then the four colours of fields 70 to 73 and the f64 of field 74, for 1697
// bytes in all.
TEST_F(SettingsFiles, SymbolFileLayout) {
    FlatHooks hooks;
    hooks_ = &hooks;
    settings_ = DistinctRecord();
    ASSERT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "IBM"));
    const Bytes file = ReadAll(SymbolFile("IBM"));
    ASSERT_EQ(file.size(), 1697u);

    Bytes expected = Image(DistinctRows(), 1310);
    for (const Row& r : DistinctRows()) {
        if (r.kind == kReserved8) expected[r.offset] = 1;
        if (r.kind == kReserved32) le::PutU32(&expected[r.offset], 1);
    }
    expected.resize(1269);  // fields 1 to 64
    expected.insert(expected.end(), hooks.stored, hooks.stored + kFlatTrendlineTableBytes);
    // 1673 - 1269 gives a flat table of 404 bytes.
    ASSERT_EQ(expected.size(), 1673u);
    expected.resize(1697);
    // Fields 70 to 73 at 1673, 1677, 1681 and 1685, holding the same 0x10000 * field + 0x0A0B
    // values as in DistinctRecord.
    for (int i = 0; i < 4; ++i) le::PutU32(&expected[1673 + 4 * i], 0x10000u * (70 + i) + 0x0A0B);
    // Field 74 at 1689; 1689 + 8 = 1697.
    le::PutF64(&expected[1689], 1074.5);
    EXPECT_EQ(file, expected);
}

TEST_F(SettingsFiles, ReadingASymbolLeavesTheDataBoxAndLoadsFlatLines) {
    FlatHooks hooks;
    hooks_ = &hooks;
    settings_ = DistinctRecord();
    ASSERT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "BRK:B"));
    // The colon in the symbol becomes an underscore in the file name.
    EXPECT_TRUE(fs::exists(SymbolFile("BRK_B")));

    settings_ = TradeflowSettings();
    // Set before the read: the symbol file has no data-box fields, so these must be kept as they
    // are.
    settings_.dataBoxFontSize = 40;
    settings_.dataBoxBackColor = Rgb(1, 2, 3);
    // The last argument is false: no command-line mode, so the file's mode and filter are taken.
    ASSERT_TRUE(ReadSymbolSettings(base(), &settings_, *hooks_, "BRK:B", false));
    EXPECT_EQ(settings_.barsShown, 333);
    EXPECT_EQ(settings_.displayMode, 4);
    EXPECT_EQ(settings_.tradeFilter, 2);
    EXPECT_EQ(settings_.burstCapperColor, 0x10000u * 73 + 0x0A0B);
    EXPECT_EQ(settings_.burstSpikeCutoff, 1074.5);
    EXPECT_EQ(settings_.dataBoxFontSize, 40);
    EXPECT_EQ(settings_.dataBoxBackColor, Rgb(1, 2, 3));
    // Reading the symbol file hands back the table it holds exactly once, and reports the settings
    // applied once.
    ASSERT_EQ(hooks.loaded.size(), 1u);
    EXPECT_EQ(hooks.loaded[0], Bytes(hooks.stored, hooks.stored + kFlatTrendlineTableBytes));
    EXPECT_EQ(hooks.applied, 1);
}

TEST_F(SettingsFiles, CommandLineModeAndFilterStayUntilTheFirstReRequest) {
    FlatHooks hooks;
    hooks_ = &hooks;
    TradeflowSettings stored;
    stored.displayMode = 2;
    stored.tradeFilter = 1;
    stored.barsShown = 250;
    // Writes the symbol file directly, with the table bytes given, bypassing the hooks.
    ASSERT_TRUE(WriteSymbolSettingsFile(SymbolFile("SPY").string().c_str(), stored, hooks.stored));
    TradeflowSettings defaults;
    defaults.displayMode = 3;
    defaults.tradeFilter = 2;
    // A bare name, which lands in the base folder because that is the current folder here.
    ASSERT_TRUE(WriteSettingsFile(kSettingsFileName, defaults));

    // Command line: mode 0 (out of the file range, kept as given), filter 0.
    settings_.displayMode = 0;
    settings_.tradeFilter = 0;
    // With the flag true and a symbol file present, the file's mode 2 and filter 1 do not replace
    // the values already set, while the rest, such as bars shown 250, is read.
    EXPECT_TRUE(ReadSymbolSettings(base(), &settings_, *hooks_, "SPY", true));
    EXPECT_EQ(settings_.displayMode, 0);
    EXPECT_EQ(settings_.tradeFilter, 0);
    EXPECT_EQ(settings_.barsShown, 250);

    // A symbol without its own file: the SettingsFile replaces both.
    EXPECT_FALSE(ReadSymbolSettings(base(), &settings_, *hooks_, "QQQ", true));
    EXPECT_EQ(settings_.displayMode, 3);
    EXPECT_EQ(settings_.tradeFilter, 2);
    // Both reads report the settings applied, but only the read of the SPY file loads a table.
    EXPECT_EQ(hooks.applied, 2);
    EXPECT_EQ(hooks.loaded.size(), 1u);
}

TEST_F(SettingsFiles, SymbolFileCutInsideTheFlatTable) {
    FlatHooks hooks;
    hooks_ = &hooks;
    settings_ = DistinctRecord();
    ASSERT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "MSFT"));
    Bytes file = ReadAll(SymbolFile("MSFT"));
    // 1500 lies inside the table, which spans 1269 to 1672, so fields 1 to 64 are whole while the
    // table and the burst fields are not.
    file.resize(1500);
    WriteAll(SymbolFile("MSFT"), file);

    settings_ = TradeflowSettings();
    ASSERT_TRUE(ReadSymbolSettings(base(), &settings_, *hooks_, "MSFT", false));
    EXPECT_EQ(settings_.tradeFilter, 2);  // field 64, the last one held
    // A cut table is not handed to the hooks at all; the burst fields keep their defaults, and the
    // settings are still reported applied once.
    EXPECT_TRUE(hooks.loaded.empty());
    EXPECT_EQ(settings_.burstLowColor, Rgb(255, 255, 255));
    EXPECT_EQ(settings_.burstSpikeCutoff, 0.0);
    EXPECT_EQ(hooks.applied, 1);
}

TEST_F(SettingsFiles, NoSymbolNamesAFileOutsideItsFolder) {
    // The SettingsFile is written first so that its bytes can be compared after the symbol writes,
    // and so that a refused symbol has a file to fall back to.
    WriteSettingsFile(kSettingsFileName, TradeflowSettings());
    const Bytes before = ReadAll(kSettingsFileName);
    // ".." and the empty name are refused outright.
    EXPECT_FALSE(WriteSymbolSettings(base(), settings_, *hooks_, ".."));
    EXPECT_FALSE(WriteSymbolSettings(base(), settings_, *hooks_, ""));
    // Names holding a slash or a backslash are accepted, but the separator becomes an underscore,
    // so the file stays in the symbol folder and the SettingsFile is untouched.
    EXPECT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "../PVLK_QV.set"));
    EXPECT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "..\\x"));
    EXPECT_EQ(ReadAll(kSettingsFileName), before);
    // SymbolFile adds "_QV.set" again, so these are the mapped names plus the suffix.
    EXPECT_TRUE(fs::exists(SymbolFile(".._PVLK_QV.set")));
    EXPECT_TRUE(fs::exists(SymbolFile(".._x")));
    // A refused symbol reads the SettingsFile instead.
    settings_.barsShown = 125;
    // A refused symbol still reads the SettingsFile: bars shown goes from 125 to the 400 written
    // by the default record.
    EXPECT_FALSE(ReadSymbolSettings(base(), &settings_, *hooks_, "..", false));
    EXPECT_EQ(settings_.barsShown, 400);

    char path[kMaxPathChars];
    // A 300-character symbol makes the path too long; the call fails and leaves an empty string in
    // the buffer.
    EXPECT_FALSE(BuildSymbolSettingsPath(base(), std::string(300, 'A').c_str(), path, sizeof path));
    EXPECT_STREQ(path, "");
    ASSERT_TRUE(BuildWindowPositionPath(base(), "ES:1", 1000, path, sizeof path));
    // The window-position path joins the mapped symbol and the number with underscores under
    // SumbrWinPos: ES:1 with 1000 gives ES_1_1000.dspos.
    EXPECT_EQ(std::string(path), base_ + "SumbrWinPos" + kPathSeparator + "ES_1_1000.dspos");
}

TEST(WindowPositionLine, ElevenNumbersOrNothing) {
    struct Case {
        const char* line;
        bool ok;
    };
    // The cases show that a line must begin with eleven integers separated by commas, with blanks
    // allowed before a number but not before a comma; anything after the eleventh is ignored, and
    // a number beyond 32 bits makes the line fail.
    const Case cases[] = {
        {"0,44,-1,-1,-32000,-32000,700,10,960,20,1\n", true},
        {" 0, 44, -1,-1,-32000,-32000,700,10,960,20,1", true},  // blanks before numbers
        {"0,44,-1,-1,-32000,-32000,700,10,960,20,1,99 trailing", true},
        {"0,44,-1,-1,-32000,-32000,700,10,960,20\n", false},  // ten numbers
        {"0,44,-1,-1,-32000,-32000,700,10,960,20,", false},
        {"0 ,44,-1,-1,-32000,-32000,700,10,960,20,1", false},  // blank before ","
        {"0;44;-1;-1;-32000;-32000;700;10;960;20;1", false},
        {"0,44,-1,-1,-32000,-32000,700,10,960,20,99999999999", false},  // beyond 32 bits
        {"", false},
        {"x", false},
    };
    for (const Case& c : cases) {
        WindowPositionValues v;
        // A sentinel: a failed parse must leave the values as they were, so flags still reads
        // 1234.
        v.flags = 1234;
        EXPECT_EQ(ParseWindowPositionLine(c.line, &v), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(v.flags, 0);
            EXPECT_EQ(v.length, 44);
            EXPECT_EQ(v.minX, -32000);
            EXPECT_EQ(v.normalBottom, 700);
            EXPECT_EQ(v.normalLeft, 10);
            EXPECT_EQ(v.normalRight, 960);
            EXPECT_EQ(v.normalTop, 20);
            EXPECT_EQ(v.showCmd, 1);
        } else {
            EXPECT_EQ(v.flags, 1234) << c.line;
        }
    }
}

// A file dialog may change the current folder while the program runs: the
// settings files still go to (and come from) the base folder.
TEST_F(SettingsFiles, SettingsFilesGoToTheBaseFolderWhateverTheCurrentFolder) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere / kSymbolSettingsFolder);
    // Moves the current folder away from the base folder, as a file dialog might.
    fs::current_path(elsewhere);
    settings_.barsShown = 321;
    ASSERT_TRUE(WriteSettings(base(), settings_));
    ASSERT_TRUE(WriteSymbolSettings(base(), settings_, *hooks_, "SPY"));
    EXPECT_TRUE(fs::exists(dir_ / kSettingsFileName));
    EXPECT_TRUE(fs::exists(dir_ / kSymbolSettingsFolder / "SPY_QV.set"));
    // Nothing may land in the copy of the symbol folder under the new current folder.
    EXPECT_TRUE(fs::is_empty(elsewhere / kSymbolSettingsFolder));
    EXPECT_FALSE(fs::exists(elsewhere / kSettingsFileName));
    TradeflowSettings read;
    ASSERT_TRUE(ReadSettings(base(), &read));
    EXPECT_EQ(read.barsShown, 321);
    char path[kMaxPathChars];
    ASSERT_TRUE(BuildWindowPositionPath(base(), "SPY", 5, path, sizeof path));
    EXPECT_EQ(fs::path(path).parent_path(), dir_ / kWindowPositionFolder);

    // The other files of the client: each is written (or named, where only
    // the Windows side writes it) with the current folder elsewhere, and must
    // land in the base folder. The folders exist on both sides, so a file
    // named from the current folder would be written there and show.
    const auto StandIn = [](const char* at) {
        WriteAll(at, Bytes{'x'});
        return true;
    };
    TradeflowFeed feed;
    TradeflowAlerts alerts;
    TradeflowTrendlines lines;
    lines.table = AllocTrendlines(kTrendlineCount);
    struct Row {
        const char* file;  // below the base folder
        std::function<bool()> write;
    };
    const Row rows[] = {
        {"Alerts/SPY.txt", [&] { return WriteAlerts(feed, alerts, "SPY", base()); }},
        {"Alerts/default_alerts.txt", [&] { return WriteAlerts(feed, alerts, kDefaultAlertsName, base()); }},
        {"Limits/SPY.txt", [&] { return WriteLimitsFile(feed, alerts, "SPY", base()); }},
        {"Trendlines/SPY-5", [&] { return SaveTrendlines(lines, base(), "SPY", "5"); }},
        {kLoginFileName, [&] { return BuildLoginFilePath(base(), path, sizeof path) && StandIn(path); }},
        {kBurstLocationFile, [&] { return BuildBurstLocationPath(base(), path, sizeof path) && StandIn(path); }},
    };
    // The same folders exist under both roots, so a write through a relative path would succeed
    // there instead of failing, and the checks below would catch it.
    for (const char* folder : {kAlertsFolder, kLimitsFolder, kTrendlineFolder}) {
        fs::create_directories(dir_ / folder);
        fs::create_directories(elsewhere / folder);
    }
    // Each file must appear below the base folder and not below the current folder.
    for (const Row& r : rows) {
        ASSERT_TRUE(r.write()) << r.file;
        EXPECT_TRUE(fs::exists(dir_ / r.file)) << r.file;
        EXPECT_FALSE(fs::exists(elsewhere / r.file)) << r.file;
    }
    // And they are read from there.
    EXPECT_TRUE(ReadAlerts(feed, alerts, "SPY", base()));
    EXPECT_TRUE(ReadLimitsFile(feed, alerts, "SPY", base()));
    EXPECT_TRUE(LoadTrendlines(feed, lines, base(), "SPY", "5", nullptr));
}

TEST_F(SettingsFiles, WindowPositionFileRoundTripAndShortFiles) {
    char path[kMaxPathChars];
    ASSERT_TRUE(BuildWindowPositionPath(base(), "IBM", 5, path, sizeof path));
    WindowPositionValues v;
    v.flags = 2;
    v.maxX = -1;
    v.maxY = -8;
    v.minX = -32000;
    v.minY = -32000;
    v.normalBottom = 667;
    v.normalLeft = 300;
    v.normalRight = 1253;
    v.normalTop = 0;
    v.showCmd = 3;
    // length is never set here, yet the line written has 44 as its second number.
    ASSERT_TRUE(WriteWindowPositionFile(path, v));
    std::string text;
    {
        const Bytes b = ReadAll(path);
        text.assign(b.begin(), b.end());
    }
#if defined(_WIN32)
    // On Windows the line ends in CR LF, elsewhere in LF alone.
    EXPECT_EQ(text, "2,44,-1,-8,-32000,-32000,667,300,1253,0,3\r\n");
#else
    EXPECT_EQ(text, "2,44,-1,-8,-32000,-32000,667,300,1253,0,3\n");
#endif
    WindowPositionValues back;
    ASSERT_TRUE(ReadWindowPositionFile(path, &back));
    EXPECT_EQ(back.normalRight, 1253);
    EXPECT_EQ(back.showCmd, 3);

    // Three bytes with only two numbers: the read fails and leaves back as it was.
    WriteAll(path, Bytes{'1', ',', '2'});
    back.flags = 77;
    EXPECT_FALSE(ReadWindowPositionFile(path, &back));
    EXPECT_EQ(back.flags, 77);
    // An over-long line is refused, not cut.
    std::string longLine = "0,44,-1,-1,-32000,-32000,700,10,960,20,1" + std::string(400, ' ') + "\n";
    WriteAll(path, Bytes(longLine.begin(), longLine.end()));
    EXPECT_FALSE(ReadWindowPositionFile(path, &back));
    // A file that does not exist is a plain failure.
    EXPECT_FALSE(ReadWindowPositionFile("SumbrWinPos/none.dspos", &back));
}

TEST_F(SettingsFiles, ListReaderRecord) {
    // 228 bytes with the pattern i ^ 0x5C, then left at 104 and top at 108, as signed
    // little-endian 32-bit values.
    Bytes file(228);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i ^ 0x5C);
    le::PutI32(&file[104], -120);
    le::PutI32(&file[108], 345);
    WriteAll(kListReaderFileName, file);
    ListReaderSettings r;
    ASSERT_TRUE(ReadListReaderSettings(kListReaderFileName, &r));
    EXPECT_EQ(r.left, -120);
    EXPECT_EQ(r.top, 345);
    // Writing the record must give back all 228 bytes, so the bytes around left and top pass
    // through unchanged.
    ASSERT_TRUE(WriteListReaderSettings("copy.set", r));
    EXPECT_EQ(ReadAll("copy.set"), file);

    // Cut inside the top: left is taken, top keeps its value.
    file.resize(110);
    WriteAll(kListReaderFileName, file);
    ListReaderSettings s;
    s.top = 9;
    // A cut file still reads successfully: the whole fields are taken, and top keeps the 9 set
    // before the read.
    ASSERT_TRUE(ReadListReaderSettings(kListReaderFileName, &s));
    EXPECT_EQ(s.left, -120);
    EXPECT_EQ(s.top, 9);
    EXPECT_FALSE(ReadListReaderSettings("missing.set", &s));
}

}  // namespace
