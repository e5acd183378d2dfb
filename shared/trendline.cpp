/*
 * Keeps the table of drawn trend lines and converts their bar and price ends to and from pixels
 * through a TrendlineGeometry. BeginTrendline opens a line on press, EndTrendline sets its second
 * end on each move and on release, MoveTrendlineLooseEnd tracks the XOR rubber band, and
 * EraseLastTrendlineEntry drops the line. Every table operation reads the count in entry 0's
 * lastIndex through Last, which treats a value out of range as empty. ShiftTrendlinesForNewBars
 * compares a stamped newest-bar time with the bars and shifts once per new bar; ReanchorTrendlines
 * finds lines by date and time after a reload.
 */
#include "trendline.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "atomic_file.h"
#include "field_codec.h"

// --- Geometry -------------------------------------------------------------------

bool TruncateToPixel(float v, int* pixel) {
    // The bounds are int's range as floats; NaN fails both comparisons, so the cast never sees a
    // value int cannot hold.
    if (!(v > -2147483648.0f && v < 2147483648.0f)) return false;  // also NaN
    *pixel = static_cast<int>(v);
    return true;
}

float TrendlinePriceAtRow(const TrendlineGeometry& g, int plotHeight, int y) {
    const float band = static_cast<float>(plotHeight) * g.priceScaler;
    if (band == 0.0f) return g.topPrice;
    // Rows run linearly down from topPrice at topMargin; with top 110, bottom 100, height 200,
    // scaler 1 and margin 10, row 110 gives 110 - 10/200*100 = 105.
    return g.topPrice - (g.topPrice - g.bottomPrice) / band * (static_cast<float>(y) - g.topMargin);
}

bool TrendlineRowOfPrice(const TrendlineGeometry& g, float price, int* y) {
    const float h = static_cast<float>(g.plotHeight);
    // Reduces to h*priceScaler + topMargin - (price - bottomPrice)*pixelsPerPrice; with h 200,
    // scaler 1, margin 10, bottom 100 and 2 pixels per price, price 105 gives row 200.
    const float row = h - (price - g.bottomPrice) * g.pixelsPerPrice + g.topMargin - (h - h * g.priceScaler);
    return TruncateToPixel(row, y);
}

float TrendlineColumnF(const TrendlineGeometry& g, int bar) {
    const float p = g.pixelsPerBar;
    // Counting in long long keeps bar - lastVisibleBar + barsShown from overflowing int.
    const float steps = static_cast<float>(static_cast<long long>(bar) - g.lastVisibleBar + g.barsShown);
    // With p 5, bar 8, lastVisibleBar 10, barsShown 10 and offset 0: steps 8, x = 40 + (1 - 5) =
    // 36.
    return steps * p + (1.0f - p) - static_cast<float>(g.scrollOffset) * p;
}

bool TrendlineColumnOfBar(const TrendlineGeometry& g, int bar, int* x) {
    return TruncateToPixel(TrendlineColumnF(g, bar), x);
}

// --- Table ----------------------------------------------------------------------------

namespace {

bool ValidLast(int last) { return last >= -1 && last < kTrendlineCount; }

int Last(const TrendlineEntry* table) {
    const int last = table[0].lastIndex;
    // A damaged count reads as empty, so loops over 0 .. last stay inside the table.
    return ValidLast(last) ? last : -1;
}

void SetLast(TrendlineEntry* table, int last) { table[0].lastIndex = last; }

void CopyAnchor(int32_t* anchor, const TrendlineBars& bars, int i) {
    anchor[kAnchorHour] = bars.hour[i];
    anchor[kAnchorSecond] = bars.second[i];
    anchor[kAnchorMinute] = bars.minute[i];
    anchor[kAnchorDay] = bars.day[i];
    anchor[kAnchorMonth] = bars.month[i];
    anchor[kAnchorYear] = bars.year[i];
}

// A null array makes anchors unreadable; every anchor copy and search below is reached only after
// this check.
bool BarsUsable(const TrendlineBars& bars) {
    return bars.count > 0 && bars.hour != nullptr && bars.second != nullptr && bars.minute != nullptr &&
           bars.day != nullptr && bars.month != nullptr && bars.year != nullptr;
}

bool MatchesAnchor(const TrendlineBars& bars, int i, const int32_t* a) {
    return bars.day[i] == a[kAnchorDay] && bars.month[i] == a[kAnchorMonth] && bars.year[i] == a[kAnchorYear] &&
           bars.second[i] == a[kAnchorSecond] && bars.minute[i] == a[kAnchorMinute] && bars.hour[i] == a[kAnchorHour];
}

// The oldest match wins when two bars carry the same time.
int FindAnchor(const TrendlineBars& bars, const int32_t* a) {
    for (int i = 0; i < bars.count; ++i) {
        if (MatchesAnchor(bars, i, a)) return i;
    }
    return -1;
}

// Removes entry k: the later entries move down one place in their order, the
// freed last place is zeroed, the last index decreases by one and stays in
// entry 0's field.
void RemoveEntry(TrendlineEntry* table, int k) {
    const int last = Last(table);
    if (k < 0 || k > last) return;
    for (int i = k; i < last; ++i) {
        // Each place keeps its own lastIndex while entries move down, so entry 0's count is not
        // replaced by entry 1's.
        const int32_t keep = table[i].lastIndex;
        table[i] = table[i + 1];
        table[i].lastIndex = keep;
    }
    const int32_t keep = table[last].lastIndex;
    // When the only entry is removed this zeroes entry 0 as well, which is why its lastIndex was
    // saved just before.
    std::memset(&table[last], 0, sizeof table[last]);
    if (last == 0) table[0].lastIndex = keep;
    SetLast(table, last - 1);
}

// Stops at INT_MIN instead of wrapping round to a large positive bar.
int32_t DecrementBar(int32_t v) { return v > INT_MIN ? v - 1 : v; }

float SlopeOf(float price1, float price2, int bar1, int bar2) {
    const float rise = price2 - price1;
    if (bar2 == bar1) {
        // No run: the quotient is an infinity or no number; such a line is not
        // drawn and the next shift removes it.
        if (rise > 0.0f) return std::numeric_limits<float>::infinity();
        if (rise < 0.0f) return -std::numeric_limits<float>::infinity();
        return std::numeric_limits<float>::quiet_NaN();
    }
    // The run is taken in long long so bar2 - bar1 cannot overflow; prices 100 to 103 over bars 4
    // to 10 give 0.5 per bar.
    return rise / static_cast<float>(static_cast<long long>(bar2) - bar1);
}

}  // namespace

TrendlineTable AllocTrendlines(int count) {
    TrendlineTable table;
    if (count < 1) return table;
    // The count is written only when Allocate succeeds, since otherwise there is no entry 0.
    if (table.Allocate(count)) SetLast(table, -1);
    return table;
}

void ClearTrendlines(TrendlineEntry* table, int count) {
    if (table == nullptr || count < 1) return;
    std::memset(table, 0, static_cast<size_t>(count) * sizeof(TrendlineEntry));
    // Zeroing leaves lastIndex 0, which would mean one entry in use.
    SetLast(table, -1);
}

bool BeginTrendline(TrendlineEntry* table, TrendlineDrag* drag, int x, int y, int bar, const TrendlineGeometry& g,
                    int plotHeight, int barCount) {
    if (table == nullptr) return false;
    const int last = Last(table);
    // At a last index of 24 the call refuses, so last + 1 never leaves the table.
    if (last + 1 >= kTrendlineCount) return false;  // full: refused
    // The count rises before the entry is filled: EndTrendline, MoveTrendlineLooseEnd and
    // EraseLastTrendlineEntry all work on table[last].
    SetLast(table, last + 1);
    TrendlineEntry& e = table[last + 1];
    e.x1 = x;
    e.y1 = y;
    e.looseX = -1;
    e.looseY = -1;
    e.price1 = TrendlinePriceAtRow(g, plotHeight, y);
    // Clamped to 0 .. barCount - 1; a barCount of 0 gives -1 and then 0.
    if (bar >= barCount) bar = barCount - 1;
    if (bar < 0) bar = 0;
    e.bar1 = bar;
    if (drag != nullptr) {
        drag->active = true;
        drag->pressBar = e.bar1;
        drag->pressPrice = e.price1;
    }
    return true;
}

void EndTrendline(TrendlineEntry* table, TrendlineDrag* drag, int x, int y, int bar, const TrendlineGeometry& g,
                  int plotHeight, const TrendlineBars& bars) {
    if (table == nullptr) return;
    const int last = Last(table);
    if (last < 0) return;
    TrendlineEntry& e = table[last];
    const float price = TrendlinePriceAtRow(g, plotHeight, y);
    // Without a drag state the entry's first end stands for the press point.
    const int pressBar = drag != nullptr && drag->active ? drag->pressBar : e.bar1;
    const float pressPrice = drag != nullptr && drag->active ? drag->pressPrice : e.price1;
    // Ordered so that bar1 <= bar2 whichever way the mouse went; a press at bar 20 and a release
    // at bar 12 give bar1 12 and bar2 20.
    if (bar < pressBar) {
        e.bar1 = bar;
        e.price1 = price;
        e.bar2 = pressBar;
        e.price2 = pressPrice;
    } else {
        e.bar1 = pressBar;
        e.price1 = pressPrice;
        e.bar2 = bar;
        e.price2 = price;
    }
    // A second end at or past the newest bar makes drawing run the line on to the right edge, and
    // it takes no second anchor.
    e.runsPast = e.bar2 >= bars.count ? 1 : 0;
    e.slope = SlopeOf(e.price1, e.price2, e.bar1, e.bar2);
    e.x2 = x;
    e.y2 = y;
    if (BarsUsable(bars)) {
        // An end outside the bars keeps its previous anchor values.
        if (e.bar1 >= 0 && e.bar1 < bars.count) CopyAnchor(e.anchor1, bars, e.bar1);
        if (e.bar2 >= 0 && e.bar2 < bars.count) CopyAnchor(e.anchor2, bars, e.bar2);
    }
}

bool EraseLastTrendlineEntry(TrendlineEntry* table, TrendlineDrag* drag, TrendlineSegment* band) {
    // The drag ends even when the table has nothing to drop.
    if (drag != nullptr) drag->active = false;
    if (table == nullptr) return false;
    const int last = Last(table);
    if (last < 0) return false;
    TrendlineEntry& e = table[last];
    bool erase = false;
    // A band exists only when both the press point and a loose end are set; the result tells the
    // caller to XOR it away.
    if (e.x1 != -1 && e.y1 != -1 && e.looseX != -1 && e.looseY != -1) {
        if (band != nullptr) *band = TrendlineSegment{e.x1, e.y1, e.looseX, e.looseY};
        erase = true;
    }
    e.x1 = -1;
    e.y1 = -1;
    e.looseX = -1;
    e.looseY = -1;
    // The dropped entry now lies beyond the last index, so it is no longer drawn, shifted or
    // reanchored.
    SetLast(table, last - 1);
    return erase;
}

bool MoveTrendlineLooseEnd(TrendlineEntry* table, int x, int y, TrendlineSegment* old, TrendlineSegment* now) {
    if (table == nullptr) return false;
    const int last = Last(table);
    if (last < 0) return false;
    TrendlineEntry& e = table[last];
    // had tells the caller that an old band is on screen and must be XOR-erased before the new one
    // is drawn.
    const bool had = e.looseX != -1 && e.looseY != -1;
    if (had && old != nullptr) *old = TrendlineSegment{e.x1, e.y1, e.looseX, e.looseY};
    e.looseX = x;
    e.looseY = y;
    if (now != nullptr) *now = TrendlineSegment{e.x1, e.y1, x, y};
    return had;
}

int TrendlineSegments(const TrendlineEntry* table, const TrendlineGeometry& g, int barCount, int clientRight,
                      TrendlineSegment* out) {
    if (table == nullptr) return 0;
    const int last = Last(table);
    int n = 0;
    for (int k = 0; k <= last; ++k) {
        const TrendlineEntry& e = table[k];
        // Also skips every line without a run, whose slope is infinite or NaN.
        if (e.bar1 < 0 || e.bar1 >= e.bar2) continue;
        TrendlineSegment s;
        // An end that does not fit an int pixel drops the line from this pass.
        if (!TrendlineColumnOfBar(g, e.bar1, &s.x1) || !TrendlineRowOfPrice(g, e.price1, &s.y1)) continue;
        if (e.runsPast == 0) {
            if (!TrendlineColumnOfBar(g, e.bar2, &s.x2) || !TrendlineRowOfPrice(g, e.price2, &s.y2)) continue;
        } else {
            // Run the line on to the right edge, one bar at a time. A window
            // narrower than the axis gives no positive bar width: no steps.
            float x = TrendlineColumnF(g, barCount);
            long long k2 = 0;
            const float p = g.pixelsPerBar;
            // x starts one column past the newest bar and moves one bar width at a time until it
            // reaches clientRight, for at most a million steps; from column 400, width 5 and right
            // edge 412, three steps give x 415.
            if (p > 0.0f) {
                const float right = static_cast<float>(clientRight);
                const long long most = 1000000;
                while (right > x && k2 < most) {
                    x += p;
                    ++k2;
                }
            }
            float price = e.price1;
            const long long end = static_cast<long long>(barCount) + k2;
            // The price gains one slope per bar from bar1 to barCount + k2; price1 100, slope 0.5,
            // bar1 90, barCount 100 and k2 3 give 13 steps and 106.5.
            for (long long b = e.bar1; b < end; ++b) price += e.slope;
            if (!TruncateToPixel(x, &s.x2) || !TrendlineRowOfPrice(g, price, &s.y2)) continue;
        }
        out[n++] = s;
    }
    return n;
}

void ShiftTrendlines(TrendlineEntry* table, const TrendlineBars& bars) {
    if (table == nullptr) return;
    int k = 0;
    // Last is read again each round, since RemoveEntry lowers it.
    while (k <= Last(table)) {
        TrendlineEntry& e = table[k];
        e.bar1 = DecrementBar(e.bar1);
        e.bar2 = DecrementBar(e.bar2);
        // A first end falling off bar 0 moves one bar along the line: its price gains one slope
        // and it takes bar 0's time.
        if (e.bar1 < 0) {
            e.bar1 = 0;
            e.price1 += e.slope;
            if (BarsUsable(bars)) CopyAnchor(e.anchor1, bars, 0);
        }
        // A second end that is negative or no longer right of the first leaves no line.
        if (e.bar2 >= 0 && e.bar2 > e.bar1) {
            ++k;
        } else {
            RemoveEntry(table, k);  // the entry moving into place k is shifted next
        }
    }
}

void ReanchorTrendlines(TrendlineEntry* table, const TrendlineBars& bars) {
    if (table == nullptr) return;
    const int last = Last(table);
    const bool usable = BarsUsable(bars);
    for (int k = 0; k <= last; ++k) {
        TrendlineEntry& e = table[k];
        // Clears any earlier mark, so a line that finds its bars this time is kept.
        e.remove = 0;
        const int first = usable ? FindAnchor(bars, e.anchor1) : -1;
        // Without usable bars every line is marked, and the table ends empty.
        if (first < 0) {
            e.remove = 1;
            continue;
        }
        e.bar1 = first;
        // Lines running past the newest bar have no second anchor and keep their bar2.
        if (e.runsPast == 0) {
            const int second = FindAnchor(bars, e.anchor2);
            if (second < 0)
                e.remove = 1;
            else
                e.bar2 = second;
        }
    }
    // Removal is a second pass, so indices stay put while lines are marked.
    int k = 0;
    while (k <= Last(table)) {
        if (table[k].remove != 0)
            RemoveEntry(table, k);
        else
            ++k;
    }
}

void DeleteLastTrendline(TrendlineEntry* table) {
    if (table == nullptr) return;
    const int last = Last(table);
    if (last < 0) return;
    // Unlike EraseLastTrendlineEntry, this zeroes the whole entry.
    std::memset(&table[last], 0, sizeof table[last]);
    SetLast(table, last - 1);
}

void StampTrendlines(TrendlineStamp* stamp, const TrendlineBars& bars) {
    if (stamp == nullptr) return;
    stamp->valid = BarsUsable(bars);
    // The newest bar's time is what ShiftTrendlinesForNewBars searches for next time.
    if (stamp->valid) CopyAnchor(stamp->time, bars, bars.count - 1);
}

int ShiftTrendlinesForNewBars(TrendlineEntry* table, TrendlineStamp* stamp, const TrendlineBars& bars) {
    int rolled = 1;  // without a stamp, the caller's word that a bar rolled in
    if (stamp != nullptr && stamp->valid && BarsUsable(bars)) {
        rolled = 1;  // the stamped bar is gone: at least one roll
        for (int i = bars.count - 1; i >= 0; --i) {
            if (MatchesAnchor(bars, i, stamp->time)) {
                // A count of 100 with the stamp found at index 97 gives 2 rolls; found at the
                // newest bar it gives 0 and nothing shifts.
                rolled = bars.count - 1 - i;
                break;
            }
        }
    }
    // Stops once the table is empty, since further shifts change nothing.
    for (int r = 0; r < rolled && TrendlineLastIndex(table) >= 0; ++r) ShiftTrendlines(table, bars);
    // Stamped again after shifting, so the next call counts only bars newer than these.
    StampTrendlines(stamp, bars);
    return rolled;
}

// --- TrendlineFile ---------------------------------------------------------------

namespace {

// offsetof is defined only for standard-layout types.
static_assert(std::is_standard_layout<TrendlineEntry>::value, "addressed with offsetof");

// Each int32 of an anchor array gets its own field number and a 4-byte slot in the record.
constexpr FieldLayout AnchorField(uint16_t number, uint32_t offset, size_t member) {
    return FieldLayout{number, FieldType::I32, offset, 4, member, sizeof(int32_t)};
}

// Each row gives a field number, a type and the byte offset in the 104-byte record; the offsets
// equal those the header's static_asserts pin, and rows 11 and 28 cover the three bytes after
// runsPast and after remove.
constexpr FieldLayout kEntryFields[] = {
    PVLK_FIELD(1, I32, 0, TrendlineEntry, x1),
    PVLK_FIELD(2, I32, 4, TrendlineEntry, y1),
    PVLK_FIELD(3, I32, 8, TrendlineEntry, x2),
    PVLK_FIELD(4, I32, 12, TrendlineEntry, y2),
    PVLK_FIELD(5, I32, 16, TrendlineEntry, bar1),
    PVLK_FIELD(6, I32, 20, TrendlineEntry, bar2),
    PVLK_FIELD(7, F32, 24, TrendlineEntry, price1),
    PVLK_FIELD(8, F32, 28, TrendlineEntry, price2),
    PVLK_FIELD(9, F32, 32, TrendlineEntry, slope),
    PVLK_FIELD(10, U8, 36, TrendlineEntry, runsPast),
    PVLK_EXTERN(11, 37, 3),
    PVLK_FIELD(12, I32, 40, TrendlineEntry, looseX),
    PVLK_FIELD(13, I32, 44, TrendlineEntry, looseY),
    PVLK_FIELD(14, I32, 48, TrendlineEntry, lastIndex),
    AnchorField(15, 52, offsetof(TrendlineEntry, anchor1) + 0),
    AnchorField(16, 56, offsetof(TrendlineEntry, anchor1) + 4),
    AnchorField(17, 60, offsetof(TrendlineEntry, anchor1) + 8),
    AnchorField(18, 64, offsetof(TrendlineEntry, anchor1) + 12),
    AnchorField(19, 68, offsetof(TrendlineEntry, anchor1) + 16),
    AnchorField(20, 72, offsetof(TrendlineEntry, anchor1) + 20),
    AnchorField(21, 76, offsetof(TrendlineEntry, anchor2) + 0),
    AnchorField(22, 80, offsetof(TrendlineEntry, anchor2) + 4),
    AnchorField(23, 84, offsetof(TrendlineEntry, anchor2) + 8),
    AnchorField(24, 88, offsetof(TrendlineEntry, anchor2) + 12),
    AnchorField(25, 92, offsetof(TrendlineEntry, anchor2) + 16),
    AnchorField(26, 96, offsetof(TrendlineEntry, anchor2) + 20),
    PVLK_FIELD(27, U8, 100, TrendlineEntry, remove),
    PVLK_EXTERN(28, 101, 3),
};
constexpr size_t kEntryFieldCount = sizeof kEntryFields / sizeof kEntryFields[0];
// The table is checked against kTrendlineEntryBytes at compile time, so a layout it does not fit
// stops the build.
static_assert(FieldTableIsSound(kEntryFields, kEntryFieldCount, kTrendlineEntryBytes), "TrendlineEntry layout");

}  // namespace

void EncodeTrendlineFile(const TrendlineEntry* table, uint8_t* out) {
    for (int k = 0; k < kTrendlineCount; ++k) {
        // All 25 entries are written whether in use or not, so the file is always
        // kTrendlineFileBytes long.
        EncodeFields(kEntryFields, kEntryFieldCount, &table[k], out + k * kTrendlineEntryBytes);
    }
}

void DecodeTrendlineFile(const uint8_t* data, size_t size, TrendlineEntry* table) {
    for (int k = 0; k < kTrendlineCount; ++k) {
        const size_t offset = k * kTrendlineEntryBytes;
        // A short file fills only the entries it reaches; later entries keep their contents.
        if (size <= offset) break;
        DecodeFields(kEntryFields, kEntryFieldCount, data + offset, size - offset, &table[k]);
    }
    // A damaged last index would address entries beyond the table.
    if (!ValidLast(table[0].lastIndex)) ClearTrendlines(table, kTrendlineCount);
}

bool ReadTrendlineFile(const char* path, TrendlineEntry* table) {
    if (path == nullptr || path[0] == '\0' || table == nullptr) return false;
    // got may be less than the buffer when the file is short.
    uint8_t data[kTrendlineFileBytes];
    size_t got = 0;
    if (!ReadFilePrefix(path, data, sizeof data, &got)) return false;
    DecodeTrendlineFile(data, got, table);
    return true;
}

bool WriteTrendlineFile(const char* path, const TrendlineEntry* table) {
    if (path == nullptr || path[0] == '\0' || table == nullptr) return false;
    uint8_t data[kTrendlineFileBytes];
    EncodeTrendlineFile(table, data);
    return WriteFileAtomic(path, data, sizeof data);
}
