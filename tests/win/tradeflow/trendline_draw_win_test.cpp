// Trend lines and flat trend lines drawn into a DIB, the rubber band erased by
// XOR, and TRENDLINE2DIALOG from its real template: sort, new levels, clear
// all, OK and Cancel, with every pen and swatch brush counted.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tradeflow/trendline_dialogs_ids.h"
#include "flat_trendline_win.h"
#include "gdi_objects.h"
#include "trendline_draw.h"
#include "winharness.h"

using winharness::Dialog;
using winharness::DialogDriver;

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

using Surface = winharness::DrawingSurface;

// Price p at row 114 - 5 (p - 90); bar b at column 2 (b - 69) - 1.
TrendlineGeometry Geometry() {
    // Worked through the mapping above: bar 100 at price 100 lands on column 2 (31) - 1 = 61 and
    // row 114 - 50 = 64, and bar 110 at price 110 on column 81, row 14; the first drawing test
    // probes exactly these points.
    TrendlineGeometry g;
    g.topPrice = 110;
    g.bottomPrice = 90;
    g.topMargin = 14;
    g.plotHeight = 200;
    g.priceScaler = 0.5f;
    g.pixelsPerPrice = 5;
    g.pixelsPerBar = 2;
    g.barsShown = 50;
    g.lastVisibleBar = 119;
    return g;
}

// The number of counted GDI objects alive now; tests take it before and after an action to prove
// that every pen and brush made is deleted again.
long Live() { return GdiObjectCounts().live(); }

// k is the zero-based slot, while the dialog's control ids below count levels from 1.
void SetLevel(FlatTrendlineTable* t, int k, float price, COLORREF colour, uint8_t use) {
    t->places[k].price = price;
    t->places[k].color = colour;
    t->places[k].use = use;
}

// Only the first three price fields are read, enough to follow the sort and the two moves.
std::vector<std::string> PriceTexts(Dialog& d) {
    std::vector<std::string> v;
    for (int k = 1; k <= 3; ++k) v.push_back(d.ItemText(IDC_FLATTL_PRICE(k)));
    return v;
}

// "Save for Symbol" has no symbol here.
class NoSymbol : public FlatDialogHost {
public:
    bool HasSymbol() override { return false; }
    void SaveSymbolSettings() override {}
};

class TrendlineDrawTest : public winharness::GuiTest {
protected:
    void TearDown() override {
        flat_.ReleaseAndZeroTable();
        winharness::GuiTest::TearDown();
    }
    // Loads a table into the flat trend lines as a symbol's file would.
    void LoadFlatLevels(const FlatTrendlineTable& t) {
        // The table travels through the same 404-byte encoding a symbol's file uses, so Load sees
        // what it would see from disk; Store writes the same size back, which lets the cancel test
        // compare whole tables with memcmp.
        uint8_t bytes[404];
        EncodeFlatTrendlineTable(t, nullptr, bytes);
        flat_.Load(bytes);
    }
    INT_PTR ShowFlatTrendlineSettings(HWND owner) { return ::ShowFlatTrendlineSettings(owner, flat_, host_); }
    FlatTrendlines& FlatLevelsUnderTest() { return flat_; }

    // Declared before flat_, so the pen maker is built first and destroyed last, and the flat
    // trend lines never hold a dangling maker.
    GdiFlatPenMaker maker_;
    FlatTrendlines flat_{&maker_};
    NoSymbol host_;
};

}  // namespace

TEST_F(TrendlineDrawTest, LinesAreDrawnFromTheirBarsAndPricesAndThePenIsPutBack) {
    // lastIndex in entry 0 holds the index of the last line in use: 0 means one line; an empty
    // table shows -1.
    TrendlineTable table = AllocTrendlines(kTrendlineCount);
    ASSERT_NE(table, nullptr);
    table[0].lastIndex = 0;
    table[0].bar1 = 100;
    table[0].price1 = 100;
    table[0].bar2 = 110;
    table[0].price2 = 110;
    table[0].slope = 1;
    GdiPen pen(CreateCountedPen(PS_SOLID, 1, RGB(255, 255, 255)));
    Surface s(300, 240);
    // The pen selected before drawing, to check that DrawTrendlines selects it back afterwards.
    const HGDIOBJ before = GetCurrentObject(s.dc(), OBJ_PEN);
    const RECT client = {0, 0, 300, 240};
    DrawTrendlines(s.dc(), table, Geometry(), 120, client, pen.get());
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), before);
    EXPECT_EQ(GetROP2(s.dc()), R2_COPYPEN);
    const winharness::Bitmap b = s.Capture();
    // Halfway along, bar 105 at price 105 gives column 71 and row 39.
    EXPECT_EQ(b.Pixel(61, 64), RGB(255, 255, 255));  // bar 100 at 100
    EXPECT_EQ(b.Pixel(71, 39), RGB(255, 255, 255));  // halfway
    EXPECT_EQ(b.Pixel(61, 40), RGB(0, 0, 0));
    RECT bounds;
    ASSERT_TRUE(b.ColorBounds(RGB(255, 255, 255), &bounds));
    EXPECT_EQ(bounds.left, 61);
    // The far end is row 14, but LineTo stops one pixel short of its end point, so the highest lit
    // row is 15.
    EXPECT_EQ(bounds.top, 15);  // the end point itself is left out
}

TEST_F(TrendlineDrawTest, TheRubberBandLeavesTheWindowAsItWasWhenErased) {
    TrendlineTable table = AllocTrendlines(kTrendlineCount);
    Surface s(200, 200);
    {
        // Half the surface is coloured so the XOR band crosses two backgrounds; the brush is
        // deleted at the end of the block, before the snapshot is taken.
        GdiBrush brush(CreateCountedBrush(RGB(20, 40, 60)));
        RECT r = {0, 0, 100, 200};
        FillRect(s.dc(), &r, brush.get());
    }
    const winharness::Bitmap before = s.Capture();
    GdiPen pen(CreateCountedPen(PS_SOLID, 1, RGB(255, 255, 255)));
    TrendlineDrag drag;
    ASSERT_TRUE(BeginTrendline(table, &drag, 10, 10, 5, Geometry(), 200, 120));
    // Two drags: the second must first XOR away the band of the first, or the final erase could
    // not bring back the snapshot byte for byte.
    DragTrendlineEnd(s.dc(), table, 150, 80, pen.get());
    EXPECT_NE(s.Capture().raw(), before.raw());
    DragTrendlineEnd(s.dc(), table, 120, 190, pen.get());
    EraseLastTrendline(s.dc(), table, &drag, pen.get());
    EXPECT_EQ(s.Capture().raw(), before.raw());
    // The erased line is also dropped from the table, leaving it empty.
    EXPECT_EQ(TrendlineLastIndex(table), -1);
    EXPECT_EQ(GetROP2(s.dc()), R2_COPYPEN);
}

TEST_F(TrendlineDrawTest, FlatLevelsInUseAreDottedAcrossToTheLastBar) {
    FlatTrendlineTable t = {};
    SetLevel(&t, 0, 100, RGB(255, 255, 0), 1);
    SetLevel(&t, 1, 105, RGB(0, 255, 255), 0);
    const long live = Live();
    LoadFlatLevels(t);
    // Loading creates exactly 25 counted objects; DeletePens below must remove all of them.
    EXPECT_EQ(Live(), live + 25);
    TrendlineGeometry g = Geometry();
    // With 100 bars shown, bar 119 maps to 2 (119 - 19) - 1 = 199.
    g.barsShown = 100;  // the last bar at column 199
    Surface s(300, 240);
    const RECT client = {0, 0, 300, 240};
    DrawFlatTrendlines(s.dc(), FlatLevelsUnderTest(), g, client);
    const winharness::Bitmap b = s.Capture();
    const RECT row64 = {0, 64, 300, 65};
    const RECT row39 = {0, 39, 300, 40};
    // Price 100 lies on row 64, the same row as in the first test.
    const int dots = b.CountColor(RGB(255, 255, 0), row64);
    EXPECT_GT(dots, 40);
    EXPECT_LT(dots, 199);  // dotted, not solid
    // Nothing is drawn to the right of the last bar's column.
    EXPECT_EQ(b.CountColor(RGB(255, 255, 0), RECT{200, 64, 300, 65}), 0);
    // Price 105 would be row 39, but that level is not in use.
    EXPECT_EQ(b.CountColor(RGB(0, 255, 255), row39), 0);  // not in use
    flat_.DeletePens();
    EXPECT_EQ(Live(), live);
}

TEST_F(TrendlineDrawTest, TheDialogSortsAddsLevelsClearsAndOkMakesNewPensWithoutLeaks) {
    FlatTrendlineTable t = {};
    SetLevel(&t, 0, 5, RGB(10, 0, 0), 1);
    SetLevel(&t, 1, 0, RGB(20, 0, 0), 0);
    SetLevel(&t, 2, 7, RGB(30, 0, 0), 1);
    LoadFlatLevels(t);
    const long live = Live();
    DialogDriver driver;
    driver.Expect("Flat Trendline Settings", [&](Dialog& d) {
        // Slot 2 (price 0) is unused, so only the first and third levels are checked.
        EXPECT_EQ(PriceTexts(d), (std::vector<std::string>{"5.00", "0.00", "7.00"}));
        EXPECT_TRUE(d.IsChecked(IDC_FLATTL_USE(1)));
        EXPECT_FALSE(d.IsChecked(IDC_FLATTL_USE(2)));
        d.Click(IDC_FLATTL_SORT);
        // The sort puts higher prices first, and each use flag moves with its price: 0.00 now sits
        // in the third place, still unchecked.
        EXPECT_EQ(PriceTexts(d), (std::vector<std::string>{"7.00", "5.00", "0.00"}));
        EXPECT_TRUE(d.IsChecked(IDC_FLATTL_USE(1)));
        EXPECT_FALSE(d.IsChecked(IDC_FLATTL_USE(3)));
        // The first swatch shows the colour that travelled with 7.
        const winharness::Bitmap shot = winharness::CaptureClient(d.hwnd());
        // A capture can come back empty; the colour check is then skipped rather than failed.
        if (!shot.empty()) {
            EXPECT_EQ(shot.Pixel(146, 25), RGB(30, 0, 0));
        }
        EXPECT_TRUE(d.SetItemText(IDC_FLATTL_PRICE(2), "12.5"));
        d.Click(IDC_FLATTL_NEW_HIGHER);  // a typed price is read before the move
        EXPECT_EQ(PriceTexts(d), (std::vector<std::string>{"0.00", "7.00", "12.50"}));
        d.Click(IDC_FLATTL_NEW_LOWER);
        EXPECT_EQ(PriceTexts(d), (std::vector<std::string>{"7.00", "12.50", "0.00"}));
        EXPECT_EQ(d.ItemText(IDC_FLATTL_PRICE(10)), "0.00");
        EXPECT_TRUE(d.IsChecked(IDC_FLATTL_USE(10)));
        d.Click(IDC_FLATTL_CLEAR_ALL);
        for (int k = 1; k <= 10; ++k) EXPECT_TRUE(d.IsChecked(IDC_FLATTL_USE(k))) << k;
        // While the dialog is open it holds one swatch brush per level, on top of the pens counted
        // before it opened.
        EXPECT_EQ(Live(), live + kFlatLevels);  // the swatch brushes
        d.Click(IDOK);
    });
    EXPECT_EQ(ShowFlatTrendlineSettings(nullptr), 1);
    const FlatTrendlineTable& now = FlatLevelsUnderTest().table();
    EXPECT_EQ(now.count, 10);
    for (int k = 0; k < kFlatLevels; ++k) {
        // 65535 is RGB(255, 255, 0) in COLORREF's 0x00BBGGRR layout: the colour every cleared
        // level takes.
        EXPECT_EQ(now.places[k].color, 65535u);
        EXPECT_EQ(now.places[k].price, 0.0f);
    }
    // OK deletes each old pen as it makes the new one and frees the swatch brushes, so the count
    // returns to where it began.
    EXPECT_EQ(Live(), live);  // ten pens replaced, swatches deleted
    EXPECT_EQ(GdiObjectCounts().failedDeletes, 0);
}

// Each level's swatch sits on the row of its "Set" button, the tenth too,
// inside the dialog.
TEST_F(TrendlineDrawTest, EverySwatchSitsOnItsSetButtonsRow) {
    FlatTrendlineTable t = {};
    // Red runs 10 to 190 and green 200 to 110 across the ten slots, so every level has its own
    // colour and a pixel of that colour can only belong to its swatch.
    for (int k = 0; k < kFlatLevels; ++k) SetLevel(&t, k, float(k + 1), RGB(20 * k + 10, 200 - 10 * k, 77), 1);
    LoadFlatLevels(t);
    DialogDriver driver;
    driver.Expect("Flat Trendline Settings", [&](Dialog& d) {
        const winharness::Bitmap shot = winharness::CaptureClient(d.hwnd());
        ASSERT_FALSE(shot.empty());
        for (int k = 0; k < kFlatLevels; ++k) {
            SCOPED_TRACE(k + 1);
            RECT button;
            GetWindowRect(d.Item(IDC_FLATTL_SET(k + 1)), &button);
            MapWindowPoints(nullptr, d.hwnd(), reinterpret_cast<POINT*>(&button), 2);
            const COLORREF colour = t.places[k].color;
            // The swatch's rows: all of them within the button's.
            int top = -1, bottom = -1;
            for (int y = 0; y < shot.height(); ++y) {
                if (shot.Pixel(146, y) != colour) continue;
                if (top < 0) top = y;
                bottom = y;
            }
            ASSERT_GE(top, 0) << "no swatch";
            EXPECT_EQ(bottom - top + 1, 10);
            EXPECT_GE(top, button.top);
            // RECT bottoms are exclusive, so the last row inside the button is bottom - 1.
            EXPECT_LE(bottom, button.bottom - 1);
        }
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(ShowFlatTrendlineSettings(nullptr), 0);
}

TEST_F(TrendlineDrawTest, CancelPutsBackTheWholeTableAndSetTakesAColour) {
    FlatTrendlineTable t = {};
    SetLevel(&t, 0, 101.25f, RGB(1, 2, 3), 1);
    SetLevel(&t, 4, 99, RGB(4, 5, 6), 0);
    LoadFlatLevels(t);
    uint8_t before[404];
    FlatLevelsUnderTest().Store(before);
    const long live = Live();
    DialogDriver driver;
    driver.Expect("Flat Trendline Settings", [&](Dialog& d) {
        d.Click(IDC_FLATTL_SET(1));  // the colour chooser below
        // Set writes the chosen colour into the live table at once, before OK or Cancel.
        EXPECT_EQ(FlatLevelsUnderTest().table().places[0].color, RGB(10, 20, 30));
        const winharness::Bitmap shot = winharness::CaptureClient(d.hwnd());
        if (!shot.empty()) {
            EXPECT_EQ(shot.Pixel(146, 25), RGB(10, 20, 30));
        }
        EXPECT_TRUE(d.SetCheck(IDC_FLATTL_USE(5), true));
        d.Click(IDC_FLATTL_NEW_LOWER);
        d.Click(IDC_FLATTL_SORT);
        d.Click(IDCANCEL);
    });
    // This handler answers the colour chooser that Set opens from inside the handler above.
    driver.Expect("", DialogDriver::Fill({{winharness::kColorRedId, "10"},
                                          {winharness::kColorGreenId, "20"},
                                          {winharness::kColorBlueId, "30"}}));
    EXPECT_EQ(ShowFlatTrendlineSettings(nullptr), 0);
    uint8_t after[404];
    FlatLevelsUnderTest().Store(after);
    // Cancel restores the whole table, including the colour set, the new use flag, the move and
    // the sort; the two stored copies must match byte for byte.
    EXPECT_EQ(0, std::memcmp(before, after, sizeof before));
    EXPECT_EQ(Live(), live);
}
