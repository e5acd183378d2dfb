// The breadth model against figures worked out independently (double arithmetic
// with the single-precision factors widened), its turns, large moves, newest-bar
// pass, agreement flags and the day helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "breadth_model.h"
#include "breadth_records.h"

namespace {

constexpr int S = kFirstModelBar;

struct Model {
    ModelRecord m;
    explicit Model(int n) { AllocModelRecord(n, &m); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;
    // Inputs with weight w[i] on a base of 1000 issues.
    void SetWeights(const std::vector<double>& w) {
        for (int i = 0; i < m.barCount; ++i) {
            m.inputA[i] = 1000.0 + w[i];
            m.inputB[i] = 1000.0;
        }
    }
};

std::vector<double> Weights(int n, double w) { return std::vector<double>(size_t(n), w); }

// -200 to bar 59, 100 to bar 74, 4000 to bar 79, 100 after: a slope turn up at
// 52, a value turn up at 63 with small moves, then large moves from bar 75 on
// and a slope turn down at 80 whose own move is large.
std::vector<double> TurnAndJumpWeights(int n) {
    std::vector<double> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) w[i] = i < 60 ? -200 : (i < 75 ? 100 : (i < 80 ? 4000 : 100));
    return w;
}

const EngineSettings kSettings;

}  // namespace

TEST(BreadthModel, ConstantWeightFollowsTheSinglePrecisionFactors) {
    Model a(80);
    a.SetWeights(Weights(80, 100.0));
    ComputeBreadthModel(&a.m, kSettings);
    const ModelRecord& m = a.m;

    // 5, 9.25, 12.8375 and 27.0875 in exact decimals; the widened factors put
    // the results about 1e-8 above them.
    EXPECT_DOUBLE_EQ(m.slope[S], 5.000000074505806);
    EXPECT_DOUBLE_EQ(m.slope[S + 1], 9.25000012665987);
    EXPECT_DOUBLE_EQ(m.slope[S + 2], 12.837500160373745);
    EXPECT_DOUBLE_EQ(m.value[S + 2], 27.08750036153942);
    EXPECT_NE(m.slope[S], 5.0);
    EXPECT_DOUBLE_EQ(m.fastAverage[S], 10.000000149011612);
    EXPECT_DOUBLE_EQ(m.value[S], m.slope[S]);
    EXPECT_EQ(m.weight[0], 100.0);
    EXPECT_EQ(m.slope[S - 1], 0.0);

    // Peak at bar 51, then the slope turns down at 52; the value only grows.
    EXPECT_NEAR(m.slope[51], 25.9156, 1e-4);
    EXPECT_GT(m.slope[51], m.slope[50]);
    EXPECT_GT(m.slope[51], m.slope[52]);
    for (int i = S; i < 80; ++i) {
        EXPECT_EQ(m.slopeTurn[i], i == 52 ? kTurnDown : 0) << "bar " << i;
        EXPECT_EQ(m.valueTurn[i], 0) << "bar " << i;
        EXPECT_EQ(m.trendState[i], 0) << "bar " << i;
    }
}

TEST(BreadthModel, ZeroInputBarRepeatsThePreviousBar) {
    Model a(80);
    a.SetWeights(Weights(80, 100.0));
    a.m.inputB[45] = 0.0;  // no decline data on bar 45
    ComputeBreadthModel(&a.m, kSettings);
    const ModelRecord& m = a.m;
    EXPECT_EQ(m.fastAverage[45], m.fastAverage[44]);
    EXPECT_EQ(m.slowAverage[45], m.slowAverage[44]);
    EXPECT_EQ(m.slope[45], m.slope[44]);
    EXPECT_EQ(m.value[45], m.value[44]);
    EXPECT_EQ(m.valueTurn[45], 0);
    EXPECT_EQ(m.trendState[45], 0);
    // Bar 46 rises after an unchanged value: an up turn, the trend follows it.
    EXPECT_EQ(m.valueTurn[46], kTurnUp);
    EXPECT_EQ(m.trendState[46], kTurnUp);
    EXPECT_EQ(m.trendState[47], kTurnUp);
    EXPECT_EQ(m.valueTurn[47], 0);  // a rise after a rise is no turn
}

TEST(BreadthModel, EachTurnArmsOneLargeMoveMark) {
    Model a(90);
    a.SetWeights(TurnAndJumpWeights(90));
    ComputeBreadthModel(&a.m, kSettings);
    const ModelRecord& m = a.m;
    ASSERT_EQ(m.slopeTurn[52], kTurnUp);
    ASSERT_EQ(m.valueTurn[63], kTurnUp);
    ASSERT_EQ(m.slopeTurn[80], kTurnDown);
    EXPECT_NEAR(m.slopeChangeMean, 30.6931, 1e-4);
    EXPECT_EQ(m.slopeChangeBars, 90 - S);
    for (int i = S; i < 90; ++i) {
        // Value: the turn at 63 moves little; the first large move (75) is
        // marked, the large moves of 76-79 are not.
        EXPECT_EQ(m.largeMoveValue[i], i == 75 ? kTurnUp : 0) << "bar " << i;
        // Slope: armed at 52 and marked at 75; the turn at 80 is large itself.
        uint8_t slopeMark = i == 75 ? kTurnUp : (i == 80 ? kTurnDown : 0);
        EXPECT_EQ(m.largeMoveSlope[i], slopeMark) << "bar " << i;
    }
}

TEST(BreadthModel, ModelWithoutCountedBarsMarksNoSlopeMove) {
    Model a(60);
    a.SetWeights(Weights(60, 100.0));
    for (int i = S; i < 60; ++i) a.m.inputA[i] = 0.0;
    ComputeBreadthModel(&a.m, kSettings);
    EXPECT_EQ(a.m.slopeChangeBars, 0);
    EXPECT_FALSE(std::isnan(a.m.slopeChangeMean));
    // The newest-bar pass on real data then still marks nothing against it.
    a.m.inputA[59] = 5000.0;
    a.m.inputA[58] = 500.0;
    a.m.inputB[58] = 1000.0;
    UpdateBreadthModel(&a.m, kSettings);
    EXPECT_EQ(a.m.slopeTurn[59], kTurnUp);
    EXPECT_EQ(a.m.largeMoveSlope[59], 0);
}

TEST(BreadthModel, NewestBarPassMatchesTheFullPass) {
    const int n = 90;
    Model live(n), full(n);
    std::vector<double> w = TurnAndJumpWeights(n);
    live.SetWeights(w);
    ComputeBreadthModel(&live.m, kSettings);
    const double valueBefore = live.m.value[n - 2];

    // A live update moves the newest inputs.
    w[n - 1] = 2500.0;
    live.SetWeights(w);
    UpdateBreadthModel(&live.m, kSettings);
    full.SetWeights(w);
    ComputeBreadthModel(&full.m, kSettings);

    const int i = n - 1;
    EXPECT_EQ(live.m.weight[i], full.m.weight[i]);
    EXPECT_EQ(live.m.fastAverage[i], full.m.fastAverage[i]);
    EXPECT_EQ(live.m.slowAverage[i], full.m.slowAverage[i]);
    EXPECT_EQ(live.m.slope[i], full.m.slope[i]);
    EXPECT_EQ(live.m.value[i], full.m.value[i]);
    EXPECT_EQ(live.m.trendState[i], full.m.trendState[i]);
    EXPECT_EQ(live.m.value[n - 2], valueBefore);  // older bars untouched
}

TEST(BreadthModel, NewestBarSlopeTurnFollowsTheWeightSign) {
    struct Case {
        double w2, w1, w0;
        uint8_t turn;
    } cases[] = {
        {50, -10, 10, kTurnUp}, {-5, 0, 5, kTurnUp},  // across a bar of weight exactly 0
        {5, 0, -5, kTurnDown},  {-50, 10, -10, kTurnDown}, {5, 1, 2, 0}, {5, 0, 5, 0}, {-5, -1, -2, 0},
    };
    for (const Case& c : cases) {
        Model a(60);
        std::vector<double> w = Weights(60, 100.0);
        w[57] = c.w2;
        w[58] = c.w1;
        w[59] = c.w0;
        a.SetWeights(w);
        ComputeBreadthModel(&a.m, kSettings);
        a.m.slopeTurn[59] = 0;
        UpdateBreadthModel(&a.m, kSettings);
        EXPECT_EQ(a.m.slopeTurn[59], c.turn) << c.w2 << " " << c.w1 << " " << c.w0;
    }
}

TEST(BreadthModel, NewestBarPassKeepsATurnOfAnEarlierUpdate) {
    Model a(60);
    std::vector<double> w = Weights(60, 100.0);
    w[58] = -10;
    w[59] = 10;
    a.SetWeights(w);
    ComputeBreadthModel(&a.m, kSettings);
    UpdateBreadthModel(&a.m, kSettings);
    ASSERT_EQ(a.m.slopeTurn[59], kTurnUp);
    a.m.inputA[59] = 950.0;  // the next update has a negative weight
    UpdateBreadthModel(&a.m, kSettings);
    EXPECT_EQ(a.m.slopeTurn[59], kTurnUp);
}

TEST(BreadthModel, AlignedBarIsTheDailyBarBeforeTheSameDay) {
    Model m1(60), m2(60);
    for (int k = 0; k < 60; ++k) {
        m2.m.year[k] = 2025;
        m2.m.month[k] = 1 + k / 28;
        m2.m.day[k] = 1 + k % 28;
    }
    auto dateOf = [&](int i, int k) {
        m1.m.year[i] = m2.m.year[k];
        m1.m.month[i] = m2.m.month[k];
        m1.m.day[i] = m2.m.day[k];
    };
    dateOf(50, 55);
    EXPECT_EQ(FindAlignedBar(&m1.m, &m2.m, 50), 54);
    dateOf(S, 55);
    EXPECT_EQ(FindAlignedBar(&m1.m, &m2.m, S), -1);  // i <= S
    dateOf(51, S);
    EXPECT_EQ(FindAlignedBar(&m1.m, &m2.m, 51), -1);  // only bars above S match
    m1.m.year[52] = 2024;
    EXPECT_EQ(FindAlignedBar(&m1.m, &m2.m, 52), -1);  // missing, though bar 50 matches
    EXPECT_EQ(FindAlignedBar(&m1.m, &m2.m, 60), -1);  // outside model 1
}

TEST(BreadthModel, AgreementComparesTheValueChangeWithTheDailySlope) {
    // Model 2's bar before the day has zero averages, so its slope for weight w is
    // about 0.05 w and has the sign of w.
    // A daily value of 1e8 swallows a slope of about 1 in single precision.
    struct Case {
        double valueChange, weight;
        uint8_t flag;
        double dailyValue = 0.0;
    } cases[] = {
        {3, 100, 1}, {3, -100, 0}, {-3, -100, 1},    {-3, 100, 0},
        {0, 100, 0}, {3, 0, 0},    {3, 100, 1, 1e8}, {3, 20, 0, 1e8},
    };
    for (const Case& c : cases) {
        Model m1(60), m2(60);
        for (int k = 0; k < 60; ++k) {
            m2.m.year[k] = m1.m.year[k] = 2025;
            m2.m.month[k] = m1.m.month[k] = 2;
            m2.m.day[k] = m1.m.day[k] = k % 28;
        }
        m1.m.value[58] = 10.0;
        m1.m.value[59] = 10.0 + c.valueChange;
        m1.m.inputA[59] = 1000.0 + c.weight;
        m1.m.inputB[59] = 1000.0;
        m1.m.agreement[59] = 1;
        m2.m.value[58] = c.dailyValue;
        UpdateAgreementFlag(&m1.m, &m2.m, kSettings);
        EXPECT_EQ(m1.m.agreement[59], c.flag) << c.valueChange << " " << c.weight;
    }
}

TEST(BreadthModel, AgreementFlagsClearBarsWithoutADailyBar) {
    Model m1(60), m2(60);
    for (int i = 0; i < 60; ++i) {
        m1.m.agreement[i] = 1;
        m1.m.year[i] = 2030;  // model 2 holds no such day
    }
    ComputeAgreementFlags(&m1.m, &m2.m, kSettings);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(m1.m.agreement[i], i <= S ? 1 : 0) << "bar " << i;
}

TEST(BreadthModel, DayStartAndDayVolume) {
    BarRecord bar;
    ASSERT_TRUE(AllocBarRecord(6, &bar));
    const int days[6] = {5, 5, 5, 6, 6, 6};
    for (int i = 0; i < 6; ++i) bar.day[i] = days[i];
    EXPECT_EQ(FindDayStartBar(&bar), 3);
    for (int i = 0; i < 6; ++i) bar.day[i] = 5;  // also across a month with the same day
    EXPECT_EQ(FindDayStartBar(&bar), 0);

    // 2^24 + 1 + 1 stays 2^24 in single precision.
    const double volumes[6] = {16777216.0, 1.0, 1.0, 7.0, 9.0, 1000.0};
    for (int i = 0; i < 6; ++i) bar.volume[i] = volumes[i];
    struct Case {
        int from;
        float sum;
    } cases[] = {{0, 16777232.0f}, {1, 18.0f}, {4, 9.0f}, {5, 0.0f}, {6, 0.0f}, {-3, 16777232.0f}};
    for (const Case& c : cases) EXPECT_EQ(SumVolumeFrom(&bar, c.from), c.sum) << "from " << c.from;
    EXPECT_EQ(SumVolumeFrom(&bar, 0) - 16777216.0f, 16.0f);

    BarRecord one;
    ASSERT_TRUE(AllocBarRecord(1, &one));
    EXPECT_EQ(FindDayStartBar(&one), 0);
    EXPECT_EQ(SumVolumeFrom(&one, 0), 0.0f);
}

TEST(BreadthModel, AverageRangeCountsBarsWithARange) {
    BarRecord bar;
    ASSERT_TRUE(AllocBarRecord(30, &bar));
    double mean = -1.0;
    EXPECT_FALSE(ComputeAverageRange(&bar, &mean));
    EXPECT_EQ(mean, -1.0);
    bar.high[0] = 100.0;  // older than the last 21 bars
    bar.low[0] = 1.0;
    bar.high[28] = 11.0;
    bar.low[28] = 10.0;
    bar.high[29] = 13.0;
    bar.low[29] = 10.0;
    bar.high[20] = bar.low[20] = 12.0;  // no range
    ASSERT_TRUE(ComputeAverageRange(&bar, &mean));
    EXPECT_EQ(mean, 2.0);
}
