// SOUNDSETDIALOG and PLIMSETDIALOG from their real templates, driven through
// their controls, and the alert sounds as PlaySoundA sees them.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tradeflow/alert_dialogs_ids.h"
#include "alert_dialogs.h"
#include "alerts.h"
#include "feed_state.h"
#include "sound.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

// Registers the harness GUI environment with GoogleTest before any test runs; holding the returned
// pointer in a static is what makes the registration happen at load time, and GoogleTest owns and
// deletes the environment.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// One call that reached the play function, kept in call order so a test can check both what was
// played and with which flags.
struct SoundCall {
    std::string sound;  // "(null)" for a stop
    DWORD flags;
};
// Filled by FakePlaySound and cleared in SetUp, so each test sees only its own sounds.
std::vector<SoundCall> g_sounds;

// Stands in for PlaySoundA: it plays nothing, records the call and always reports success. A null
// sound is stored as "(null)" so a stop stays distinct from an empty path, which is stored as "".
BOOL FakePlaySound(const char* sound, DWORD flags) {
    g_sounds.push_back({sound != nullptr ? sound : "(null)", flags});
    return TRUE;
}

// Flags of a single play: the sound names a file, the call returns at once, and a path that cannot
// be played gives silence rather than the system's default sound.
constexpr DWORD kOnce = SND_FILENAME | SND_ASYNC | SND_NODEFAULT;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, so
// comparing against expected bytes fails instead of throwing.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates or creates the file; an empty vector leaves an existing, empty file, which is enough
// for the file picker to accept the name.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Zeroes the whole path buffer first so the bytes after the terminator are zero too; records are
// encoded byte for byte, and the clock-file comparison depends on it. snprintf cuts an overlong
// path to fit. The loop, email and run-time words are left untouched.
void SetRecord(AlarmRecord* r, const char* path, double level, uint8_t use) {
    std::memset(r->path, 0, sizeof r->path);
    std::snprintf(r->path, sizeof r->path, "%s", path);
    r->level = level;
    r->use = use;
}

// The main window as the alerts see it: the symbol shown and the base folder.
class TestHost : public FeatureHost {
public:
    // There is no main window, so the dialogs open with no owner.
    HWND MainWindowHandle() override { return nullptr; }
    const char* CurrentSymbol() override { return symbol; }
    const char* BaseFolder() override { return baseFolder.c_str(); }
    // The symbol names the per-symbol files, Limits/SPY.txt and Alerts/SPY.txt.
    char symbol[32] = "SPY";
    std::string baseFolder;
};

// A folder of its own as the alerts' base folder (not the current one),
// with the program's alerts installed and zeroed, the symbol SPY shown and
// PlaySoundA replaced.
class AlertDialogsTest : public winharness::GuiTest {
protected:
    // The Alerts and Limits folders must exist before a dialog saves into them. The records are
    // zeroed after the base folder is set, then the to-front flags and the clock values are set
    // under the lock; the limit test checks that clockMinutes and estOffset of 3 survive OK. The
    // play function is swapped last, before any test plays a sound.
    void SetUp() override {
        winharness::GuiTest::SetUp();
        fs::create_directories(dir_ / "Alerts");
        fs::create_directories(dir_ / "Limits");
        host_.baseFolder = folder_.base();
        alerts_ = std::make_unique<TradeflowAlertsFeature>(feed_, host_);
        alerts_->alarms().SetBaseFolder(host_.baseFolder.c_str());
        alerts_->ZeroAlarmRecords();
        {
            std::lock_guard<std::mutex> lock(Lock());
            TradeflowAlerts& a = AlertsUnderTest();
            a.spikeToFront = 0;
            a.limitToFront = 0;
            a.clockMinutes = 3;
            a.estOffset = 3;
        }
        g_sounds.clear();
        alerts_->waves().SetPlayFunction(FakePlaySound);
    }
    // Drops the feature before the GUI base class tears down, so it is gone before the harness
    // environment is undone.
    void TearDown() override {
        alerts_.reset();
        winharness::GuiTest::TearDown();
    }
    // The feed's record lock; the dialogs change records while they are open, so every test access
    // to them takes this lock.
    std::mutex& Lock() { return feed_.recordLock; }
    TradeflowAlerts& AlertsUnderTest() { return alerts_->alarms().alerts(); }
    INT_PTR ShowLimitSettings(HWND owner) { return alerts_->ShowLimitSettings(owner); }
    INT_PTR ShowSpikeAlertSettings(HWND owner) { return alerts_->ShowSpikeAlertSettings(owner); }
    bool ReadClockAlert() { return alerts_->alarms().ReadClockAlert(); }
    void PlayLastSpikeAlert() { alerts_->PlayLastSpikeAlert(); }
    void PlayLastLimitAlert() { alerts_->PlayLastLimitAlert(); }
    void ArmClockAlert() { alerts_->ArmClockAlert(); }
    void StopSounds() { alerts_->StopSounds(); }

    // Named after the running test, so each test gets a folder of its own. folder_ is declared
    // before dir_, which binds to it, and feed_ and host_ before alerts_, which is built from them
    // and therefore destroyed before them.
    TempFolder folder_{"pvlk_alerts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    const fs::path& dir_ = folder_.path();
    TradeflowFeed feed_;
    TestHost host_;
    std::unique_ptr<TradeflowAlertsFeature> alerts_;
};

}  // namespace

// --- PLIMSETDIALOG -------------------------------------------------------------------

TEST_F(AlertDialogsTest, LimitOkWritesTheLimitsAndLeavesTheClockFileByteIdentical) {
    // A clock file as another run left it, run-time words and all.
    AlarmRecord clock = {};
    // Nonzero run-time words make any re-encoding of the clock record show up in the byte
    // comparison below.
    SetRecord(&clock, "C:\\sounds\\clock.wav", 5.0, 1);
    clock.loop = 1;
    clock.email = 1;  // "Check Timer"
    clock.word1 = 17;
    clock.word2 = 23;
    // Encoded into a buffer of exactly the clock file's size, then read back through the feature
    // so the dialog starts from this file.
    std::vector<uint8_t> original(kClockAlertFileBytes);
    EncodeAlarmRecord(clock, original.data());
    WriteAll(dir_ / "PVLK_EST.dat", original);
    ASSERT_TRUE(ReadClockAlert());
    ArmClockAlert();  // as the main window does at start
    {
        std::lock_guard<std::mutex> lock(Lock());
        SetRecord(&AlertsUnderTest().limits[kLimitUp], "up.wav", 101.5, 1);
        AlertsUnderTest().limits[kLimitUp].word1 = 1;  // fired: OK does not re-arm it
    }

    // Each Expect callback runs against the next dialog whose title matches; clicking OK inside it
    // ends the modal loop.
    DialogDriver driver;
    driver.Expect("Limit Settings", [](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_PLIMSET_UP_PATH), "up.wav");
        EXPECT_EQ(d.ItemText(IDC_PLIMSET_UP_PRICE), "101.50");
        EXPECT_EQ(d.ItemText(IDC_PLIMSET_DOWN_PRICE), "0.00");
        EXPECT_TRUE(d.IsChecked(IDC_PLIMSET_UP_USE));
        EXPECT_FALSE(d.IsChecked(IDC_PLIMSET_DOWN_USE));
        // The clock-synch group is not shown.
        EXPECT_FALSE(IsWindowVisible(d.Item(IDC_PLIMSET_CLOCK_PATH)));
        EXPECT_EQ(d.ItemText(IDC_PLIMSET_CLOCK_PATH), "");
        EXPECT_TRUE(d.SetItemText(IDC_PLIMSET_DOWN_PRICE, "95.25"));
        EXPECT_TRUE(d.SetItemText(IDC_PLIMSET_DOWN_PATH, "down.wav"));
        EXPECT_TRUE(d.SetCheck(IDC_PLIMSET_DOWN_USE, true));
        EXPECT_TRUE(d.SetCheck(IDC_PLIMSET_TO_FRONT, true));
        d.Click(IDOK);
    });
    EXPECT_EQ(ShowLimitSettings(nullptr), IDOK);
    // Exactly one dialog appeared, so no error or confirmation box was raised.
    ASSERT_EQ(driver.Seen().size(), 1u);

    EXPECT_EQ(ReadAll(dir_ / "PVLK_EST.dat"), original);
    {
        std::lock_guard<std::mutex> lock(Lock());
        const TradeflowAlerts& a = AlertsUnderTest();
        EXPECT_STREQ(a.clock.path, "C:\\sounds\\clock.wav");
        EXPECT_EQ(a.clock.level, 5.0);
        EXPECT_EQ(a.clock.email, 1);
        EXPECT_EQ(a.clockMinutes, 3);
        EXPECT_EQ(a.estOffset, 3);
        EXPECT_EQ(a.limits[kLimitDown].level, 95.25);
        EXPECT_STREQ(a.limits[kLimitDown].path, "down.wav");
        EXPECT_EQ(a.limits[kLimitDown].use, 1);
        EXPECT_EQ(a.limits[kLimitUp].word1, 1);
        EXPECT_EQ(a.limitToFront, 1);
    }
    // The limits file has a fixed size; decoding it shows both levels and the to-front flag were
    // written.
    const std::vector<uint8_t> limits = ReadAll(dir_ / "Limits" / "SPY.txt");
    ASSERT_EQ(limits.size(), kLimitsFileBytes);
    TradeflowAlerts back;
    DecodeLimitsFile(limits.data(), limits.size(), &back);
    EXPECT_EQ(back.limits[kLimitUp].level, 101.5);
    EXPECT_EQ(back.limits[kLimitDown].level, 95.25);
    EXPECT_EQ(back.limitToFront, 1);
}

TEST_F(AlertDialogsTest, LimitCancelRestoresTheEditsButNotALimitThatFiredMeanwhile) {
    {
        std::lock_guard<std::mutex> lock(Lock());
        SetRecord(&AlertsUnderTest().limits[kLimitUp], "up.wav", 100.0, 1);
    }
    DialogDriver driver;
    driver.Expect("Limit Settings", [&](Dialog& d) {
        // Check boxes write to the record at once, so Cancel has to restore them from a copy taken
        // when the dialog opened.
        EXPECT_TRUE(d.SetCheck(IDC_PLIMSET_UP_USE, false));
        EXPECT_TRUE(d.SetCheck(IDC_PLIMSET_UP_LOOP, true));
        EXPECT_TRUE(d.SetItemText(IDC_PLIMSET_UP_PRICE, "200"));
        {
            std::lock_guard<std::mutex> lock(Lock());
            EXPECT_EQ(AlertsUnderTest().limits[kLimitUp].use, 0);  // boxes act at once
            AlertsUnderTest().limits[kLimitUp].word1 = 1;          // the price crossed meanwhile
        }
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(ShowLimitSettings(nullptr), IDCANCEL);
    std::lock_guard<std::mutex> lock(Lock());
    const AlarmRecord& up = AlertsUnderTest().limits[kLimitUp];
    EXPECT_EQ(up.use, 1);
    EXPECT_EQ(up.loop, 0);
    EXPECT_EQ(up.level, 100.0);
    EXPECT_EQ(up.word1, 1);  // still fired: Cancel does not sound it again
    // Cancel writes no file.
    EXPECT_FALSE(fs::exists(dir_ / "Limits" / "SPY.txt"));
}

TEST_F(AlertDialogsTest, LimitSaveWritesAndCloses) {
    DialogDriver driver;
    driver.Expect("Limit Settings", [](Dialog& d) {
        // A limit below 1 is stored as 0, which turns it off.
        EXPECT_TRUE(d.SetItemText(IDC_PLIMSET_UP_PRICE, "0.5"));  // below 1: off
        d.Click(IDC_PLIMSET_SAVE);
    });
    EXPECT_EQ(ShowLimitSettings(nullptr), IDOK);
    EXPECT_TRUE(fs::exists(dir_ / "Limits" / "SPY.txt"));
    // Saving the limits does not create the clock file.
    EXPECT_FALSE(fs::exists(dir_ / "PVLK_EST.dat"));
    std::lock_guard<std::mutex> lock(Lock());
    EXPECT_EQ(AlertsUnderTest().limits[kLimitUp].level, 0.0);
}

// --- SOUNDSETDIALOG -----------------------------------------------------------------

TEST_F(AlertDialogsTest, SpikeDialogShowsTheLevelsTakesThresholdsAndSaves) {
    {
        std::lock_guard<std::mutex> lock(Lock());
        // Spike slots run 0 for BUY1 up to 5 for SELL2; SELL1 is slot 4.
        SetRecord(&AlertsUnderTest().spikes[0], "b1.wav", 250, 1);
        SetRecord(&AlertsUnderTest().spikes[5], "s2.wav", 40, 1);
        AlertsUnderTest().spikes[5].loop = 1;
    }
    DialogDriver driver;
    driver.Expect("Sound Alert Settings", [&](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_SOUNDSET_BUY1_PATH), "b1.wav");
        EXPECT_EQ(d.ItemText(IDC_SOUNDSET_BUY1_LEVEL), "250");
        EXPECT_EQ(d.ItemText(IDC_SOUNDSET_SELL2_LEVEL), "40");
        EXPECT_TRUE(d.IsChecked(IDC_SOUNDSET_SELL2_LOOP));
        EXPECT_FALSE(IsWindowVisible(d.Item(IDC_SOUNDSET_BUY1_EMAIL)));
        EXPECT_TRUE(d.SetItemText(IDC_SOUNDSET_BUY1_LEVEL, "300"));
        // A level of 0.5, an empty field and 200000000 all end up as 0, as the checks after OK
        // show.
        EXPECT_TRUE(d.SetItemText(IDC_SOUNDSET_BUY2_LEVEL, "0.5"));
        EXPECT_TRUE(d.SetItemText(IDC_SOUNDSET_SELL2_LEVEL, ""));
        EXPECT_TRUE(d.SetItemText(IDC_SOUNDSET_SELL1_PATH, "s1.wav"));
        EXPECT_TRUE(d.SetItemText(IDC_SOUNDSET_SELL1_LEVEL, "200000000"));  // out of range: off
        // "Save As Default" takes the fields and stays open.
        d.Click(IDC_SOUNDSET_SAVE_DEFAULT);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_TRUE(fs::exists(dir_ / "Alerts" / "default_alerts.txt"));
        d.Click(IDC_SOUNDSET_SAVE_SYMBOL);
        EXPECT_TRUE(fs::exists(dir_ / "Alerts" / "SPY.txt"));
        // "?" plays the stored path once.
        d.Click(IDC_SOUNDSET_BUY1_PLAY);
        // Of the two play buttons only BUY1 has a stored path, so exactly one sound is recorded,
        // with the single-play flags.
        d.Click(IDC_SOUNDSET_BUY3_PLAY);  // empty: nothing
        d.Click(IDOK);
    });
    EXPECT_EQ(ShowSpikeAlertSettings(nullptr), IDOK);
    {
        std::lock_guard<std::mutex> lock(Lock());
        const TradeflowAlerts& a = AlertsUnderTest();
        EXPECT_EQ(a.spikes[0].level, 300);
        EXPECT_EQ(a.spikes[1].level, 0);
        EXPECT_EQ(a.spikes[5].level, 0);
        EXPECT_EQ(a.spikes[4].level, 0);
        EXPECT_STREQ(a.spikes[4].path, "s1.wav");
    }
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0].sound, "b1.wav");
    EXPECT_EQ(g_sounds[0].flags, kOnce);
    const std::vector<uint8_t> file = ReadAll(dir_ / "Alerts" / "default_alerts.txt");
    ASSERT_EQ(file.size(), kAlertsFileBytes);
    TradeflowAlerts back;
    DecodeAlertsFile(file.data(), file.size(), &back);
    EXPECT_EQ(back.spikes[0].level, 300);
    EXPECT_STREQ(back.spikes[4].path, "s1.wav");
}

TEST_F(AlertDialogsTest, SpikeCancelRestoresWhatTheUserEditsAndBrowseTakesTheChosenFile) {
    const fs::path wave = dir_ / "alarm.wav";
    WriteAll(wave, {});
    {
        std::lock_guard<std::mutex> lock(Lock());
        SetRecord(&AlertsUnderTest().spikes[2], "b3.wav", 500, 1);
    }
    DialogDriver driver;
    driver.Expect("Sound Alert Settings", [&](Dialog& d) {
        // The picker opens inside this click and is driven by the second Expect below; the path it
        // returns is written into both the field and the record before the click returns.
        d.Click(IDC_SOUNDSET_BUY3_BROWSE);  // opens the picker below
        EXPECT_EQ(lstrcmpiA(d.ItemText(IDC_SOUNDSET_BUY3_PATH).c_str(), wave.string().c_str()), 0);
        EXPECT_TRUE(d.SetCheck(IDC_SOUNDSET_BUY3_USE, false));
        EXPECT_TRUE(d.SetCheck(IDC_SOUNDSET_TO_FRONT, true));
        {
            std::lock_guard<std::mutex> lock(Lock());
            EXPECT_EQ(lstrcmpiA(AlertsUnderTest().spikes[2].path, wave.string().c_str()), 0);
            AlertsUnderTest().spikes[2].word1 = 31;  // the level sounded meanwhile
            AlertsUnderTest().spikes[2].word2 = 10;
        }
        d.Click(IDCANCEL);
    });
    // An empty title matches the file picker.
    driver.Expect("", [&](Dialog& d) {
        EXPECT_TRUE(d.SetFileName(wave.string()));
        d.Click(IDOK);
    });
    EXPECT_EQ(ShowSpikeAlertSettings(nullptr), IDCANCEL);
    // Both the settings dialog and the picker were seen.
    EXPECT_EQ(driver.Seen().size(), 2u);
    std::lock_guard<std::mutex> lock(Lock());
    const TradeflowAlerts& a = AlertsUnderTest();
    EXPECT_STREQ(a.spikes[2].path, "b3.wav");
    EXPECT_EQ(a.spikes[2].use, 1);
    EXPECT_EQ(a.spikeToFront, 0);
    // Cancel restores the path, use and to-front flag, but keeps the run-time words that changed
    // while the dialog was open.
    EXPECT_EQ(a.spikes[2].word1, 31);  // the bar stays remembered
    EXPECT_EQ(a.spikes[2].word2, 10);
}

// --- Sounds ---------------------------------------------------------------------------

TEST_F(AlertDialogsTest, AlertSoundsGoToPlaySoundWithTheirFlags) {
    {
        std::lock_guard<std::mutex> lock(Lock());
        TradeflowAlerts& a = AlertsUnderTest();
        SetRecord(&a.spikes[3], "spike4.wav", 10, 1);
        a.spikes[3].loop = 1;
        // The slot fields pick which record the PlayLast methods sound.
        a.spikeSlot = 3;
        SetRecord(&a.limits[kLimitUp], "", 10, 1);
        a.limitSlot = kLimitUp;
    }
    PlayLastSpikeAlert();
    PlayLastLimitAlert();  // an empty path: never the system's default sound
    StopSounds();
    ASSERT_EQ(g_sounds.size(), 3u);
    EXPECT_EQ(g_sounds[0].sound, "spike4.wav");
    // A looping record adds SND_LOOP to the single-play flags.
    EXPECT_EQ(g_sounds[0].flags, kOnce | SND_LOOP);
    EXPECT_EQ(g_sounds[1].sound, "");
    EXPECT_EQ(g_sounds[1].flags, kOnce);
    EXPECT_EQ(g_sounds[2].sound, "(null)");
    // StopSounds passes a null sound with no flags, which is how PlaySoundA stops what is playing.
    EXPECT_EQ(g_sounds[2].flags, 0u);
}
