/*
 * Allocates, releases and clears the bar, model and signal records and the BreadthRecords set that
 * groups them. Each record kind has one ForEachArray that lists its per-bar arrays once, and every
 * allocation, release and zeroing goes through it. The copy functions fill a model's inputs and
 * times from a bar record over the bars both hold. Entry and exit times are recorded per bar, and
 * model bars are matched by calendar date. A reallocation to a new capacity saves the signal
 * record's position and alarm bytes and restores them afterwards.
 */
#include "breadth_records.h"

#include <cstdlib>
#include <cstring>

#include "heap_arrays.h"

namespace {

// Visits every per-bar array of a record with one functor per element type, so
// allocation, release and clearing cannot miss an array.
template <typename F>
void ForEachArray(BarRecord* r, F&& f) {
    f(&r->hour);
    f(&r->second);
    f(&r->minute);
    f(&r->year);
    f(&r->day);
    f(&r->month);
    f(&r->high);
    f(&r->low);
    f(&r->close);
    f(&r->open);
    f(&r->volume);
    f(&r->change);
    f(&r->movingAverage);
    f(&r->overlayLine2);
    f(&r->markerA);
    f(&r->markerB);
}

// The burst counters are not a per-bar array, so this list omits them; the ModelRecord overloads
// below handle them separately.
template <typename F>
void ForEachArray(ModelRecord* m, F&& f) {
    f(&m->inputA);
    f(&m->inputB);
    f(&m->hour);
    f(&m->second);
    f(&m->minute);
    f(&m->day);
    f(&m->month);
    f(&m->year);
    f(&m->weight);
    f(&m->value);
    f(&m->fastAverage);
    f(&m->slowAverage);
    f(&m->slope);
    f(&m->valueTurn);
    f(&m->slopeTurn);
    f(&m->largeMoveSlope);
    f(&m->largeMoveValue);
    f(&m->trendState);
    f(&m->agreement);
    f(&m->position);
    f(&m->compress);
    f(&m->ownInput);
}

// The position and alarm bytes are scalars, so they are reset through ClearSignalState and not
// here.
template <typename F>
void ForEachArray(SignalRecord* s, F&& f) {
    f(&s->signal);
    f(&s->exitMark);
    f(&s->closeCopy);
    f(&s->entryPrice);
    f(&s->exitPrice);
    f(&s->entryHour);
    f(&s->entrySecond);
    f(&s->entryMinute);
    f(&s->entryDay);
    f(&s->entryMonth);
    f(&s->entryYear);
    f(&s->exitHour);
    f(&s->exitSecond);
    f(&s->exitMinute);
    f(&s->exitDay);
    f(&s->exitMonth);
    f(&s->exitYear);
}

// Once one array fails, the later ones are skipped. Arrays already allocated stay held, and every
// Alloc*Record caller releases them when the result is false.
template <typename R>
bool AllocArrays(R* r, int n) {
    bool ok = true;
    ForEachArray(r, [&](auto* p) {
        if (ok) ok = AllocArray(p, n);
    });
    return ok;
}

// Used for bar and signal records. It resets each array and the bar count; names, interval,
// secondSize and state bytes are left alone.
template <typename R>
void ReleaseArrays(R* r) {
    ForEachArray(r, [](auto* p) { p->reset(); });
    r->barCount = 0;
}

// A plain overload wins over the template for ModelRecord, so model records also get their burst
// counters reset.
void ReleaseArrays(ModelRecord* m) {
    ForEachArray(m, [](auto* p) { p->reset(); });
    m->bursts = BurstCounters();
    m->barCount = 0;
}

// Callers pass the record's barCount, so after a failed allocation (count 0) nothing is touched.
template <typename R>
void ZeroArrays(R* r, int n) {
    ForEachArray(r, [n](auto* p) { ZeroArray(*p, n); });
}

// Puts the record flat with every alarm byte at 0; the arrays and secondSize are not touched.
void ClearSignalState(SignalRecord* s) {
    s->position = kFlat;
    s->compressActive = 0;
    s->slopeChangePending = 0;
    s->spreadAlarm = 0;
    s->compressAlarm = 0;
    s->entryAlarm = 0;
    s->exitAlarm = 0;
    s->earlyAlarm = 0;
    s->code7Block = 0;
}

// The position and alarm state of a signal record, without its arrays.
struct SignalStateBytes {
    uint8_t position, compressActive, slopeChangePending, spreadAlarm, compressAlarm, entryAlarm, exitAlarm, earlyAlarm,
        code7Block;
};

// Copies the nine state bytes out so they survive a reallocation; RestoreSignalState writes them
// back in the same order.
SignalStateBytes SaveSignalState(const SignalRecord& s) {
    return {s.position,   s.compressActive, s.slopeChangePending, s.spreadAlarm, s.compressAlarm,
            s.entryAlarm, s.exitAlarm,      s.earlyAlarm,         s.code7Block};
}

void RestoreSignalState(const SignalStateBytes& k, SignalRecord* s) {
    s->position = k.position;
    s->compressActive = k.compressActive;
    s->slopeChangePending = k.slopeChangePending;
    s->spreadAlarm = k.spreadAlarm;
    s->compressAlarm = k.compressAlarm;
    s->entryAlarm = k.entryAlarm;
    s->exitAlarm = k.exitAlarm;
    s->earlyAlarm = k.earlyAlarm;
    s->code7Block = k.code7Block;
}

// After a failed allocation: no arrays, bar count 0; names and state bytes stay.
void ReleaseAllArrays(BreadthRecords* r) {
    for (BarRecord& bar : r->bar) ReleaseArrays(&bar);
    for (ModelRecord& m : r->model) ReleaseArrays(&m);
    ReleaseArrays(&r->signal);
    r->barCount = 0;
}

// Compares only year, month and day. Any bar of the same day matches whatever its time.
bool SameDate(const ModelRecord* a, int i, const ModelRecord* b, int j) {
    return a->year[i] == b->year[j] && a->month[i] == b->month[j] && a->day[i] == b->day[j];
}

}  // namespace

// For example, 10 becomes 64, 200000 becomes 100000, and 2500 stays 2500.
int ClampBarsHeld(int barsHeld) {
    if (barsHeld < kMinBarsHeld) return kMinBarsHeld;
    if (barsHeld > kMaxBarsHeld) return kMaxBarsHeld;
    return barsHeld;
}

// Releasing first means a record that held arrays never keeps stale ones. The second release frees
// whatever a partial allocation made.
bool AllocBarRecord(int n, BarRecord* r) {
    ReleaseArrays(r);
    if (n < 1 || !AllocArrays(r, n)) {
        ReleaseArrays(r);
        return false;
    }
    r->barCount = n;
    return true;
}

bool AllocModelRecord(int n, ModelRecord* m) {
    ReleaseArrays(m);
    // Because of short-circuiting, the burst counters are allocated only after every array
    // succeeded, and cleared only on full success.
    if (n < 1 || !AllocArrays(m, n) || !AllocBurstCounters(&m->bursts, n)) {
        ReleaseArrays(m);
        return false;
    }
    ClearBurstCounters(&m->bursts, n);
    m->barCount = n;
    return true;
}

bool AllocSignalRecord(int n, int secondSize, SignalRecord* s) {
    ReleaseArrays(s);
    // State bytes and secondSize are set before the allocation, so they hold even when it fails.
    ClearSignalState(s);
    s->secondSize = secondSize;
    if (n < 1 || !AllocArrays(s, n)) {
        ReleaseArrays(s);
        return false;
    }
    s->barCount = n;
    return true;
}

// Zeroes the first barCount entries of every array.
void ClearBarRecord(BarRecord* r) {
    ZeroArrays(r, r->barCount);
    r->loaded = 0;
}

void ClearModelRecord(ModelRecord* m) {
    ZeroArrays(m, m->barCount);
    ClearBurstCounters(&m->bursts, m->barCount);
}

void ClearSignalRecord(SignalRecord* s) {
    ZeroArrays(s, s->barCount);
    ClearSignalState(s);
}

namespace {

// A bar whose year is 0 gets its times copied but leaves ownInput as it was; it is not reset to 0.
void CopyTimes(const BarRecord* bar, ModelRecord* m, int n) {
    for (int i = 0; i < n; ++i) {
        m->hour[i] = bar->hour[i];
        m->second[i] = bar->second[i];
        m->minute[i] = bar->minute[i];
        m->day[i] = bar->day[i];
        m->month[i] = bar->month[i];
        m->year[i] = bar->year[i];
        if (bar->year[i] != 0) m->ownInput[i] = 1;
    }
}

// The smaller of the two counts; for example, a bar record of 2500 and a model of 64 copy 64 bars.
int CommonBars(const BarRecord* bar, const ModelRecord* m) {
    return bar->barCount < m->barCount ? bar->barCount : m->barCount;
}

}  // namespace

// A and B both write the six time arrays, so the model's times are those of whichever copy ran
// last.
void CopyBarRecordToModelA(const BarRecord* bar, ModelRecord* m) {
    int n = CommonBars(bar, m);
    for (int i = 0; i < n; ++i) m->inputA[i] = bar->close[i];
    CopyTimes(bar, m, n);
}

void CopyBarRecordToModelB(const BarRecord* bar, ModelRecord* m) {
    int n = CommonBars(bar, m);
    for (int i = 0; i < n; ++i) m->inputB[i] = bar->close[i];
    CopyTimes(bar, m, n);
}

void RecordEntryTime(const BarRecord* bar, SignalRecord* s, int i) {
    // The index is checked against both records, so an out-of-range bar writes nothing.
    if (i < 0 || i >= bar->barCount || i >= s->barCount) return;
    s->entryHour[i] = bar->hour[i];
    s->entrySecond[i] = bar->second[i];
    s->entryMinute[i] = bar->minute[i];
    s->entryDay[i] = bar->day[i];
    s->entryMonth[i] = bar->month[i];
    s->entryYear[i] = bar->year[i];
}

void RecordExitTime(const BarRecord* bar, SignalRecord* s, int i) {
    if (i < 0 || i >= bar->barCount || i >= s->barCount) return;
    s->exitHour[i] = bar->hour[i];
    s->exitSecond[i] = bar->second[i];
    s->exitMinute[i] = bar->minute[i];
    s->exitDay[i] = bar->day[i];
    s->exitMonth[i] = bar->month[i];
    s->exitYear[i] = bar->year[i];
}

// The scan starts at 2 so that 0 can mean not found, and it returns the first, oldest, bar of b on
// that date. When b has fewer than 3 bars, or i is outside a, the result is 0.
int FindModelBarByDate(const ModelRecord* a, const ModelRecord* b, int i) {
    if (b->barCount < 3 || i < 0 || i >= a->barCount) return 0;
    for (int j = 2; j < b->barCount; ++j) {
        if (SameDate(a, i, b, j)) return j;
    }
    return 0;
}

uint8_t ModelTrendStateByDate(const ModelRecord* a, const ModelRecord* b, int i) {
    int j = FindModelBarByDate(a, b, i);
    // Not found reads as state 0, so it cannot be told apart from a matched bar whose state is 0.
    return j == 0 ? 0 : b->trendState[j];
}

bool AllocBreadthRecords(BreadthRecords* r, int n) {
    n = ClampBarsHeld(n);
    bool ok = true;
    // The call comes before && ok, so every record is still attempted after an earlier one failed;
    // any failure then frees all of them.
    for (BarRecord& bar : r->bar) ok = AllocBarRecord(n, &bar) && ok;
    for (ModelRecord& m : r->model) ok = AllocModelRecord(n, &m) && ok;
    ok = AllocSignalRecord(n, kSignalSecondSize, &r->signal) && ok;
    if (!ok) {
        ReleaseAllArrays(r);
        return false;
    }
    ClearSignalRecord(&r->signal);
    r->barCount = n;
    return true;
}

// Bar and model records are always allocated anew. The signal record is reallocated only when its
// capacity differs; at the same capacity it keeps its arrays and contents unless clearSignal is
// set.
bool ReallocBreadthRecords(BreadthRecords* r, int n, bool clearSignal) {
    n = ClampBarsHeld(n);
    bool ok = true;
    for (BarRecord& bar : r->bar) ok = AllocBarRecord(n, &bar) && ok;
    for (ModelRecord& m : r->model) ok = AllocModelRecord(n, &m) && ok;
    if (r->signal.barCount != n) {
        // Per-bar signal arrays cannot be carried to another capacity; the
        // position and alarm state can, as they would be without the resize.
        const SignalStateBytes kept = SaveSignalState(r->signal);
        // A secondSize of 0, from a record never allocated, falls back to kSignalSecondSize.
        const int secondSize = r->signal.secondSize != 0 ? r->signal.secondSize : kSignalSecondSize;
        ok = AllocSignalRecord(n, secondSize, &r->signal) && ok;
        // AllocSignalRecord clears the state bytes, so they are written back after it, even when
        // it failed.
        RestoreSignalState(kept, &r->signal);
    }
    if (!ok) {
        ReleaseAllArrays(r);
        return false;
    }
    if (clearSignal) ClearSignalRecord(&r->signal);
    r->barCount = n;
    return true;
}

