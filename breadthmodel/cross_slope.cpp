/*
 * Computes the slope each grid weight would give from a bar's fast and slow averages, and scans
 * the grid inside a per-model window clamped to the edit ranges. ScanGrid serves both the table
 * listing and the SCP search. It flags a row whose slope has the opposite sign to the previous
 * grid row's.
 */
#include "cross_slope.h"

namespace {

struct Window {
    double lower;
    double upper;
};

Window WindowOf(const EngineSettings& s, int model) {
    int upper = s.crossUpper[model];
    int lower = s.crossLower[model];
    // Out-of-range settings are pulled in, e.g. crossUpper 6000 becomes 5000 and crossLower 10
    // becomes 0, so lower never exceeds upper.
    if (upper < kCrossUpperMin) upper = kCrossUpperMin;
    if (upper > kCrossUpperMax) upper = kCrossUpperMax;
    if (lower < kCrossLowerMin) lower = kCrossLowerMin;
    if (lower > kCrossLowerMax) lower = kCrossLowerMax;
    return {double(lower), double(upper)};
}

// Walks the grid for bar b, calling row(x, slope, crossed) for each row inside the
// window, and stops at the first row outside it after a row was listed.
template <typename Row>
void ScanGrid(const ModelRecord* m, int b, const Window& w, const EngineSettings& s, Row&& row) {
    double previous = 0.0;
    bool listed = false;
    for (int x = kCrossGridFirst; x < kCrossGridEnd; x += kCrossGridStep) {
        double slope = CrossSlopeAt(m, b, x, s);
        if (slope >= w.lower && slope <= w.upper) {
            // previous starts at 0, so the first grid row is never a cross; rows before the window
            // still update previous, so the first listed row can be one.
            bool crossed = (slope > 0.0 && previous < 0.0) || (slope < 0.0 && previous > 0.0);
            row(x, slope, crossed);
            listed = true;
        } else if (listed) {
            return;
        }
        previous = slope;
    }
}

}  // namespace

double CrossSlopeAt(const ModelRecord* m, int b, int x, const EngineSettings& s) {
    // Each average moves toward the weight by its factor and the slope is fast minus slow, e.g.
    // x=100, f=10, l=0, factors 0.1 and 0.05: (90·0.1+10) - (100·0.05) ≈ 14.
    const double weight = double(float(x));
    const double f = m->fastAverage[b];
    const double l = m->slowAverage[b];
    return (weight - f) * double(s.fastFactor) + f - ((weight - l) * double(s.slowFactor) + l);
}

void ListCrossSlopeTable(const ModelRecord* m, int list, const EngineSettings& s, LineSink* sink) {
    if ((list != 1 && list != 2) || sink == nullptr || m->barCount < 2) return;
    // The second-newest bar's averages give the slope the newest bar would have had at each
    // weight.
    const int b = m->barCount - 2;
    const LineList target = list == 1 ? LineList::kFirst : LineList::kSecond;
    ScanGrid(m, b, WindowOf(s, list - 1), s, [&](int x, double slope, bool crossed) {
        LineBuffer line;
        FormatLine(&line, "%d\t%8.2f", x, double(float(slope)));
        if (crossed) AppendLine(&line, "\tXSLOPE");
        sink->AddLine(target, line.text);
    });
}

float FindSlopeCrossWeight(const ModelRecord* m, int i, const EngineSettings& s) {
    if (i < 1 || i >= m->barCount) return 0.0f;
    float scp = 0.0f;
    ScanGrid(m, i - 1, WindowOf(s, 0), s, [&](int x, double, bool crossed) {
        // A later crossing in the run replaces an earlier one, so the last sign-change row of the
        // run is returned.
        if (crossed) scp = float(x);
    });
    return scp;
}
