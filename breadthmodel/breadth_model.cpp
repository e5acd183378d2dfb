#include "breadth_model.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int S = kFirstModelBar;

// The model takes the weight in single precision: the feed delivers the counts as
// doubles, but the averages have always been fed the rounded weight.
inline double SingleWeight(double w) { return double(float(w)); }

// One step of the two exponential averages, the slope and the value for bar i.
inline void StepAverages(ModelRecord* m, int i, double fast, double slow) {
    double x = SingleWeight(m->weight[i]);
    m->fastAverage[i] = (x - m->fastAverage[i - 1]) * fast + m->fastAverage[i - 1];
    m->slowAverage[i] = (x - m->slowAverage[i - 1]) * slow + m->slowAverage[i - 1];
    m->slope[i] = m->fastAverage[i] - m->slowAverage[i];
    m->value[i] = m->value[i - 1] + m->slope[i];
}

// The value's turn and the trend state at bar i, from the value's change at
// i against the change one bar back; without a turn the trend stays.
void ClassifyValueTurn(ModelRecord* m, int i) {
    const double dV = m->value[i] - m->value[i - 1];
    const double pV = m->value[i - 1] - m->value[i - 2];
    if (dV > 0.0 && pV <= 0.0) {
        m->valueTurn[i] = kTurnUp;
        m->trendState[i] = kTurnUp;
    } else if (dV < 0.0 && pV >= 0.0) {
        m->valueTurn[i] = kTurnDown;
        m->trendState[i] = kTurnDown;
    } else {
        m->trendState[i] = m->trendState[i - 1];
    }
}

bool SlopeMoveIsLarge(const ModelRecord* m, int i, double k) {
    // Without a counted bar the mean is undefined and no move counts as large.
    if (m->slopeChangeBars <= 0) return false;
    return std::fabs(m->slope[i] - m->slope[i - 1]) > k * m->slopeChangeMean;
}

void AgreementAt(ModelRecord* m1, const ModelRecord* m2, int i, const EngineSettings& s) {
    m1->agreement[i] = 0;
    int j = FindAlignedBar(m1, m2, i);
    if (j < 0) return;
    float v = float(m1->value[i] - m1->value[i - 1]);
    float w = float(m1->inputA[i] - m1->inputB[i]);
    float f = float((double(w) - m2->fastAverage[j]) * double(s.fastFactor) + m2->fastAverage[j]);
    float l = float((double(w) - m2->slowAverage[j]) * double(s.slowFactor) + m2->slowAverage[j]);
    float slope = f - l;
    float next = float(m2->value[j] + double(slope));
    float s2 = float(double(next) - m2->value[j]);
    if ((v > 0.0f && s2 > 0.0f) || (v < 0.0f && s2 < 0.0f)) m1->agreement[i] = 1;
}

}  // namespace

void ComputeBreadthModel(ModelRecord* m, const EngineSettings& s) {
    const int n = m->barCount;
    if (n <= 0) return;
    const double fast = s.fastFactor;
    const double slow = s.slowFactor;

    for (int i = 0; i < n; ++i) m->weight[i] = m->inputA[i] - m->inputB[i];
    ZeroArray(m->fastAverage, n);
    ZeroArray(m->slowAverage, n);
    ZeroArray(m->slope, n);
    ZeroArray(m->value, n);
    ZeroArray(m->valueTurn, n);
    ZeroArray(m->slopeTurn, n);
    ZeroArray(m->trendState, n);

    double slopeChangeSum = 0.0;
    int counted = 0;
    for (int i = S; i < n; ++i) {
        if (m->inputA[i] == 0.0 || m->inputB[i] == 0.0) {
            // A bar without data of either instrument repeats the bar before.
            m->fastAverage[i] = m->fastAverage[i - 1];
            m->slowAverage[i] = m->slowAverage[i - 1];
            m->slope[i] = m->slope[i - 1];
            m->value[i] = m->value[i - 1];
            continue;
        }
        StepAverages(m, i, fast, slow);
        if (i > S + 2) {
            ClassifyValueTurn(m, i);
            double dD = m->slope[i] - m->slope[i - 1];
            double pD = m->slope[i - 1] - m->slope[i - 2];
            if (dD > 0.0 && pD <= 0.0) {
                m->slopeTurn[i] = kTurnUp;
            } else if (dD < 0.0 && pD >= 0.0) {
                m->slopeTurn[i] = kTurnDown;
            }
        }
        ++counted;
        slopeChangeSum += std::fabs(m->slope[i] - m->slope[i - 1]);
    }
    m->slopeChangeBars = counted;
    m->slopeChangeMean = counted > 0 ? slopeChangeSum / counted : 0.0;

    // Each turn allows one large-move mark of its kind, on the turn bar or on the
    // first later bar whose move is large, before the next turn of that kind.
    const double k = s.largeSlopeFactor;
    const double spread = s.spreadThreshold;
    uint8_t slopeDirection = 0, valueDirection = 0;
    bool slopeArmed = false, valueArmed = false;
    for (int i = S; i < n; ++i) {
        if (m->slopeTurn[i] != 0) {
            slopeDirection = m->slopeTurn[i];
            slopeArmed = true;
        }
        if (m->valueTurn[i] != 0) {
            valueDirection = m->valueTurn[i];
            valueArmed = true;
        }
        m->largeMoveSlope[i] = 0;
        m->largeMoveValue[i] = 0;
        if (slopeArmed && SlopeMoveIsLarge(m, i, k)) {
            m->largeMoveSlope[i] = slopeDirection;
            slopeArmed = false;
        }
        if (valueArmed && std::fabs(m->value[i] - m->value[i - 1]) > spread) {
            m->largeMoveValue[i] = valueDirection;
            valueArmed = false;
        }
    }
}

void UpdateBreadthModel(ModelRecord* m, const EngineSettings& s) {
    const int n = m->barCount;
    if (n < 4) return;
    const int i = n - 1;
    m->weight[i] = m->inputA[i] - m->inputB[i];
    StepAverages(m, i, s.fastFactor, s.slowFactor);

    const double* V = m->value;
    double dV = V[i] - V[i - 1];
    // Against the change two bars back; the trend state is left to the test below.
    double earlier = V[i - 2] - V[i - 3];
    if (dV > 0.0 && earlier < 0.0) {
        m->valueTurn[i] = kTurnUp;
    } else if (dV < 0.0 && earlier > 0.0) {
        m->valueTurn[i] = kTurnDown;
    }

    // The slope turns with the sign of the weight, across one bar of weight 0.
    double w0 = m->inputA[i] - m->inputB[i];
    double w1 = m->inputA[i - 1] - m->inputB[i - 1];
    double w2 = m->inputA[i - 2] - m->inputB[i - 2];
    if (w0 > 0.0 && (w1 < 0.0 || (w1 == 0.0 && w2 < 0.0))) {
        m->slopeTurn[i] = kTurnUp;
    } else if (w0 < 0.0 && (w1 > 0.0 || (w1 == 0.0 && w2 > 0.0))) {
        m->slopeTurn[i] = kTurnDown;
    }

    ClassifyValueTurn(m, i);

    m->largeMoveSlope[i] = 0;
    m->largeMoveValue[i] = 0;
    if (m->slopeTurn[i] != 0 && SlopeMoveIsLarge(m, i, s.largeSlopeFactor)) {
        m->largeMoveSlope[i] = m->slopeTurn[i];
    }
    if (m->valueTurn[i] != 0 && std::fabs(dV) > double(s.spreadThreshold)) {
        m->largeMoveValue[i] = m->valueTurn[i];
    }
}

void ComputeAgreementFlags(ModelRecord* m1, const ModelRecord* m2, const EngineSettings& s) {
    for (int i = S + 1; i < m1->barCount; ++i) AgreementAt(m1, m2, i, s);
}

void RecomputeBreadthModels(BreadthRecords* r, const EngineSettings& s) {
    ComputeBreadthModel(&r->model[0], s);
    ComputeBreadthModel(&r->model[1], s);
    ComputeAgreementFlags(&r->model[0], &r->model[1], s);
}

void UpdateAgreementFlag(ModelRecord* m1, const ModelRecord* m2, const EngineSettings& s) {
    int i = m1->barCount - 1;
    if (i >= 1) AgreementAt(m1, m2, i, s);
}

int FindAlignedBar(const ModelRecord* a, const ModelRecord* b, int i) {
    if (i <= S || i >= a->barCount) return -1;
    for (int k = b->barCount - 1; k > S; --k) {
        if (b->month[k] == a->month[i] && b->day[k] == a->day[i] && b->year[k] == a->year[i]) {
            return k - 1;
        }
    }
    return -1;
}

int FindDayStartBar(const BarRecord* shown) {
    for (int i = shown->barCount - 1; i >= 1; --i) {
        if (shown->day[i] != shown->day[i - 1]) return i;
    }
    return 0;
}

float SumVolumeFrom(const BarRecord* shown, int i) {
    const int n = shown->barCount;
    if (i >= n - 1) return 0.0f;
    if (i < 0) i = 0;
    float sum = 0.0f;
    for (int k = i; k <= n - 2; ++k) sum = float(double(sum) + shown->volume[k]);
    return sum;
}

bool ComputeAverageRange(const BarRecord* shown, double* mean) {
    const int n = shown->barCount;
    double total = 0.0;
    int counted = 0;
    for (int i = n > 21 ? n - 21 : 0; i < n; ++i) {
        double h = shown->high[i], l = shown->low[i];
        if (h > 0.0 && l > 0.0 && h != l) {
            total += h - l;
            ++counted;
        }
    }
    if (counted == 0) return false;
    *mean = total / counted;
    return true;
}
