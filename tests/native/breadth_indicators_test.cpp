// Moving average and swing markers of the shown bar record.
#include <gtest/gtest.h>

#include <vector>

#include "engine_settings.h"
#include "indicators.h"

namespace {

// An up-trend (every bar above the one before) with a peak at 30, a tie of two
// highs at 60 and 62 and an outside bar at 90.
struct Bars {
    BarRecord r;
    explicit Bars(int n) {
        AllocBarRecord(n, &r);
        for (int i = 0; i < n; ++i) {
            r.close[i] = 95.0 + i;
            r.high[i] = 100.0 + i;
            r.low[i] = 90.0 + i;
        }
    }
    void Shape() {
        r.high[30] = 200.0;
        r.high[60] = r.high[62] = 300.0;
        r.high[90] = 400.0;
        r.low[90] = 0.0;
    }
    std::vector<int> Markers(const uint8_t* m) const {
        std::vector<int> v;
        for (int i = 0; i < r.barCount; ++i) v.push_back(m[i]);
        return v;
    }
};

}  // namespace

TEST(Indicators, FirstAverageIsAtBarPeriodMinusOne) {
    Bars b(120);
    b.r.movingAverage[48] = -1.0;  // below P-1: not written
    ComputeIndicators(&b.r, 50);
    double sum = 0.0;
    for (int i = 0; i < 50; ++i) sum += b.r.close[i];
    EXPECT_EQ(b.r.movingAverage[49], sum / 50);
    EXPECT_EQ(b.r.movingAverage[48], -1.0);
    EXPECT_EQ(b.r.movingAverage[119], 95.0 + 94.5);  // mean of closes 70 .. 119
}

TEST(Indicators, MarkersOnPeaksTiesAndOutsideBars) {
    Bars b(120);
    b.Shape();
    ComputeIndicators(&b.r, 50);
    for (int i = 0; i < 120; ++i) {
        int expected = (i == 30 || i == 60 || i == 62) ? kTurnUp : (i == 90 ? kTurnDown : 0);
        EXPECT_EQ(b.r.markerA[i], expected) << "bar " << i;
        EXPECT_EQ(b.r.markerB[i], expected) << "bar " << i;
    }
}

TEST(Indicators, LastBarsCarryNoMarkerUntilTheNewestPassJudgesThem) {
    Bars b(120);
    b.Shape();
    b.r.high[114] = 500.0;  // a peak in the last wA+1 bars (and the last wB+1)
    ComputeIndicators(&b.r, 50);
    for (int i = 120 - kMarkerWidthA - 1; i < 120; ++i) EXPECT_EQ(b.r.markerA[i], 0) << i;
    for (int i = 120 - kMarkerWidthB - 1; i < 120; ++i) EXPECT_EQ(b.r.markerB[i], 0) << i;

    std::vector<int> a = b.Markers(b.r.markerA);
    std::vector<int> m = b.Markers(b.r.markerB);
    ComputeIndicatorsNewest(&b.r, 50);
    m[114] = kTurnUp;  // bar N-1-wB; bar N-1-wA (109) sees the peak and stays 0
    EXPECT_EQ(b.Markers(b.r.markerA), a);
    EXPECT_EQ(b.Markers(b.r.markerB), m);

    // The newest bar is never compared: a new low there changes nothing.
    b.r.low[119] = -100.0;
    ComputeIndicatorsNewest(&b.r, 50);
    EXPECT_EQ(b.Markers(b.r.markerA), a);
    EXPECT_EQ(b.Markers(b.r.markerB), m);
}

TEST(Indicators, NewestPassAverageMatchesTheFullPass) {
    Bars full(120), live(120);
    ComputeIndicators(&full.r, 50);
    ComputeIndicatorsNewest(&live.r, 50);
    EXPECT_EQ(live.r.movingAverage[119], full.r.movingAverage[119]);
}

TEST(Indicators, PeriodsOutsideTheRecordAreClamped) {
    struct Case {
        int bars, period, bar;
        double average;
    } cases[] = {
        {30, 100, 29, 95.0 + 14.5},  // longer than the record: all 30 closes
        {30, 0, 10, 105.0},          // at least one bar
        {30, -7, 29, 124.0},
        {30, 30, 28, 0.0},  // below P-1: not written
    };
    for (const Case& c : cases) {
        Bars b(c.bars);
        ComputeIndicators(&b.r, c.period);
        ComputeIndicatorsNewest(&b.r, c.period);
        EXPECT_EQ(b.r.movingAverage[c.bar], c.average) << c.period;
    }
    EXPECT_EQ(ClampMovingAveragePeriod(50, 2500), 50);
    EXPECT_EQ(ClampMovingAveragePeriod(5000, 2500), 2500);
    EXPECT_EQ(ClampMovingAveragePeriod(0, 2500), 1);
}

TEST(Indicators, ShortRecordsAreLeftAlone) {
    Bars one(1), few(15);
    ComputeIndicators(&one.r, 50);
    ComputeIndicatorsNewest(&one.r, 50);
    ComputeIndicatorsNewest(&few.r, 50);  // fewer than 2 wA bars
    EXPECT_EQ(one.r.movingAverage[0], 0.0);
    EXPECT_EQ(few.r.movingAverage[14], 0.0);
    ComputeIndicators(&few.r, 50);
    EXPECT_EQ(few.r.movingAverage[14], 95.0 + 7.0);  // period clamped to 15
}
