// Limit alarms on the signal weight: which weights fire, the resets with their
// data-window lines, the auto-reset around model 1's newest weight (and nothing
// read while no model is loaded), the 2180-byte LimitsFile with and without
// its amount, and what PLIMSETDIALOG2's OK and Cancel take and leave.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alarm_record_bytes.h"
#include "breadth_outputs.h"
#include "breadth_feed_fixture.h"
#include "file_bytes.h"
#include "limit_alarms.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The alarms take out in their initializer, so out must stay declared first; members initialise in
// declaration order.
struct Limits {
    RecordedOutputs out;
    BreadthLimitAlarms alarms{out};

    // Writes one slot's sound path, level, use and loop flags straight into the limits. The "%s"
    // form cuts a path longer than the field.
    void Set(int slot, double level, uint8_t use, const char* path = "", uint8_t loop = 0) {
        AlarmRecord& r = alarms.limits().limits[slot];
        std::snprintf(r.path, sizeof r.path, "%s", path);
        r.level = level;
        r.use = use;
        r.loop = loop;
    }
    // word1 is the slot's fired flag as these tests read it: 1 once the level is reached, 0 after
    // a reset.
    int32_t Fired(int slot) { return alarms.limits().limits[slot].word1; }
};

// The level bytes RecordBytes places in the up and down records of the file tests.
const uint8_t k500[8] = {0, 0, 0, 0, 0, 0x40, 0x7F, 0x40};
const uint8_t kMinus500[8] = {0, 0, 0, 0, 0, 0x40, 0x7F, 0xC0};

// A base folder with its VeltrLimits folder, removed after the test.
class LimitsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(base_ / "VeltrLimits");
        // BuildBreadthLimitsPath appends VeltrLimits directly to the base, as "base/VeltrLimits"
        // shows below, so the base must end in a separator.
        l.alarms.SetBaseFolder((base_.string() + kPathSeparator).c_str());
    }
    fs::path File(const char* name) { return base_ / "VeltrLimits" / name; }

    // Named after the running test, so each test gets its own folder. base_ binds to folder_'s
    // path and l comes after both, so the declaration order here is what makes them valid in
    // SetUp.
    TempFolder folder_{std::string("breadth_limits_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& base_ = folder_.path();
    Limits l;
};

// Model 0's newest bar carries the weight A - B; the advance and decline sets
// count as loaded.
void LoadWeight(BreadthFeedFixture& f, double a, double b) {
    const int n = f.records.model[0].barCount;
    f.records.model[0].inputA[n - 1] = a;
    f.records.model[0].inputB[n - 1] = b;
    // Without adLoaded, CheckShownModel and AutoResetLimits read nothing, as the no-model test
    // shows.
    f.feed.adLoaded = 1;
}

}  // namespace

// Trace of the steps: 480 stays under 500, and 510 fires the up limit once. 520 adds no second
// alert. -499 is still above -500, while -500 itself fires the down limit, so reaching a level
// counts and -900 adds nothing more. The last fired slot (down) is what PlayLastLimitAlert plays,
// and its loop flag adds kSoundLoop.
TEST(BreadthLimits, EachLimitAlertsOnceUntilTheLimitsAreReset) {
    Limits l;
    l.Set(kLimitUp, 500, 1, "up.wav");
    l.Set(kLimitDown, -500, 1, "down.wav", 1);
    struct Step {
        double weight;
        int alerts;  // so far
        int32_t upFired, downFired;
    } steps[] = {{480, 0, 0, 0}, {510, 1, 1, 0}, {520, 1, 1, 0}, {-499, 1, 1, 0}, {-500, 2, 1, 1}, {-900, 2, 1, 1}};
    for (const Step& s : steps) {
        l.alarms.CheckLimitAlarms(s.weight);
        EXPECT_EQ(l.out.alerts, s.alerts) << s.weight;
        EXPECT_EQ(l.Fired(kLimitUp), s.upFired) << s.weight;
        EXPECT_EQ(l.Fired(kLimitDown), s.downFired) << s.weight;
    }
    // The alert names the down limit, whose sound loops.
    l.alarms.PlayLastLimitAlert();
    EXPECT_EQ(l.out.sounds, std::vector<std::string>{"down.wav"});
    EXPECT_EQ(l.out.soundFlags, std::vector<unsigned>{kSoundFileName | kSoundAsync | kSoundNoDefault | kSoundLoop});

    // The reset writes its data-window line, plays "stop" and clears both fired flags. A weight of
    // exactly 500 then fires up again, and limitSlot follows it; up has no loop flag.
    l.alarms.ResetLimits();
    EXPECT_EQ(l.out.lines, std::vector<std::string>{"SWEIGHT LIMITS RESET"});
    EXPECT_EQ(l.out.sounds.back(), "stop");
    l.alarms.CheckLimitAlarms(500);
    EXPECT_EQ(l.out.alerts, 3);
    EXPECT_EQ(l.alarms.limits().limitSlot, kLimitUp);
    l.alarms.PlayLastLimitAlert();
    EXPECT_EQ(l.out.sounds.back(), "up.wav");
    EXPECT_EQ(l.out.soundFlags.back(), unsigned(kSoundFileName | kSoundAsync | kSoundNoDefault));
}

// Untouched slots have level 0 and use 0, so 120 marks only up as fired, with no alert. A weight
// of exactly 0 reaches both levels and marks both.
TEST(BreadthLimits, LevelsOfZeroAreLiveAndASilentLimitIsStillMarkedFired) {
    Limits l;
    l.alarms.CheckLimitAlarms(120);
    EXPECT_EQ(l.Fired(kLimitUp), 1);
    EXPECT_EQ(l.Fired(kLimitDown), 0);
    EXPECT_EQ(l.out.alerts, 0);

    Limits zero;
    zero.alarms.CheckLimitAlarms(0);
    EXPECT_EQ(zero.Fired(kLimitUp), 1);
    EXPECT_EQ(zero.Fired(kLimitDown), 1);
    // Turning the sound on later does not sound the earlier crossing.
    zero.Set(kLimitUp, 0, 1, "up.wav");
    zero.alarms.CheckLimitAlarms(50);
    EXPECT_EQ(zero.out.alerts, 0);
    // A limit without its sound plays nothing; slots outside 0-1 neither.
    for (int slot : {kLimitDown, -1, 2}) zero.alarms.PlayLimitSound(slot);
    EXPECT_TRUE(zero.out.sounds.empty());
}

TEST(BreadthLimits, AutoResetSetsTheLevelsAroundModelOnesNewestWeight) {
    BreadthFeedFixture f(100, 30, 1);
    // Newest weight 1250 - 1000 = 250. The auto reset puts the levels 100 either way (350 and 150)
    // and clears both fired flags.
    LoadWeight(f, 1250, 1000);
    Limits l;
    l.Set(kLimitUp, 500, 1);
    l.Set(kLimitDown, -500, 1);
    l.alarms.CheckLimitAlarms(600);
    ASSERT_EQ(l.Fired(kLimitUp), 1);
    l.alarms.AutoResetLimits(f.feed);
    EXPECT_EQ(l.alarms.limits().limits[kLimitUp].level, 350);
    EXPECT_EQ(l.alarms.limits().limits[kLimitDown].level, 150);
    EXPECT_EQ(l.Fired(kLimitUp), 0);
    EXPECT_EQ(l.Fired(kLimitDown), 0);
    EXPECT_EQ(l.out.lines, std::vector<std::string>{"SWEIGHT LIMITS AUTO RESET"});
    EXPECT_EQ(l.out.sounds, std::vector<std::string>{"stop"});
    // The shown model's newest weight drives the check.
    EXPECT_TRUE(l.alarms.CheckShownModel(f.feed, 0));
    EXPECT_EQ(l.Fired(kLimitDown), 0);
    LoadWeight(f, 1400, 1000);
    EXPECT_TRUE(l.alarms.CheckShownModel(f.feed, 0));
    EXPECT_EQ(l.out.alerts, 2);  // one before the reset, one at 400
}

TEST(BreadthLimits, NothingIsReadOrFiredWhileNoModelIsLoaded) {
    Limits l;
    // Levels of -100 up and 100 down would fire on almost any weight, so any read of the records
    // would show as an alert.
    l.Set(kLimitUp, -100, 1);
    l.Set(kLimitDown, 100, 1);
    // No records at all, then records whose advance and decline sets are not
    // loaded (their weights are zeros, not data).
    BreadthFeed empty;
    // One feed claims loaded sets but holds no records; the other has records but adLoaded left at
    // 0. Both must refuse every model index.
    empty.adLoaded = 1;
    BreadthFeedFixture allocated(100, 30, 1);
    for (BreadthFeed* feed : {&empty, &allocated.feed}) {
        EXPECT_FALSE(l.alarms.CheckShownModel(*feed, 0));
        EXPECT_FALSE(l.alarms.CheckShownModel(*feed, 1));
        EXPECT_FALSE(l.alarms.CheckShownModel(*feed, 2));
        l.alarms.AutoResetLimits(*feed);
    }
    EXPECT_EQ(l.out.alerts, 0);
    EXPECT_EQ(l.Fired(kLimitUp), 0);
    EXPECT_EQ(l.alarms.limits().limits[kLimitUp].level, -100);  // kept
    EXPECT_EQ(l.alarms.limits().limits[kLimitDown].level, 100);
    // AutoResetLimits still writes its line once per feed, so there are two lines, yet it leaves
    // the levels as they were.
    EXPECT_EQ(l.out.lines.size(), 2u);  // the auto-reset lines, nothing else
}

TEST_F(LimitsFiles, TheFileIsBothRecordsThenTheAmount) {
    l.Set(kLimitUp, 500, 1, "C:\\w\\up.wav", 1);
    l.Set(kLimitDown, -500, 0);
    l.alarms.limits().limits[kLimitUp].word1 = 1;
    l.alarms.limits().autoLimitAmount = 250;
    // The colon in the symbol becomes an underscore in the file name.
    ASSERT_TRUE(l.alarms.WriteLimitsFile("BRK:B"));
    Bytes expected = RecordBytes("C:\\w\\up.wav", 1, 1, 0, k500, 1, 0);
    const Bytes down = RecordBytes("", 0, 0, 0, kMinus500, 0, 0);
    expected.insert(expected.end(), down.begin(), down.end());
    for (uint8_t b : {0xFA, 0x00, 0x00, 0x00}) expected.push_back(b);
    const Bytes file = ReadAll(File("BRK_B.txt"));
    // 2180 = two 1088-byte records plus the four amount bytes.
    ASSERT_EQ(file.size(), 2180u);
    EXPECT_EQ(file, expected);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(base_ / "VeltrLimits"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"BRK_B.txt"});  // no temporary file left

    Limits read;
    read.alarms.SetBaseFolder(l.alarms.baseFolder());
    // The down slot is marked fired beforehand to show that reading a file clears both fired
    // flags.
    read.alarms.limits().limits[kLimitDown].word1 = 1;
    ASSERT_TRUE(read.alarms.ReadLimitsFile("BRK:B"));
    const BreadthLimits& got = read.alarms.limits();
    EXPECT_STREQ(got.limits[kLimitUp].path, "C:\\w\\up.wav");
    EXPECT_EQ(got.limits[kLimitUp].level, 500);
    EXPECT_EQ(got.limits[kLimitDown].level, -500);
    EXPECT_EQ(got.limits[kLimitUp].word1, 0);  // both start unfired
    EXPECT_EQ(got.limits[kLimitDown].word1, 0);
    EXPECT_EQ(got.autoLimitAmount, 250);
}

TEST_F(LimitsFiles, AmountIsReadOnlyWhenTheFileHoldsItAndHeldToItsRange) {
    // Both records are shared by all cases; only the bytes after 2176 vary.
    Bytes pair = RecordBytes("up.wav", 0, 1, 0, k500, 0, 0);
    const Bytes down = RecordBytes("down.wav", 0, 1, 0, kMinus500, 0, 0);
    pair.insert(pair.end(), down.begin(), down.end());
    struct Case {
        Bytes tail;
        int32_t amount;
    } cases[] = {
        {{}, 77},                           // 2176 bytes: the amount stays
        {{0x10, 0x27}, 77},                 // cut inside the amount
        {{0x20, 0x4E, 0x00, 0x00}, 10000},  // 20000
        {{0xFB, 0xFF, 0xFF, 0xFF}, 0},      // -5
        {{0x64, 0x00, 0x00, 0x00, 0x99}, 100},
    };
    for (const Case& c : cases) {
        Bytes file = pair;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        WriteAll(File("SPY.txt"), file);
        // Reset to 77 before each read, so the cases that keep the amount are visible. The
        // expectations hold a stored amount between 0 and 10000, and bytes past the amount are
        // ignored.
        l.alarms.limits().autoLimitAmount = 77;
        ASSERT_TRUE(l.alarms.ReadLimitsFile("SPY"));
        EXPECT_EQ(l.alarms.limits().autoLimitAmount, c.amount) << c.tail.size();
        EXPECT_STREQ(l.alarms.limits().limits[kLimitDown].path, "down.wav");
    }
}

TEST_F(LimitsFiles, AShortFileResetsTheSlotsItDoesNotHoldInsteadOfKeepingThePreviousSymbols) {
    const Bytes up = RecordBytes("up.wav", 0, 1, 0, k500, 0, 0);
    struct Row {
        size_t size;
        bool upHeld;
    };
    // Sizes 0 and 1000 are shorter than one 1088-byte record, so the up slot is reset. 1088 and
    // 2000 hold the whole up record, but neither holds the 2176 bytes the down record needs.
    for (const Row& row : {Row{0, false}, Row{1000, false}, Row{1088, true}, Row{2000, true}}) {
        SCOPED_TRACE(row.size);
        Bytes file = up;
        // Cuts the up record to the row size, then pads with zeros, so the 2000-byte file is the
        // up record followed by zeros.
        file.resize(row.size > up.size() ? up.size() : row.size);
        file.resize(row.size, 0);
        WriteAll(File("QQQ.txt"), file);
        // Fills both slots with another symbol's values before each read, so any value the read
        // fails to replace would show.
        l.Set(kLimitUp, 450, 1, "spy_up.wav", 1);
        l.Set(kLimitDown, -500, 1, "spy_down.wav", 1);
        l.alarms.limits().limits[kLimitDown].word1 = 1;
        ASSERT_TRUE(l.alarms.ReadLimitsFile("QQQ"));
        const AlarmRecord& u = l.alarms.limits().limits[kLimitUp];
        EXPECT_STREQ(u.path, row.upHeld ? "up.wav" : "");
        EXPECT_EQ(u.level, row.upHeld ? 500.0 : 0.0);
        EXPECT_EQ(u.use, row.upHeld ? 1 : 0);
        EXPECT_EQ(u.loop, 0);
        const AlarmRecord& d = l.alarms.limits().limits[kLimitDown];
        EXPECT_STREQ(d.path, "");
        EXPECT_EQ(d.level, 0.0);
        EXPECT_EQ(d.use, 0);
        EXPECT_EQ(d.loop, 0);
        EXPECT_EQ(l.Fired(kLimitUp), 0);
        EXPECT_EQ(l.Fired(kLimitDown), 0);
        // The next save writes the new symbol's state, not the previous one's.
        ASSERT_TRUE(l.alarms.WriteLimitsFile("QQQ"));
        const Bytes saved = ReadAll(File("QQQ.txt"));
        ASSERT_EQ(saved.size(), 2180u);
        // The down slot was reset, so the second record is written back as all zero bytes.
        EXPECT_EQ(Bytes(saved.begin() + 1088, saved.begin() + 2176), Bytes(1088, 0));
    }
}

TEST_F(LimitsFiles, AMissingFileOrARefusedSymbolLeavesBothLimitsZeroAndFired) {
    // A missing file, an empty name, ".." and a name climbing out of the folder are all refused.
    for (const char* symbol : {"QQQ", "", "..", "A/../../x"}) {
        l.Set(kLimitUp, 500, 1, "up.wav");
        l.alarms.limits().autoLimitAmount = 321;
        EXPECT_FALSE(l.alarms.ReadLimitsFile(symbol)) << symbol;
        // A refused read zeroes the up slot and marks both slots fired, so nothing alerts until a
        // reset; the amount is kept.
        EXPECT_EQ(l.alarms.limits().limits[kLimitUp].level, 0) << symbol;
        EXPECT_EQ(l.alarms.limits().limits[kLimitUp].use, 0) << symbol;
        EXPECT_EQ(l.Fired(kLimitUp), 1) << symbol;
        EXPECT_EQ(l.Fired(kLimitDown), 1) << symbol;
        EXPECT_EQ(l.alarms.limits().autoLimitAmount, 321) << symbol;
    }
    EXPECT_FALSE(l.alarms.WriteLimitsFile(""));
    EXPECT_FALSE(l.alarms.WriteLimitsFile(".."));
    char path[kMaxPathChars];
    // Backslashes in the symbol become underscores, so the name stays inside VeltrLimits.
    ASSERT_TRUE(BuildBreadthLimitsPath("base/", "..\\..\\CON", path, sizeof path));
    EXPECT_EQ(std::string(path), std::string("base/VeltrLimits") + kPathSeparator + ".._.._CON.txt");
    // A 300-character base does not fit a kMaxPathChars buffer, so the call returns false and
    // empties the buffer.
    EXPECT_FALSE(BuildBreadthLimitsPath(std::string(300, 'b').c_str(), "SPY", path, sizeof path));
    EXPECT_EQ(path[0], '\0');
}

TEST(BreadthLimitDialog, OkTakesPathsLevelsAndAmountAndAFiredLimitStaysFired) {
    Limits l;
    l.Set(kLimitUp, 500, 1, "up.wav");
    l.Set(kLimitDown, -500, 1, "down.wav");
    // The snapshot taken at dialog start is what CancelLimitDialog brings back.
    const LimitDialogKept kept = BeginLimitDialog(l.alarms.limits());
    // The up limit fires while the dialog is open.
    l.alarms.CheckLimitAlarms(600);
    ASSERT_EQ(l.out.alerts, 1);

    const std::string longPath(1100, 'p');
    struct Case {
        const char* level;
        double taken;
    } levels[] = {{"520", 520}, {"20000", 0}, {"", 0}, {"-10000", -10000}, {"12abc", 12}};
    for (const Case& c : levels) {
        // The arguments are the two paths, the two levels, then the amount. The 1100-character
        // path is cut to kAlarmPathMaxChars.
        TakeLimitDialog(&l.alarms.limits(), {{longPath.c_str(), "down2.wav"}, {c.level, "-450"}, "250"});
        EXPECT_EQ(l.alarms.limits().limits[kLimitUp].level, c.taken) << c.level;
    }
    const BreadthLimits& now = l.alarms.limits();
    EXPECT_EQ(std::strlen(now.limits[kLimitUp].path), size_t(kAlarmPathMaxChars));
    EXPECT_STREQ(now.limits[kLimitDown].path, "down2.wav");
    EXPECT_EQ(now.limits[kLimitDown].level, -450);
    EXPECT_EQ(now.limits[kLimitUp].use, 1);  // boxes are not the dialog's OK
    EXPECT_EQ(now.autoLimitAmount, 250);
    // OK keeps the fired flag, so 5000 crosses the new up level without a second alert.
    EXPECT_EQ(now.limits[kLimitUp].word1, 1);  // still fired: no second alert
    l.alarms.CheckLimitAlarms(5000);
    EXPECT_EQ(l.out.alerts, 1);

    // An amount that is empty or out of range keeps the amount.
    for (const char* amount : {"", "10001", "-1"}) {
        TakeLimitDialog(&l.alarms.limits(), {{"", ""}, {"1", "2"}, amount});
        EXPECT_EQ(l.alarms.limits().autoLimitAmount, 250) << amount;
    }

    // Cancel brings back what was typed over, and the fired flag stays.
    l.alarms.limits().limits[kLimitDown].use = 0;
    CancelLimitDialog(&l.alarms.limits(), kept);
    EXPECT_STREQ(now.limits[kLimitUp].path, "up.wav");
    EXPECT_EQ(now.limits[kLimitUp].level, 500);
    EXPECT_EQ(now.limits[kLimitDown].level, -500);
    EXPECT_EQ(now.limits[kLimitDown].use, 1);
    EXPECT_EQ(now.limits[kLimitUp].word1, 1);
    // Cancel also leaves the fired flag, so 600 past the restored 500 level stays silent.
    l.alarms.CheckLimitAlarms(600);
    EXPECT_EQ(l.out.alerts, 1);
}

TEST(BreadthLimitDialog, TheTestButtonPlaysTheStoredPathOnceWhenItIsSet) {
    Limits l;
    // An empty or null path plays nothing; a set path plays once, without the loop flag.
    l.alarms.PlayTestSound("");
    l.alarms.PlayTestSound(nullptr);
    l.alarms.PlayTestSound("x.wav");
    EXPECT_EQ(l.out.sounds, std::vector<std::string>{"x.wav"});
    EXPECT_EQ(l.out.soundFlags, std::vector<unsigned>{kSoundFileName | kSoundAsync | kSoundNoDefault});
}
