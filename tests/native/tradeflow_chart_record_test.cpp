// The chart record: allocation and clearing, the flow stores against a fixture
// with a distinct value per field, the roll, and the small computations.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "chart_record.h"

namespace {

// Sentinels fill the arrays before a store, so any element that a store writes, or must leave
// alone, can be told apart.
constexpr double kSentinel = -7777.0;
constexpr uint32_t kSentinelU32 = 0xDEADBEEF;
constexpr uint8_t kSentinelU8 = 0xAB;

// Every field of the FlowBlock holds a value of its own.
FlowBlock DistinctFlow(int seed) {
    // Group g of seed s holds s+10g+0.5, s+10g+1, s+10g+2 and -(s+10g+3). For seed 1000, group 2
    // holds 1020.5, 1021, 1022 and -1023. No two fields share a value, so a field stored to the
    // wrong series is caught.
    FlowBlock f{};
    for (int g = 0; g < kFlowGroups; ++g) {
        FlowValue(f, g) = seed + g * 10 + 0.5;
        FlowA(f, g) = seed + g * 10 + 1;
        FlowB(f, g) = seed + g * 10 + 2;
        FlowC(f, g) = -(seed + g * 10 + 3);
    }
    f.trailing[0] = seed + 100;
    f.trailing[1] = -(seed + 101);
    f.trailing[2] = -5;  // copied unconverted into a u32 series
    f.trailing[3] = seed + 103;
    return f;
}

struct Record {
    ChartRecord r;
    // A failed allocation is reported without ending construction.
    explicit Record(int n) { EXPECT_TRUE(AllocChartRecord(n, &r)); }
};

void FillSentinels(SeriesBlock& b) {
    // Only the first barCount elements of each f64, u32 and u8 series are filled.
    for (int k = 0; k < kSeriesF64Count; ++k)
        for (int i = 0; i < b.barCount; ++i) b.f64[k][i] = kSentinel;
    for (uint32_t* s : b.u32)
        for (int i = 0; i < b.barCount; ++i) s[i] = kSentinelU32;
    for (uint8_t* s : b.u8)
        for (int i = 0; i < b.barCount; ++i) s[i] = kSentinelU8;
}

// Series written by a store: group bases 0, 5, 10, 15, 25 at +0, +1, +3, +4, and 30, 31.
bool IsStoredF64(int k) {
    // The two trailing fields feed series 30 and 31.
    if (k == kSeriesTrailing0 || k == kSeriesTrailing1) return true;
    // Each group writes its base and base+1, +3 and +4. base+2 is never written, which the roll
    // test relies on.
    for (int base : kFlowSeriesBase) {
        if (k == base || k == base + 1 || k == base + 3 || k == base + 4) return true;
    }
    return false;
}

// A 2500-bar allocation is checked as zeroed at its first, middle and last bar across prices,
// dates, series and bursts.
TEST(ChartRecord, AllocationZeroesEverythingAndFreeLeavesNothing) {
    ChartRecord r;
    ASSERT_TRUE(AllocChartRecord(2500, &r));
    EXPECT_EQ(r.barCount, 2500);
    EXPECT_EQ(r.crossState, 0);
    for (int i : {0, 1249, 2499}) {
        EXPECT_EQ(r.close[i], 0.0);
        EXPECT_EQ(r.year[i], 0);
        EXPECT_EQ(r.spare[i], 0.0);
        EXPECT_EQ(r.crossFlags[i], 0);
        for (const SeriesBlock& b : r.series) {
            for (int k = 0; k < kSeriesF64Count; ++k) EXPECT_EQ(b.f64[k][i], 0.0);
            EXPECT_EQ(b.u32[0][i], 0u);
            EXPECT_EQ(b.u8[1][i], 0);
        }
        for (uint32_t* c : r.bursts.count) EXPECT_EQ(c[i], 0u);
    }
    r = ChartRecord();  // an empty record in its place releases the arrays
    EXPECT_EQ(r.barCount, 0);
    EXPECT_EQ(r.close, nullptr);
    EXPECT_EQ(r.series[2].f64[44], nullptr);
    // A zero-bar allocation is refused.
    EXPECT_FALSE(AllocChartRecord(0, &r));
}

// The record owns its arrays: a move hands them over whole and leaves the
// source empty, copies do not compile, and reallocating a held record releases
// the old arrays (the sanitizer build reports any that leak).
static_assert(!std::is_copy_constructible<ChartRecord>::value && !std::is_copy_assignable<ChartRecord>::value,
              "a record is never copied");
static_assert(std::is_nothrow_move_constructible<ChartRecord>::value &&
                  std::is_nothrow_move_assignable<ChartRecord>::value,
              "a record moves");

// The move keeps the very same arrays (the close pointer is compared) and nulls the source's
// price, series and burst pointers.
TEST(ChartRecord, MovesHandOverTheArraysAndReallocationReleasesThem) {
    ChartRecord a;
    ASSERT_TRUE(AllocChartRecord(40, &a));
    a.close[39] = 12.5;
    a.series[2].u32[1][39] = 9;
    a.bursts.count[4][39] = 3;
    const double* close = a.close;

    ChartRecord b = std::move(a);
    EXPECT_EQ(b.barCount, 40);
    EXPECT_EQ(b.close.get(), close);
    EXPECT_EQ(b.close[39], 12.5);
    EXPECT_EQ(b.series[2].u32[1][39], 9u);
    EXPECT_EQ(b.bursts.count[4][39], 3u);
    EXPECT_EQ(a.close, nullptr);
    EXPECT_EQ(a.series[2].u32[1], nullptr);
    EXPECT_EQ(a.bursts.count[4], nullptr);

    ASSERT_TRUE(AllocChartRecord(20, &b));  // the 40-bar arrays go first
    EXPECT_EQ(b.barCount, 20);
    EXPECT_EQ(b.close[19], 0.0);
    a = std::move(b);
    EXPECT_EQ(a.barCount, 20);
    EXPECT_EQ(b.close, nullptr);
    EXPECT_FALSE(AllocChartRecord(0, &a));  // refused: nothing held afterwards
    EXPECT_EQ(a.barCount, 0);
    EXPECT_EQ(a.high, nullptr);
}

// The hook counts the table calls: AllocChartRecord calls ZeroTable once, and ClearChartRecord
// calls ReleaseAndZeroTable once. The hook is set before allocating, so the first ZeroTable is
// counted.
TEST(ChartRecord, ClearZeroesValuesAndTellsTheFlatTrendlineTable) {
    struct Hook : FlatTrendlineTableHook {
        int zeroed = 0, released = 0;
        void ZeroTable() override { ++zeroed; }
        void ReleaseAndZeroTable() override { ++released; }
    } hook;
    ChartRecord r;
    r.flatTrendlines = &hook;
    ASSERT_TRUE(AllocChartRecord(30, &r));
    EXPECT_EQ(hook.zeroed, 1);
    r.close[29] = 5;
    r.series[1].f64[40][3] = 7;
    r.bursts.count[9][29] = 3;
    r.crossState = 2;
    r.spareValues[5] = 1;
    // Clearing zeroes the values and crossState but keeps the arrays, so the reads below stay
    // valid.
    ClearChartRecord(&r);
    EXPECT_EQ(hook.released, 1);
    EXPECT_EQ(r.close[29], 0.0);
    EXPECT_EQ(r.series[1].f64[40][3], 0.0);
    EXPECT_EQ(r.bursts.count[9][29], 0u);
    EXPECT_EQ(r.crossState, 0);
    EXPECT_EQ(r.spareValues[5], 0.0);
}

// One bar is stored. Each group's four fields go to its base, +1, +3 and +4. trailing[0] and [1]
// go to f64 series 30 and 31, and trailing[2] and [3] go to u32 series 0 and 1. The u8 series and
// every other bar stay untouched.
TEST(FlowStore, StoreFlowBlockWritesEachFieldToItsSeriesAndNothingElse) {
    SeriesBlock b;
    ASSERT_TRUE(AllocSeriesBlock(&b, 5));
    FillSentinels(b);
    const FlowBlock f = DistinctFlow(1000);
    StoreFlowBlock(&b, 3, &f);

    for (int g = 0; g < kFlowGroups; ++g) {
        const int k = kFlowSeriesBase[g];
        EXPECT_EQ(b.f64[k][3], FlowValue(f, g)) << "group " << g;
        EXPECT_EQ(b.f64[k + 1][3], FlowA(f, g)) << "group " << g;
        EXPECT_EQ(b.f64[k + 3][3], FlowB(f, g)) << "group " << g;
        EXPECT_EQ(b.f64[k + 4][3], FlowC(f, g)) << "group " << g;
    }
    // For seed 1000, trailing[0] is 1100, trailing[1] is -1101 and trailing[3] is 1103.
    EXPECT_EQ(b.f64[30][3], 1100.0);
    EXPECT_EQ(b.f64[31][3], -1101.0);
    // -5 read as a 32-bit unsigned value is 2^32 - 5.
    EXPECT_EQ(b.u32[0][3], 4294967291u);  // -5 unconverted
    EXPECT_EQ(b.u32[1][3], 1103u);
    for (int k = 0; k < kSeriesF64Count; ++k) {
        if (!IsStoredF64(k)) {
            EXPECT_EQ(b.f64[k][3], kSentinel) << "series " << k;
        }
        for (int i : {0, 1, 2, 4}) EXPECT_EQ(b.f64[k][i], kSentinel) << "series " << k << " bar " << i;
    }
    EXPECT_EQ(b.u8[0][3], kSentinelU8);
    EXPECT_EQ(b.u8[1][3], kSentinelU8);
    EXPECT_EQ(b.u32[0][2], kSentinelU32);

    // Outside the block: nothing, no write past the arrays.
    StoreFlowBlock(&b, 5, &f);
    // Index -1 is ignored in the same way as index 5.
    StoreFlowBlock(&b, -1, &f);
}

// The cumulative store sets each group's main line to the previous bar's main value plus (FlowB -
// FlowC), and stores the other fields as a plain store does. For group 1 (base 5): 50 + (1012 -
// (-1013)) = 2075.
TEST(FlowStore, CumulativeStoreContinuesTheMainLineWithWrappingDifferences) {
    SeriesBlock b;
    ASSERT_TRUE(AllocSeriesBlock(&b, 5));
    FillSentinels(b);
    FlowBlock f = DistinctFlow(1000);
    // INT32_MAX - (-1) wraps to INT32_MIN, so group 4 (base 25) becomes 250 + INT32_MIN, as
    // checked further down.
    FlowB(f, 4) = INT32_MAX;  // b - c overflows 32 bits: wraps to INT32_MIN
    FlowC(f, 4) = -1;
    for (int k = 0; k < kSeriesF64Count; ++k) b.f64[k][2] = 10.0 * k;

    StoreFlowBlockCumulative(&b, 1, &f);  // below 2: nothing
    for (int k = 0; k < kSeriesF64Count; ++k) EXPECT_EQ(b.f64[k][1], kSentinel);

    StoreFlowBlockCumulative(&b, 3, &f);
    // Only groups 0 to 3 take the general formula, since group 4 is given the wrapped value.
    for (int g = 0; g < 4; ++g) {
        const int k = kFlowSeriesBase[g];
        EXPECT_EQ(b.f64[k][3], 10.0 * k + (FlowB(f, g) - FlowC(f, g))) << "group " << g;
        EXPECT_EQ(b.f64[k + 1][3], FlowA(f, g));
        EXPECT_EQ(b.f64[k + 3][3], FlowB(f, g));
        EXPECT_EQ(b.f64[k + 4][3], FlowC(f, g));
    }
    EXPECT_EQ(b.f64[25][3], 250.0 + double(INT32_MIN));
    EXPECT_EQ(b.u32[1][3], 1103u);
    // base+2 and series 33 are not written by the cumulative store either.
    EXPECT_EQ(b.f64[2][3], kSentinel);
    EXPECT_EQ(b.f64[33][3], kSentinel);
}

// The 24 fields are five groups of four plus four trailing values. Add and subtract act field by
// field and undo each other exactly.
TEST(FlowStore, AddAndSubtractTouchAll24FieldsAndWrap) {
    FlowBlock sum = DistinctFlow(1000);
    const FlowBlock x = DistinctFlow(7);
    AddFlowBlock(&sum, &x);
    const FlowBlock a = DistinctFlow(1000);
    for (int g = 0; g < kFlowGroups; ++g) {
        EXPECT_EQ(FlowValue(sum, g), FlowValue(a, g) + FlowValue(x, g));
        EXPECT_EQ(FlowA(sum, g), FlowA(a, g) + FlowA(x, g));
        EXPECT_EQ(FlowB(sum, g), FlowB(a, g) + FlowB(x, g));
        EXPECT_EQ(FlowC(sum, g), FlowC(a, g) + FlowC(x, g));
    }
    for (int t = 0; t < 4; ++t) EXPECT_EQ(sum.trailing[t], a.trailing[t] + x.trailing[t]);
    SubtractFlowBlock(&sum, &x);
    for (int g = 0; g < kFlowGroups; ++g) {
        EXPECT_EQ(FlowValue(sum, g), FlowValue(a, g));
        EXPECT_EQ(FlowC(sum, g), FlowC(a, g));
    }
    for (int t = 0; t < 4; ++t) EXPECT_EQ(sum.trailing[t], a.trailing[t]);

    // The integer fields wrap. INT32_MAX + 1 gives INT32_MIN, and subtracting 1 twice gives
    // INT32_MAX - 1. trailing[3] goes INT32_MIN + 1 - 1 - 1, wrapping to INT32_MAX.
    FlowBlock big{};
    FlowB(big, 0) = INT32_MAX;
    big.trailing[3] = INT32_MIN;
    FlowBlock one{};
    FlowB(one, 0) = 1;
    one.trailing[3] = 1;
    AddFlowBlock(&big, &one);
    EXPECT_EQ(FlowB(big, 0), INT32_MIN);
    SubtractFlowBlock(&big, &one);
    SubtractFlowBlock(&big, &one);
    EXPECT_EQ(FlowB(big, 0), INT32_MAX - 1);
    EXPECT_EQ(big.trailing[3], INT32_MAX);
}

// The roll drops bar 0 and shifts prices, volume, netChange, dates, times and crossFlags one bar
// left. The new last bar takes the previous close as close, high and low, with open, volume and
// crossFlags at 0. netChange and the time fields keep their old last values.
TEST(Roll, ShiftsPricesTimesAndFedSeriesAndOpensTheNewBarAtTheLastClose) {
    Record rec(4);
    ChartRecord& r = rec.r;
    for (int i = 0; i < 4; ++i) {
        r.high[i] = 10 + i;
        r.low[i] = 20 + i;
        r.close[i] = 30 + i;
        r.open[i] = 40 + i;
        r.volume[i] = 50 + i;
        r.netChange[i] = 60 + i;
        r.day[i] = 1 + i;
        r.month[i] = 2 + i;
        r.year[i] = 2000 + i;
        r.hour[i] = 9 + i;
        r.minute[i] = 30 + i;
        r.second[i] = i;
        r.crossFlags[i] = uint8_t(i);
        r.movingAverage[i] = 70 + i;
        r.spare[i] = 80 + i;
        for (SeriesBlock& b : r.series) {
            for (int k = 0; k < kSeriesF64Count; ++k) b.f64[k][i] = 1000 * k + i;
            b.u32[0][i] = 100 + i;
            b.u32[1][i] = 200 + i;
            b.u8[0][i] = uint8_t(i + 1);
        }
    }
    RollChartRecord(&r);

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.high[i], 11 + i);
        EXPECT_EQ(r.close[i], 31 + i);
        EXPECT_EQ(r.netChange[i], 61 + i);
        EXPECT_EQ(r.year[i], 2001 + i);
        EXPECT_EQ(r.second[i], i + 1);
        EXPECT_EQ(r.crossFlags[i], i + 1);
        EXPECT_EQ(r.movingAverage[i], 70 + i);  // not shifted
        EXPECT_EQ(r.spare[i], 80 + i);
    }
    EXPECT_EQ(r.close[3], 33);
    EXPECT_EQ(r.high[3], 33);
    EXPECT_EQ(r.low[3], 33);
    EXPECT_EQ(r.open[3], 0);
    EXPECT_EQ(r.volume[3], 0);
    EXPECT_EQ(r.netChange[3], 63);
    EXPECT_EQ(r.crossFlags[3], 0);
    EXPECT_EQ(r.hour[3], 12);  // the caller stamps the new bar

    // The fed series shift left. At the new bar, the main lines keep their old last value and the
    // other fed series go to 0. Series no store writes neither shift nor change. u32 series shift
    // and zero the newest bar, and u8 series are left alone.
    for (const SeriesBlock& b : r.series) {
        for (int k = 0; k < kSeriesF64Count; ++k) {
            const bool mainLine = k == 0 || k == 5 || k == 10 || k == 15 || k == 25;
            const bool fed = IsStoredF64(k);
            for (int i = 0; i < 3; ++i) EXPECT_EQ(b.f64[k][i], fed ? 1000 * k + i + 1 : 1000 * k + i) << k;
            const double newest = mainLine ? 1000 * k + 3 : (fed ? 0 : 1000 * k + 3);
            EXPECT_EQ(b.f64[k][3], newest) << "series " << k;
        }
        EXPECT_EQ(b.u32[0][0], 101u);
        EXPECT_EQ(b.u32[1][3], 0u);
        EXPECT_EQ(b.u8[0][0], 1);  // not shifted
    }
}

// Each bar from length-1 on, except bar 0, gets the mean of its last length closes. For length 3,
// bar 2 is (1+2+4)/3 = 7/3 and bar 5 is (8+16+32)/3 = 56/3.
TEST(Computations, MovingAverageOverTheLastLengthCloses) {
    Record rec(6);
    ChartRecord& r = rec.r;
    for (int i = 0; i < 6; ++i) r.close[i] = 1 << i;  // 1 2 4 8 16 32
    r.movingAverage[0] = -1;
    r.movingAverage[1] = -1;
    ComputeMovingAverage(&r, 3);
    EXPECT_EQ(r.movingAverage[0], -1);  // below length-1 keep their values
    EXPECT_EQ(r.movingAverage[1], -1);
    EXPECT_DOUBLE_EQ(r.movingAverage[2], 7.0 / 3);
    EXPECT_DOUBLE_EQ(r.movingAverage[5], 56.0 / 3);
    ComputeMovingAverage(&r, 1);
    EXPECT_EQ(r.movingAverage[0], -1);  // bar 0 never
    EXPECT_EQ(r.movingAverage[1], 2);
    r.close[5] = 64;
    // Only the newest bar is recomputed: (8+16+64)/3 = 88/3.
    UpdateMovingAverageLast(&r, 3);
    EXPECT_DOUBLE_EQ(r.movingAverage[5], 88.0 / 3);
    // With length 0, both calls leave the newest value at 0.
    ComputeMovingAverage(&r, 0);  // no division by zero
    UpdateMovingAverageLast(&r, 0);
    EXPECT_EQ(r.movingAverage[5], 0);

    // A length beyond the record's 40 bars leaves every average at 0.
    Record small(40);
    for (int i = 0; i < 40; ++i) small.r.close[i] = 5;
    ComputeMovingAverage(&small.r, 50);
    UpdateMovingAverageLast(&small.r, 50);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(small.r.movingAverage[i], 0);
}

// The filter picks the series block, so filter 0 reads block 0, which is all zeros. A bar is up
// when main > series 33 > series 34 and down in reverse order. A flag (1 up, 2 down) marks only a
// change of state, so repeated and neutral bars get 0. crossState keeps the last state.
TEST(Computations, CrossFlagsFollowTheStateAndOnlyMarkChanges) {
    Record rec(6);
    ChartRecord& r = rec.r;
    SeriesBlock& b = r.series[1];
    // main, second (33), third (34) per bar: up, up, down, none, up, down
    const double rows[6][3] = {{3, 2, 1}, {3, 2, 1}, {1, 2, 3}, {1, 1, 1}, {3, 2, 1}, {1, 2, 3}};
    for (int i = 0; i < 6; ++i) {
        b.f64[0][i] = rows[i][0];
        b.f64[33][i] = rows[i][1];
        b.f64[34][i] = rows[i][2];
    }
    ComputeCrossFlags(&r, 0);  // filter 0: all zero, nothing set
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.crossFlags[i], 0);
    ComputeCrossFlags(&r, 1);
    const uint8_t expected[6] = {1, 0, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.crossFlags[i], expected[i]) << i;
    EXPECT_EQ(r.crossState, 2);
    ComputeCrossFlags(&r, 3);  // outside 0-2: nothing
    EXPECT_EQ(r.crossState, 2);
}

TEST(Computations, DayStartAndVolumeSum) {
    Record rec(5);
    ChartRecord& r = rec.r;
    const int days[5] = {3, 3, 3, 3, 3};  // the same day of month, months apart
    const int months[5] = {1, 1, 2, 2, 2};
    for (int i = 0; i < 5; ++i) {
        r.day[i] = days[i];
        r.month[i] = months[i];
        r.volume[i] = 0.1 * (i + 1);
    }
    // Only the day of the month is compared, so bars months apart on the same day count as one
    // day. With days 3,3,3,4,4, the day starts at bar 3.
    EXPECT_EQ(FindDayStartBar(&r), 0);
    r.day[3] = 4;
    r.day[4] = 4;
    EXPECT_EQ(FindDayStartBar(&r), 3);

    // Volume is summed from the start bar up to, but not including, the newest bar, in float.
    // Starting at the newest bar or beyond gives 0, starting at 3 gives volume[3] = 0.4, and a
    // negative start counts from bar 0.
    EXPECT_EQ(SumVolumeFrom(&r, 4), 0.0f);
    EXPECT_EQ(SumVolumeFrom(&r, 9), 0.0f);
    EXPECT_EQ(SumVolumeFrom(&r, 3), static_cast<float>(0.4));
    float expected = 0.0f;
    // The expected sum is accumulated as float, one addition at a time, so an exact match holds.
    for (int i = 0; i <= 3; ++i) expected = static_cast<float>(double(expected) + 0.1 * (i + 1));
    EXPECT_EQ(SumVolumeFrom(&r, 0), expected);
    EXPECT_EQ(SumVolumeFrom(&r, -3), expected);
}

}  // namespace
