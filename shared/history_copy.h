// The copy of a delivered history block into a program's per-bar record, the
// part both programs do alike: newest bar first into slots N-1 downwards, bar 0
// of the block never read, intraday bars outside the session and all-zero bars
// skipped, then the close-to-close changes.
#pragma once

#include <cstddef>

#include "bar_time.h"
#include "feed_records.h"

inline bool IsAllZeroPrices(const HistoryBar& b) {
    return b.open == 0.0 && b.high == 0.0 && b.low == 0.0 && b.close == 0.0;
}

// The block's description into `out` (size bytes, NUL-terminated), each "_"
// shown as a blank.
void CopyBlockDescription(const BarDataBlock& block, char* out, size_t size);

// How a block is copied: intraday blocks keep only bars whose bar end lies in
// the session (IsSessionBarEnd with firstMinuteAtNine) and are not all zero;
// daily blocks keep every bar.
struct BlockCopyRule {
    bool intraday = true;
    int firstMinuteAtNine = 30;
};

// Calls store(slot, bar) for the bars kept, newest first, from slot capacity-1
// down to slot 0 at the most; bar 0 of the block is never read. Returns the
// number of bars stored.
template <typename Store>
int CopyBarsNewestFirst(const BarDataBlock& block, int capacity, const BlockCopyRule& rule, Store store) {
    int j = capacity - 1;
    const int count = block.bars != nullptr ? block.barCount : 0;
    for (int k = count - 1; k >= 1 && j >= 0; --k) {
        const HistoryBar& bar = block.bars[k];
        if (rule.intraday && (!IsSessionBarEnd(bar.hour, bar.minute, rule.firstMinuteAtNine) || IsAllZeroPrices(bar)))
            continue;
        store(j, bar);
        --j;
    }
    return capacity - 1 - j;
}

// The fields every record takes from a bar into slot j: the bar end (16:00 for
// daily bars), date, prices, and volume in the chart's unit.
template <typename Record>
void StoreBarBasics(Record& r, int j, const HistoryBar& bar, bool intraday) {
    r.hour[j] = intraday ? bar.hour : 16;
    r.minute[j] = intraday ? bar.minute : 0;
    r.day[j] = bar.day;
    r.month[j] = bar.month;
    r.year[j] = bar.year;
    r.high[j] = bar.high;
    r.low[j] = bar.low;
    r.open[j] = bar.open;
    r.close[j] = bar.close;
    r.volume[j] = bar.volume != 0 ? static_cast<double>(bar.volume) / 100.0 : 0.0;
}

// change[i] = close[i] - close[i-1] for i >= 1; change[0] = 0.
void ComputeCloseChanges(const double* close, double* change, int n);
