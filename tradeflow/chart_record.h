// The chart record of the trade-flow client: everything known about the charted
// symbol, bar by bar, as parallel heap arrays of N entries (index 0 the oldest
// bar, N-1 the newest). History fills it, live updates extend and roll it, the
// panes draw from it.
//
// Locking: every function here works on the record as it stands and takes no
// lock. Callers hold the record lock (TradeflowFeed::recordLock) around every
// call once the feed threads can reach the record.
#pragma once

#include <cstdint>

#include "bar_series.h"
#include "burst_counters.h"
#include "feed_records.h"
#include "heap_arrays.h"

// --- Series block -----------------------------------------------------------

constexpr int kSeriesCount = 49;      // series 0-48
constexpr int kSeriesF64Count = 45;   // series 0-44 are f64
constexpr int kSeriesTrailing0 = 30;  // FlowBlock trailing counter 0 (bar colour), f64
constexpr int kSeriesTrailing1 = 31;  // FlowBlock trailing counter 1 (bar colour), f64
constexpr int kSeriesFlipUps = 45;    // FlowBlock trailing counter 2, u32
constexpr int kSeriesFlipDowns = 46;  // FlowBlock trailing counter 3, u32

// Series group of each FlowBlock group: groups 0-3 go to series groups 0-3,
// group 4 (flip trades removed) to series group 5. Within a group: +0 main line,
// +1 a, +2 never written, +3 b ("Up"), +4 c ("Down").
constexpr int kFlowSeriesBase[kFlowGroups] = {0, 5, 10, 15, 25};
constexpr int kSeriesMain = 0;
constexpr int kSeriesA = 1;
constexpr int kSeriesB = 3;
constexpr int kSeriesC = 4;

// 49 per-bar series of one trade filter: 45 of f64 (0-44), two of u32 (45, 46)
// and two of bytes (47, 48).
struct SeriesBlock {
    HeapArray<double> f64[kSeriesF64Count];
    HeapArray<uint32_t> u32[2];  // series 45, 46
    HeapArray<uint8_t> u8[2];    // series 47, 48
    int barCount = 0;       // entries each series was allocated for
};

inline double* Series(SeriesBlock& b, int k) { return b.f64[k]; }
inline const double* Series(const SeriesBlock& b, int k) { return b.f64[k]; }
inline uint32_t* FlipUps(SeriesBlock& b) { return b.u32[0]; }
inline uint32_t* FlipDowns(SeriesBlock& b) { return b.u32[1]; }

// Allocates the 49 series for n bars in place of what the block held (contents
// undefined); false when out of memory, leaving nothing allocated.
bool AllocSeriesBlock(SeriesBlock* b, int n);
// Zeroes the first n entries of all 49 series.
void ClearSeriesBlock(SeriesBlock* b, int n);

// Stores one FlowBlock at bar i: per group value, a, b, c into +0, +1, +3, +4 of
// its series group, trailing counters 0/1 into 30/31 (as f64) and 2/3 into
// 45/46 (as u32). Series +2, 20-24, 32-44, 47 and 48 are not touched. An index
// outside the block is ignored.
void StoreFlowBlock(SeriesBlock* b, int i, const FlowBlock* f);
// As StoreFlowBlock, but each main line continues the bar before it:
// series k [i] = series k [i-1] + (b - c), the difference in 32-bit integers.
// Nothing when i is below 2.
void StoreFlowBlockCumulative(SeriesBlock* b, int i, const FlowBlock* f);

// All 24 counters of a FlowBlock added or subtracted field by field. The 32-bit
// counters wrap (two's complement) instead of overflowing.
void AddFlowBlock(FlowBlock* sum, const FlowBlock* x);
void SubtractFlowBlock(FlowBlock* sum, const FlowBlock* x);

// b - c of a FlowBlock group in 32-bit two's complement, without signed overflow.
inline int32_t FlowDifference(int32_t b, int32_t c) {
    return static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(c));
}

// Shifts one bar to the left the series that the feed fills: +0, +1, +3, +4 of
// the five filled groups and 30, 31, 45, 46. In the newest bar the main lines
// keep the value of the bar before, the others become 0. The +2 series and
// 20-24, 32-44, 47, 48 are neither shifted nor cleared.
void ShiftSeriesBlock(SeriesBlock* b, int barCount);

// --- Flat trend lines -------------------------------------------------------

// The chart's flat trend-line table belongs to the trend-line code, which owns
// platform pens. The record only tells it when to forget its lines.
class FlatTrendlineTableHook {
public:
    virtual ~FlatTrendlineTableHook() = default;
    // A new record: zero the whole table.
    virtual void ZeroTable() = 0;
    // A cleared record: delete the table's pens, then zero it.
    virtual void ReleaseAndZeroTable() = 0;
};

// --- Chart record -----------------------------------------------------------

constexpr int kChartSpareValues = 6;

// Owns its arrays: they go with the record (or when it is allocated anew or
// assigned an empty record); it may be moved, never copied.
// A record moved from is only assigned to or destroyed.
struct ChartRecord {
    HeapArray<double> high;
    HeapArray<double> low;
    HeapArray<double> close;
    HeapArray<double> open;
    HeapArray<double> volume;     // the feed's hundredths divided by 100
    HeapArray<double> netChange;  // close minus the previous bar's close
    HeapArray<int32_t> hour;      // bar-end time stamp
    HeapArray<int32_t> second;
    HeapArray<int32_t> minute;
    HeapArray<int32_t> day;
    HeapArray<int32_t> month;  // 1-12
    HeapArray<int32_t> year;   // four digits
    HeapArray<double> movingAverage;
    HeapArray<double> spare;  // allocated, cleared and released; nothing else uses it
    double spareValues[kChartSpareValues] = {};
    SeriesBlock series[kTradeFilters];  // all trades, algos only, dark pool only
    BurstCounters bursts;
    HeapArray<uint8_t> crossFlags;
    uint8_t crossState = 0;
    int32_t barCount = 0;
    // Filled in by the trend-line code; may stay null.
    FlatTrendlineTableHook* flatTrendlines = nullptr;
};

// Releases the arrays the record held, then allocates every array for n bars
// and zeroes them, the spare values, the cross state and the flat trend-line
// table; bar count = n. False when n is below 1 or memory runs out, leaving
// nothing allocated and the bar count 0.
bool AllocChartRecord(int n, ChartRecord* r);
// Zeroes every array, the cross state and the spare values; the flat trend-line
// table drops its pens and is zeroed.
void ClearChartRecord(ChartRecord* r);
// Zeroes the three series blocks and the cross flags.
void ClearSeriesBlocks(ChartRecord* r);

// The record's bars as the chart code reads them (count 0 while no arrays).
BarSeries BarSeriesOf(const ChartRecord& r);

// True when the record holds arrays for at least two bars.
inline bool IsChartUsable(const ChartRecord* r) { return r != nullptr && r->barCount >= 2 && r->close != nullptr; }

// Shifts the record one bar left (prices, volume, net change, time stamps, cross
// flags and the three series blocks). The newest bar keeps its close, its high
// and low become that close, open, volume and cross flag 0, net change and time
// stamps keep their values. Moving average and spare series are not shifted.
void RollChartRecord(ChartRecord* r);

// Simple moving average of `length` closes for every bar i >= length-1 (bar 0
// never); the other bars keep their values. Nothing for a length below 1.
void ComputeMovingAverage(ChartRecord* r, int length);
// The moving average of the newest bar; 0 when the record holds fewer bars than
// the length (or the length is below 1).
void UpdateMovingAverageLast(ChartRecord* r, int length);
// Cross flags of every bar from the main line and series 33, 34 of the given
// trade filter's block, continuing the record's cross state. A filter outside
// 0-2 does nothing.
void ComputeCrossFlags(ChartRecord* r, int tradeFilter);
// Index of the first bar of the newest day (only the day of month is compared);
// 0 when there is none.
int FindDayStartBar(const ChartRecord* r);
// Sum of the volumes from bar `first` to the bar before the newest, in single
// precision rounded after every addition; 0 when first >= N-1. A negative first
// counts from bar 0.
float SumVolumeFrom(const ChartRecord* r, int first);
