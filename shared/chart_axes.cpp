#include "chart_axes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The tick and label walks take at most a dozen steps on sound data; this
// bound only matters for prices the float steps cannot move.
constexpr int kMaxPriceSteps = 1000;

float PriceStep(float top, float bottom) {
    const float range = top - bottom;
    return static_cast<float>(std::ceil(static_cast<double>(range)) / 10.0);
}

// Calls f(v) for v = bottom + first, then + step, while v <= top + step.
template <typename F>
void WalkPrices(float top, float bottom, float first, float step, F f) {
    if (top == bottom || !std::isfinite(top) || !std::isfinite(bottom)) return;
    if (!std::isfinite(first) || !std::isfinite(step)) return;
    float v = bottom + first;
    for (int k = 0; k < kMaxPriceSteps && v <= top + step; ++k) {
        f(v);
        const float next = v + step;
        if (!(next > v)) break;  // the step no longer moves the price
        v = next;
    }
}

float RowF(float v, float bottom, float u, int plotHeight, int topMargin, float scaler) {
    return static_cast<float>(PriceRowExact(v, bottom, u, plotHeight, static_cast<float>(topMargin), scaler));
}

bool CodeIs(const char* code, const char* text) { return code != nullptr && std::strcmp(code, text) == 0; }

bool InRecord(const BarSeries& r, int i) { return InSeries(r, i); }

}  // namespace

std::vector<int> PriceTickRows(float top, float bottom, int plotHeight, float pixelsPerPrice, int topMargin,
                               float scaler) {
    std::vector<int> rows;
    const float s = PriceStep(top, bottom);
    WalkPrices(top, bottom, s, s, [&](float v) {
        const float y = RowF(v, bottom, pixelsPerPrice, plotHeight, topMargin, scaler);
        if (y - 4.0f >= 3.0f) rows.push_back(ClampPixel(y));
    });
    return rows;
}

std::vector<PriceLabel> PriceAxisLabels(float top, float bottom, int plotHeight, float pixelsPerPrice, int topMargin,
                                        float scaler, bool decimals, int labelOffset) {
    std::vector<PriceLabel> labels;
    const float s0 = PriceStep(top, bottom);
    float s = s0;
    if (plotHeight < 100) s *= 2.0f;
    if (plotHeight < 50) s *= 2.0f;
    WalkPrices(top, bottom, s0, s, [&](float v) {
        const float y = RowF(v, bottom, pixelsPerPrice, plotHeight, topMargin, scaler);
        if (!(y - 4.0f >= 3.0f)) return;
        PriceLabel l;
        l.textY = ClampPixel(y - static_cast<float>(labelOffset));
        l.tickY = ClampPixel(y);
        if (decimals) {
            std::snprintf(l.text, sizeof l.text, "%8.2f", static_cast<double>(v));
        } else {
            std::snprintf(l.text, sizeof l.text, "%d", static_cast<int>(ClampToInt32(v)));
        }
        labels.push_back(l);
    });
    return labels;
}

float PriceAtRow(const ChartGeometry& g, int paneHeight, float scaler, int y) {
    const float span = static_cast<float>(paneHeight) * scaler;
    if (span == 0.0f || !std::isfinite(span)) return g.topPrice;
    return g.topPrice - (g.topPrice - g.bottomPrice) / span * (static_cast<float>(y) - g.topMargin);
}

TimeAxisRule TimeAxisRuleFor(const char* code) {
    if (CodeIs(code, "1")) return TimeAxisRule::Clock;
    if (CodeIs(code, "D") || CodeIs(code, "W") || CodeIs(code, "60") || CodeIs(code, "240")) {
        return TimeAxisRule::Months;
    }
    return TimeAxisRule::Dates;
}

const char* MonthName(int month, int letters) {
    static const char* const kThree[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kTwo[12] = {"Ja", "Fe", "Ma", "Ap", "Ma", "Jn", "Jl", "Au", "Se", "Oc", "No", "De"};
    static const char* const kOne[12] = {"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    if (month < 1 || month > 12) return nullptr;
    if (letters == 1) return kOne[month - 1];
    if (letters == 2) return kTwo[month - 1];
    return kThree[month - 1];
}

namespace {

// The bars the time axis walks and the column of the first of them.
struct AxisWalk {
    int first = 0;
    int last = -1;
    float column = 0.0f;
    float p = 0.0f;
};

// "1": hours and minutes every 30 bars from the first whole hour; the bar
// after the close jumps 15 bars and shows the next session's opening time.
void ClockLabels(const BarSeries& r, const AxisWalk& w, std::vector<TimeLabel>* labels) {
    bool jumped = false;
    float col = w.column;
    int i = w.first;
    while (i <= w.last) {
        if (r.minute[i] != 0 && !jumped) {
            ++i;
            col += w.p;
            continue;
        }
        if (col >= 0.0f) {
            TimeLabel l;
            l.tickX = ClampPixel(col);
            if (r.hour[i] == 16 && r.minute[i] == 15) {
                // The bar after the close carries the next session's opening time.
                l.textX = ClampPixel(col + 2.0f);
                std::snprintf(l.text, sizeof l.text, "09:30");
            } else {
                l.textX = ClampPixel(col + 1.0f);
                std::snprintf(l.text, sizeof l.text, "%02d:%02d", r.hour[i], r.minute[i]);
            }
            labels->push_back(l);
        }
        const int jump = (r.hour[i] == 16 && r.minute[i] == 0) ? 15 : 30;
        i += jump;
        col += static_cast<float>(jump) * w.p;
        jumped = true;
    }
}

// "1" without the whole-hour rule: every 30th bar from the first of the walk,
// then the newest bar's time just past the last visible bar.
void EveryThirtyLabels(const BarSeries& r, const AxisWalk& w, std::vector<TimeLabel>* labels) {
    float col = w.column;
    for (int i = w.first; i <= w.last; ++i, col += w.p) {
        if ((i - w.first) % 30 != 0 || !(col >= 0.0f)) continue;
        TimeLabel l;
        l.tickX = ClampPixel(col);
        l.textX = ClampPixel(col + 1.0f);
        std::snprintf(l.text, sizeof l.text, "%02d:%02d", r.hour[i] % 100, r.minute[i] % 100);
        labels->push_back(l);
    }
    const int n = r.count - 1;
    if (n < 0) return;
    TimeLabel l;
    l.tickX = ClampPixel(col);
    l.textX = ClampPixel(col + 1.0f);
    std::snprintf(l.text, sizeof l.text, "%02d:%02d", r.hour[n] % 100, r.minute[n] % 100);
    labels->push_back(l);
}

// "D", "W", "60", "240": the month's name where a month begins; weekly bars
// shorten it as the chart gets crowded.
void MonthLabels(const BarSeries& r, const AxisWalk& w, int barsShown, bool weekly, std::vector<TimeLabel>* labels) {
    float col = w.column;
    for (int i = w.first; i <= w.last; ++i, col += w.p) {
        if (!InRecord(r, i - 1) || r.month[i] == r.month[i - 1] || !(col > 0.0f)) continue;
        TimeLabel l;
        l.tickX = ClampPixel(col);
        int letters = 3;
        float offset = 4.0f;
        if (weekly) {
            if (barsShown <= 80) {
                offset = 2.0f;
            } else if (barsShown <= 126) {
                letters = 2;
                offset = 1.0f;
            } else {
                letters = 1;
                offset = 1.0f;
            }
        }
        l.textX = ClampPixel(col + offset);
        if (const char* name = MonthName(r.month[i], letters)) std::snprintf(l.text, sizeof l.text, "%s", name);
        labels->push_back(l);
    }
}

// Any other interval: the date of each new day.
void DateLabels(const BarSeries& r, const AxisWalk& w, bool withoutYear, std::vector<TimeLabel>* labels) {
    float col = w.column;
    for (int i = w.first; i <= w.last; ++i, col += w.p) {
        if (!InRecord(r, i - 1) || r.day[i] == r.day[i - 1] || !(col > 0.0f)) continue;
        TimeLabel l;
        // The tick stands one bar width left of the new day's date.
        l.tickX = ClampPixel(static_cast<float>(ClampPixel(col)) - w.p);
        l.textX = ClampPixel(col + 1.0f);
        if (withoutYear) {
            std::snprintf(l.text, sizeof l.text, "%02d/%02d", r.month[i] % 100, r.day[i] % 100);
        } else {
            std::snprintf(l.text, sizeof l.text, "%02d/%02d/%04d", r.month[i] % 100, r.day[i] % 100, r.year[i] % 10000);
        }
        labels->push_back(l);
    }
}

}  // namespace

namespace {

long long LabelStart(const TimeLabel& l) { return l.tickX < l.textX ? l.tickX : l.textX; }

// Leaves out, left to right, each label that starts (tick or text) less than
// two blanks after the end of the last kept label's text. With keepLast the
// last label (the newest bar's time) always stays, and the kept labels before
// it that it would run into go instead.
void DropCrowdedTimeLabels(std::vector<TimeLabel>* labels, const AxisTextWidth& textWidth, bool keepLast) {
    if (labels == nullptr || labels->empty() || !textWidth) return;
    const int gap = 2 * textWidth(" ");
    auto textEnd = [&](const TimeLabel& l) { return static_cast<long long>(l.textX) + textWidth(l.text); };
    bool haveText = false;
    long long lastEnd = 0;  // the right end of the last kept text
    std::vector<TimeLabel> kept;
    kept.reserve(labels->size());
    const size_t walked = keepLast ? labels->size() - 1 : labels->size();
    for (size_t k = 0; k < walked; ++k) {
        const TimeLabel& l = (*labels)[k];
        if (haveText && LabelStart(l) < lastEnd + gap) continue;
        kept.push_back(l);
        if (l.text[0] != '\0') {
            haveText = true;
            lastEnd = textEnd(l);
        }
    }
    if (keepLast) {
        const TimeLabel& newest = labels->back();
        while (!kept.empty() && kept.back().text[0] != '\0' && LabelStart(newest) < textEnd(kept.back()) + gap)
            kept.pop_back();
        kept.push_back(newest);
    }
    labels->swap(kept);
}

}  // namespace

std::vector<TimeLabel> TimeAxisLabels(const BarSeries& r, VisibleBars bars, int barsShown, float p, int rightMargin,
                                      const char* intervalCode, const TimeAxisStyle& style,
                                      const AxisTextWidth& textWidth) {
    std::vector<TimeLabel> labels;
    if (bars.empty() || !HasTimes(r)) return labels;
    AxisWalk w;
    w.first = bars.first > 1 ? bars.first : 1;
    w.last = bars.last < r.count - 1 ? bars.last : r.count - 1;
    w.column = p - static_cast<float>(rightMargin) * p;
    w.p = p;
    switch (TimeAxisRuleFor(intervalCode)) {
    case TimeAxisRule::Clock:
        if (style.clockFromWholeHour) {
            ClockLabels(r, w, &labels);
        } else {
            EveryThirtyLabels(r, w, &labels);
        }
        break;
    case TimeAxisRule::Months:
        MonthLabels(r, w, barsShown, CodeIs(intervalCode, "W"), &labels);
        break;
    case TimeAxisRule::Dates:
        DateLabels(r, w, style.shortDatesCode != nullptr && CodeIs(intervalCode, style.shortDatesCode), &labels);
        break;
    }
    // The walk without the whole-hour rule ends with the newest bar's time,
    // the label a user reads most: it wins over the label before it.
    const bool endsWithNewest = TimeAxisRuleFor(intervalCode) == TimeAxisRule::Clock && !style.clockFromWholeHour;
    DropCrowdedTimeLabels(&labels, textWidth, endsWithNewest);
    return labels;
}

std::vector<SeparatorMark> SeparatorMarks(const BarSeries& r, const ChartGeometry& g, int first, int last,
                                          int barsShown, int rightMargin, float scaler, const char* intervalCode) {
    std::vector<SeparatorMark> marks;
    if (!HasPrices(r) || !HasTimes(r)) return marks;
    const int32_t* field = r.day;
    if (CodeIs(intervalCode, "D") || CodeIs(intervalCode, "W")) {
        field = r.year;
    } else if (CodeIs(intervalCode, "60") || CodeIs(intervalCode, "240")) {
        field = r.month;
    }
    if (first < 1) first = 1;
    if (last > r.count - 1) last = r.count - 1;
    for (int i = first; i < last; ++i) {
        if (field[i] == field[i + 1]) continue;
        const float col = BarColumn(i, g.lastVisible, barsShown, g.pixelsPerBar, rightMargin);
        if (!(col >= 0.0f)) continue;
        SeparatorMark m;
        m.x = ClampPixel(col);
        m.upperEnd = GeometryPriceRow(g, r.high[i], scaler) - 2;
        m.lowerStart = GeometryPriceRow(g, r.low[i], scaler) + 2;
        m.bottom = g.plotHeight + ClampPixel(g.topMargin);
        marks.push_back(m);
    }
    return marks;
}
