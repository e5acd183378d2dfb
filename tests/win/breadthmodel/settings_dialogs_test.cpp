// The breadth-model client's settings dialogs opened from their real
// templates and driven through their controls, its palette rebuilt, and the
// menu commands that open the dialogs on the running main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "breadth_app.h"
#include "breadth_dialogs.h"
#include "breadth_feed_fixture.h"
#include "breadth_gdi.h"
#include "breadth_settings_dialogs.h"
#include "breadth_settings_files.h"
#include "breadthmodel/menu_ids.h"
#include "breadthmodel/settings_dialogs_ids.h"
#include "command_codes.h"
#include "gdi_objects.h"
#include "temp_folder.h"
#include "login_file_win.h"
#include "winharness.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

// Registered at static initialisation, so gtest owns the environment and runs its SetUp before any
// test in this file.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// GetModuleHandleA(nullptr) gives the handle of the running executable, which each Run*Dialog call
// takes as its instance.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// A click on a spin control's arrow: the vertical-scroll notification it sends
// its dialog.
void Spin(Dialog& d, int spinId, int code) {
    // The low word carries the scroll code (SB_LINEUP or SB_LINEDOWN) with a zero position, and
    // lParam carries the spin control's handle, so the dialog can tell which spin sent it. No
    // mouse input is involved.
    SendMessageA(d.hwnd(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(d.Item(spinId)));
}

LOGPEN PenOf(HPEN pen) {
    // Zero-initialised, so a failed GetObjectA leaves a zero pen rather than stack garbage.
    LOGPEN p = {};
    GetObjectA(pen, sizeof p, &p);
    return p;
}

COLORREF BrushColour(HBRUSH brush) {
    // Same pattern as PenOf: only the brush colour is read, and it is zero if the query fails.
    LOGBRUSH b = {};
    GetObjectA(brush, sizeof b, &b);
    return b.lbColor;
}

// The next colour chooser answers red, green and blue.
void ExpectChosenColour(DialogDriver& driver, int r, int g, int b) {
    // Pairs each chooser field id with the decimal text it should receive.
    std::vector<std::pair<int, std::string>> texts;
    for (auto [id, value] : {std::pair{winharness::kColorRedId, r}, std::pair{winharness::kColorGreenId, g},
                             std::pair{winharness::kColorBlueId, b}})
        texts.emplace_back(id, std::to_string(value));
    // Queues a script on the driver; the colour test queues two of them, and the two chooser
    // clicks take them in that order.
    driver.Expect("", DialogDriver::Fill(texts));
}

// Counts what the dialogs ask of the main window. recomputes rises only when ModelSettingsChanged
// reports true, so it is never larger than settingsChanged.
class CountingHooks : public BreadthDialogHooks {
public:
    void RepaintChart() override { ++chartRepaints; }
    void RepaintStrip() override { ++stripRepaints; }
    void ModelSettingsChanged(bool recomputed) override {
        ++settingsChanged;
        if (recomputed) ++recomputes;
    }
    int chartRepaints = 0;
    int stripRepaints = 0;
    int settingsChanged = 0;
    int recomputes = 0;
};

// Each test starts from default-constructed settings and zeroed hook counters.
class BreadthDialogsTest : public winharness::GuiTest {
protected:
    BreadthSettings settings;
    CountingHooks hooks;
};

// Takes recordLock, the same lock the feed's writers hold, before reading the first model's weight
// at one bar.
double Weight(BreadthFeedFixture& f, int bar) {
    std::lock_guard<std::mutex> lock(f.feed.recordLock);
    return f.records.model[0].weight[bar];
}

// ---------------------------------------------------------------------------
// MCLNDIALOG

TEST_F(BreadthDialogsTest, MclnEditsChangeTheSettingsAtOnceAndIgnoreOutOfRangeInput) {
    BreadthFeedFixture f(120, 30, 1);
    DialogDriver driver;
    // The script runs while the modal dialog is open, so every check inside it sees the dialog's
    // live state.
    driver.Expect("VELTR Settings", [&](Dialog& d) {
        const struct {
            int id;
            const char* shown;
        } shown[] = {{IDC_MCLN_SCP_VERY_HIGH, "800"}, {IDC_MCLN_SCP_HIGH, "500"},  {IDC_MCLN_SCP_LOW, "200"},
                     {IDC_MCLN_SPREAD, "75"},         {IDC_MCLN_COMPRESS, "20"},   {IDC_MCLN_POS_COLOUR, "1200"},
                     {IDC_MCLN_NEG_COLOUR, "1200"}};
        // These are the values the dialog shows for default settings.
        for (const auto& s : shown) EXPECT_EQ(d.ItemText(s.id), s.shown) << s.id;

        const struct {
            int id;
            const char* typed;
            // A pointer to member picks which settings field each row checks. Rows run in order,
            // so a rejected entry leaves the previous row's value: "100" is taken, then "9" and
            // "1001" both leave 100.
            int32_t BreadthSettings::*setting;
            int expected;
        } typed[] = {
            {IDC_MCLN_SPREAD, "100", &BreadthSettings::spreadRequired, 100},
            {IDC_MCLN_SPREAD, "9", &BreadthSettings::spreadRequired, 100},  // below 10: ignored
            {IDC_MCLN_SPREAD, "1001", &BreadthSettings::spreadRequired, 100},
            {IDC_MCLN_COMPRESS, "1000", &BreadthSettings::compressRequired, 1000},
            {IDC_MCLN_SCP_VERY_HIGH, "15000", &BreadthSettings::scpVeryHigh, 15000},  // typed up to 20000
            {IDC_MCLN_SCP_LOW, "20001", &BreadthSettings::scpLow, 200},
            {IDC_MCLN_SCP_HIGH, "1234567", &BreadthSettings::scpHigh, 500},  // past its 6 characters
            {IDC_MCLN_NEG_COLOUR, "10000", &BreadthSettings::weightDownLimit, 10000},
            {IDC_MCLN_POS_COLOUR, "x", &BreadthSettings::weightUpLimit, 1200},
        };
        // Each text change is read at once by the dialog, with no Ok needed, so the field can be
        // checked straight after.
        for (const auto& t : typed) {
            d.SetItemText(t.id, t.typed);
            EXPECT_EQ(settings.*t.setting, t.expected) << t.typed;
        }
        // Stepped: 15000 goes down by 5 but not up; the colouring steps by 10.
        Spin(d, IDC_MCLN_SCP_VERY_HIGH_SPIN, SB_LINEUP);
        // Typing accepted 15000, but the spin does not raise it, so the spin's ceiling is lower
        // than the typed one.
        EXPECT_EQ(settings.scpVeryHigh, 15000);
        Spin(d, IDC_MCLN_SCP_VERY_HIGH_SPIN, SB_LINEDOWN);
        EXPECT_EQ(settings.scpVeryHigh, 14995);
        EXPECT_EQ(d.ItemText(IDC_MCLN_SCP_VERY_HIGH), "14995");
        Spin(d, IDC_MCLN_POS_COLOUR_SPIN, SB_LINEUP);
        EXPECT_EQ(settings.weightUpLimit, 1210);
        EXPECT_EQ(d.ItemText(IDC_MCLN_POS_COLOUR), "1210");
        d.Click(IDOK);
    });
    // Ok makes RunMclnDialog return 1 and keeps every change typed or spun.
    EXPECT_EQ(RunMclnDialog(Instance(), nullptr, settings, f.feed, hooks), 1);
    EXPECT_EQ(settings.spreadRequired, 100);
    EXPECT_EQ(settings.scpVeryHigh, 14995);
    EXPECT_EQ(hooks.settingsChanged, 0);  // the main window recomputes after Ok
}

TEST_F(BreadthDialogsTest, MclnCancelRestoresEverySettingAndRecomputesTheModels) {
    BreadthFeedFixture f(120, 30, 1);
    // Loads inputs and sets fastFactor before recomputing, so the baseline weight at bar 60
    // already reflects 0.2.
    f.LoadModelInputs();
    settings.fastFactor = 0.2f;
    ASSERT_TRUE(RecomputeModelsNow(f.feed, settings));
    const double before = Weight(f, 60);
    // A copy of the settings as the dialog opens, used to check what Cancel puts back.
    const BreadthSettings opened = settings;
    DialogDriver driver;
    driver.Expect("VELTR Settings", [&](Dialog& d) {
        for (int id : {IDC_MCLN_SCP_VERY_HIGH, IDC_MCLN_SCP_HIGH, IDC_MCLN_SCP_LOW, IDC_MCLN_SPREAD, IDC_MCLN_COMPRESS,
                       IDC_MCLN_POS_COLOUR, IDC_MCLN_NEG_COLOUR})
            d.SetItemText(id, "100");
        settings.fastFactor = 0.9f;  // the factors have no controls here but are kept too
        d.Click(IDCANCEL);
    });
    // Cancel returns 0. It restores every field listed in kMclnFields plus fastFactor, then
    // recomputes exactly once with the restored values, so the spread threshold is 75 again and
    // bar 60 matches its earlier weight.
    EXPECT_EQ(RunMclnDialog(Instance(), nullptr, settings, f.feed, hooks), 0);
    for (const MclnField& field : kMclnFields) EXPECT_EQ(settings.*field.setting, opened.*field.setting);
    EXPECT_EQ(settings.fastFactor, 0.2f);
    EXPECT_EQ(hooks.recomputes, 1);
    EXPECT_EQ(f.feed.model.spreadThreshold, 75);
    EXPECT_EQ(Weight(f, 60), before);
}

TEST_F(BreadthDialogsTest, MclnRecalcComputesOnlyOnceTheRecordsAreLoaded) {
    BreadthFeedFixture f(120, 30, 1);
    DialogDriver driver;
    driver.Expect("VELTR Settings", [&](Dialog& d) {
        d.SetItemText(IDC_MCLN_SPREAD, "200");
        // Recalc still hands the new spread of 200 to the feed's model, as the check three lines
        // down shows, even when nothing is recomputed.
        d.Click(IDC_MCLN_RECALC);  // nothing loaded: the records stay as they are
        EXPECT_EQ(hooks.recomputes, 0);
        EXPECT_EQ(Weight(f, 60), 0.0);
        EXPECT_EQ(f.feed.model.spreadThreshold, 200);

        // Loading while the dialog is open makes the next Recalc recompute, and Recalc leaves the
        // dialog open.
        f.LoadModelInputs();
        d.Click(IDC_MCLN_RECALC);
        EXPECT_EQ(hooks.recomputes, 1);
        EXPECT_NE(Weight(f, 60), 0.0);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDOK);
    });
    EXPECT_EQ(RunMclnDialog(Instance(), nullptr, settings, f.feed, hooks), 1);
}

// ---------------------------------------------------------------------------
// LEGENDPOSITION

TEST_F(BreadthDialogsTest, LegendOffsetsTakeTheirRangeAndCancelPutsBothBack) {
    settings.legendX = 40;
    settings.legendY = 50;
    struct Case {
        const char* x;
        const char* y;
        int press;
        INT_PTR result;
        int32_t wantX, wantY;
    };
    // Every case starts from 40 and 50. A value outside the range, on either axis, leaves both
    // offsets unchanged. Cancel puts back what was typed.
    const Case cases[] = {
        {"3000", "0", IDOK, 1, 3000, 0},
        {"3001", "-5", IDOK, 1, 40, 50},  // outside 0 .. 3000: ignored
        {"120", "130", IDCANCEL, 0, 40, 50},
    };
    for (const Case& c : cases) {
        settings.legendX = 40;
        settings.legendY = 50;
        DialogDriver driver;
        driver.Expect("Legend Position Offset", [&](Dialog& d) {
            EXPECT_EQ(d.ItemText(IDC_LEGEND_X), "40");
            d.SetItemText(IDC_LEGEND_X, c.x);
            d.SetItemText(IDC_LEGEND_Y, c.y);
            d.Click(c.press);
        });
        EXPECT_EQ(RunLegendPositionDialog(Instance(), nullptr, settings), c.result) << c.x;
        EXPECT_EQ(settings.legendX, c.wantX) << c.x;
        EXPECT_EQ(settings.legendY, c.wantY) << c.y;
    }
    // The third case cancelled, so Y is still 50 here; one step up shows and stores 51.
    DialogDriver driver;
    driver.Expect("Legend Position Offset", [&](Dialog& d) {
        Spin(d, IDC_LEGEND_Y_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_LEGEND_Y), "51");
        d.Click(IDOK);
    });
    EXPECT_EQ(RunLegendPositionDialog(Instance(), nullptr, settings), 1);
    EXPECT_EQ(settings.legendY, 51);
}

// ---------------------------------------------------------------------------
// DAYDIALOG

TEST_F(BreadthDialogsTest, DayDialogTakesBarsUpToTheBarsHeld) {
    struct Case {
        const char* typed;
        int press;
        bool taken;
        int32_t barsShown;
    };
    // 2500 is the number of bars held, passed to the dialog. "24" is also left at 120, so the
    // shown count has a floor above 24. The radio button takes 500 and closes the dialog as taken.
    const Case cases[] = {
        {"2600", IDOK, true, 120},  // above the 2500 held: ignored
        {"24", IDOK, true, 120},
        {"2500", IDOK, true, 2500},
        {"300", IDCANCEL, false, 120},
        {nullptr, IDC_DAY_500, true, 500},
    };
    for (const Case& c : cases) {
        settings.barsShown = 120;
        ChartView view;
        // 7 marks the view as untouched: a taken value moves the last bar shown to 2499, one below
        // the 2500 held, and a refused or cancelled one leaves 7.
        view.lastBarShown = 7;
        DialogDriver driver;
        driver.Expect("Data Points to View", [&](Dialog& d) {
            EXPECT_EQ(d.ItemText(IDC_DAY_BARS), "120");
            if (c.typed != nullptr) d.SetItemText(IDC_DAY_BARS, c.typed);
            d.Command(c.press);  // IDCANCEL: Escape, the template has no such button
        });
        // Returns whether a new count was taken, whether by Ok or by the radio button.
        EXPECT_EQ(RunBreadthDayDialog(Instance(), nullptr, settings, view, 2500, hooks), c.taken) << c.press;
        EXPECT_EQ(settings.barsShown, c.barsShown) << (c.typed ? c.typed : "radio");
        // Taken: the rightmost bar shown is the last one held.
        EXPECT_EQ(view.lastBarShown, c.taken ? 2499 : 7);
    }
}

// ---------------------------------------------------------------------------
// SYSTEMSETDIALOG

TEST_F(BreadthDialogsTest, SystemSetSpinsTheSegmentsAndOkSaveAndCancelTreatThemApart) {
    // The folder is entered, and base is the prefix under which Save writes the settings file.
    TempFolder folder("pvlk_breadth_sysset", TempFolder::Enter::kYes);
    const std::string base = folder.base();
    // The dialog shows one less than the stored count. 101 shows as "100", one spin step makes
    // "105", and Ok stores 106; the bins follow the segments to 106.
    settings.volumeOnPriceSegments = 101;
    settings.volumeOnPriceBins = 40;
    settings.absolutePricing = 0;
    DialogDriver driver;
    driver.Expect("System Settings", [](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "100");
        Spin(d, IDC_SYSSET_SEGMENTS_SPIN, SB_LINEUP);
        EXPECT_EQ(d.ItemText(IDC_SYSSET_SEGMENTS), "105");
        d.SetItemText(IDC_SYSSET_SEGMENTS, "5");  // below 10: ignored
        d.Click(IDOK);
    });
    EXPECT_EQ(RunBreadthSystemSetDialog(Instance(), nullptr, settings, base.c_str()), 1);
    EXPECT_EQ(settings.volumeOnPriceSegments, 106);
    EXPECT_EQ(settings.volumeOnPriceBins, 106);
    // Ok alone writes no settings file.
    EXPECT_FALSE(fs::exists(base + "PVLK_VELTM1.set"));

    driver.Expect("System Settings", [](Dialog& d) {
        d.SetItemText(IDC_SYSSET_SEGMENTS, "50");
        d.Click(IDCANCEL);
    });
    // Cancel drops the typed 50, so the count stays at 106.
    EXPECT_EQ(RunBreadthSystemSetDialog(Instance(), nullptr, settings, base.c_str()), 0);
    EXPECT_EQ(settings.volumeOnPriceSegments, 106);

    // Absolute pricing greys the segments and leaves the bins in use; Save
    // writes the SettingsFile.
    driver.Expect("System Settings", [](Dialog& d) {
        d.SetItemText(IDC_SYSSET_SEGMENTS, "60");
        d.SetCheck(IDC_SYSSET_ABSOLUTE, true);
        EXPECT_FALSE(d.IsItemEnabled(IDC_SYSSET_SEGMENTS));
        d.Click(IDC_SYSSET_SAVE);
    });
    EXPECT_EQ(RunBreadthSystemSetDialog(Instance(), nullptr, settings, base.c_str()), 1);
    // "60" typed is stored as 61, matching the one-off display. With absolute pricing the bins
    // keep their earlier 106.
    EXPECT_EQ(settings.volumeOnPriceSegments, 61);
    EXPECT_EQ(settings.absolutePricing, 1);
    EXPECT_EQ(settings.volumeOnPriceBins, 106);
    // Reading the file back proves Save wrote the values it also kept in memory.
    BreadthSettings read;
    ASSERT_TRUE(ReadBreadthSettings(base.c_str(), &read));
    EXPECT_EQ(read.volumeOnPriceSegments, 61);
    EXPECT_EQ(read.absolutePricing, 1);
}

// ---------------------------------------------------------------------------
// COLORDIALOG and the palette

class BreadthColourTest : public BreadthDialogsTest {
protected:
    // The palette and fonts are built before each test, so counts taken afterwards can be compared
    // against the built set.
    void SetUp() override {
        BreadthDialogsTest::SetUp();
        gdi = std::make_unique<BreadthGdi>(settings);
        gdi->CreatePensAndBrushes();
        gdi->CreateFonts();
    }
    void TearDown() override {
        gdi.reset();
        BreadthDialogsTest::TearDown();
    }
    INT_PTR Run() { return RunBreadthColourDialog(Instance(), nullptr, settings, *gdi, hooks); }
    // Live GDI objects in the process, used to check that each rebuild frees exactly what it
    // replaces.
    static long Live() { return GdiObjectCounts().live(); }

    std::unique_ptr<BreadthGdi> gdi;
};

TEST_F(BreadthColourTest, RebuildingThePaletteKeepsTheObjectCount) {
    const long built = Live();
    ASSERT_EQ(gdi->ObjectCount(), kBreadthPenCount + kBreadthBrushCount);
    // Each rebuild must delete the objects it replaces, so the live count stays at its built
    // value. The last round is 19, so penStyle is 19 % 3 = 1 and barWidth is 1 + 19 % 4 = 4; that
    // is the width the price-bar pen shows below.
    for (int round = 0; round < 20; ++round) {
        settings.penStyle = round % 3;
        settings.barWidth = 1 + round % 4;
        gdi->CreatePensAndBrushes(round % 2 == 0);
        gdi->RecreateDashPens();
        gdi->RecreateWidthPens();
        gdi->CreateFonts();
        ASSERT_EQ(Live(), built) << round;
    }
    EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnWidth.x, 4);
    EXPECT_EQ(PenOf(gdi->pen(kGridLinePen)).lopnStyle, UINT(PS_DASH));
    // The threshold pen stays solid whatever pen style is chosen.
    EXPECT_EQ(PenOf(gdi->pen(kSigThresUpPen)).lopnStyle, UINT(PS_SOLID));
    // Deleting the pens and brushes leaves the fonts. Once fonts.Delete has also run, the live
    // count falls by the pens and brushes plus 5 more.
    gdi->DeleteGdiObjects();
    EXPECT_EQ(gdi->ObjectCount(), 0);
    gdi->fonts.Delete(gdi->watched());
    EXPECT_EQ(Live(), built - (kBreadthPenCount + kBreadthBrushCount) - 5);
}

TEST_F(BreadthColourTest, OkTakesTheWidthsAndFontSizesInsideTheirRanges) {
    // barsHeld bounds the data-box font size, as the 2501 row shows.
    settings.barsHeld = 2500;
    const long built = Live();
    DialogDriver driver;
    driver.Expect("Color Settings", [&](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_VCOLOR_BAR_WIDTH), "2");
        EXPECT_EQ(d.ItemText(IDC_VCOLOR_FONT_SIZE), "14");
        EXPECT_TRUE(d.IsChecked(IDC_VCOLOR_DOT));  // the default pen style 2
        const struct {
            int id;
            const char* typed;
        } typed[] = {{IDC_VCOLOR_BAR_WIDTH, "3"},         {IDC_VCOLOR_VOLUME_WIDTH, "0"},
                     {IDC_VCOLOR_FONT_SIZE, "7"},         {IDC_VCOLOR_FONT_SIZE, "20"},
                     {IDC_VCOLOR_DATABOX_FONT_SIZE, "2501"}, {IDC_VCOLOR_DATABOX_FONT_SIZE, "1234567"}};
        // Rows run in order, and a refused entry keeps the value from before: volume width stays
        // 1, the axis font goes to 20 after 7 is refused, and the data-box size stays 15.
        for (const auto& t : typed) d.SetItemText(t.id, t.typed);
        // The width is taken while typing, not at Ok.
        EXPECT_EQ(settings.barWidth, 3);  // read at once
        d.Click(IDOK);
    });
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(settings.barWidth, 3);
    EXPECT_EQ(settings.volumeWidth, 1);       // 0 ignored
    EXPECT_EQ(settings.axisFontHeight, 20);   // 7 ignored
    EXPECT_EQ(settings.dataBoxFontSize, 15);  // above the bars held, and too long
    // Ok re-makes the width pens and both fonts.
    EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnWidth.x, 3);
    LOGFONTA axis = {};
    GetObjectA(gdi->fonts.axisFont.get(), sizeof axis, &axis);
    EXPECT_EQ(axis.lfHeight, 20);
    // Remaking the pens and fonts replaces objects one for one, so the live count matches the
    // built set.
    EXPECT_EQ(Live(), built);
    EXPECT_GE(hooks.chartRepaints, 1);
}

TEST_F(BreadthColourTest, CancelRestoresWhatItKeptAndRebuildsThePalette) {
    settings.barWidth = 2;
    const BreadthSettings opened = settings;
    const long built = Live();
    DialogDriver driver;
    driver.Expect("Color Settings", [&](Dialog& d) {
        // The click opens the chooser, which the first queued script answers with 10, 20, 30. The
        // pen and brush are remade at once and the chart is asked to repaint.
        d.Click(IDC_VCOLOR_PRICE_BARS);  // the chooser, which the next script fills
        EXPECT_EQ(settings.priceBarColor, RGB(10, 20, 30));
        // Made at once, one pixel wide while the dialog is open.
        EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnColor, RGB(10, 20, 30));
        EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnWidth.x, 1);
        EXPECT_EQ(BrushColour(gdi->brush(kPriceBarBrush)), RGB(10, 20, 30));
        EXPECT_EQ(hooks.chartRepaints, 1);
        d.Click(IDC_VCOLOR_STRIP_BACK);
        EXPECT_EQ(settings.stripBackColor, RGB(40, 50, 60));
        EXPECT_EQ(BrushColour(gdi->brush(kStripBackBrush)), RGB(40, 50, 60));
        EXPECT_EQ(hooks.stripRepaints, 1);

        d.SetCheck(IDC_VCOLOR_SOLID, true);
        EXPECT_EQ(settings.penStyle, 0);
        EXPECT_EQ(PenOf(gdi->pen(kSeparatorPen)).lopnStyle, UINT(PS_SOLID));
        // Flips the flat setting from whatever it was, so Cancel has a change to undo either way.
        d.SetCheck(IDC_VCOLOR_FLAT, !d.IsChecked(IDC_VCOLOR_FLAT));
        d.SetItemText(IDC_VCOLOR_BAR_WIDTH, "3");
        d.SetItemText(IDC_VCOLOR_FONT_SIZE, "22");
        EXPECT_EQ(Live(), built);
        d.Click(IDCANCEL);
    });
    // Queued after the main script, these answer the two chooser clicks in turn.
    ExpectChosenColour(driver, 10, 20, 30);
    ExpectChosenColour(driver, 40, 50, 60);
    // Cancel returns 0 and puts back colours, pen style, flat and font height. The bar width typed
    // is kept, so the rebuilt price-bar pen is 3 wide. The separator pen goes back to dotted for
    // pen style 2, and the live count is unchanged.
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(settings.priceBarColor, opened.priceBarColor);
    EXPECT_EQ(settings.stripBackColor, opened.stripBackColor);
    EXPECT_EQ(settings.penStyle, opened.penStyle);
    EXPECT_EQ(settings.dataBoxFlat, opened.dataBoxFlat);
    EXPECT_EQ(settings.axisFontHeight, opened.axisFontHeight);
    EXPECT_EQ(settings.barWidth, 3);  // the width typed stays, and the palette uses it
    EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnColor, opened.priceBarColor);
    EXPECT_EQ(PenOf(gdi->pen(kPriceBarPen)).lopnWidth.x, 3);
    EXPECT_EQ(BrushColour(gdi->brush(kStripBackBrush)), opened.stripBackColor);
    EXPECT_EQ(PenOf(gdi->pen(kSeparatorPen)).lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(Live(), built);
}

// ---------------------------------------------------------------------------
// The running main window

class BreadthMainDialogsTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The login file is written inside the entered temp folder before the app starts, so Start
        // can read it there.
        folder_ = std::make_unique<TempFolder>("pvlk_breadth_main_dialogs", TempFolder::Enter::kYes);
        ASSERT_TRUE(WriteLoginFile("trader", "pw 1"));
        app_ = std::make_unique<BreadthApp>(Instance());
        // Start returns the main window's handle; PumpPending then runs the start-up messages
        // already queued.
        main_ = app_->Start();
        ASSERT_NE(main_, nullptr);
        winharness::PumpPending();
    }
    void TearDown() override {
        // WM_CLOSE is sent, not posted, so the main window handles it before the app object is
        // destroyed.
        if (IsWindow(main_)) SendMessageA(main_, WM_CLOSE, 0, 0);
        winharness::PumpPending();
        app_.reset();
        folder_.reset();
        GuiTest::TearDown();
    }

    // The data window and the stats calculator are dialogs that stay open.
    void IgnoreListWindows(DialogDriver& driver) {
        // These dialogs stay open, so the driver must not report them as unexpected windows.
        driver.Ignore(app_->features().lists->DataWindow());
        driver.Ignore(app_->features().lists->StatsCalculator());
    }

    std::unique_ptr<TempFolder> folder_;
    std::unique_ptr<BreadthApp> app_;
    HWND main_ = nullptr;
};

TEST_F(BreadthMainDialogsTest, EveryMenuCommandOpensItsDialog) {
    const struct {
        UINT command;
        const char* caption;
    } commands[] = {
        {IDM_B_NUM_BARS, "Data Points to View"}, {IDM_B_COLORS, "Color Settings"},
        {IDM_B_PARAMETERS, "System Settings"},   {IDM_B_VELTR_SETTINGS, "VELTR Settings"},
        {IDM_B_LEGEND_POSITION, "Legend Position Offset"},
    };
    const long live = GdiObjectCounts().live();
    // SendMessageA returns only once the modal dialog has closed, so seen and the unexpected list
    // can be checked straight after.
    for (const auto& c : commands) {
        DialogDriver driver;
        IgnoreListWindows(driver);
        bool seen = false;
        driver.Expect(c.caption, [&](Dialog& d) {
            seen = true;
            // Each dialog must be owned by the main window, not by the desktop.
            EXPECT_EQ(GetWindow(d.hwnd(), GW_OWNER), main_) << c.caption;
            d.Click(IDOK);
        });
        SendMessageA(main_, WM_COMMAND, c.command, 0);
        EXPECT_TRUE(seen) << c.caption;
        EXPECT_TRUE(driver.Unexpected().empty()) << c.caption;
    }
    // Ok everywhere with nothing loaded changed nothing it holds.
    BreadthMainView w = app_->main().Inspect();
    EXPECT_EQ(w.settings.barsShown, BreadthSettings{}.barsShown);
    EXPECT_EQ(w.settings.spreadRequired, 75);
    EXPECT_EQ(GdiObjectCounts().live(), live);
    // 40095 is in no menu the window loads.
    EXPECT_EQ(winharness::MenuItemText(main_, IDM_B_LEGEND_POSITION), "");
}

TEST_F(BreadthMainDialogsTest, VeltrSettingsOkHandsTheNewSpreadToTheFeed) {
    DialogDriver driver;
    IgnoreListWindows(driver);
    driver.Expect("VELTR Settings", [](Dialog& d) {
        d.SetItemText(IDC_MCLN_SPREAD, "150");
        d.Click(IDOK);
    });
    // Ok hands the typed spread to both the feed's model and the engine's settings.
    SendMessageA(main_, WM_COMMAND, IDM_B_VELTR_SETTINGS, 0);
    BreadthFeed& feed = app_->feed();
    std::lock_guard<std::mutex> lock(feed.recordLock);
    EXPECT_EQ(feed.model.spreadThreshold, 150);
    EXPECT_EQ(app_->main().Inspect().engine.settings.spreadThreshold, 150);
}

TEST_F(BreadthMainDialogsTest, VeltrRecalcAndCancelRecomputeTheLoadedModelsWithTheirSettings) {
    BreadthMainView w = app_->main().Inspect();
    BreadthFeed& feed = app_->feed();
    auto weight = [&] {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        return w.records.model[0].weight[60];
    };
    {
        std::lock_guard<std::mutex> lock(feed.recordLock);
        // Fills every model's inputs with repeating patterns. At bar 60, inputA is 1000 + 40 × (60
        // % 7) = 1160 and inputB is 900 + 30 × (60 % 5) = 900.
        for (ModelRecord& m : w.records.model) {
            for (int i = 0; i < m.barCount; ++i) {
                m.inputA[i] = 1000.0 + 40.0 * (i % 7);
                m.inputB[i] = 900.0 + 30.0 * (i % 5);
            }
        }
    }
    // Marks the inputs as loaded, so Recalc computes instead of skipping.
    feed.adLoaded = 1;
    DialogDriver driver;
    IgnoreListWindows(driver);
    driver.Expect("VELTR Settings", [&](Dialog& d) {
        d.SetItemText(IDC_MCLN_SPREAD, "150");
        d.Click(IDC_MCLN_RECALC);
        EXPECT_NE(weight(), 0.0);
        EXPECT_EQ(w.engine.settings.spreadThreshold, 150);
        d.Click(IDCANCEL);
    });
    SendMessageA(main_, WM_COMMAND, IDM_B_VELTR_SETTINGS, 0);
    // Cancel puts the spread back to 75 in the settings, the engine and the feed's model, after
    // the Recalc had used 150.
    EXPECT_EQ(w.settings.spreadRequired, 75);
    EXPECT_EQ(w.engine.settings.spreadThreshold, 75);
    std::lock_guard<std::mutex> lock(feed.recordLock);
    EXPECT_EQ(feed.model.spreadThreshold, 75);
}

}  // namespace
