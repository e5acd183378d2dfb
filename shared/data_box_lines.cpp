/*
 * Fills the data box lines of a bar, writes them as one flat line, and works out where the box and
 * its lines sit. BuildDataBoxBarLines clears the line array and fills its first lines, which a
 * program can extend with the Set helpers. FormatDataBoxFlat, PlaceDataBox and DataBoxLineRows
 * then read that array and its count.
 */
#include "data_box_lines.h"

#include <cstdio>

#include "field_helpers.h"
#include "price_scale.h"

namespace {

// A null column reads as zero, so a series without that field still gives a line.
int32_t At(const int32_t* a, int i) { return a != nullptr ? a[i] : 0; }
double At(const double* a, int i) { return a != nullptr ? a[i] : 0.0; }

void SetLabel(DataBoxLine* l, const char* label, bool sectionStart) {
    // The "%s" copy cuts a long label to the 15 characters that fit and always ends it.
    std::snprintf(l->label, sizeof l->label, "%s", label);
    l->sectionStart = sectionStart;
}

}  // namespace

void SetDataBoxPrice(DataBoxLine* l, const char* label, double v, bool sectionStart) {
    SetLabel(l, label, sectionStart);
    std::snprintf(l->value, sizeof l->value, "%0.2f", v);
}

void SetDataBoxCount(DataBoxLine* l, const char* label, int32_t v, bool sectionStart) {
    SetLabel(l, label, sectionStart);
    FormatThousands(v, l->value, sizeof l->value);
}

void SetDataBoxLabel(DataBoxLine* l, const char* label, bool sectionStart) {
    SetLabel(l, label, sectionStart);
    l->value[0] = '\0';
}

int BuildDataBoxBarLines(const BarSeries& r, int bar, const uint32_t* bursts, bool burstsOn,
                         DataBoxLine out[kDataBoxMaxLines]) {
    // All 13 lines are cleared first, so any the caller does not fill stay empty.
    for (int k = 0; k < kDataBoxMaxLines; ++k) out[k] = DataBoxLine{};
    if (r.count < 1) return 0;
    // With 10 bars, bar 12 becomes 9 and bar -3 becomes 0.
    const int b = bar < 0 ? 0 : (bar >= r.count ? r.count - 1 : bar);
    int n = 0;
    // The remainders keep each field within its printed width, so the date line fits the
    // 40-character value.
    std::snprintf(out[n].value, sizeof out[n].value, "%02d/%02d/%04d - %02d:%02d", At(r.month, b) % 100,
                  At(r.day, b) % 100, At(r.year, b) % 10000, At(r.hour, b) % 100, At(r.minute, b) % 100);
    ++n;
    SetDataBoxPrice(&out[n++], "High:", At(r.high, b), true);
    SetDataBoxPrice(&out[n++], "Low:", At(r.low, b));
    SetDataBoxPrice(&out[n++], "Close:", At(r.close, b));
    SetDataBoxPrice(&out[n++], "Open:", At(r.open, b));
    if (burstsOn) {
        SetDataBoxCount(&out[n++], "Bursts:", bursts != nullptr ? static_cast<int32_t>(bursts[b]) : 0);
    } else {
        SetDataBoxCount(&out[n++], "Vol:", ClampToInt32(At(r.volume, b)));
    }
    return n;
}

void FormatDataBoxFlat(const DataBoxLine* lines, int count, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    // The limit is the smaller of the room in out and kDataBoxFlatChars; with size 100 it is 99.
    // The terminator always follows the last character appended.
    const size_t limit = size - 1 < kDataBoxFlatChars ? size - 1 : kDataBoxFlatChars;
    size_t len = 0;
    out[0] = '\0';
    auto append = [&](const char* text) {
        for (const char* c = text; *c != '\0' && len < limit; ++c) out[len++] = *c;
        out[len] = '\0';
    };
    for (int k = 0; k < count; ++k) {
        // The first line is the date line, which has no label.
        if (k == 0) {
            append(lines[k].value);
            append("  ");
            continue;
        }
        append(lines[k].label);
        append(" ");
        append(lines[k].value);
        append("  ");
    }
}

DataBoxRect PlaceDataBox(bool flat, long long width, long long height, int fontHeight, int clientWidth,
                         int clientHeight, int crosshairY) {
    DataBoxRect r;
    // Sizes are held to 0 .. kPixelLimit while still long long, so the narrowing to int cannot
    // wrap.
    auto clamp = [](long long v) { return static_cast<int>(v < 0 ? 0 : (v > kPixelLimit ? kPixelLimit : v)); };
    if (flat) {
        r.width = clientWidth;
        r.height = clamp(static_cast<long long>(fontHeight) + 6);
    } else {
        r.width = clamp(width);
        r.height = clamp(height);
    }
    // With client height 400 and crosshair y 150, the box goes to the bottom edge (top = 400 -
    // height); left stays 0 in both cases.
    r.top = crosshairY < clientHeight / 2 ? clientHeight - r.height : 0;
    return r;
}

void DataBoxLineRows(const DataBoxLine* lines, int count, int top, int fontHeight, int rows[kDataBoxMaxLines]) {
    int y = top + 5;
    for (int k = 0; k < count && k < kDataBoxMaxLines; ++k) {
        // With top 0 and font height 14, the rows are 5, 29 for High (a section start), then 43,
        // 57 and so on.
        if (k > 0) y += lines[k].sectionStart ? fontHeight + 10 : fontHeight;
        rows[k] = y;
    }
}
