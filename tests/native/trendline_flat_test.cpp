// Flat trend lines: the 404-byte table image, loading from a symbol's file,
// the dialog's sort and new levels, OK and the count, and pens that are never
// leaked or deleted twice.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "flat_trendline.h"

namespace {

// Pens as numbers; every deletion must name a live pen.
class FakePens : public FlatPenMaker {
public:
    // Hands out numbers counting up from next_ and records each one with its colour. The returned
    // Pen gives the number back when it is destroyed.
    std::unique_ptr<FlatPen> CreateDotPen(uint32_t color) override {
        const uintptr_t pen = next_++;
        live[pen] = color;
        ++created;
        return std::make_unique<Pen>(this, pen);
    }
    void DeletePen(uintptr_t pen) {
        // erase returns 0 for a number that is not live, so a double or unknown deletion is
        // counted instead of going unnoticed.
        if (live.erase(pen) == 0) ++badDeletes;
    }
    class Pen : public FlatPen {
    public:
        Pen(FakePens* pens, uintptr_t number) : pens_(pens), number_(number) {}
        // Destroying the unique_ptr is the only way a pen is deleted, so the pen count shows leaks
        // and double frees.
        ~Pen() override { pens_->DeletePen(number_); }
        uintptr_t handle() const override { return number_; }

    private:
        FakePens* pens_;
        uintptr_t number_;
    };
    // Live handles mapped to their colours. This lets tests read which colour a place's pen was
    // made with.
    std::map<uintptr_t, uint32_t> live;
    int created = 0;
    int badDeletes = 0;

private:
    // Starting above zero keeps 0 free to mean "no pen" in a table's pen field.
    uintptr_t next_ = 0x1000;
};

void SetLevel(FlatTrendlineTable* t, int k, float price, uint32_t color, uint8_t use) {
    t->places[k].price = price;
    t->places[k].color = color;
    t->places[k].use = use;
}

// The first kFlatLevels places only. Places after the levels are checked separately.
std::vector<float> Prices(const FlatTrendlineTable& t, int n = kFlatLevels) {
    std::vector<float> v;
    for (int k = 0; k < n; ++k) v.push_back(t.places[k].price);
    return v;
}

}  // namespace

// The image is 25 places of 16 bytes each, then the count at byte 400. Within a place come the
// price, the colour, the pen field taken from pens[k], and the use byte at offset 13, all
// little-endian. So 0x12345678 is stored as 78 56 34 12.
TEST(FlatTrendlines, TheTableImageIsFieldByFieldWithThePenFieldFromThePens) {
    FlatTrendlineTable t = {};
    SetLevel(&t, 0, 101.25f, 0x00FF00, 1);
    SetLevel(&t, 24, 5.5f, 0x0000FF, 0);
    t.count = 3;
    uintptr_t pens[kFlatPlaces] = {};
    pens[0] = 0x12345678;
    uint8_t bytes[404];
    EncodeFlatTrendlineTable(t, pens, bytes);
    const uint8_t place0[16] = {0x00, 0x80, 0xCA, 0x42, 0x00, 0xFF, 0x00, 0x00,
                                0x78, 0x56, 0x34, 0x12, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(0, std::memcmp(bytes, place0, 16));
    const uint8_t place24[16] = {0x00, 0x00, 0xB0, 0x40, 0xFF, 0x00, 0x00, 0x00,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Place 24 starts at 24 × 16 = 384. With pens[24] at 0, its pen field is zero.
    EXPECT_EQ(0, std::memcmp(bytes + 24 * 16, place24, 16));
    EXPECT_EQ(bytes[400], 3);
    EXPECT_EQ(bytes[401], 0);

    FlatTrendlineTable back;
    // Filling with 0xAB shows that decoding writes every field, including the pen field it sets to
    // zero.
    std::memset(&back, 0xAB, sizeof back);
    DecodeFlatTrendlineTable(bytes, &back);
    EXPECT_EQ(back.places[0].price, 101.25f);
    EXPECT_EQ(back.places[0].penField, 0u);  // a stored handle means nothing
    EXPECT_EQ(back.places[24].color, 0x0000FFu);
    EXPECT_EQ(back.count, 3);
}

// The file's count of 3 is not kept: loading makes one pen per place and sets the count to 25.
// Only the three places with use 1 are drawable.
TEST(FlatTrendlines, LoadingRebuildsEveryPlaceWithAFreshPenAndCountsTwentyFive) {
    FakePens pens;
    FlatTrendlines flat(&pens);
    FlatTrendlineTable file = {};
    SetLevel(&file, 0, 10, 0x1, 1);
    SetLevel(&file, 4, 20, 0x2, 1);
    SetLevel(&file, 9, 30, 0x3, 1);
    file.count = 3;
    uint8_t bytes[404];
    EncodeFlatTrendlineTable(file, nullptr, bytes);
    flat.Load(bytes);
    EXPECT_EQ(flat.table().count, 25);
    EXPECT_EQ(pens.live.size(), 25u);
    int drawable = 0;
    for (int k = 0; k < kFlatPlaces; ++k) drawable += flat.Drawable(k) ? 1 : 0;
    EXPECT_EQ(drawable, 3);
    EXPECT_EQ(pens.live[flat.pen(4)->handle()], 0x2u);
    // What is stored names each place's own pen.
    uint8_t stored[404];
    // Store writes each place's live pen handle into bytes 8–11 of that place.
    flat.Store(stored);
    for (int k : {0, 4, 24}) {
        const uint8_t* field = stored + k * 16 + 8;
        const uint32_t named = field[0] | field[1] << 8 | field[2] << 16 | uint32_t(field[3]) << 24;
        EXPECT_EQ(named, uint32_t(flat.pen(k)->handle())) << k;
    }
    // A second load (another symbol's file) replaces the pens, leaking none.
    flat.Load(bytes);
    EXPECT_EQ(pens.live.size(), 25u);
    EXPECT_EQ(pens.created, 50);
    // The table is full: nothing more is taken.
    EXPECT_EQ(flat.Add(0x9, 1.0), nullptr);
    EXPECT_EQ(pens.live.size(), 25u);
    // A new chart record and a cleared one both drop the pens.
    flat.ZeroTable();
    EXPECT_TRUE(pens.live.empty());
    EXPECT_EQ(flat.table().count, 0);
    flat.Load(bytes);
    flat.ReleaseAndZeroTable();
    flat.DeletePens();  // a second release deletes nothing twice
    EXPECT_TRUE(pens.live.empty());
    EXPECT_EQ(pens.badDeletes, 0);
}

// The colour 100 + k records each level's starting place and the use byte is k % 2, so the checks
// can follow every level through a descending sort.
TEST(FlatTrendlines, SortOrdersByPriceHighestFirstWithColoursAndBoxesTravelling) {
    struct Row {
        std::vector<float> before;
        std::vector<float> after;
    };
    const Row rows[] = {
        {{5, 0, 7, 0, 0, 0, 0, 0, 0, 0}, {7, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {{3, 3, 1, 3, 2, 2, 9, 0, 0, 9}, {9, 9, 3, 3, 3, 2, 2, 1, 0, 0}},
    };
    for (const Row& r : rows) {
        FlatTrendlineTable t = {};
        for (int k = 0; k < kFlatLevels; ++k) SetLevel(&t, k, r.before[k], 100 + k, uint8_t(k % 2));
        // Place 10 lies past the ten levels. Its 1000 would sort first if it were included.
        t.places[kFlatLevels].price = 1000;  // beyond the ten: untouched
        SortFlatLevels(&t);
        EXPECT_EQ(Prices(t), r.after);
        EXPECT_EQ(t.places[kFlatLevels].price, 1000);
        // Colour and use byte travel with their price, and equal prices keep their order.
        for (int k = 0; k < kFlatLevels; ++k) {
            const uint32_t from = t.places[k].color - 100;
            EXPECT_EQ(r.before[from], t.places[k].price);
            EXPECT_EQ(t.places[k].use, from % 2);
            if (k > 0 && t.places[k].price == t.places[k - 1].price) {
                // Among equal prices, earlier places stay earlier, so the sort is stable.
                EXPECT_GT(t.places[k].color, t.places[k - 1].color);
            }
        }
    }
}

TEST(FlatTrendlines, NewLevelsShiftTheTenAndClearAllMakesTenYellowLevels) {
    FlatTrendlineTable t = {};
    for (int k = 0; k < kFlatLevels; ++k) SetLevel(&t, k, float(k + 1), 200 + k, 0);
    // A new lower level drops place 0, shifts the rest left and puts a price-0 level in place 9. A
    // new higher level does the mirror.
    NewLowerFlatLevel(&t);
    EXPECT_EQ(Prices(t), (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(t.places[0].color, 201u);
    EXPECT_EQ(t.places[9].color, kFlatNewLevelColor);
    EXPECT_EQ(t.places[9].use, 1);
    NewHigherFlatLevel(&t);
    EXPECT_EQ(Prices(t), (std::vector<float>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(t.places[0].color, kFlatNewLevelColor);
    EXPECT_EQ(t.places[9].color, 209u);
    ClearAllFlatLevels(&t);
    for (int k = 0; k < kFlatLevels; ++k) {
        EXPECT_EQ(t.places[k].price, 0);
        // Clearing sets every one of the ten levels to price 0, colour 65535 and use 1.
        EXPECT_EQ(t.places[k].color, 65535u);
        EXPECT_EQ(t.places[k].use, 1);
    }
}

TEST(FlatTrendlines, OkMakesOnePenPerLevelAndCountsTheLevelsInUseWithoutLeaks) {
    FakePens pens;
    FlatTrendlines flat(&pens);
    uint8_t zero[404] = {};
    flat.Load(zero);
    const FlatTrendlineTable before = flat.table();
    // The dialog: new levels and a sort move the data, the pens stay in place.
    NewLowerFlatLevel(&flat.table());
    NewHigherFlatLevel(&flat.table());
    SortFlatLevels(&flat.table());
    EXPECT_EQ(pens.live.size(), 25u);
    // Cancel puts the copy back: the pens still match it.
    flat.table() = before;
    EXPECT_EQ(pens.live.size(), 25u);
    ClearAllFlatLevels(&flat.table());
    // ApplyLevels replaces the ten levels' pens with pens of their current colours and deletes the
    // old ones. The count becomes the number of levels in use: 10, then 9 once place 3 is unused.
    flat.ApplyLevels();
    EXPECT_EQ(flat.table().count, 10);
    EXPECT_EQ(pens.live.size(), 25u);  // ten replaced, none leaked
    for (int k = 0; k < kFlatLevels; ++k) EXPECT_EQ(pens.live[flat.pen(k)->handle()], 65535u);
    flat.table().places[3].use = 0;
    flat.ApplyLevels();
    EXPECT_EQ(flat.table().count, 9);
    flat.DeletePens();
    EXPECT_TRUE(pens.live.empty());
    EXPECT_EQ(pens.badDeletes, 0);
}

TEST(FlatTrendlines, TypedPricesAreTakenOnlyWithinTheirBounds) {
    FlatTrendlineTable t = {};
    SetLevel(&t, 2, 50, 0, 1);
    EXPECT_TRUE(TakeFlatLevelPrice(&t, 2, "101.5"));
    EXPECT_EQ(t.places[2].price, 101.5f);
    // A price that is too small, too large, not a number, empty or negative is refused and the old
    // price stays. The bounds cover 300000 but not 300001 or 0.001.
    for (const char* text : {"0", "0.001", "300001", "abc", "", "-5"}) {
        EXPECT_FALSE(TakeFlatLevelPrice(&t, 2, text)) << text;
        EXPECT_EQ(t.places[2].price, 101.5f) << text;
    }
    EXPECT_TRUE(TakeFlatLevelPrice(&t, 2, "300000"));
    // Index 10 lies past the ten levels and is refused.
    EXPECT_FALSE(TakeFlatLevelPrice(&t, 10, "5"));
}

TEST(FlatTrendlines, RowsAndTheEndColumnFollowTheChartScale) {
    TrendlineGeometry g;
    g.topPrice = 110;
    g.bottomPrice = 90;
    g.topMargin = 14;
    g.plotHeight = 200;
    g.priceScaler = 0.5f;
    g.pixelsPerPrice = 5;
    g.pixelsPerBar = 2;
    g.barsShown = 400;
    int y = 0, x = 0;
    ASSERT_TRUE(FlatTrendlineRow(g, 100, &y));
    // 200 − (100 − 90) × 5 + 14 − 100 = 64.
    EXPECT_EQ(y, 64);
    ASSERT_TRUE(FlatTrendlineEndColumn(g, &x));
    // 400 bars × 2 pixels − 1 = 799. A scroll offset of 10 bars moves the column 20 pixels left,
    // to 779.
    EXPECT_EQ(x, 799);
    g.scrollOffset = 10;
    ASSERT_TRUE(FlatTrendlineEndColumn(g, &x));
    EXPECT_EQ(x, 779);
    // With this scale the row would fall outside any pixel, so FlatTrendlineRow returns false.
    g.pixelsPerPrice = 1e30f;  // no pixel
    EXPECT_FALSE(FlatTrendlineRow(g, 200, &y));
}
