// Volume on price: bins, absolute pricing, refreshes and the drawn lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "price_scale.h"
#include "volume_profile.h"

namespace {

// Bars given by mid price (high = low = mid, unless a zero high or low is wanted).
struct Bars {
    std::vector<double> high, low, volume;
    void Add(double h, double l, double v) {
        high.push_back(h);
        low.push_back(l);
        volume.push_back(v);
    }
    void Mid(double mid, double v) { Add(mid, mid, v); }
    BarSeries View() const {
        BarSeries b;
        b.high = high.data();
        b.low = low.data();
        b.volume = volume.data();
        b.count = static_cast<int32_t>(high.size());
        return b;
    }
    int Last() const { return static_cast<int>(high.size()) - 1; }
};

}  // namespace

TEST(VolumeProfile, FixedBinsTakeTheNearestBin) {
    Bars b;
    b.Mid(10.00, 1);
    b.Mid(11.00, 2);
    b.Mid(10.004, 4);
    b.Mid(10.006, 8);
    b.Add(0.0, 10.5, 100);  // a zero high: not counted in fixed bins
    int32_t bins = 101;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    EXPECT_EQ(bins, 101);
    ASSERT_EQ(p.bins(), 101);
    EXPECT_DOUBLE_EQ(p.binWidth, 0.01);
    EXPECT_DOUBLE_EQ(p.binPrices[0], 10.00);
    EXPECT_NEAR(p.binPrices[100], 11.00, 1e-9);
    EXPECT_EQ(p.binVolumes[0], 1 + 4);  // 10.004 is nearest to 10.00
    EXPECT_EQ(p.binVolumes[1], 8);      // 10.006 to 10.01
    EXPECT_EQ(p.binVolumes[100], 2);
    EXPECT_EQ(p.largestBinVolume, 8);
    double total = 0;
    for (double v : p.binVolumes) total += v;
    EXPECT_EQ(total, 15);
}

TEST(VolumeProfile, AllMidsEqualFallIntoBinZero) {
    Bars b;
    for (int i = 0; i < 5; ++i) b.Mid(20.0, 3);
    int32_t bins = 11;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    EXPECT_EQ(p.binWidth, 0.0);
    EXPECT_EQ(p.binVolumes[0], 15);
    for (double price : p.binPrices) EXPECT_EQ(price, 20.0);
    // A later refresh with a higher mid cannot divide by the zero width.
    b.high[4] = b.low[4] = 21.0;
    RefreshVolumeOnPrice(&p, 0, b.Last(), b.View());
    EXPECT_EQ(p.binVolumes[0], 12);
    EXPECT_EQ(p.binVolumes[10], 3);
}

TEST(VolumeProfile, AbsolutePricingOneBinPerMid) {
    Bars b;
    b.Mid(10.5, 1);
    b.Mid(10.5, 2);
    b.Mid(10.25, 4);
    b.Add(0.0, 0.0, 5);  // counted at mid 0 under absolute pricing
    int32_t bins = 101;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, 2, b.View(), true, &bins);
    EXPECT_EQ(bins, 2);
    ASSERT_EQ(p.bins(), 2);
    EXPECT_EQ(p.binPrices[0], 10.5);
    EXPECT_EQ(p.binVolumes[0], 3);
    EXPECT_EQ(p.binPrices[1], 10.25);
    EXPECT_EQ(p.binVolumes[1], 4);
    EXPECT_EQ(p.lowestMid, 10.25);
    EXPECT_EQ(p.highestMid, 10.5);
    EXPECT_EQ(p.largestBinVolume, 4);
    BuildVolumeOnPrice(&p, 0, 3, b.View(), true, &bins);
    EXPECT_EQ(bins, 3);
    EXPECT_EQ(p.binPrices[2], 0.0);
    EXPECT_EQ(p.largestBinVolume, 5);
    // A price that is no number equals nothing: each such bar gets a bin of its own.
    Bars odd;
    odd.Mid(std::nan(""), 1);
    odd.Mid(std::nan(""), 1);
    odd.Mid(-0.0, 1);
    odd.Mid(0.0, 1);
    BuildVolumeOnPrice(&p, 0, odd.Last(), odd.View(), true, &bins);
    EXPECT_EQ(bins, 3);
    EXPECT_EQ(p.binVolumes[2], 2);
}

TEST(VolumeProfile, RefreshRecountsAndTheLargestNeverFalls) {
    Bars b;
    b.Mid(10.0, 10);
    b.Mid(11.0, 6);
    b.Mid(10.5, 2);
    int32_t bins = 11;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    EXPECT_EQ(p.largestBinVolume, 10);
    b.volume[2] = 7;  // the newest bar grew
    RefreshVolumeOnPrice(&p, 0, b.Last(), b.View());
    EXPECT_EQ(p.binVolumes[5], 7);
    EXPECT_EQ(p.binVolumes[0], 10);
    b.volume[0] = 1;  // a bin shrank: the largest keeps its value until the next build
    RefreshVolumeOnPrice(&p, 0, b.Last(), b.View());
    EXPECT_EQ(p.binVolumes[0], 1);
    EXPECT_EQ(p.largestBinVolume, 10);
}

// The settings change between a build and a refresh: the profile keeps the
// bins and mode it was built with. Under AddressSanitizer an overrun fails here.
TEST(VolumeProfile, SettingsChangedBetweenBuildAndRefresh) {
    Bars b;
    for (int i = 0; i < 50; ++i) b.Mid(10.0 + i * 0.1, 1 + i);
    int32_t bins = 11;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    bins = 1001;  // more segments asked for
    RefreshVolumeOnPrice(&p, 0, b.Last(), b.View());
    EXPECT_EQ(p.bins(), 11);
    double total = 0;
    for (double v : p.binVolumes) total += v;
    EXPECT_EQ(total, 50 * 51 / 2);

    // Built under absolute pricing, refreshed as if it were fixed bins: the bins
    // have no width, and a new mid becomes a bin of its own.
    BuildVolumeOnPrice(&p, 0, 9, b.View(), true, &bins);
    EXPECT_EQ(bins, 10);
    RefreshVolumeOnPrice(&p, 0, 10, b.View());
    EXPECT_EQ(p.bins(), 11);
    EXPECT_EQ(p.binVolumes[10], 11);
    EXPECT_EQ(p.largestBinVolume, 11);

    // Fewer than two fixed bins (an edited settings file): one bin takes all.
    bins = 1;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    ASSERT_EQ(p.bins(), 1);
    EXPECT_EQ(p.binVolumes[0], total);
    bins = 0;
    BuildVolumeOnPrice(&p, 0, b.Last(), b.View(), false, &bins);
    EXPECT_EQ(p.bins(), 1);
}

TEST(VolumeProfile, RangePastTheBarsAndReset) {
    Bars b;
    b.Mid(10.0, 4);
    b.Mid(12.0, 6);
    int32_t bins = 3;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, -5, 400, b.View(), false, &bins);  // 400 bars shown, 2 held
    EXPECT_EQ(p.binVolumes[0], 4);
    EXPECT_EQ(p.binVolumes[2], 6);
    RefreshVolumeOnPrice(&p, -5, 400, b.View());
    EXPECT_EQ(p.binVolumes[2], 6);
    ResetVolumeOnPrice(&p);
    EXPECT_FALSE(p.built);
    EXPECT_TRUE(p.binPrices.empty());
    RefreshVolumeOnPrice(&p, 0, 1, b.View());  // nothing to refresh
    EXPECT_TRUE(p.binVolumes.empty());
    EXPECT_TRUE(VolumeProfileLines(p, 10.0f, 1.0f, 639, 14, 0.7f, 901).empty());
}

TEST(VolumeProfile, LinesReachTheMiddleOfTheWindow) {
    Bars b;
    b.Mid(10.0, 1000);
    b.Mid(11.0, 250);
    int32_t bins = 2;
    VolumeProfile p;
    BuildVolumeOnPrice(&p, 0, 1, b.View(), false, &bins);
    const float u = PixelsPerPrice(11.0f, 10.0f, 639, 0.7f);
    const std::vector<ProfileLine> lines = VolumeProfileLines(p, 10.0f, u, 639, 14, 0.7f, 901);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length, 450);  // the largest bin ends at client width / 2
    EXPECT_EQ(lines[1].length, 112);
    EXPECT_EQ(lines[0].y, PriceRow(10.0, 10.0f, u, 639, 14.0f, 0.7f));
    EXPECT_EQ(lines[1].y, PriceRow(11.0, 10.0f, u, 639, 14.0f, 0.7f));
    // Nothing counted: nothing drawn (no division by a zero largest volume).
    Bars zero;
    zero.Mid(10.0, 0);
    BuildVolumeOnPrice(&p, 0, 0, zero.View(), false, &bins);
    EXPECT_TRUE(VolumeProfileLines(p, 10.0f, u, 639, 14, 0.7f, 901).empty());
}
