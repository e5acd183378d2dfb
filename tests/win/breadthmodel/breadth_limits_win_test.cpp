// PLIMSETDIALOG2 "SWeight Limit Settings" from its real template, driven
// through its controls: OK and "Save" take the edits and write the symbol's
// 2180-byte file, a limit that fired while the dialog was open stays fired,
// Cancel restores exactly what was edited.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "breadth_limit_dialog.h"
#include "breadth_outputs.h"
#include "breadthmodel/settings_dialogs_ids.h"
#include "limit_alarms.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

void SetRecord(AlarmRecord* r, const char* path, double level, uint8_t use) {
    std::memset(r->path, 0, sizeof r->path);
    std::snprintf(r->path, sizeof r->path, "%s", path);
    r->level = level;
    r->use = use;
}

// A base folder with its VeltrLimits folder and the limits of a symbol:
// up 500 with "up.wav", down -500 silent, amount 100.
class BreadthLimitDialogTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        winharness::GuiTest::SetUp();
        fs::create_directories(dir_ / "VeltrLimits");
        alarms_.SetBaseFolder(folder_.base().c_str());
        SetRecord(&Limits().limits[kLimitUp], "up.wav", 500, 1);
        SetRecord(&Limits().limits[kLimitDown], "", -500, 0);
        Limits().autoLimitAmount = 100;
    }
    BreadthLimits& Limits() { return alarms_.limits(); }
    INT_PTR Show() { return ShowBreadthLimitSettings(GetModuleHandleA(nullptr), nullptr, alarms_, "BRK:B"); }
    std::vector<uint8_t> File() {
        std::ifstream in(dir_ / "VeltrLimits" / "BRK_B.txt", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempFolder folder_{"pvlk_vlimits_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    const fs::path& dir_ = folder_.path();
    RecordedOutputs out_;
    BreadthLimitAlarms alarms_{out_};
};

}  // namespace

TEST_F(BreadthLimitDialogTest, OkAndSaveTakeTheEditsWriteTheFileAndAFiredLimitStaysFired) {
    for (int button : {IDOK, IDC_VLIMIT_SAVE}) {
        SetRecord(&Limits().limits[kLimitUp], "up.wav", 500, 1);
        SetRecord(&Limits().limits[kLimitDown], "", -500, 0);
        Limits().autoLimitAmount = 100;
        alarms_.ResetLimits();
        const int alertsBefore = out_.alerts;
        out_.sounds.clear();
        fs::remove(dir_ / "VeltrLimits" / "BRK_B.txt");

        DialogDriver driver;
        driver.Expect("SWeight Limit Settings", [&](Dialog& d) {
            EXPECT_EQ(d.ItemText(IDC_VLIMIT_UP_PATH), "up.wav");
            EXPECT_EQ(d.ItemText(IDC_VLIMIT_UP_LEVEL), "500");
            EXPECT_EQ(d.ItemText(IDC_VLIMIT_DOWN_LEVEL), "-500");
            EXPECT_EQ(d.ItemText(IDC_VLIMIT_AMOUNT), "100");
            EXPECT_TRUE(d.IsChecked(IDC_VLIMIT_UP_USE));
            EXPECT_FALSE(d.IsChecked(IDC_VLIMIT_DOWN_USE));
            // "?" plays the stored path once.
            EXPECT_TRUE(d.Click(IDC_VLIMIT_UP_PLAY));
            EXPECT_TRUE(d.Click(IDC_VLIMIT_DOWN_PLAY));  // no path: nothing
            // The weight crosses the up limit while the dialog is open.
            alarms_.CheckLimitAlarms(600);
            EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_UP_LEVEL, "520"));
            EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_DOWN_LEVEL, "-20000"));  // outside the range: 0
            EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_DOWN_PATH, "down.wav"));
            EXPECT_TRUE(d.SetCheck(IDC_VLIMIT_DOWN_USE, true));
            EXPECT_TRUE(d.SetCheck(IDC_VLIMIT_DOWN_LOOP, true));
            EXPECT_EQ(Limits().limits[kLimitDown].use, 1);  // boxes act at once
            EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_AMOUNT, "250"));
            d.Click(button);
        });
        EXPECT_EQ(Show(), IDOK) << button;
        ASSERT_EQ(driver.Seen().size(), 1u);
        EXPECT_EQ(out_.sounds, std::vector<std::string>{"up.wav"}) << button;

        const BreadthLimits& l = Limits();
        EXPECT_EQ(l.limits[kLimitUp].level, 520) << button;
        EXPECT_EQ(l.limits[kLimitDown].level, 0) << button;
        EXPECT_STREQ(l.limits[kLimitDown].path, "down.wav");
        EXPECT_EQ(l.limits[kLimitDown].loop, 1);
        EXPECT_EQ(l.autoLimitAmount, 250);
        // Fired once, and it stays fired: a weight far above the new level
        // does not sound it again.
        EXPECT_EQ(out_.alerts, alertsBefore + 1) << button;
        EXPECT_EQ(l.limits[kLimitUp].word1, 1) << button;
        alarms_.CheckLimitAlarms(5000);
        EXPECT_EQ(out_.alerts, alertsBefore + 1) << button;

        // The file under the symbol's file name, read back by a fresh reader.
        const std::vector<uint8_t> file = File();
        ASSERT_EQ(file.size(), 2180u) << button;
        BreadthLimits back;
        DecodeBreadthLimitsFile(file.data(), file.size(), &back);
        EXPECT_EQ(back.limits[kLimitUp].level, 520);
        EXPECT_STREQ(back.limits[kLimitDown].path, "down.wav");
        EXPECT_EQ(back.limits[kLimitDown].use, 1);
        EXPECT_EQ(back.autoLimitAmount, 250);
    }
}

TEST_F(BreadthLimitDialogTest, CancelRestoresExactlyWhatWasEditedButNotAFiredFlag) {
    const BreadthLimits before = Limits();
    DialogDriver driver;
    driver.Expect("SWeight Limit Settings", [&](Dialog& d) {
        EXPECT_TRUE(d.SetCheck(IDC_VLIMIT_UP_USE, false));
        EXPECT_TRUE(d.SetCheck(IDC_VLIMIT_UP_LOOP, true));
        EXPECT_TRUE(d.SetCheck(IDC_VLIMIT_DOWN_USE, true));
        EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_UP_LEVEL, "10"));
        EXPECT_TRUE(d.SetItemText(IDC_VLIMIT_AMOUNT, "300"));
        // The down limit is crossed meanwhile (its sound is on now).
        alarms_.CheckLimitAlarms(-700);
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(Show(), IDCANCEL);
    const BreadthLimits& l = Limits();
    for (int k : {kLimitUp, kLimitDown}) {
        EXPECT_TRUE(SameEditableFields(l.limits[k], before.limits[k])) << k;
    }
    EXPECT_EQ(l.autoLimitAmount, 100);
    EXPECT_EQ(l.limits[kLimitDown].word1, 1);  // still fired: no second sound
    EXPECT_EQ(out_.alerts, 1);
    alarms_.CheckLimitAlarms(-900);
    EXPECT_EQ(out_.alerts, 1);
    EXPECT_FALSE(fs::exists(dir_ / "VeltrLimits" / "BRK_B.txt"));
}
