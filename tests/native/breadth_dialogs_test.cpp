// The breadth client's settings dialogs apart from their windows: what each
// edit accepts typed and stepped, what Cancel puts back, the model
// recomputation of MCLNDIALOG, and the palette table the pens and brushes are
// made from.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "breadth_dialogs.h"
#include "breadth_feed_fixture.h"
#include "breadth_model.h"
#include "breadth_palette.h"
#include "breadthmodel/settings_dialogs_ids.h"
#include "field_helpers.h"

namespace {

using S = BreadthSettings;

// An edit's update as the dialog reads it (GetDlgItemIntRange), then held.
bool TypeMcln(const MclnField& f, const char* text, S* s) {
    int v = s->*f.setting;
    ParseIntField(text, f.edit.typedChars, &v, f.edit.typedMin, f.edit.typedMax);
    s->*f.setting = v;
    return HoldMclnSetting(f, s);
}

// A spin step (line up 0, line down 1) on the value, then held.
bool SpinMcln(const MclnField& f, int code, S* s) {
    int v = s->*f.setting;
    StepIntValue(&v, f.edit.spinMin, f.edit.spinMax, f.edit.spinStep, code);
    s->*f.setting = v;
    return HoldMclnSetting(f, s);
}

constexpr int kLineUp = 0;
constexpr int kLineDown = 1;

}  // namespace

TEST(MclnDialog, EditsAcceptTheirTypedRangeAndStepsStayInsideTheSpinRange) {
    S s;
    const MclnField& veryHigh = *MclnFieldOfEdit(IDC_MCLN_SCP_VERY_HIGH);
    const MclnField& spread = *MclnFieldOfSpin(IDC_MCLN_SPREAD_SPIN);
    EXPECT_EQ(spread.setting, &S::spreadRequired);
    EXPECT_EQ(MclnFieldOfEdit(IDC_MCLN_RECALC), nullptr);

    // 15000 typed is taken; the spin then steps it down by 5 but never up.
    EXPECT_FALSE(TypeMcln(veryHigh, "15000", &s));
    EXPECT_EQ(s.scpVeryHigh, 15000);
    SpinMcln(veryHigh, kLineUp, &s);
    EXPECT_EQ(s.scpVeryHigh, 15000);
    SpinMcln(veryHigh, kLineDown, &s);
    EXPECT_EQ(s.scpVeryHigh, 14995);
    // Outside the typed range, or not read: unchanged.
    for (const char* text : {"9", "20001", "", "abc"}) {
        TypeMcln(veryHigh, text, &s);
        EXPECT_EQ(s.scpVeryHigh, 14995) << text;
    }
    // A setting below 10 (from a file) is raised to 10 and the edit rewritten;
    // so is a step below the range, and one past its top goes back to it.
    s.spreadRequired = 5;
    EXPECT_TRUE(TypeMcln(spread, "", &s));
    EXPECT_EQ(s.spreadRequired, 10);
    s.spreadRequired = 12;
    EXPECT_TRUE(SpinMcln(spread, kLineDown, &s));
    EXPECT_EQ(s.spreadRequired, 10);
    s.spreadRequired = 998;
    EXPECT_TRUE(SpinMcln(spread, kLineUp, &s));
    EXPECT_EQ(s.spreadRequired, 1000);
    // The colouring thresholds step by 10.
    const MclnField& pos = *MclnFieldOfSpin(IDC_MCLN_POS_COLOUR_SPIN);
    SpinMcln(pos, kLineUp, &s);
    EXPECT_EQ(s.weightUpLimit, 1210);
}

TEST(MclnDialog, CancelPutsBackEveryKeptValueAndTheModelsFollowTheSettings) {
    S s;
    s.fastFactor = 0.2f;  // memory only, but kept like the rest
    const MclnKept kept = BeginMcln(s);
    for (const MclnField& f : kMclnFields) TypeMcln(f, "100", &s);
    s.fastFactor = 0.3f;
    s.slowFactor = 0.3f;
    s.largeSlopeFactor = 9.0f;
    s.barWidth = 7;  // not MCLNDIALOG's
    CancelMcln(kept, &s);
    const S defaults;
    EXPECT_EQ(s.scpVeryHigh, 800);
    EXPECT_EQ(s.scpHigh, 500);
    EXPECT_EQ(s.scpLow, 200);
    EXPECT_EQ(s.spreadRequired, 75);
    EXPECT_EQ(s.compressRequired, 20);
    EXPECT_EQ(s.weightUpLimit, 1200);
    EXPECT_EQ(s.weightDownLimit, 1200);
    EXPECT_EQ(s.fastFactor, 0.2f);
    EXPECT_EQ(s.slowFactor, defaults.slowFactor);
    EXPECT_EQ(s.largeSlopeFactor, defaults.largeSlopeFactor);
    EXPECT_EQ(s.barWidth, 7);

    // The engine's copy: the spread threshold, the SCP limits and the factors.
    EngineSettings e;
    s.spreadRequired = 100;
    CopyModelSettings(s, &e);
    EXPECT_EQ(e.spreadThreshold, 100);
    EXPECT_EQ(e.scpVeryLowLimit, 200);
    EXPECT_EQ(e.scpLowLimit, 500);
    EXPECT_EQ(e.scpHighLimit, 800);
    EXPECT_EQ(e.fastFactor, 0.2f);
}

TEST(MclnDialog, RecalcBeforeAnyLoadLeavesTheRecordsAndAfterItComputesBothModels) {
    BreadthFeedFixture f(120, 30, 1);
    S s;
    s.spreadRequired = 100;
    EXPECT_FALSE(RecomputeModelsNow(f.feed, s));  // allocated, nothing loaded
    EXPECT_EQ(f.feed.model.spreadThreshold, 100);
    EXPECT_EQ(f.records.model[0].weight[50], 0.0);

    BreadthFeed none;
    none.adLoaded = 1;
    EXPECT_FALSE(RecomputeModelsNow(none, s));  // no records at all

    f.LoadModelInputs();
    ASSERT_TRUE(RecomputeModelsNow(f.feed, s));
    // The same as the passes run by hand with the same settings.
    BreadthRecords expected;
    ASSERT_TRUE(AllocBreadthRecords(&expected, 120));
    for (int k = 0; k < kModelRecordCount; ++k) {
        const ModelRecord& m = f.records.model[k];
        for (int i = 0; i < m.barCount; ++i) {
            expected.model[k].inputA[i] = m.inputA[i];
            expected.model[k].inputB[i] = m.inputB[i];
            expected.model[k].year[i] = m.year[i];
            expected.model[k].month[i] = m.month[i];
            expected.model[k].day[i] = m.day[i];
        }
    }
    RecomputeBreadthModels(&expected, f.feed.model);
    int agreements = 0;
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(f.records.model[0].value[i], expected.model[0].value[i]) << i;
        EXPECT_EQ(f.records.model[1].slope[i], expected.model[1].slope[i]) << i;
        EXPECT_EQ(f.records.model[0].largeMoveValue[i], expected.model[0].largeMoveValue[i]) << i;
        EXPECT_EQ(f.records.model[0].agreement[i], expected.model[0].agreement[i]) << i;
        agreements += f.records.model[0].agreement[i];
    }
    EXPECT_GT(agreements, 0);
    EXPECT_NE(f.records.model[0].value[119], 0.0);
}

TEST(OtherDialogs, DaySystemAndLegendRanges) {
    S s;
    // DAYDIALOG with 2500 bars held.
    const int max = BreadthDayDialogMax(s);
    int shown = s.barsShown;
    struct Typed {
        const char* text;
        int result;
    } typed[] = {{"2600", 120}, {"24", 120}, {"2500", 2500}, {"25", 25}};
    for (const Typed& t : typed) {
        ParseIntField(t.text, kBreadthDayFieldChars, &shown, kDayDialogMin, max);
        EXPECT_EQ(shown, t.result) << t.text;
    }
    s.barsHeld = 200;
    EXPECT_EQ(DayDialogChoice(0, BreadthDayDialogMax(s)), 200);  // "500" with 200 held
    EXPECT_EQ(DayDialogChoice(3, BreadthDayDialogMax(s)), 125);
    EXPECT_EQ(DayDialogChoiceIndex(250), 2);

    // SYSTEMSETDIALOG: 100 segments shown for the setting 101.
    S sys;
    BreadthSystemSetWork w = BeginBreadthSystemSet(sys);
    EXPECT_EQ(w.segments, 100);
    EXPECT_EQ(w.absolutePricing, 1);
    w.segments = 50;
    ApplyBreadthSystemSet(w, &sys);
    EXPECT_EQ(sys.volumeOnPriceSegments, 51);
    EXPECT_EQ(sys.volumeOnPriceBins, 101);  // absolute pricing: bins are its own
    w.absolutePricing = 0;
    ApplyBreadthSystemSet(w, &sys);
    EXPECT_EQ(sys.absolutePricing, 0);
    EXPECT_EQ(sys.volumeOnPriceBins, 51);

    // LEGENDPOSITION.
    S l;
    const LegendKept kept = BeginLegendPosition(l);
    int x = -5;
    EXPECT_TRUE(HoldLegendOffset(&x));
    EXPECT_EQ(x, 0);
    x = 3000;
    EXPECT_FALSE(HoldLegendOffset(&x));
    l.legendX = 40;
    l.legendY = 2999;
    StepIntValue(&l.legendY, kLegendOffsetY.spinMin, kLegendOffsetY.spinMax, kLegendOffsetY.spinStep, kLineUp);
    EXPECT_EQ(l.legendY, 3000);
    CancelLegendPosition(kept, &l);
    EXPECT_EQ(l.legendX, 0);
    EXPECT_EQ(l.legendY, 0);
}

TEST(ColourDialog, CancelPutsBackEveryColourPenStyleFontAndFlagButNotTheWidths) {
    S s;
    const ColourDialogKept kept = BeginColourDialog(s);
    const PaletteTable<S>& t = BreadthPaletteTable();
    uint32_t changed = 0x123456;
    std::vector<uint32_t S::*> edited;
    for (size_t c = 0; c < t.colourCount; ++c) {
        if (t.colours[c].button == 0) continue;
        s.*t.colours[c].setting = changed++;
        edited.push_back(t.colours[c].setting);
    }
    EXPECT_EQ(edited.size(), 34u);
    for (uint32_t S::*m :
         {&S::unusedColor11, &S::unusedColor15, &S::overlayLine2Color, &S::unusedColor40, &S::unusedColor44}) {
        s.*m = changed++;
        edited.push_back(m);
    }
    s.penStyle = 0;
    s.axisFontHeight = 20;
    s.dataBoxFontSize = 30;
    s.dataBoxFlat = 1;
    s.barWidth = 3;
    s.volumeWidth = 4;
    CancelColourDialog(kept, &s);
    const S defaults;
    for (uint32_t S::*m : edited) EXPECT_EQ(s.*m, defaults.*m);
    EXPECT_EQ(s.penStyle, 2);
    EXPECT_EQ(s.axisFontHeight, 14);
    EXPECT_EQ(s.dataBoxFontSize, 15);
    EXPECT_EQ(s.dataBoxFlat, 0);
    EXPECT_EQ(s.barWidth, 3);  // the typed widths stay
    EXPECT_EQ(s.volumeWidth, 4);

    // Radios and edits.
    EXPECT_EQ(PenStyleOfRadio(IDC_VCOLOR_DOT), 2);
    EXPECT_EQ(PenStyleOfRadio(IDC_VCOLOR_SOLID), 0);
    EXPECT_EQ(PenStyleOfRadio(IDC_VCOLOR_FLAT), -1);
    EXPECT_EQ(RadioOfPenStyle(1), IDC_VCOLOR_DASH);
    EXPECT_EQ(RadioOfPenStyle(7), 0);
    int width = s.barWidth;
    const ColourDialogEdit& bar = kColourDialogEdits[0];
    EXPECT_EQ(bar.setting, &S::barWidth);
    ParseIntField("0", kColourDialogEditChars, &width, bar.min, ColourDialogEditMax(s));
    EXPECT_EQ(width, 3);
    ParseIntField("2500", kColourDialogEditChars, &width, bar.min, ColourDialogEditMax(s));
    EXPECT_EQ(width, 2500);
    int font = s.axisFontHeight;
    ParseIntField("7", kColourDialogEditChars, &font, kColourDialogEdits[2].min, ColourDialogEditMax(s));
    EXPECT_EQ(font, 14);
}

TEST(ColourDialog, ReadyFlagKeepsTheDialogsOwnRewritesFromBeingRead) {
    DialogReadyFlag ready;
    int reads = 0;
    EXPECT_FALSE(ready.Handle([&] { ++reads; }));  // not filled yet
    ready.Open();
    EXPECT_TRUE(ready.Handle([&] {
        ++reads;
        // The handler rewrites its edit: the update that follows is not read.
        EXPECT_FALSE(ready.Handle([&] { ++reads; }));
    }));
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(ready.ready());
    ready.Close();
    EXPECT_FALSE(ready.Handle([&] { ++reads; }));
}

TEST(BreadthPalette, PensTakeTheirStyleAndWidthFromTheSettings) {
    S s;  // pen style 2 (dot), bar width 2, volume width 1
    const PaletteTable<S>& t = BreadthPaletteTable();
    std::map<int, PenMake> pens;
    std::map<int, uint32_t> brushes;
    auto collect = [&](const PenWidths& widths) {
        pens.clear();
        brushes.clear();
        ForEachPaletteObject(
            t, s, s.penStyle, widths, [&](int pen, const PenMake& m) { EXPECT_TRUE(pens.emplace(pen, m).second); },
            [&](int brush, uint32_t c) { EXPECT_TRUE(brushes.emplace(brush, c).second); });
    };
    collect(BreadthPenWidths(s, false));
    EXPECT_EQ(pens.size(), size_t(kBreadthPenCount));
    EXPECT_EQ(brushes.size(), size_t(kBreadthBrushCount));
    const std::set<int> dashStyle = {kGridLinePen,     kSeparatorPen, kCrosshairPen,
                                     kPriceAveragePen, kFastGridPen,  kSlowGridPen};
    for (const auto& [pen, make] : pens) {
        EXPECT_EQ(make.style, dashStyle.count(pen) ? 2 : 0) << pen;
        const int width = pen == kPriceBarPen ? 2 : 1;
        EXPECT_EQ(make.width, width) << pen;
    }
    EXPECT_EQ(pens[kPriceBarPen].colour, Rgb(0, 140, 216));
    EXPECT_EQ(pens[kModelPanePen].colour, Rgb(192, 192, 192));
    EXPECT_EQ(brushes[kStripGreyBrush], Rgb(160, 160, 160));
    // Brushes only: the fills, the strip and the data-box colours.
    EXPECT_EQ(brushes[kFastFillBrush], s.fastFillColor);
    EXPECT_EQ(brushes[kStripBackBrush], brushes[kStripSwatchBrush]);

    // While COLORDIALOG is open every pen is one pixel wide.
    s.volumeWidth = 3;
    collect(BreadthPenWidths(s, true));
    EXPECT_EQ(pens[kPriceBarPen].width, 1);
    EXPECT_EQ(pens[kVolumePen].width, 1);
    collect(BreadthPenWidths(s, false));
    EXPECT_EQ(pens[kVolumePen].width, 3);
    s.barWidth = 0;  // never thinner than a pixel
    collect(BreadthPenWidths(s, false));
    EXPECT_EQ(pens[kPriceBarPen].width, 1);
}

TEST(BreadthPalette, TheDashRebuildRemakesTheDashPensAndTheThreeSolidOnes) {
    S s;
    s.penStyle = 1;
    const PaletteTable<S>& t = BreadthPaletteTable();
    std::map<int, int> remade;  // pen -> style
    ForEachDashRebuildPen(t, s, s.penStyle, BreadthPenWidths(s, false),
                          [&](int pen, const PenMake& m) { remade[pen] = m.style; });
    const std::map<int, int> expected = {
        {kGridLinePen, 1}, {kSeparatorPen, 1},  {kCrosshairPen, 1},    {kPriceAveragePen, 1}, {kFastGridPen, 1},
        {kSlowGridPen, 1}, {kSigThresUpPen, 0}, {kSigThresDownPen, 0}, {kPriceLinePen, 0},
    };
    EXPECT_EQ(remade, expected);
    // An unknown pen style draws solid.
    remade.clear();
    ForEachDashRebuildPen(t, s, 5, PenWidths{}, [&](int pen, const PenMake& m) { remade[pen] = m.style; });
    EXPECT_EQ(remade[kGridLinePen], 0);

    // A Set button re-makes its colour's objects; the strip buttons repaint the strip.
    const PaletteColour<S>* grid = PaletteColourOfButton(t, IDC_VCOLOR_GRID);
    ASSERT_NE(grid, nullptr);
    std::vector<int> gridPens, gridBrushes;
    ForEachObjectOfColour(
        *grid, s, s.penStyle, PenWidths{}, [&](int pen, const PenMake&) { gridPens.push_back(pen); },
        [&](int brush, uint32_t) { gridBrushes.push_back(brush); });
    EXPECT_EQ(gridPens, (std::vector<int>{kGridPen, kGridLinePen}));
    EXPECT_EQ(gridBrushes, std::vector<int>{kGridBrush});
    for (int id = IDC_VCOLOR_GRAPH_BACK; id <= IDC_VCOLOR_DATABOX_TEXT; ++id) {
        const PaletteColour<S>* c = PaletteColourOfButton(t, id);
        if (id == 1017 || (id >= IDC_VCOLOR_DOT && id <= 1032)) {
            EXPECT_EQ(c, nullptr) << id;  // no Set button: the radios and unused ids
            continue;
        }
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->strip, id >= IDC_VCOLOR_STRIP_BACK && id <= IDC_VCOLOR_STRIP_TEXT) << id;
        EXPECT_NE(c->brushes[0], kNoPaletteObject) << id;  // every button has its swatch
    }
    EXPECT_EQ(PaletteColourOfButton(t, 0), nullptr);
    EXPECT_EQ(PaletteColourOfButton(t, IDC_VCOLOR_DOT), nullptr);
}
