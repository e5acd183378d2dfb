// SYSTEMSETDIALOG, DAYDIALOG, GETSYMBOLDIALOG and the wave-file picker, opened
// from their real templates and driven through their controls' messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "settings.h"
#include "settings_dialogs.h"
#include "settings_files.h"
#include "temp_folder.h"
#include "wave_picker.h"
#include "winharness.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

// AddGlobalTestEnvironment takes ownership of the GuiEnvironment. The static pointer makes the
// registration run during static initialisation, before any test in this file starts.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// Hooks that count what the dialogs ask.
class CountingHooks : public SettingsDialogHooks {
public:
    // Each override only bumps its own counter. The tests can therefore tell, by a count of 0 or
    // 1, whether a dialog asked for a repaint or reported applied system settings.
    void RepaintChart() override { ++chartRepaints; }
    void RepaintStrip() override { ++stripRepaints; }
    void SystemSettingsApplied() override { ++systemApplied; }
    // These counts live in the fixture's hooks_, so they start at 0 in each test. They carry over
    // between loop cases inside one test unless they are reset.
    int chartRepaints = 0;
    int stripRepaints = 0;
    int systemApplied = 0;
};

// This is the module handle of the test executable itself. It is passed to every dialog as the
// instance its template is loaded from.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// The settings are encoded into a buffer of exactly kSettingsFileBytes, the size the saved file
// must have. Comparing two images compares every encoded field at once, so any field the dialog
// changed, even by rounding, shows as a difference.
std::vector<uint8_t> Image(const TradeflowSettings& s) {
    std::vector<uint8_t> bytes(kSettingsFileBytes);
    EncodeSettingsFile(s, bytes.data());
    return bytes;
}

// A click on a spin control's arrow: the vertical-scroll notification the
// scroll bar sends its dialog.
void Spin(Dialog& d, int spinId, int code) {
    // The low word of wParam carries the scroll code, with position 0. lParam is the spin
    // control's own handle, which is how the dialog tells the three spins apart.
    SendMessageA(d.hwnd(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(d.Item(spinId)));
}

std::string CurrentFolder() {
    // The buffer is zero-initialised so that the result is an empty string if the call writes
    // nothing into it.
    char folder[MAX_PATH * 4] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// The settings the dialogs under test edit and the hooks they call, fresh
// for every test.
class SettingsDialogsTest : public winharness::GuiTest {
protected:
    // The settings file goes to the current folder (a test's TempFolder).
    INT_PTR RunSystemSetDialog(HINSTANCE instance, HWND owner) {
        // The folder is passed with a trailing backslash. The save test finds the written file at
        // the current folder joined with kSettingsFileName.
        const std::string base = CurrentFolder() + "\\";
        // The result is the dialog's end code: the tests expect 1 after OK or Save and 0 after
        // Cancel.
        return ::RunSystemSetDialog(instance, owner, settings_, base.c_str(), hooks_);
    }
    bool RunDayDialog(HINSTANCE instance, HWND owner) { return ::RunDayDialog(instance, owner, settings_, hooks_); }

    // These are default-constructed settings. The tests rely on the defaults showing 100 segments,
    // a 50000 chart cut-off, a 0 burst cut-off and absolute pricing off.
    TradeflowSettings settings_;
    CountingHooks hooks_;
};

// ---------------------------------------------------------------------------
// SYSTEMSETDIALOG

TEST_F(SettingsDialogsTest, SystemSetShowsTheSettingsAndOkAppliesTheSegments) {
    // The callback registered with Expect runs while the modal dialog is open. Every callback here
    // ends by closing the dialog, which is what lets the Run call below return.
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "100");  // the setting 101 less 1
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "50000");
        EXPECT_EQ(d.ItemText(IDC_SYSSET_BURST_CUTOFF), "0");
        EXPECT_FALSE(d.IsChecked(IDC_SYSSET_ABSOLUTE));
        for (int id : {IDC_SYSSET_SEGMENTS, IDC_SYSSET_SEGMENTS_SPIN, IDC_SYSSET_SEGMENTS_LABEL}) {
            EXPECT_TRUE(d.IsItemEnabled(id)) << id;
        }
        // The field shows the setting less 1, so typing 50 is stored as 51. With absolute pricing
        // off, the bins follow the segments to 51 as well.
        d.SetItemText(IDC_SYSSET_SEGMENTS, "50");
        d.Click(IDOK);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    EXPECT_EQ(settings_.volumeOnPriceSegments, 51);
    EXPECT_EQ(settings_.volumeOnPriceBins, 51);
    EXPECT_EQ(settings_.chartSpikeCutoff, 50000.0);
    EXPECT_EQ(hooks_.systemApplied, 1);
}

// Each case types one value into one field and presses OK. It then checks all three settings, so a
// rejected value must leave every setting as it was.
TEST_F(SettingsDialogsTest, SystemSetTakesOnlyTypedValuesInsideTheirRanges) {
    struct Case {
        int id;
        const char* text;
        double chart, burst;
        int segments;
    };
    // Before each case: chart 50000, burst 500, segments setting 101.
    const Case cases[] = {
        {IDC_SYSSET_CHART_CUTOFF, "0", 50000, 500, 101},  // below 1: ignored
        {IDC_SYSSET_CHART_CUTOFF, "1", 1, 500, 101},      // bounds are inclusive
        {IDC_SYSSET_CHART_CUTOFF, "10000000", 10000000, 500, 101},
        {IDC_SYSSET_CHART_CUTOFF, "10000001", 50000, 500, 101},
        {IDC_SYSSET_CHART_CUTOFF, "", 50000, 500, 101},
        {IDC_SYSSET_BURST_CUTOFF, "0", 50000, 0, 101},  // the burst cut-off accepts 0
        {IDC_SYSSET_BURST_CUTOFF, "10000", 50000, 10000, 101},
        {IDC_SYSSET_BURST_CUTOFF, "10001", 50000, 500, 101},
        {IDC_SYSSET_SEGMENTS, "9", 50000, 500, 101},
        {IDC_SYSSET_SEGMENTS, "10", 50000, 500, 11},
        {IDC_SYSSET_SEGMENTS, "1000", 50000, 500, 1001},
        {IDC_SYSSET_SEGMENTS, "1001", 50000, 500, 101},
    };
    for (const Case& c : cases) {
        // The settings are reset for each case, and the burst cut-off is raised to 500. This lets
        // a case that sets it to 0 be told apart from the default 0.
        settings_ = TradeflowSettings{};
        settings_.burstSpikeCutoff = 500;
        std::string shown;
        DialogDriver driver;
        driver.Expect("System Settings", [&](Dialog& d) {
            d.SetItemText(c.id, c.text);
            // The text is read back before OK, which shows that the dialog does not rewrite a
            // typed number it is about to reject.
            shown = d.ItemText(c.id);
            d.Click(IDOK);
        });
        EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
        EXPECT_EQ(shown, c.text) << "an ignored number stays as typed";
        EXPECT_EQ(settings_.chartSpikeCutoff, c.chart) << c.id << " " << c.text;
        EXPECT_EQ(settings_.burstSpikeCutoff, c.burst) << c.id << " " << c.text;
        EXPECT_EQ(settings_.volumeOnPriceSegments, c.segments) << c.id << " " << c.text;
    }
}

TEST_F(SettingsDialogsTest, SystemSetCancelLeavesEverySettingExactly) {
    // Cut-offs no f32 holds: any trip through the dialog's f32 copies shows.
    settings_.chartSpikeCutoff = 50000.3;
    settings_.burstSpikeCutoff = 1234.567;
    settings_.volumeOnPriceBins = 77;
    // The image is taken before the dialog opens, so every field can be compared exactly after
    // Cancel.
    const auto before = Image(settings_);
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        // The field shows 50000.3 as 50000. Each up step adds 10000, so three steps give 80000.
        for (int i = 0; i < 3; ++i) Spin(d, IDC_SYSSET_CHART_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "80000");
        Spin(d, IDC_SYSSET_BURST_SPIN, SB_LINEDOWN);
        d.SetItemText(IDC_SYSSET_SEGMENTS, "500");
        d.Click(IDC_SYSSET_ABSOLUTE);
        // Sending IDCANCEL as a command is what the dialog receives when Escape is pressed.
        d.Command(IDCANCEL);  // Escape
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 0);
    EXPECT_EQ(Image(settings_), before);
    EXPECT_EQ(hooks_.systemApplied, 0);
}

// The fields show rounded text, such as 1234.567 shown as 1235. OK with untouched fields must
// still leave the exact doubles, not the rounded text, in the settings.
TEST_F(SettingsDialogsTest, SystemSetOkWithoutChangesKeepsExactValues) {
    settings_.chartSpikeCutoff = 50000.3;
    settings_.burstSpikeCutoff = 1234.567;
    const auto before = Image(settings_);
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "50000");
        EXPECT_EQ(d.ItemText(IDC_SYSSET_BURST_CUTOFF), "1235");
        d.Click(IDOK);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    EXPECT_EQ(Image(settings_), before);
}

TEST_F(SettingsDialogsTest, SystemSetSpinsStayInsideTheFieldRanges) {
    // The chart field starts at 5000. One step of 10000 down would give -5000, so it holds at 0.
    // One step up from 0 then gives 10000.
    settings_.chartSpikeCutoff = 5000;
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        // One step down from 5000 goes below 1 and ends at 0; at 0 the down
        // arrow does nothing more.
        Spin(d, IDC_SYSSET_CHART_SPIN, SB_LINEDOWN);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "0");
        Spin(d, IDC_SYSSET_CHART_SPIN, SB_LINEDOWN);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "0");
        Spin(d, IDC_SYSSET_CHART_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "10000");
        // Codes other than the arrows step nothing.
        Spin(d, IDC_SYSSET_CHART_SPIN, SB_ENDSCROLL);
        Spin(d, IDC_SYSSET_CHART_SPIN, SB_THUMBPOSITION);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_CHART_CUTOFF), "10000");

        // Near the top a step would pass the range: the field holds at it.
        d.SetItemText(IDC_SYSSET_SEGMENTS, "998");
        Spin(d, IDC_SYSSET_SEGMENTS_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "1000");
        Spin(d, IDC_SYSSET_SEGMENTS_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "1000");
        // From 12, a step down would go under 10, the field's lowest value, so the field ends at
        // 10.
        d.SetItemText(IDC_SYSSET_SEGMENTS, "12");
        Spin(d, IDC_SYSSET_SEGMENTS_SPIN, SB_LINEDOWN);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "10");

        // The burst cut-off's spin steps by 100 within 0 .. 10000.
        Spin(d, IDC_SYSSET_BURST_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_BURST_CUTOFF), "100");
        d.SetItemText(IDC_SYSSET_BURST_CUTOFF, "9950");
        Spin(d, IDC_SYSSET_BURST_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_BURST_CUTOFF), "10000");
        d.SetItemText(IDC_SYSSET_BURST_CUTOFF, "40");
        Spin(d, IDC_SYSSET_BURST_SPIN, SB_LINEDOWN);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_BURST_CUTOFF), "0");
        d.Click(IDOK);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    // The spins may show 0 in the chart field, but OK takes the final 10000. The segments field's
    // 10 is stored as 11, and the burst 0 is stored as 0.
    EXPECT_EQ(settings_.chartSpikeCutoff, 10000.0);
    EXPECT_EQ(settings_.volumeOnPriceSegments, 11);
    EXPECT_EQ(settings_.burstSpikeCutoff, 0.0);
}

TEST_F(SettingsDialogsTest, SystemSetAbsolutePricingLocksTheSegments) {
    // The bins are set to a value unlike the segments setting. This shows that OK under absolute
    // pricing does not copy the segments into the bins.
    settings_.volumeOnPriceBins = 77;
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        d.Click(IDC_SYSSET_ABSOLUTE);
        EXPECT_TRUE(d.IsChecked(IDC_SYSSET_ABSOLUTE));
        for (int id : {IDC_SYSSET_SEGMENTS, IDC_SYSSET_SEGMENTS_SPIN, IDC_SYSSET_SEGMENTS_LABEL}) {
            EXPECT_FALSE(d.IsItemEnabled(id)) << id;
        }
        d.Click(IDOK);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    EXPECT_EQ(settings_.absolutePricing, 1);
    EXPECT_EQ(settings_.volumeOnPriceBins, 77);  // a build under absolute pricing sets them

    // Opened with absolute pricing on: locked from the start; turning it off
    // makes the bins follow the segments again.
    driver.Expect("System Settings", [](Dialog& d) {
        EXPECT_TRUE(d.IsChecked(IDC_SYSSET_ABSOLUTE));
        EXPECT_FALSE(d.IsItemEnabled(IDC_SYSSET_SEGMENTS));
        d.Click(IDC_SYSSET_ABSOLUTE);
        EXPECT_TRUE(d.IsItemEnabled(IDC_SYSSET_SEGMENTS));
        d.SetItemText(IDC_SYSSET_SEGMENTS, "40");
        d.Click(IDOK);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    EXPECT_EQ(settings_.absolutePricing, 0);
    // The 40 typed into the field becomes 41. With absolute pricing now off, the bins follow the
    // segments.
    EXPECT_EQ(settings_.volumeOnPriceSegments, 41);
    EXPECT_EQ(settings_.volumeOnPriceBins, 41);
}

TEST_F(SettingsDialogsTest, SystemSetSaveWritesTheSettingsFile) {
    // Entering the temporary folder makes it the current folder, which is the folder
    // RunSystemSetDialog hands the dialog for its settings file.
    TempFolder folder("pvlk_sysset_save", TempFolder::Enter::kYes);
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        d.SetItemText(IDC_SYSSET_CHART_CUTOFF, "60000");
        d.SetItemText(IDC_SYSSET_BURST_CUTOFF, "250");
        // Save both ends the dialog with 1 and applies the typed values. That is why the applied
        // count and chartSpikeCutoff are checked, as well as the file.
        d.Click(IDC_SYSSET_SAVE);
    });
    EXPECT_EQ(RunSystemSetDialog(Instance(), nullptr), 1);
    EXPECT_EQ(hooks_.systemApplied, 1);
    EXPECT_EQ(settings_.chartSpikeCutoff, 60000.0);
    const fs::path file = folder.path() / kSettingsFileName;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), kSettingsFileBytes);
    TradeflowSettings read;
    ASSERT_TRUE(ReadSettingsFile(file.string().c_str(), &read));
    EXPECT_EQ(read.chartSpikeCutoff, 60000.0);
    EXPECT_EQ(read.burstSpikeCutoff, 250.0);
    // The file read back encodes to the same bytes as the settings in memory, so every field
    // survives the write and the read.
    EXPECT_EQ(Image(read), Image(settings_));
}

// ---------------------------------------------------------------------------
// DAYDIALOG

TEST_F(SettingsDialogsTest, DayDialogShowsTheBarsAndTheirRadio) {
    struct Case {
        int barsShown;
        int checked;  // 0: none
    };
    // The values 300 and 125 match radio buttons. 400 matches none, so no radio may be checked.
    const Case cases[] = {{300, IDC_DAY_300}, {125, IDC_DAY_125}, {400, 0}};
    for (const Case& c : cases) {
        settings_.barsShown = c.barsShown;
        DialogDriver driver;
        driver.Expect("Data Points to View", [&](Dialog& d) {
            EXPECT_EQ(d.ItemText(IDC_DAY_BARS), std::to_string(c.barsShown));
            // The bars field has focus as soon as the dialog opens.
            EXPECT_EQ(GetFocus(), d.Item(IDC_DAY_BARS));
            for (int id : {IDC_DAY_500, IDC_DAY_300, IDC_DAY_250, IDC_DAY_125}) {
                EXPECT_EQ(d.IsChecked(id), id == c.checked) << c.barsShown << " " << id;
            }
            d.Command(IDCANCEL);
        });
        EXPECT_FALSE(RunDayDialog(Instance(), nullptr));
    }
}

TEST_F(SettingsDialogsTest, DayDialogTakesTheBarsOnlyOnExitOrARadio) {
    struct Case {
        const char* typed;  // null: nothing typed
        int press;          // button or command
        int barsHeld;
        bool taken;
        int barsShown;
    };
    // Before each case the bars shown are 400.
    const Case cases[] = {
        {"600", IDOK, 2500, true, 600},        {"20", IDOK, 2500, true, 400},  // below 25: ignored
        {"25", IDOK, 2500, true, 25},          {"2500", IDOK, 2500, true, 2500},
        {"2501", IDOK, 2500, true, 400},       {"1500", IDOK, 1000, true, 400},          // more than the bars held
        {"600", IDCANCEL, 2500, false, 400},   {nullptr, IDC_DAY_250, 2500, true, 250},  // a radio closes at once
        {"600", IDC_DAY_125, 2500, true, 125}, {nullptr, IDC_DAY_500, 300, true, 300},   // never past the bars held
    };
    for (const Case& c : cases) {
        // The settings are reset to their defaults, which show 400 bars. barsHeld caps what can be
        // taken.
        settings_ = TradeflowSettings{};
        settings_.barsHeld = c.barsHeld;
        // hooks_ lasts for the whole test, so the repaint count is cleared for each case.
        hooks_.chartRepaints = 0;
        DialogDriver driver;
        driver.Expect("Data Points to View", [&](Dialog& d) {
            if (c.typed != nullptr) d.SetItemText(IDC_DAY_BARS, c.typed);
            if (c.press == IDCANCEL) {
                d.Command(IDCANCEL);
            } else {
                // Click reports whether the button could be clicked. A radio button ends the
                // dialog as soon as it is clicked.
                EXPECT_TRUE(d.Click(c.press));
            }
        });
        EXPECT_EQ(RunDayDialog(Instance(), nullptr), c.taken) << (c.typed ? c.typed : "-") << " " << c.press;
        EXPECT_EQ(settings_.barsShown, c.barsShown) << (c.typed ? c.typed : "-") << " " << c.press;
        // The chart is repainted exactly once when the bars are taken, and not at all on Cancel.
        EXPECT_EQ(hooks_.chartRepaints, c.taken ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------
// GETSYMBOLDIALOG: Enter and Escape go through the dialog's own keyboard
// handling, as a user's keys do.

TEST_F(SettingsDialogsTest, SymbolDialogTakesNineCharactersOnEnter) {
    struct Case {
        const char* typed;
        UINT key;
        size_t size;
        bool taken;
        const char* symbol;
    };
    // Case 1 keeps only the first 9 of the 12 typed characters. In the last case a 4-byte buffer
    // leaves room for 3 characters and the terminator.
    const Case cases[] = {
        {"ABCDEFGHIJKL", VK_RETURN, 256, true, "ABCDEFGHI"},
        {"QQQ", VK_RETURN, 256, true, "QQQ"},
        {"", VK_RETURN, 256, true, ""},
        {"QQQ", VK_ESCAPE, 256, false, "SPY"},
        {"ABCDEFGHIJKL", VK_RETURN, 4, true, "ABC"},  // a smaller buffer
    };
    for (const Case& c : cases) {
        // The buffer starts as "SPY", so the Escape case shows that a cancelled dialog writes
        // nothing.
        char symbol[256] = "SPY";
        DialogDriver driver;
        driver.Expect("New Issue", [&](Dialog& d) {
            EXPECT_EQ(GetFocus(), d.Item(IDC_GETSYM_SYMBOL));
            d.SetItemText(IDC_GETSYM_SYMBOL, c.typed);
            // The key is posted rather than sent. It is handled after the callback returns,
            // through the dialog's own message loop, as a real key press would be.
            winharness::PressKey(d.Item(IDC_GETSYM_SYMBOL), c.key, winharness::Via::Post);
        });
        EXPECT_EQ(AskForSymbol(Instance(), nullptr, symbol, c.size), c.taken) << c.typed;
        EXPECT_STREQ(symbol, c.symbol) << c.typed;
    }
}

// ---------------------------------------------------------------------------
// ChooseWaveFile

TEST_F(SettingsDialogsTest, WavePickerGivesTheFullPathAndKeepsTheFolder) {
    // The picker's current folder starts as this temporary folder.
    TempFolder base("pvlk_wave_picker", TempFolder::Enter::kYes);
    fs::create_directories(base.path() / "sounds");
    const fs::path wave = base.path() / "sounds" / "alarm.wav";
    // An empty file is enough to give the picker an existing .wav file to select.
    std::FILE* f = std::fopen(wave.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The folder is recorded here so that the test can check that the picker restores it after
    // both OK and Cancel.
    const std::string folderBefore = CurrentFolder();

    DialogDriver driver;
    std::vector<std::string> filters;
    driver.Expect("", [&](Dialog& d) {
        filters = winharness::ComboBoxItems(d.Item(0x470));  // the file-type list
        // The dialog may move the current folder; the picker puts it back.
        SetCurrentDirectoryA((base.path() / "sounds").string().c_str());
        EXPECT_TRUE(d.SetFileName(wave.string()));
        d.Click(IDOK);
    });
    char path[kWavePathChars] = "old";
    EXPECT_TRUE(ChooseWaveFile(nullptr, path));
    // Windows paths are not case-sensitive, so the returned path is compared without regard to
    // case.
    EXPECT_EQ(lstrcmpiA(path, wave.string().c_str()), 0) << path;
    EXPECT_EQ(filters, std::vector<std::string>{"Wave File (*.wav)"});
    EXPECT_EQ(CurrentFolder(), folderBefore);

    // A path longer than the buffer is cut to fit.
    driver.Expect("", [&](Dialog& d) {
        EXPECT_TRUE(d.SetFileName(wave.string()));
        d.Click(IDOK);
    });
    // With 10 bytes, the path is cut to its first 9 characters plus the terminator.
    char shortPath[10] = "";
    EXPECT_TRUE(ChooseWaveFile(nullptr, shortPath, sizeof shortPath));
    EXPECT_EQ(std::string(shortPath), wave.string().substr(0, 9));

    // Cancel: false, and the path is emptied.
    driver.Expect("", [&](Dialog& d) {
        // The current folder is moved before Cancel, so the check below shows that the picker
        // restores it on this path too.
        SetCurrentDirectoryA((base.path() / "sounds").string().c_str());
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(ChooseWaveFile(nullptr, path));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(CurrentFolder(), folderBefore);
}

}  // namespace
