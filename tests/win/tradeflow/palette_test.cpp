// The chart palette and fonts, COLORDIALOG and the colour chooser under
// wine64. Objects are counted through the wrapper of gdi_objects.h, since
// Wine shows no GDI leak; what a pen or brush really is comes from the
// platform's own description of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "color_chooser.h"
#include "color_dialog.h"
#include "gdi_objects.h"
#include "palette.h"
#include "settings.h"
#include "settings_dialog_logic.h"
#include "settings_dialogs.h"
#include "winharness.h"

using winharness::Dialog;
using winharness::DialogDriver;

// Registered during static initialisation, so gtest sets up the GUI environment once before any
// test in this file runs; gtest owns the environment and deletes it at exit.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// Hooks that count the repaints the colour dialog asks for.
class CountingHooks : public SettingsDialogHooks {
public:
    // Each call counts one repaint request, so a test can tell a chart colour from a strip colour:
    // a price-bar Set raises chartRepaints only, and a strip field colour raises stripRepaints
    // only.
    void RepaintChart() override { ++chartRepaints; }
    void RepaintStrip() override { ++stripRepaints; }
    int chartRepaints = 0;
    int stripRepaints = 0;
};

// The module handle of the running executable, passed to RunColorDialog as the instance its dialog
// is built from.
HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

// Encodes the settings into a buffer of kSettingsFileBytes, so two settings compare byte for byte;
// that is how a cancel is shown to have restored every field at once.
std::vector<uint8_t> Image(const TradeflowSettings& s) {
    std::vector<uint8_t> bytes(kSettingsFileBytes);
    EncodeSettingsFile(s, bytes.data());
    return bytes;
}

// The count of GDI objects alive according to the wrapper's counters; the difference between two
// reads is the objects created minus those deleted in between.
long Live() { return GdiObjectCounts().live(); }

// Checks that the handle really is a pen before reading its LOGPEN, so a wrong handle fails the
// expectation here instead of yielding a misleading colour comparison later.
LOGPEN PenOf(HPEN pen) {
    LOGPEN lp = {};
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    GetObjectA(pen, sizeof lp, &lp);
    return lp;
}

// Besides the type, the brush must be solid: a hatched or pattern brush fails here even if its
// colour matches.
COLORREF BrushColour(HBRUSH brush) {
    LOGBRUSH lb = {};
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    GetObjectA(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_SOLID));
    return lb.lbColor;
}

// Same pattern as PenOf, for fonts: the type is checked, then the LOGFONTA is read.
LOGFONTA FontOf(HFONT font) {
    LOGFONTA lf = {};
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    GetObjectA(font, sizeof lf, &lf);
    return lf;
}

// The pointer to member lets one table drive the same checks over every pen; dashStyle marks the
// pens that take settings.penStyle, while all the others must stay PS_SOLID.
struct PenCase {
    const char* name;
    GdiPen ChartPalette::*pen;
    uint32_t colour;
    bool dashStyle;
};

// Every pen of the palette with the colour it is made from (the defaults).
std::vector<PenCase> DefaultPens() {
    // Default-constructed settings give the default colours, so these entries match only a palette
    // built from default colours; the flow, companion and cursor pens take fixed or derived
    // colours rather than one setting.
    const TradeflowSettings s;
    return {
        {"background", &ChartPalette::backgroundPen, s.graphBackColor, false},
        {"price bars", &ChartPalette::priceBarPen, s.priceBarColor, false},
        {"close", &ChartPalette::closePen, s.priceCloseColor, false},
        {"volume", &ChartPalette::volumePen, s.volumeColor, false},
        {"time text", &ChartPalette::timeTextPen, s.timeTextColor, false},
        {"grid", &ChartPalette::gridPen, s.gridColor, false},
        {"grid line", &ChartPalette::gridLinePen, s.gridColor, true},
        {"legend text", &ChartPalette::legendTextPen, s.legendTextColor, false},
        {"separator", &ChartPalette::separatorPen, s.separatorColor, true},
        {"crosshair", &ChartPalette::crosshairPen, s.crosshairColor, true},
        {"trend line", &ChartPalette::trendlinePen, s.trendlineColor, false},
        {"moving average", &ChartPalette::movingAveragePen, s.movingAverageColor, true},
        {"Sumbrook", &ChartPalette::sumbrookPen, s.sumbrookLineColor, false},
        {"mode line 2", &ChartPalette::modeLine2Pen, s.modeLine2Color, false},
        {"mode line 3", &ChartPalette::modeLine3Pen, s.modeLine3Color, false},
        {"up", &ChartPalette::upPen, s.upVolumeColor, false},
        {"down", &ChartPalette::downPen, s.downVolumeColor, false},
        {"volume on price", &ChartPalette::volumeOnPricePen, s.volumeOnPriceColor, false},
        {"burst low", &ChartPalette::burstLowPen, s.burstLowColor, false},
        {"burst moderate", &ChartPalette::burstModeratePen, s.burstModerateColor, false},
        {"burst high", &ChartPalette::burstHighPen, s.burstHighColor, false},
        {"burst capper", &ChartPalette::burstCapperPen, s.burstCapperColor, false},
        {"flow up", &ChartPalette::flowUpPen, Rgb(0, 255, 0), false},
        {"flow down", &ChartPalette::flowDownPen, Rgb(255, 0, 0), false},
        {"companion", &ChartPalette::companionPen, Rgb(255, 255, 255), false},
        {"cursor", &ChartPalette::cursorPen, CursorPenColour(s.priceBarColor, s.graphBackColor), false},
    };
}

struct BrushCase {
    const char* name;
    GdiBrush ChartPalette::*brush;
    uint32_t colour;
};

// Brush counterpart of DefaultPens: the strip swatch shares the strip back colour, and both clock
// brushes use fixed colours that no setting changes.
std::vector<BrushCase> DefaultBrushes() {
    const TradeflowSettings s;
    return {
        {"background", &ChartPalette::backgroundBrush, s.graphBackColor},
        {"strip back", &ChartPalette::stripBackBrush, s.stripBackColor},
        {"strip swatch", &ChartPalette::stripSwatchBrush, s.stripBackColor},
        {"strip field back", &ChartPalette::stripFieldBackBrush, s.stripFieldBackColor},
        {"strip field text", &ChartPalette::stripFieldTextBrush, s.stripFieldTextColor},
        {"strip label text", &ChartPalette::stripLabelTextBrush, s.stripLabelTextColor},
        {"price bars", &ChartPalette::priceBarBrush, s.priceBarColor},
        {"close", &ChartPalette::closeBrush, s.priceCloseColor},
        {"volume", &ChartPalette::volumeBrush, s.volumeColor},
        {"time text", &ChartPalette::timeTextBrush, s.timeTextColor},
        {"grid", &ChartPalette::gridBrush, s.gridColor},
        {"legend text", &ChartPalette::legendTextBrush, s.legendTextColor},
        {"separator", &ChartPalette::separatorBrush, s.separatorColor},
        {"crosshair", &ChartPalette::crosshairBrush, s.crosshairColor},
        {"trend line", &ChartPalette::trendlineBrush, s.trendlineColor},
        {"Sumbrook", &ChartPalette::sumbrookBrush, s.sumbrookLineColor},
        {"up", &ChartPalette::upBrush, s.upVolumeColor},
        {"down", &ChartPalette::downBrush, s.downVolumeColor},
        {"volume on price", &ChartPalette::volumeOnPriceBrush, s.volumeOnPriceColor},
        {"data box back", &ChartPalette::dataBoxBackBrush, s.dataBoxBackColor},
        {"data box fore", &ChartPalette::dataBoxForeBrush, s.dataBoxForeColor},
        {"data box text", &ChartPalette::dataBoxTextBrush, s.dataBoxTextColor},
        {"burst low", &ChartPalette::burstLowBrush, s.burstLowColor},
        {"burst moderate", &ChartPalette::burstModerateBrush, s.burstModerateColor},
        {"burst high", &ChartPalette::burstHighBrush, s.burstHighColor},
        {"burst capper", &ChartPalette::burstCapperBrush, s.burstCapperColor},
        {"clock fresh", &ChartPalette::clockFreshBrush, Rgb(0, 200, 0)},
        {"clock stale", &ChartPalette::clockStaleBrush, Rgb(200, 0, 0)},
    };
}

// Every colour the palette can rebuild alone; the rebuild test recreates each in turn and expects
// the live count to stay unchanged.
const PaletteColour kAllColours[] = {
    PaletteColour::GraphBackground,
    PaletteColour::StripBackground,
    PaletteColour::StripFieldBackground,
    PaletteColour::StripFieldText,
    PaletteColour::StripLabelText,
    PaletteColour::PriceBars,
    PaletteColour::PriceClose,
    PaletteColour::Volume,
    PaletteColour::TimeText,
    PaletteColour::Grid,
    PaletteColour::LegendText,
    PaletteColour::DaySeparator,
    PaletteColour::Crosshair,
    PaletteColour::Trendline,
    PaletteColour::MovingAverage,
    PaletteColour::Sumbrook,
    PaletteColour::ModeLine2,
    PaletteColour::ModeLine3,
    PaletteColour::UpVolume,
    PaletteColour::DownVolume,
    PaletteColour::VolumeOnPrice,
    PaletteColour::DataBoxBackground,
    PaletteColour::DataBoxForeground,
    PaletteColour::DataBoxText,
    PaletteColour::BurstLow,
    PaletteColour::BurstModerate,
    PaletteColour::BurstHigh,
    PaletteColour::BurstCapper,
};

// The settings and the palette under test and the hooks, fresh for every test.
class PaletteTest : public winharness::GuiTest {
protected:
    // The failed-delete count is recorded here so TearDown flags only refusals caused by this
    // test, not by earlier ones.
    void SetUp() override {
        GuiTest::SetUp();
        failedBefore_ = GdiObjectCounts().failedDeletes;
    }
    // The palette's objects and fonts are deleted before the comparison, so refusals to delete
    // this test's own objects are counted too; this has to happen before the base class tears down
    // the GUI.
    void TearDown() override {
        DeleteGdiObjects();
        DeleteChartFonts();
        EXPECT_EQ(GdiObjectCounts().failedDeletes, failedBefore_) << "a deletion the platform refused";
        GuiTest::TearDown();
    }

    // Thin forwards to the palette and the free functions, so each test reads as calls on the
    // fixture's own settings and palette.
    TradeflowPalette& PaletteUnderTest() { return palette_; }
    ChartFonts& FontsUnderTest() { return palette_.fonts; }
    void CreatePensAndBrushes() { palette_.CreatePensAndBrushes(); }
    void RecreateDashPens() { palette_.RecreateDashPens(); }
    void DeleteGdiObjects() { palette_.DeleteGdiObjects(); }
    int PaletteObjectCount() { return palette_.ObjectCount(); }
    uint32_t* PaletteColourSetting(PaletteColour c) { return ::PaletteColourSetting(settings_, c); }
    void RecreateColourObjects(PaletteColour c) { palette_.RecreateColourObjects(c); }
    HBRUSH PaletteSwatchBrush(PaletteColour c) { return palette_.SwatchBrush(c); }
    void CreateChartFonts() { palette_.CreateFonts(); }
    void DeleteChartFonts() { palette_.DeleteFonts(); }
    void RecreateDataBoxFont() { palette_.RecreateDataBoxFont(); }
    void WatchPaletteDC(HDC dc) { palette_.WatchDC(dc); }
    void UnwatchPaletteDC(HDC dc) { palette_.UnwatchDC(dc); }
    // The fixture's settings, palette and hooks are handed over, so the dialog edits settings_ in
    // place and a driver script can inspect them while the dialog is still open.
    INT_PTR RunColorDialog(HINSTANCE instance, HWND owner) {
        return ::RunColorDialog(instance, owner, settings_, palette_, hooks_);
    }

    // settings_ is declared before palette_ on purpose: members are built in declaration order,
    // and palette_ is constructed from settings_.
    TradeflowSettings settings_;
    TradeflowPalette palette_{settings_};
    CountingHooks hooks_;

private:
    // The failed-delete count seen at SetUp, compared again in TearDown.
    long failedBefore_ = 0;
};

// ---------------------------------------------------------------------------
// The palette

TEST_F(PaletteTest, EveryObjectHasItsColourStyleAndWidth) {
    // The style values are compared directly with lopnStyle, so 0, 1 and 2 stand for PS_SOLID,
    // PS_DASH and PS_DOT; for example, with style 1 the four dash pens must be PS_DASH and every
    // other pen PS_SOLID.
    for (int32_t style : {0, 1, 2}) {
        settings_.penStyle = style;
        // The second and third passes call this on an already built palette, which also checks
        // that a rebuild leaves the full set in place.
        CreatePensAndBrushes();
        ChartPalette& p = PaletteUnderTest();
        for (const PenCase& c : DefaultPens()) {
            // The table's member pointer picks the same pen out of this palette, so one loop
            // covers every pen.
            const LOGPEN lp = PenOf((p.*c.pen).get());
            EXPECT_EQ(lp.lopnColor, c.colour) << c.name;
            EXPECT_EQ(lp.lopnWidth.x, 1) << c.name;
            EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(c.dashStyle ? style : PS_SOLID)) << c.name << " " << style;
        }
        for (const BrushCase& c : DefaultBrushes()) {
            EXPECT_EQ(BrushColour((p.*c.brush).get()), c.colour) << c.name;
        }
        // The tables above are the whole palette.
        EXPECT_EQ(PaletteObjectCount(), static_cast<int>(DefaultPens().size() + DefaultBrushes().size()));
    }
    // The cursor pen differs from the price bars it highlights.
    EXPECT_NE(PenOf(PaletteUnderTest().cursorPen.get()).lopnColor, settings_.priceBarColor);
}

// Loading a symbol rebuilds the palette with new colours; a hundred such rebuilds must neither
// leak nor lose an object.
TEST_F(PaletteTest, RebuildingAHundredTimesKeepsTheObjectCount) {
    const long before = Live();
    CreatePensAndBrushes();
    const long built = Live();
    // Each object the palette reports is exactly one live GDI object.
    EXPECT_EQ(built - before, PaletteObjectCount());
    for (int i = 0; i < 100; ++i) {
        // As loading symbol after symbol does: new colours, then a rebuild.
        settings_.priceBarColor = Rgb(i, 0, 255 - i);
        settings_.gridColor = Rgb(0, i, 0);
        settings_.penStyle = i % 3;
        // A build over an existing palette must delete the old objects first, so the live count
        // returns to the level of a single build.
        CreatePensAndBrushes();
        ASSERT_EQ(Live(), built) << "rebuild " << i;
        // Delete, build, remake the dash pens, then remake each colour's objects: every one of
        // these steps must replace objects rather than add to them.
        DeleteGdiObjects();
        CreatePensAndBrushes();
        RecreateDashPens();
        for (PaletteColour c : kAllColours) RecreateColourObjects(c);
        ASSERT_EQ(Live(), built) << "round " << i;
    }
    // The last round has i equal to 99, so the price-bar colour is Rgb(99, 0, 255 - 99), that is
    // Rgb(99, 0, 156).
    EXPECT_EQ(PenOf(PaletteUnderTest().priceBarPen.get()).lopnColor, Rgb(99, 0, 156));
    DeleteGdiObjects();
    // After the final delete nothing of the palette is left: the live count is back to its value
    // before the first build.
    EXPECT_EQ(Live(), before);
    EXPECT_EQ(PaletteObjectCount(), 0);
}

TEST_F(PaletteTest, PenStyleRemakesOnlyTheDashPens) {
    CreatePensAndBrushes();
    ChartPalette& p = PaletteUnderTest();
    // The handles are kept so the check can show these solid pens were not remade; remaking them
    // would change the handles.
    const HPEN solidBefore = p.gridPen.get();
    const HPEN barsBefore = p.priceBarPen.get();
    const long built = Live();
    settings_.penStyle = 1;
    RecreateDashPens();
    // These are the four pens marked with dashStyle in DefaultPens.
    for (auto pen : {&ChartPalette::gridLinePen, &ChartPalette::separatorPen, &ChartPalette::crosshairPen,
                     &ChartPalette::movingAveragePen}) {
        EXPECT_EQ(PenOf((p.*pen).get()).lopnStyle, static_cast<UINT>(PS_DASH));
    }
    EXPECT_EQ(p.gridPen.get(), solidBefore);
    EXPECT_EQ(p.priceBarPen.get(), barsBefore);
    EXPECT_EQ(PenOf(p.gridPen.get()).lopnStyle, static_cast<UINT>(PS_SOLID));
    // The old dash pens were deleted as the new ones were made, so the live count is unchanged.
    EXPECT_EQ(Live(), built);
}

TEST_F(PaletteTest, ObjectsSelectedInAWatchedDCAreReleasedBeforeDeletion) {
    CreatePensAndBrushes();
    CreateChartFonts();
    // A memory DC compatible with the screen, standing in for a window's DC that the palette has
    // to watch.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // A watched DC is one the palette deselects its own objects from before it deletes them.
    WatchPaletteDC(dc);
    const HGDIOBJ pen = PaletteUnderTest().crosshairPen.get();
    const HGDIOBJ brush = PaletteUnderTest().backgroundBrush.get();
    const HGDIOBJ font = FontsUnderTest().dataBoxFont.get();
    // Left selected, as drawing through a window's own DC may leave them.
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SelectObject(dc, font);

    // The rebuild deletes the pen and brush selected above, and the data-box font is remade, which
    // deletes the old font.
    CreatePensAndBrushes();
    RecreateDataBoxFont();

    // Wine keeps an object that is deleted while selected alive until it is
    // deselected; these are gone at once, so they were deselected first.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_NE(GetCurrentObject(dc, OBJ_FONT), font);
    // The DC is unwatched before DeleteDC so the palette holds no DC that no longer exists.
    UnwatchPaletteDC(dc);
    DeleteDC(dc);
}

TEST_F(PaletteTest, FontsAndTheDataBoxFont) {
    const long before = Live();
    CreateChartFonts();
    // Five fonts, one for each row of the table below.
    EXPECT_EQ(Live() - before, 5);
    ChartFonts& f = FontsUnderTest();
    struct Case {
        const char* name;
        GdiFont ChartFonts::*font;
        LONG height, weight;
    };
    const Case cases[] = {
        {"field", &ChartFonts::fieldFont, 13, 500},       {"value", &ChartFonts::valueFont, 13, 600},
        {"caption", &ChartFonts::captionFont, 14, 500},   {"axis", &ChartFonts::axisFont, 12, 400},
        {"data box", &ChartFonts::dataBoxFont, 15, 1500},
    };
    for (const Case& c : cases) {
        const LOGFONTA lf = FontOf((f.*c.font).get());
        EXPECT_EQ(lf.lfHeight, c.height) << c.name;
        EXPECT_EQ(lf.lfWeight, c.weight) << c.name;
        EXPECT_STREQ(lf.lfFaceName, "Arial") << c.name;
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut) << c.name;
    }
    const long made = Live();
    // Sizes 8 to 107; each remake must delete the font it replaces.
    for (int i = 0; i < 100; ++i) {
        settings_.dataBoxFontSize = 8 + i;
        RecreateDataBoxFont();
        ASSERT_EQ(Live(), made);
    }
    // The last size is 8 + 99 = 107, and the font height is the size itself.
    EXPECT_EQ(FontOf(f.dataBoxFont.get()).lfHeight, 107);
    CreateChartFonts();  // again: the old ones go first
    EXPECT_EQ(Live(), made);
    DeleteChartFonts();
    // Deleting the fonts brings the live count back to its value before they were created.
    EXPECT_EQ(Live(), before);
}

// ---------------------------------------------------------------------------
// The colour chooser

TEST_F(PaletteTest, PickColorShowsTheColourAndTakesTheChoice) {
    DialogDriver driver;
    // The chooser's red, green and blue edits are filled in and confirmed, giving Rgb(10, 20, 30).
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "10"},
                                          {winharness::kColorGreenId, "20"},
                                          {winharness::kColorBlueId, "30"}}));
    // The starting colour; the chooser shows its components, which is what the preselection checks
    // below read.
    uint32_t colour = Rgb(1, 2, 250);
    // Confirming returns 1 and writes the choice through the pointer.
    EXPECT_EQ(PickColor(nullptr, &colour), 1);
    EXPECT_EQ(colour, Rgb(10, 20, 30));
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].ControlText(winharness::kColorRedId), "1");  // preselected
    EXPECT_EQ(driver.Seen()[0].ControlText(winharness::kColorBlueId), "250");

    // The red edit is changed but the dialog cancelled: the return is 0 and the colour keeps the
    // earlier choice.
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "99"}}, IDCANCEL));
    EXPECT_EQ(PickColor(nullptr, &colour), 0);
    EXPECT_EQ(colour, Rgb(10, 20, 30));
    // With no colour to write to, the result is 0.
    EXPECT_EQ(PickColor(nullptr, nullptr), 0);
}

// ---------------------------------------------------------------------------
// COLORDIALOG

// The swatch drawn beside a Set button, in dialog client pixels.
RECT Swatch(HWND dialog, int buttonId) {
    // ColorSwatchRect returns false for an id without a swatch; the id is printed so a failure
    // names the button.
    RECT r = {};
    EXPECT_TRUE(ColorSwatchRect(dialog, buttonId, &r)) << buttonId;
    return r;
}

// Integer division, so for an even width the centre falls on the right-hand pixel of the middle
// pair.
POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST_F(PaletteTest, ColorDialogShowsTheSettingsAndTheirSwatches) {
    // Style 2 is the dot style, so only the Dot radio may be checked.
    settings_.penStyle = 2;
    settings_.dataBoxFlat = 1;
    // An unusual strip colour, so its swatch cannot match any default colour by chance.
    settings_.stripBackColor = Rgb(1, 2, 3);
    CreatePensAndBrushes();
    DialogDriver driver;
    driver.Expect("Color Settings", [&](Dialog& d) {
        // The default data-box font size shown in the edit.
        EXPECT_EQ(d.ItemText(IDC_COLOR_FONT_SIZE), "15");
        EXPECT_TRUE(d.IsChecked(IDC_COLOR_DOT));
        EXPECT_FALSE(d.IsChecked(IDC_COLOR_DASH));
        EXPECT_FALSE(d.IsChecked(IDC_COLOR_SOLID));
        EXPECT_TRUE(d.IsChecked(IDC_COLOR_FLAT));
        // One capture serves every swatch check; it is taken while the dialog is showing.
        const winharness::Bitmap shot = winharness::CaptureClient(d.hwnd());
        ASSERT_FALSE(shot.empty());
        struct Shown {
            int id;
            uint32_t colour;
        };
        // A sample of buttons spread over the dialog, including the strip colour changed above.
        const Shown swatches[] = {
            {IDC_COLOR_PRICE_BARS, settings_.priceBarColor},
            {IDC_COLOR_GRID, settings_.gridColor},
            {IDC_COLOR_STRIP_BACK, settings_.stripBackColor},
            {IDC_COLOR_VOLUME_ON_PRICE, settings_.volumeOnPriceColor},
            {IDC_COLOR_BURST_CAPPER, settings_.burstCapperColor},
            {IDC_COLOR_DOWN_VOLUME, settings_.downVolumeColor},
        };
        RECT client;
        GetClientRect(d.hwnd(), &client);
        for (const Shown& s : swatches) {
            // 20 x 10 pixels inside the dialog, clear of every control, right of
            // its button and level with it, in its colour.
            const RECT r = Swatch(d.hwnd(), s.id);
            EXPECT_EQ(r.right - r.left, 20);
            EXPECT_EQ(r.bottom - r.top, 10);
            EXPECT_LE(r.right, client.right) << s.id;
            RECT button;
            GetWindowRect(d.Item(s.id), &button);
            MapWindowPoints(nullptr, d.hwnd(), reinterpret_cast<POINT*>(&button), 2);
            // The swatch starts to the right of its button, and its vertical centre is level with
            // the button's.
            EXPECT_GT(r.left, button.right) << s.id;
            EXPECT_EQ(Centre(r).y, Centre(button).y) << s.id;
            for (POINT corner : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                                 POINT{r.right - 1, r.bottom - 1}}) {
                // Each corner hits the dialog itself and no child control, so no control covers
                // the swatch.
                EXPECT_EQ(ChildWindowFromPointEx(d.hwnd(), corner, CWP_SKIPINVISIBLE), d.hwnd()) << s.id;
                EXPECT_EQ(shot.Pixel(corner.x, corner.y), s.colour) << s.id;
            }
            // The pixels just outside the swatch and just past the button match, so the gap
            // between them is plain dialog background.
            EXPECT_EQ(shot.Pixel(r.left - 1, Centre(r).y), shot.Pixel(button.right + 1, Centre(r).y)) << s.id;
        }
        d.Command(IDCANCEL);
    });
    // Cancelled, so RunColorDialog returns 0.
    EXPECT_EQ(RunColorDialog(Instance(), nullptr), 0);
}

TEST_F(PaletteTest, ColorDialogSetButtonChangesTheColourAtOnce) {
    CreatePensAndBrushes();
    CreateChartFonts();
    const long built = Live();
    DialogDriver driver;
    // The chooser scripts registered after this one are consumed in order by the three Set clicks
    // made inside it.
    driver.Expect("Color Settings", [&](Dialog& d) {
        d.Click(IDC_COLOR_PRICE_BARS);  // opens the chooser, which the next script fills
        EXPECT_EQ(settings_.priceBarColor, Rgb(10, 20, 30));
        ChartPalette& p = PaletteUnderTest();
        EXPECT_EQ(PenOf(p.priceBarPen.get()).lopnColor, Rgb(10, 20, 30));
        EXPECT_EQ(BrushColour(p.priceBarBrush.get()), Rgb(10, 20, 30));
        // The cursor pen follows the price-bar colour.
        EXPECT_EQ(PenOf(p.cursorPen.get()).lopnColor, CursorPenColour(Rgb(10, 20, 30), settings_.graphBackColor));
        // The recolour replaced the pen and brush without changing the live object count.
        EXPECT_EQ(Live(), built);
        // One chart repaint for the one chart colour set so far.
        EXPECT_EQ(hooks_.chartRepaints, 1);
        EXPECT_EQ(hooks_.stripRepaints, 0);
        const POINT c = Centre(Swatch(d.hwnd(), IDC_COLOR_PRICE_BARS));
        // The swatch was repainted in the new colour at once.
        EXPECT_EQ(winharness::CaptureClient(d.hwnd()).Pixel(c.x, c.y), Rgb(10, 20, 30));

        // A strip colour repaints the strip instead of the chart.
        d.Click(IDC_COLOR_STRIP_TEXT_BACK);
        EXPECT_EQ(settings_.stripFieldBackColor, Rgb(40, 50, 60));
        EXPECT_EQ(BrushColour(p.stripFieldBackBrush.get()), Rgb(40, 50, 60));
        EXPECT_EQ(hooks_.stripRepaints, 1);
        EXPECT_EQ(hooks_.chartRepaints, 1);

        // A cancelled chooser changes nothing and leaks nothing.
        const auto image = Image(settings_);
        d.Click(IDC_COLOR_CROSSHAIR);
        EXPECT_EQ(Image(settings_), image);
        EXPECT_EQ(PenOf(p.crosshairPen.get()).lopnColor, settings_.crosshairColor);
        EXPECT_EQ(Live(), built);
        d.Click(IDOK);
    });
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "10"},
                                          {winharness::kColorGreenId, "20"},
                                          {winharness::kColorBlueId, "30"}}));
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "40"},
                                          {winharness::kColorGreenId, "50"},
                                          {winharness::kColorBlueId, "60"}}));
    // The third chooser, opened for the crosshair, is cancelled after its red edit is changed.
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "70"}}, IDCANCEL));
    // OK returns 1 and keeps every colour that was set.
    EXPECT_EQ(RunColorDialog(Instance(), nullptr), 1);
    // The colour dialog plus three choosers; index 1 is the first chooser, the one opened for the
    // price bars.
    ASSERT_EQ(driver.Seen().size(), 4u);
    // The chooser opened on the colour being set.
    EXPECT_EQ(driver.Seen()[1].ControlText(winharness::kColorBlueId), "255");
    EXPECT_EQ(settings_.priceBarColor, Rgb(10, 20, 30));  // Ok keeps what was set
    EXPECT_EQ(Live(), built);
}

TEST_F(PaletteTest, ColorDialogPenStyleRadios) {
    CreatePensAndBrushes();
    DialogDriver driver;
    driver.Expect("Color Settings", [&](Dialog& d) {
        EXPECT_TRUE(d.IsChecked(IDC_COLOR_SOLID));
        // The Dot radio sets style 2 and remakes the dash pens as PS_DOT at once.
        d.Click(IDC_COLOR_DOT);
        EXPECT_EQ(settings_.penStyle, 2);
        EXPECT_TRUE(d.IsChecked(IDC_COLOR_DOT));
        EXPECT_FALSE(d.IsChecked(IDC_COLOR_SOLID));
        EXPECT_EQ(PenOf(PaletteUnderTest().crosshairPen.get()).lopnStyle, static_cast<UINT>(PS_DOT));
        d.Click(IDC_COLOR_DASH);
        EXPECT_EQ(settings_.penStyle, 1);
        EXPECT_FALSE(d.IsChecked(IDC_COLOR_DOT));
        EXPECT_EQ(PenOf(PaletteUnderTest().gridLinePen.get()).lopnStyle, static_cast<UINT>(PS_DASH));
        // One repaint for each radio click.
        EXPECT_EQ(hooks_.chartRepaints, 2);
        d.Click(IDOK);
    });
    EXPECT_EQ(RunColorDialog(Instance(), nullptr), 1);
    EXPECT_EQ(settings_.penStyle, 1);
}

TEST_F(PaletteTest, ColorDialogCancelPutsEverythingBack) {
    CreatePensAndBrushes();
    CreateChartFonts();
    const auto before = Image(settings_);
    const long built = Live();
    const HFONT dataBoxFont = FontsUnderTest().dataBoxFont.get();
    DialogDriver driver;
    driver.Expect("Color Settings", [&](Dialog& d) {
        // The three choosers are filled with 1, 2 and 3 in turn, so the grid gets Rgb(2, 2, 2);
        // the grid-line pen below shows the grid colour took effect.
        d.Click(IDC_COLOR_PRICE_BARS);
        d.Click(IDC_COLOR_GRID);
        d.Click(IDC_COLOR_STRIP_BACK);
        d.Click(IDC_COLOR_DASH);
        d.Click(IDC_COLOR_FLAT);
        EXPECT_EQ(settings_.dataBoxFlat, 1);
        // A size typed in the edit, which the cancel must not apply.
        d.SetItemText(IDC_COLOR_FONT_SIZE, "30");
        EXPECT_EQ(PenOf(PaletteUnderTest().gridLinePen.get()).lopnColor, Rgb(2, 2, 2));
        d.Command(IDCANCEL);
    });
    for (int v : {1, 2, 3}) {
        const std::string text = std::to_string(v);
        driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, text},
                                              {winharness::kColorGreenId, text},
                                              {winharness::kColorBlueId, text}}));
    }
    // The counters are cleared so that only repaints from this run are counted.
    hooks_.chartRepaints = hooks_.stripRepaints = 0;
    EXPECT_EQ(RunColorDialog(Instance(), nullptr), 0);
    // Every setting, including the colours, pen style, flat flag and font size, is back byte for
    // byte.
    EXPECT_EQ(Image(settings_), before);
    // The pens drawn with the restored colours are back too.
    ChartPalette& p = PaletteUnderTest();
    EXPECT_EQ(PenOf(p.priceBarPen.get()).lopnColor, settings_.priceBarColor);
    EXPECT_EQ(PenOf(p.gridLinePen.get()).lopnColor, settings_.gridColor);
    EXPECT_EQ(PenOf(p.gridLinePen.get()).lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(BrushColour(p.stripBackBrush.get()), settings_.stripBackColor);
    EXPECT_EQ(Live(), built);
    // Restoring the colours asks for at least one repaint of the chart and of the strip.
    EXPECT_GE(hooks_.chartRepaints, 1);
    EXPECT_GE(hooks_.stripRepaints, 1);
    // The handle is unchanged, so the cancel did not remake the data-box font.
    EXPECT_EQ(FontsUnderTest().dataBoxFont.get(), dataBoxFont);  // the data-box font stays
}

TEST_F(PaletteTest, ColorDialogOkTakesTheDataBoxFontSizeInsideItsRange) {
    CreatePensAndBrushes();
    CreateChartFonts();
    const long built = Live();
    struct Case {
        const char* typed;
        int size;
    };
    // With 2500 bars held; before each case the size is 15.
    const Case cases[] = {{"7", 15}, {"8", 8}, {"2501", 15}, {"2500", 2500}, {"20", 20}, {"", 15}, {"abc", 15}};
    for (const Case& c : cases) {
        // Reset before each case, so every case starts from a font of size 15.
        settings_.dataBoxFontSize = 15;
        RecreateDataBoxFont();
        hooks_.chartRepaints = 0;
        DialogDriver driver;
        driver.Expect("Color Settings", DialogDriver::Fill({{IDC_COLOR_FONT_SIZE, c.typed}}, IDOK));
        EXPECT_EQ(RunColorDialog(Instance(), nullptr), 1);
        EXPECT_EQ(settings_.dataBoxFontSize, c.size) << c.typed;
        // Made again with the size now set, the old one deleted.
        EXPECT_EQ(FontOf(FontsUnderTest().dataBoxFont.get()).lfHeight, c.size) << c.typed;
        EXPECT_EQ(Live(), built) << c.typed;
        // Each OK asks for exactly one chart repaint, whether or not the size changed.
        EXPECT_EQ(hooks_.chartRepaints, 1);
    }
}

}  // namespace
