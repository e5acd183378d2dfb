#include "data_box.h"

#include <cstdio>
#include <cstring>

#include "chart_record.h"
#include "field_helpers.h"
#include "flow_scale.h"
#include "price_scale.h"

namespace {

void SetLine(DataBoxLine* l, const char* label, bool sectionStart) {
    std::snprintf(l->label, sizeof l->label, "%s", label);
    l->sectionStart = sectionStart;
}

void SetPrice(DataBoxLine* l, const char* label, double v, bool sectionStart = false) {
    SetLine(l, label, sectionStart);
    std::snprintf(l->value, sizeof l->value, "%0.2f", v);
}

void SetCount(DataBoxLine* l, const char* label, int32_t v, bool sectionStart = false) {
    SetLine(l, label, sectionStart);
    FormatThousands(v, l->value, sizeof l->value);
}

int32_t At(const int32_t* a, int i) { return a != nullptr ? a[i] : 0; }
double At(const double* a, int i) { return a != nullptr ? a[i] : 0.0; }

}  // namespace

int BuildDataBoxLines(const ChartRecord& r, int bar, const DataBoxOptions& o, DataBoxLine out[kDataBoxMaxLines]) {
    for (int k = 0; k < kDataBoxMaxLines; ++k) out[k] = DataBoxLine{};
    if (r.barCount < 1) return 0;
    const int b = bar < 0 ? 0 : (bar >= r.barCount ? r.barCount - 1 : bar);
    int n = 0;
    std::snprintf(out[n].value, sizeof out[n].value, "%02d/%02d/%04d - %02d:%02d", At(r.month, b) % 100,
                  At(r.day, b) % 100, At(r.year, b) % 10000, At(r.hour, b) % 100, At(r.minute, b) % 100);
    ++n;
    SetPrice(&out[n++], "High:", At(r.high, b), true);
    SetPrice(&out[n++], "Low:", At(r.low, b));
    SetPrice(&out[n++], "Close:", At(r.close, b));
    SetPrice(&out[n++], "Open:", At(r.open, b));
    if (o.burstsOn) {
        const uint32_t* bursts = r.bursts.count[0];
        SetCount(&out[n++], "Bursts:", bursts != nullptr ? static_cast<int32_t>(bursts[b]) : 0);
    } else {
        SetCount(&out[n++], "Vol:", ClampToInt32(At(r.volume, b)));
    }

    FlowSeries s;
    if (!SelectFlowSeries(r, o.displayMode, o.flipTradesRemoved, o.tradeFilter, &s)) return n;
    SetCount(&out[n++], "Sumbr:", ClampToInt32(s.main[b]), true);
    SetCount(&out[n++], "Diff This Bar:", ClampToInt32(s.a[b]));
    SetCount(&out[n++], "Up:", ClampToInt32(s.up[b]));
    SetCount(&out[n++], "Down:", ClampToInt32(s.down[b]));
    if (o.displayMode == 1 || o.displayMode == 3) {
        const SeriesBlock& block = r.series[o.tradeFilter];
        const uint32_t* ups = block.u32[0];
        const uint32_t* downs = block.u32[1];
        SetCount(&out[n++], "FlipUps:", ups != nullptr ? static_cast<int32_t>(ups[b]) : 0);
        SetCount(&out[n++], "FlipDowns:", downs != nullptr ? static_cast<int32_t>(downs[b]) : 0);
    }
    SetPrice(&out[n++], "Level:", static_cast<double>(o.level));
    return n;
}

void FormatDataBoxFlat(const DataBoxLine* lines, int count, char* out, size_t size) {
    if (out == nullptr || size == 0) return;
    const size_t limit = size - 1 < kDataBoxFlatChars ? size - 1 : kDataBoxFlatChars;
    size_t len = 0;
    out[0] = '\0';
    auto append = [&](const char* text) {
        for (const char* c = text; *c != '\0' && len < limit; ++c) out[len++] = *c;
        out[len] = '\0';
    };
    for (int k = 0; k < count; ++k) {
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

DataBoxRect ComputeDataBoxRect(bool flat, int displayMode, int interval, int fontHeight, int clientWidth,
                               int clientHeight, int crosshairY) {
    DataBoxRect r;
    const long long f = fontHeight;
    auto clamp = [](long long v) { return static_cast<int>(v < 0 ? 0 : (v > kPixelLimit ? kPixelLimit : v)); };
    if (flat) {
        r.width = clientWidth;
        r.height = clamp(f + 6);
    } else {
        const bool shortBox = displayMode == 2 || displayMode == 4 || displayMode == 5;
        r.height = clamp((shortBox ? 13 : 15) * f);
        r.width = clamp((interval == 1 ? 11 : 12) * f + 10);
    }
    r.top = crosshairY < clientHeight / 2 ? clientHeight - r.height : 0;
    return r;
}

void DataBoxLineRows(const DataBoxLine* lines, int count, int top, int fontHeight, int rows[kDataBoxMaxLines]) {
    int y = top + 5;
    for (int k = 0; k < count && k < kDataBoxMaxLines; ++k) {
        if (k > 0) y += lines[k].sectionStart ? fontHeight + 10 : fontHeight;
        rows[k] = y;
    }
}
