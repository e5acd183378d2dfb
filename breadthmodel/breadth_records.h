// Per-bar records of the breadth-model client: parallel heap arrays of N entries,
// the oldest bar at 0 and the newest at N-1.
//
// Arrays that nothing in the program reads (the spare series, the 21-bar means and
// the mean absolute change of the value) are not kept.
#pragma once

#include <cstdint>

#include "burst_counters.h"
#include "heap_arrays.h"

// Records of one load: 0 main symbol at the working interval, 1 main symbol daily,
// 2 and 3 advance and decline instruments at the working interval, 4 and 5 daily.
constexpr int kBarRecordCount = 6;
constexpr int kModelRecordCount = 2;

// Capacity bounds for the bars-held setting: the model starts at bar 39 and needs
// a few bars after it for its turns; the upper bound keeps an edited settings file
// from asking for an absurd allocation.
constexpr int kMinBarsHeld = 64;
constexpr int kMaxBarsHeld = 100000;
constexpr int kDefaultBarsHeld = 2500;
int ClampBarsHeld(int barsHeld);

// Swing markers and turns: 1 top / up, 2 bottom / down.
constexpr uint8_t kTurnUp = 1;
constexpr uint8_t kTurnDown = 2;

// Positions of the signal engine.
constexpr uint8_t kFlat = 0;
constexpr uint8_t kLong = 1;
constexpr uint8_t kShort = 2;
constexpr uint8_t kExitMark = 3;

constexpr int kDescriptionSize = 256;
constexpr int kBarSymbolSize = 28;

// The records own their arrays: they go with the record, when it is allocated
// anew, or when it is assigned an empty record. They may be moved, never copied.
// A record moved from is only assigned to or destroyed.
struct BarRecord {
    HeapArray<int32_t> hour;
    HeapArray<int32_t> second;
    HeapArray<int32_t> minute;
    HeapArray<int32_t> year;
    HeapArray<int32_t> day;
    HeapArray<int32_t> month;
    HeapArray<double> high;  // advance and decline instruments: their counts
    HeapArray<double> low;
    HeapArray<double> close;
    HeapArray<double> open;
    HeapArray<double> volume;
    HeapArray<double> change;         // close minus the previous close
    HeapArray<double> movingAverage;  // of the closes
    HeapArray<double> overlayLine2;   // second overlay line; nothing fills it
    HeapArray<uint8_t> markerA;       // swing markers, wide and narrow
    HeapArray<uint8_t> markerB;
    uint8_t loaded = 0;
    int32_t barCount = 0;
    char description[kDescriptionSize] = {};
    int32_t interval = 0;  // minutes; 390 daily
    char symbol[kBarSymbolSize] = {};
};

struct ModelRecord {
    HeapArray<double> inputA;  // close of the advance instrument
    HeapArray<double> inputB;  // close of the decline instrument
    HeapArray<int32_t> hour;
    HeapArray<int32_t> second;
    HeapArray<int32_t> minute;
    HeapArray<int32_t> day;
    HeapArray<int32_t> month;
    HeapArray<int32_t> year;
    HeapArray<double> weight;       // signal weight W = A - B
    HeapArray<double> value;        // V, running sum of the slope
    HeapArray<double> fastAverage;  // F
    HeapArray<double> slowAverage;  // L
    HeapArray<double> slope;        // D = F - L
    HeapArray<uint8_t> valueTurn;
    HeapArray<uint8_t> slopeTurn;
    double slopeChangeMean = 0.0;  // mean absolute change of D, set by the full pass
    int32_t slopeChangeBars = 0;   // bars behind that mean; 0 leaves it undefined
    HeapArray<uint8_t> largeMoveSlope;
    HeapArray<uint8_t> largeMoveValue;
    HeapArray<uint8_t> trendState;
    HeapArray<uint8_t> agreement;  // model 1 only
    HeapArray<uint8_t> position;
    HeapArray<uint8_t> compress;
    // 1 where the bar holds an advance or decline value stamped for that bar; a
    // bar rolled in live carries its new time before any such value came, and
    // the early alarm must not read the carried-over inputs as the bar's own.
    HeapArray<uint8_t> ownInput;
    BurstCounters bursts;
    int32_t barCount = 0;
};

struct SignalRecord {
    HeapArray<uint8_t> signal;    // 1 long entry, 2 short entry
    HeapArray<uint8_t> exitMark;  // 3 where a position was closed
    HeapArray<double> closeCopy;
    HeapArray<double> entryPrice;
    HeapArray<double> exitPrice;
    HeapArray<int32_t> entryHour;
    HeapArray<int32_t> entrySecond;
    HeapArray<int32_t> entryMinute;
    HeapArray<int32_t> entryDay;
    HeapArray<int32_t> entryMonth;
    HeapArray<int32_t> entryYear;
    HeapArray<int32_t> exitHour;
    HeapArray<int32_t> exitSecond;
    HeapArray<int32_t> exitMinute;
    HeapArray<int32_t> exitDay;
    HeapArray<int32_t> exitMonth;
    HeapArray<int32_t> exitYear;
    int32_t barCount = 0;
    int32_t secondSize = 0;  // kept, sizes no array
    uint8_t position = kFlat;
    uint8_t compressActive = 0;
    uint8_t slopeChangePending = 0;
    uint8_t spreadAlarm = 0;  // "alarm raised" bytes
    uint8_t compressAlarm = 0;
    uint8_t entryAlarm = 0;
    uint8_t exitAlarm = 0;
    uint8_t earlyAlarm = 0;
    uint8_t code7Block = 0;
};

// Allocation zeroes every array and sets the bar count. A record that still holds
// arrays has them released first. On failure (or n < 1) the record holds no arrays,
// its bar count is 0 and the result is false; every operation then does nothing.
bool AllocBarRecord(int n, BarRecord* r);
bool AllocModelRecord(int n, ModelRecord* m);  // the slope-change mean is left as it is
bool AllocSignalRecord(int n, int secondSize, SignalRecord* s);
void ClearBarRecord(BarRecord* r);        // arrays and the loaded flag
void ClearModelRecord(ModelRecord* m);    // arrays and burst counters
void ClearSignalRecord(SignalRecord* s);  // arrays, scalars and state bytes

// Input A (B) and the six time arrays of the model from the bar record's closes
// and times, over the bars both records hold; every bar that carries a date
// holds its own input.
void CopyBarRecordToModelA(const BarRecord* bar, ModelRecord* m);
void CopyBarRecordToModelB(const BarRecord* bar, ModelRecord* m);

// Bar i's time into the entry (exit) time arrays at i.
void RecordEntryTime(const BarRecord* bar, SignalRecord* s, int i);
void RecordExitTime(const BarRecord* bar, SignalRecord* s, int i);

// Index j >= 2 of b whose date equals that of a's bar i, 0 when none (bars 0 and
// 1 of b are never matched, so 0 always means not found).
int FindModelBarByDate(const ModelRecord* a, const ModelRecord* b, int i);
// Trend state of that bar of b, 0 when none.
uint8_t ModelTrendStateByDate(const ModelRecord* a, const ModelRecord* b, int i);

// Everything one load holds. All records share one capacity, so the engine can
// index every one of them with the same bar.
struct BreadthRecords {
    BarRecord bar[kBarRecordCount];
    ModelRecord model[kModelRecordCount];
    SignalRecord signal;
    int32_t barCount = 0;
};

constexpr int kSignalSecondSize = 1000;

// Start-up: all records for n bars (clamped), the signal record cleared.
bool AllocBreadthRecords(BreadthRecords* r, int n);
// Reload (interval switch, preset): bar and model records freed and allocated
// anew for n bars (clamped). The signal record follows the same capacity: when
// its capacity differs it is allocated anew (its arrays zeroed, its position and
// state bytes kept); clearSignal clears it entirely, as the interval switch does.
bool ReallocBreadthRecords(BreadthRecords* r, int n, bool clearSignal);
