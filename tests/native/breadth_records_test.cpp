// Bar, model and signal records: allocation, clearing, one capacity per load,
// the copies into the models and the date lookups.
#include <gtest/gtest.h>

#include <cstdio>
#include <type_traits>
#include <utility>

#include "breadth_model.h"
#include "breadth_records.h"

namespace {

// Compares each of the first n elements with T(0) and stops at the first nonzero one. It does no
// bounds check, so n must not exceed the array's length. An n of 0 gives true.
template <typename T>
bool AllZero(const HeapArray<T>& p, int n) {
    for (int i = 0; i < n; ++i) {
        if (p[i] != T(0)) return false;
    }
    return true;
}

// Gives every per-bar array and every scalar flag that ExpectSignalRecordZero checks a nonzero
// value. A clear that skips even one of them then fails that check.
void DirtySignalRecord(SignalRecord* s) {
    for (int i = 0; i < s->barCount; ++i) {
        s->signal[i] = 1;
        s->exitMark[i] = 3;
        s->closeCopy[i] = 1.5;
        s->entryPrice[i] = 2.5;
        s->exitPrice[i] = 3.5;
        s->entryHour[i] = s->entrySecond[i] = s->entryMinute[i] = 7;
        s->entryDay[i] = s->entryMonth[i] = s->entryYear[i] = 8;
        s->exitHour[i] = s->exitSecond[i] = s->exitMinute[i] = 9;
        s->exitDay[i] = s->exitMonth[i] = s->exitYear[i] = 10;
    }
    s->position = kShort;
    s->compressActive = s->slopeChangePending = 1;
    s->spreadAlarm = s->compressAlarm = s->entryAlarm = s->exitAlarm = s->earlyAlarm = 1;
    s->code7Block = 1;
}

// barCount and secondSize are left out because a clear keeps them. The eight flags are summed, so
// any one left at 1 makes the sum nonzero.
void ExpectSignalRecordZero(const SignalRecord& s) {
    const int n = s.barCount;
    EXPECT_TRUE(AllZero(s.signal, n));
    EXPECT_TRUE(AllZero(s.exitMark, n));
    EXPECT_TRUE(AllZero(s.closeCopy, n));
    EXPECT_TRUE(AllZero(s.entryPrice, n));
    EXPECT_TRUE(AllZero(s.exitPrice, n));
    // The twelve entry and exit time arrays share one element type, so a single loop over their
    // addresses covers them all.
    for (const HeapArray<int32_t>* a : {&s.entryHour, &s.entrySecond, &s.entryMinute, &s.entryDay, &s.entryMonth,
                                        &s.entryYear, &s.exitHour, &s.exitSecond, &s.exitMinute, &s.exitDay,
                                        &s.exitMonth, &s.exitYear}) {
        EXPECT_TRUE(AllZero(*a, n));
    }
    EXPECT_EQ(s.position, 0);
    EXPECT_EQ(s.compressActive + s.slopeChangePending + s.spreadAlarm + s.compressAlarm + s.entryAlarm + s.exitAlarm +
                  s.earlyAlarm + s.code7Block,
              0);
}

// Writes a date and a trend state into bar i. The date lookups below then search these values.
void SetDate(ModelRecord* m, int i, int year, int month, int day, uint8_t trend) {
    m->year[i] = year;
    m->month[i] = month;
    m->day[i] = day;
    m->trendState[i] = trend;
}

}  // namespace

// Allocation sets barCount and secondSize from its arguments and leaves every array zero. A clear
// zeroes the contents again but keeps the capacity.
TEST(BreadthRecords, SignalRecordAllocatesAndClearsToZero) {
    SignalRecord s;
    ASSERT_TRUE(AllocSignalRecord(2500, 1000, &s));
    EXPECT_EQ(s.barCount, 2500);
    EXPECT_EQ(s.secondSize, 1000);
    ExpectSignalRecordZero(s);

    DirtySignalRecord(&s);
    ClearSignalRecord(&s);
    EXPECT_EQ(s.barCount, 2500);
    ExpectSignalRecordZero(s);
    // The move assignment from a default record must drop the old arrays, so barCount reads 0 and
    // the array pointer reads null afterwards.
    s = SignalRecord();  // an empty record in its place releases the arrays
    EXPECT_EQ(s.barCount, 0);
    EXPECT_EQ(s.signal, nullptr);
}

TEST(BreadthRecords, BarAndModelRecordsAllocateZeroedAndClear) {
    BarRecord bar;
    ModelRecord model;
    ASSERT_TRUE(AllocBarRecord(300, &bar));
    ASSERT_TRUE(AllocModelRecord(300, &model));
    EXPECT_EQ(bar.barCount, 300);
    EXPECT_EQ(model.barCount, 300);
    EXPECT_TRUE(AllZero(bar.close, 300));
    EXPECT_TRUE(AllZero(bar.markerB, 300));
    EXPECT_TRUE(AllZero(model.value, 300));
    EXPECT_TRUE(AllZero(model.compress, 300));
    // bursts.count is an array of per-bar arrays, and each one is checked across all 300 bars.
    for (const HeapArray<uint32_t>& counts : model.bursts.count) EXPECT_TRUE(AllZero(counts, 300));

    // Marks land on the last slot (299), a middle slot and the loaded flag, so a clear that stops
    // short of barCount or skips the scalar shows up.
    bar.close[299] = 5.0;
    bar.markerA[10] = 2;
    bar.loaded = 1;
    model.value[100] = 3.0;
    model.bursts.count[9][299] = 4;
    ClearBarRecord(&bar);
    ClearModelRecord(&model);
    EXPECT_EQ(bar.close[299], 0.0);
    EXPECT_EQ(bar.markerA[10], 0);
    EXPECT_EQ(bar.loaded, 0);
    EXPECT_EQ(model.value[100], 0.0);
    EXPECT_EQ(model.bursts.count[9][299], 0u);

    // A second allocation releases the first (the sanitizer build sees leaks).
    ASSERT_TRUE(AllocBarRecord(64, &bar));
    EXPECT_EQ(bar.barCount, 64);
    // Replacing the model with an empty one releases every array, the burst counts included.
    model = ModelRecord();
    EXPECT_EQ(model.barCount, 0);
    EXPECT_EQ(model.value, nullptr);
    EXPECT_EQ(model.bursts.count[9], nullptr);
}

// A request for zero bars is refused and the record stays empty. Every compute, update and lookup
// then runs on zero bars: FindAlignedBar gives -1 and FindModelBarByDate gives 0, the same results
// the other tests get for a missing bar.
TEST(BreadthRecords, EmptyRecordIsRefusedAndEveryOperationIsHarmless) {
    ModelRecord m;
    EXPECT_FALSE(AllocModelRecord(0, &m));
    EXPECT_EQ(m.barCount, 0);
    EXPECT_EQ(m.value, nullptr);
    EngineSettings s;
    ComputeBreadthModel(&m, s);
    UpdateBreadthModel(&m, s);
    // The same empty record stands as both models here.
    ComputeAgreementFlags(&m, &m, s);
    UpdateAgreementFlag(&m, &m, s);
    EXPECT_EQ(FindAlignedBar(&m, &m, 50), -1);
    EXPECT_EQ(FindModelBarByDate(&m, &m, 0), 0);
    ClearModelRecord(&m);
}

// Both copies fill the same model: adv's close goes to inputA and dec's close to inputB. The times
// read afterwards are dec's (11, 30, day 4), not adv's (10, 5, day 3).
TEST(BreadthRecords, ModelBTakesTheTimesOfItsOwnBarRecord) {
    BarRecord adv, dec;
    ModelRecord m;
    ASSERT_TRUE(AllocBarRecord(100, &adv));
    ASSERT_TRUE(AllocBarRecord(100, &dec));
    ASSERT_TRUE(AllocModelRecord(100, &m));
    for (int i = 0; i < 100; ++i) {
        adv.close[i] = 1000 + i;
        adv.hour[i] = 10;
        adv.minute[i] = 5;
        adv.day[i] = 3;
        dec.close[i] = 500 + i;
        dec.hour[i] = 11;
        dec.minute[i] = 30;
        dec.day[i] = 4;
    }
    CopyBarRecordToModelA(&adv, &m);
    CopyBarRecordToModelB(&dec, &m);
    // Bar 99 gives 1000 + 99 = 1099 from adv and 500 + 99 = 599 from dec.
    EXPECT_EQ(m.inputA[99], 1099.0);
    EXPECT_EQ(m.inputB[99], 599.0);
    EXPECT_EQ(m.hour[50], 11);
    EXPECT_EQ(m.minute[50], 30);
    EXPECT_EQ(m.day[0], 4);
}

// The bar record holds 200 bars but the model only 100, so the copy stops at the smaller count.
// Bar 99 still gets close 99.
TEST(BreadthRecords, CopyIntoAModelOfOtherCapacityStaysInsideBoth) {
    BarRecord big;
    ModelRecord small;
    ASSERT_TRUE(AllocBarRecord(200, &big));
    ASSERT_TRUE(AllocModelRecord(100, &small));
    for (int i = 0; i < 200; ++i) big.close[i] = i;
    CopyBarRecordToModelA(&big, &small);  // ASan would catch a write past 100
    EXPECT_EQ(small.inputA[99], 99.0);
}

// FindModelBarByDate reports a miss as 0, so a date on bar 0 or bar 1 reads as not found. The
// trend lookup then gives 0 for it.
TEST(BreadthRecords, TrendStateByDateNeverMatchesTheFirstTwoBars) {
    ModelRecord a, b, two;
    ASSERT_TRUE(AllocModelRecord(10, &a));
    ASSERT_TRUE(AllocModelRecord(10, &b));
    ASSERT_TRUE(AllocModelRecord(2, &two));
    // Bar j of b has day 1 + j and trend 1 + j % 2. Day 3 lands on bar 2 with trend 1, and day 10
    // on bar 9 with trend 2.
    for (int j = 0; j < 10; ++j) SetDate(&b, j, 2025, 3, 1 + j, uint8_t(1 + j % 2));
    SetDate(&two, 0, 2025, 3, 1, 1);
    SetDate(&two, 1, 2025, 3, 2, 2);

    struct Case {
        int day;
        int found;
        uint8_t trend;
    } cases[] = {
        {1, 0, 0},   // only bar 0 of b carries it
        {2, 0, 0},   // only bar 1
        {3, 2, 1},   // bar 2
        {10, 9, 2},  // newest
        {20, 0, 0},  // missing
    };
    for (const Case& c : cases) {
        SetDate(&a, 5, 2025, 3, c.day, 0);
        EXPECT_EQ(FindModelBarByDate(&a, &b, 5), c.found) << "day " << c.day;
        EXPECT_EQ(ModelTrendStateByDate(&a, &b, 5), c.trend) << "day " << c.day;
    }
    // In a two-bar model, day 2 sits on bar 1 with trend 2 and still reads as trend 0.
    SetDate(&a, 5, 2025, 3, 2, 0);
    EXPECT_EQ(ModelTrendStateByDate(&a, &two, 5), 0);
}

TEST(BreadthRecords, OneLoadSharesOneCapacityAcrossReloads) {
    BreadthRecords r;
    ASSERT_TRUE(AllocBreadthRecords(&r, 3000));
    EXPECT_EQ(r.signal.barCount, 3000);

    // A preset reload at another capacity: the signal record follows it and keeps
    // its position and alarm state; its per-bar arrays start empty.
    r.signal.position = kLong;
    r.signal.earlyAlarm = 1;
    r.signal.signal[2999] = 1;
    // With the flag false, every bar, model and signal record takes the new count of 2500, and the
    // signal record's second size becomes kSignalSecondSize. Position and alarms survive, while
    // the per-bar signal array starts at zero.
    ASSERT_TRUE(ReallocBreadthRecords(&r, 2500, false));
    EXPECT_EQ(r.barCount, 2500);
    for (const BarRecord& bar : r.bar) EXPECT_EQ(bar.barCount, 2500);
    for (const ModelRecord& m : r.model) EXPECT_EQ(m.barCount, 2500);
    EXPECT_EQ(r.signal.barCount, 2500);
    EXPECT_EQ(r.signal.secondSize, kSignalSecondSize);
    EXPECT_EQ(r.signal.position, kLong);
    EXPECT_EQ(r.signal.earlyAlarm, 1);
    EXPECT_TRUE(AllZero(r.signal.signal, 2500));

    // The interval switch clears the signal record.
    ASSERT_TRUE(ReallocBreadthRecords(&r, 2500, true));
    // With the flag true, the whole signal record is cleared, position and alarms included.
    ExpectSignalRecordZero(r.signal);

    // Bars held from a settings file are clamped before anything is allocated.
    ASSERT_TRUE(ReallocBreadthRecords(&r, 0, true));
    // A requested count of 0 is first raised to kMinBarsHeld, and every record is then allocated
    // with that count.
    EXPECT_EQ(r.signal.barCount, kMinBarsHeld);
    EXPECT_EQ(r.bar[5].barCount, kMinBarsHeld);
    // ClampBarsHeld holds its value inside kMinBarsHeld..kMaxBarsHeld: -7 rises to the minimum,
    // 2500 stays, and 2^30 falls to the maximum.
    EXPECT_EQ(ClampBarsHeld(-7), kMinBarsHeld);
    EXPECT_EQ(ClampBarsHeld(2500), 2500);
    EXPECT_EQ(ClampBarsHeld(1 << 30), kMaxBarsHeld);
    // Assigning an empty set releases all three kinds of record.
    r = BreadthRecords();
    EXPECT_EQ(r.barCount, 0);
}

// The records own their arrays: a move hands them over whole (names and state
// with them) and leaves the source empty; copies do not compile.
static_assert(!std::is_copy_constructible<BreadthRecords>::value && !std::is_copy_assignable<BarRecord>::value &&
                  !std::is_copy_assignable<ModelRecord>::value && !std::is_copy_assignable<SignalRecord>::value,
              "records are never copied");
// Moves must not throw, so a move can stand where a copy is refused.
static_assert(std::is_nothrow_move_constructible<BreadthRecords>::value &&
                  std::is_nothrow_move_assignable<BreadthRecords>::value,
              "records move");

TEST(BreadthRecords, MovesHandOverTheArraysWhole) {
    BreadthRecords a;
    ASSERT_TRUE(AllocBreadthRecords(&a, 100));
    a.bar[3].close[99] = 7.0;
    std::snprintf(a.bar[3].symbol, sizeof a.bar[3].symbol, "%s", "ADV");
    a.model[1].bursts.count[2][99] = 5;
    a.signal.position = kShort;
    a.signal.exitYear[50] = 2025;
    // The raw block address is kept to show that the move hands over the same block and not a new
    // one.
    const double* close = a.bar[3].close;

    // Move construction carries the arrays, the fixed symbol text, the burst counts and the signal
    // state. The source's arrays are left null.
    BreadthRecords b = std::move(a);
    EXPECT_EQ(b.barCount, 100);
    EXPECT_EQ(b.bar[3].close.get(), close);
    EXPECT_EQ(b.bar[3].close[99], 7.0);
    EXPECT_STREQ(b.bar[3].symbol, "ADV");
    EXPECT_EQ(b.model[1].bursts.count[2][99], 5u);
    EXPECT_EQ(b.signal.position, kShort);
    EXPECT_EQ(b.signal.exitYear[50], 2025);
    EXPECT_EQ(a.bar[3].close, nullptr);
    EXPECT_EQ(a.model[1].bursts.count[2], nullptr);
    EXPECT_EQ(a.signal.exitYear, nullptr);

    // Moving back by assignment empties b in turn.
    a = std::move(b);
    EXPECT_EQ(a.bar[3].close[99], 7.0);
    EXPECT_EQ(b.bar[3].close, nullptr);
}

// Each call copies the bar's time fields at index i into the entry or exit arrays at the same
// index. Index 70 equals barCount, so it lies outside and changes nothing.
TEST(BreadthRecords, EntryAndExitTimesCopyTheBar) {
    BarRecord bar;
    SignalRecord s;
    ASSERT_TRUE(AllocBarRecord(70, &bar));
    ASSERT_TRUE(AllocSignalRecord(70, 1000, &s));
    bar.hour[40] = 15;
    bar.second[40] = 0;
    bar.minute[40] = 30;
    bar.day[40] = 17;
    bar.month[40] = 6;
    bar.year[40] = 2025;
    RecordEntryTime(&bar, &s, 40);
    RecordExitTime(&bar, &s, 40);
    RecordExitTime(&bar, &s, 70);  // outside: ignored
    EXPECT_EQ(s.entryHour[40], 15);
    EXPECT_EQ(s.entryMinute[40], 30);
    EXPECT_EQ(s.entryYear[40], 2025);
    EXPECT_EQ(s.exitDay[40], 17);
    EXPECT_EQ(s.exitMonth[40], 6);
}
