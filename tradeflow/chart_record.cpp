/*
 * Manages the chart record's per-bar heap arrays: it allocates, zeroes, releases and rolls them
 * one bar to the left. It stores the feed's FlowBlock counters into the per-filter series blocks.
 * From the arrays it derives moving averages, cross flags, the start of the day and volume sums.
 * AllocChartRecord calls AllocSeriesBlock for each of the record's series blocks and undoes
 * everything if any allocation fails, so the store, clear and shift functions can index up to
 * barCount. FlowBlocks are combined with wrapping 32-bit arithmetic before they are stored, and
 * ComputeCrossFlags carries crossState across calls, so a flag marks only a change of direction.
 */
#include "chart_record.h"

#include <cstdlib>
#include <cstring>

#include "bar_time.h"
#include "heap_arrays.h"

namespace {

// The series that the feed fills and a roll shifts, apart from the main lines.
constexpr int kShiftedAndClearedF64[] = {
    1, 3, 4, 6, 8, 9, 11, 13, 14, 16, 18, 19, 26, 28, 29, kSeriesTrailing0, kSeriesTrailing1,
};

// True only for a non-null block and 0 <= i < barCount; with 300 bars, indexes 0 to 299 pass, so
// the stores never write past the arrays.
bool InBlock(const SeriesBlock* b, int i) { return b != nullptr && i >= 0 && i < b->barCount; }

// Callers check the index before calling; counters 0 and 1 become doubles, counters 2 and 3 go to
// the two u32 series.
void StoreTrailing(SeriesBlock* b, int i, const FlowBlock* f) {
    b->f64[kSeriesTrailing0][i] = static_cast<double>(f->trailing[0]);
    b->f64[kSeriesTrailing1][i] = static_cast<double>(f->trailing[1]);
    b->u32[0][i] = static_cast<uint32_t>(f->trailing[2]);
    b->u32[1][i] = static_cast<uint32_t>(f->trailing[3]);
}

// Resets every array and sets barCount to 0, so InBlock rejects every index afterwards.
void ReleaseSeriesBlock(SeriesBlock* b) {
    for (auto& s : b->f64) s.reset();
    for (auto& s : b->u32) s.reset();
    for (auto& s : b->u8) s.reset();
    b->barCount = 0;
}

// Adds through uint32_t so overflow wraps instead of being undefined; INT32_MAX plus 1 gives
// INT32_MIN.
int32_t WrapAdd(int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}

}  // namespace

// --- Series block -----------------------------------------------------------

bool AllocSeriesBlock(SeriesBlock* b, int n) {
    // Set to 0 first so that a refused or failed allocation leaves the block reporting no bars.
    b->barCount = 0;
    if (n < 1) return false;
    bool ok = true;
    // Once ok is false, the && skips the remaining allocations, and the release below frees the
    // ones that succeeded.
    for (auto& s : b->f64) ok = ok && AllocArray(&s, n);
    for (auto& s : b->u32) ok = ok && AllocArray(&s, n);
    for (auto& s : b->u8) ok = ok && AllocArray(&s, n);
    if (!ok) {
        ReleaseSeriesBlock(b);
        return false;
    }
    b->barCount = n;
    return true;
}

// n must not exceed the allocated count; entries past n keep their values.
void ClearSeriesBlock(SeriesBlock* b, int n) {
    for (auto& s : b->f64) ZeroArray(s, n);
    for (auto& s : b->u32) ZeroArray(s, n);
    for (auto& s : b->u8) ZeroArray(s, n);
}

void StoreFlowBlock(SeriesBlock* b, int i, const FlowBlock* f) {
    if (!InBlock(b, i) || f == nullptr) return;
    for (int g = 0; g < kFlowGroups; ++g) {
        const int k = kFlowSeriesBase[g];
        // k is the base of group g's series group, so group 4 writes 25, 26, 28 and 29, and series
        // 20 to 24 stay untouched.
        b->f64[k + kSeriesMain][i] = FlowValue(*f, g);
        b->f64[k + kSeriesA][i] = static_cast<double>(FlowA(*f, g));
        b->f64[k + kSeriesB][i] = static_cast<double>(FlowB(*f, g));
        b->f64[k + kSeriesC][i] = static_cast<double>(FlowC(*f, g));
    }
    StoreTrailing(b, i, f);
}

void StoreFlowBlockCumulative(SeriesBlock* b, int i, const FlowBlock* f) {
    // The main line reads bar i-1, and bars 0 and 1 are never written here. Example: main[i-1]
    // 100, b 7 and c 3 give main[i] 104.
    if (i < 2 || !InBlock(b, i) || f == nullptr) return;
    for (int g = 0; g < kFlowGroups; ++g) {
        const int k = kFlowSeriesBase[g];
        b->f64[k + kSeriesMain][i] =
            b->f64[k + kSeriesMain][i - 1] + static_cast<double>(FlowDifference(FlowB(*f, g), FlowC(*f, g)));
        b->f64[k + kSeriesA][i] = static_cast<double>(FlowA(*f, g));
        b->f64[k + kSeriesB][i] = static_cast<double>(FlowB(*f, g));
        b->f64[k + kSeriesC][i] = static_cast<double>(FlowC(*f, g));
    }
    StoreTrailing(b, i, f);
}

void AddFlowBlock(FlowBlock* sum, const FlowBlock* x) {
    for (int g = 0; g < kFlowGroups; ++g) {
        FlowValue(*sum, g) += FlowValue(*x, g);
        // The counters wrap through WrapAdd, while FlowValue is a plain floating addition.
        FlowA(*sum, g) = WrapAdd(FlowA(*sum, g), FlowA(*x, g));
        FlowB(*sum, g) = WrapAdd(FlowB(*sum, g), FlowB(*x, g));
        FlowC(*sum, g) = WrapAdd(FlowC(*sum, g), FlowC(*x, g));
    }
    for (int t = 0; t < kFlowTrailing; ++t) sum->trailing[t] = WrapAdd(sum->trailing[t], x->trailing[t]);
}

void SubtractFlowBlock(FlowBlock* sum, const FlowBlock* x) {
    for (int g = 0; g < kFlowGroups; ++g) {
        FlowValue(*sum, g) -= FlowValue(*x, g);
        // Subtraction wraps too, so subtracting the same x after AddFlowBlock restores the 32-bit
        // counters exactly, even across an overflow.
        FlowA(*sum, g) = FlowDifference(FlowA(*sum, g), FlowA(*x, g));
        FlowB(*sum, g) = FlowDifference(FlowB(*sum, g), FlowB(*x, g));
        FlowC(*sum, g) = FlowDifference(FlowC(*sum, g), FlowC(*x, g));
    }
    for (int t = 0; t < kFlowTrailing; ++t) sum->trailing[t] = FlowDifference(sum->trailing[t], x->trailing[t]);
}

void ShiftSeriesBlock(SeriesBlock* b, int barCount) {
    if (b == nullptr) return;
    // Takes the smaller of the caller's count and the block's own, so a block allocated for fewer
    // bars is not overrun.
    const int n = barCount < b->barCount ? barCount : b->barCount;
    if (n < 2) return;
    const int newest = n - 1;
    // The main lines are shifted but not zeroed at the newest bar.
    for (int g = 0; g < kFlowGroups; ++g) ShiftLeft(b->f64[kFlowSeriesBase[g] + kSeriesMain], n);
    for (int k : kShiftedAndClearedF64) {
        ShiftLeft(b->f64[k], n);
        b->f64[k][newest] = 0.0;
    }
    // Both u32 series are shifted and their newest entry zeroed; the u8 series are left untouched.
    for (auto& s : b->u32) {
        ShiftLeft(s, n);
        s[newest] = 0;
    }
}

// --- Chart record -----------------------------------------------------------

namespace {

// Calls f on each of the eight base f64 arrays, so allocation, zeroing and release all cover the
// same set.
template <typename F>
void ForEachBaseF64(ChartRecord* r, F f) {
    f(r->high);
    f(r->low);
    f(r->close);
    f(r->open);
    f(r->volume);
    f(r->netChange);
    f(r->movingAverage);
    f(r->spare);
}

void ReleaseChartArrays(ChartRecord* r) {
    ForEachBaseF64(r, [](HeapArray<double>& p) { p.reset(); });
    ForEachTimeArray(*r, [](HeapArray<int32_t>& p) { p.reset(); });
    for (SeriesBlock& b : r->series) ReleaseSeriesBlock(&b);
    // Replaced with a default BurstCounters after the series blocks are released.
    r->bursts = BurstCounters();
    r->crossFlags.reset();
    r->barCount = 0;
}

}  // namespace

bool AllocChartRecord(int n, ChartRecord* r) {
    // The old arrays go first, so a refused or failed call leaves nothing allocated and barCount
    // 0.
    ReleaseChartArrays(r);
    if (n < 1) return false;
    bool ok = true;
    ForEachBaseF64(r, [&](HeapArray<double>& p) { ok = ok && AllocArray(&p, n); });
    ForEachTimeArray(*r, [&](HeapArray<int32_t>& p) { ok = ok && AllocArray(&p, n); });
    ok = ok && AllocArray(&r->crossFlags, n);
    for (SeriesBlock& b : r->series) ok = ok && AllocSeriesBlock(&b, n);
    ok = ok && AllocBurstCounters(&r->bursts, n);
    if (!ok) {
        ReleaseChartArrays(r);
        return false;
    }
    // Set only after every allocation has succeeded.
    r->barCount = n;
    ForEachBaseF64(r, [&](HeapArray<double>& p) { ZeroArray(p, n); });
    ForEachTimeArray(*r, [&](HeapArray<int32_t>& p) { ZeroArray(p, n); });
    ZeroArray(r->crossFlags, n);
    for (SeriesBlock& b : r->series) ClearSeriesBlock(&b, n);
    ClearBurstCounters(&r->bursts, n);
    for (double& v : r->spareValues) v = 0.0;
    r->crossState = 0;
    // A new record only zeroes the trend-line table, whereas ClearChartRecord has it release its
    // pens first.
    if (r->flatTrendlines != nullptr) r->flatTrendlines->ZeroTable();
    return true;
}

void ClearChartRecord(ChartRecord* r) {
    // Relies on barCount matching the allocated size; with 0 bars no entry is touched.
    const int n = r->barCount;
    ForEachBaseF64(r, [&](HeapArray<double>& p) { ZeroArray(p, n); });
    ForEachTimeArray(*r, [&](HeapArray<int32_t>& p) { ZeroArray(p, n); });
    for (SeriesBlock& b : r->series) ClearSeriesBlock(&b, n);
    ClearBurstCounters(&r->bursts, n);
    ZeroArray(r->crossFlags, n);
    r->crossState = 0;
    for (double& v : r->spareValues) v = 0.0;
    if (r->flatTrendlines != nullptr) r->flatTrendlines->ReleaseAndZeroTable();
}

void ClearSeriesBlocks(ChartRecord* r) {
    for (SeriesBlock& b : r->series) ClearSeriesBlock(&b, r->barCount);
    ZeroArray(r->crossFlags, r->barCount);
}

void RollChartRecord(ChartRecord* r) {
    // Needs at least two bars and a close array.
    if (!IsChartUsable(r)) return;
    const int n = r->barCount;
    const int newest = n - 1;
    ShiftLeft(r->high, n);
    ShiftLeft(r->low, n);
    ShiftLeft(r->close, n);
    ShiftLeft(r->open, n);
    ShiftLeft(r->volume, n);
    ShiftLeft(r->netChange, n);
    ForEachTimeArray(*r, [n](HeapArray<int32_t>& a) { ShiftLeft(a, n); });
    ShiftLeft(r->crossFlags, n);
    // The new bar opens at the last close; its time stamp is written by the caller.
    r->low[newest] = r->close[newest];
    r->high[newest] = r->close[newest];
    r->open[newest] = 0.0;
    r->volume[newest] = 0.0;
    r->crossFlags[newest] = 0;
    // Passes the record's count; ShiftSeriesBlock caps it at each block's own count.
    for (SeriesBlock& b : r->series) ShiftSeriesBlock(&b, n);
}

void ComputeMovingAverage(ChartRecord* r, int length) {
    const int n = r->barCount;
    if (n < 2 || length < 1 || r->close == nullptr) return;
    // Bar 0 is never computed. Example: length 3 and 5 bars fill bars 2, 3 and 4, with bar 4
    // averaging closes 2 to 4; length 1 starts at bar 1, and a length beyond n fills nothing.
    const int first = length - 1 > 1 ? length - 1 : 1;
    for (int i = first; i < n; ++i) {
        double sum = 0.0;
        for (int k = i - length + 1; k <= i; ++k) sum += r->close[k];
        r->movingAverage[i] = sum / length;
    }
}

void UpdateMovingAverageLast(ChartRecord* r, int length) {
    const int n = r->barCount;
    if (n < 1 || r->close == nullptr) return;
    // Example: 4 bars with length 5 set the newest average to 0 instead of summing from a negative
    // index.
    if (length < 1 || n < length) {
        r->movingAverage[n - 1] = 0.0;
        return;
    }
    double sum = 0.0;
    for (int k = n - length; k < n; ++k) sum += r->close[k];
    r->movingAverage[n - 1] = sum / length;
}

void ComputeCrossFlags(ChartRecord* r, int tradeFilter) {
    if (tradeFilter < 0 || tradeFilter >= kTradeFilters) return;
    const SeriesBlock& b = r->series[tradeFilter];
    // Uses the smaller of the record's and the block's counts.
    const int n = r->barCount < b.barCount ? r->barCount : b.barCount;
    if (n < 1 || r->crossFlags == nullptr) return;
    // Series 0 is the main line of series group 0, whatever the display mode.
    const double* main = b.f64[0];
    const double* second = b.f64[33];
    const double* third = b.f64[34];
    for (int i = 0; i < n; ++i) {
        const double m = main[i], s = second[i], t = third[i];
        // Up needs main > 33 > 34 strictly, and down needs main < 33 < 34; equal values give
        // neither.
        const bool up = m > s && m > t && s > t;
        const bool down = s > m && t > m && t > s;
        // crossState holds the last direction flagged, including from earlier calls, so only a
        // change writes a flag. Example: bars 3 and 4 both up from state 0 give bar 3 a 1 and bar
        // 4 nothing, and unflagged entries keep their old values.
        if (r->crossState != 1 && up) {
            r->crossFlags[i] = 1;
            r->crossState = 1;
        } else if (r->crossState != 2 && down) {
            r->crossFlags[i] = 2;
            r->crossState = 2;
        }
    }
}

int FindDayStartBar(const ChartRecord* r) {
    if (r->day == nullptr) return 0;
    // Scans back from the newest bar: days 5, 5, 6, 6 return 2. Fewer than two bars return 0.
    for (int i = r->barCount - 1; i >= 1; --i) {
        if (r->day[i] != r->day[i - 1]) return i;
    }
    return 0;
}

float SumVolumeFrom(const ChartRecord* r, int first) {
    const int n = r->barCount;
    // The newest bar is left out, so first >= n-1 leaves nothing to sum.
    if (r->volume == nullptr || first >= n - 1) return 0.0f;
    float sum = 0.0f;
    // Example: 5 bars with first 1 sum bars 1, 2 and 3.
    for (int i = first < 0 ? 0 : first; i <= n - 2; ++i)
        sum = static_cast<float>(static_cast<double>(sum) + r->volume[i]);
    return sum;
}

BarSeries BarSeriesOf(const ChartRecord& r) { return BarSeriesOfRecord(r); }
