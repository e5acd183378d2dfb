#include "signal_engine.h"

#include "alarm_lines.h"

namespace {

// How one step differs between the live step and the back replay, and between
// the slope-change rules and their threshold variant.
struct StepKind {
    bool live;
    uint8_t completed;  // the replay treats every bar as completed
    uint8_t show;       // replay: whether alarm lines are written
    bool threshold;     // the threshold variant
};

void ExitAt(const BarRecord* bar, SignalRecord* sig, int i) {
    sig->exitPrice[i] = bar->open[i];
    RecordExitTime(bar, sig, i);
    sig->exitMark[i] = kExitMark;
}

void Raise(uint8_t code, SignalRecord* sig, const BarRecord* bar, const ModelRecord* m1, const ModelRecord* m2,
           double price, int i, const StepKind& kind, SignalEngine& engine) {
    if (kind.live) {
        RaiseLiveAlarm(code, sig, bar, m1, m2, price, engine);
    } else {
        RaiseBackAlarm(code, sig, bar, m1, m2, price, i, kind.show, engine);
    }
}

void SendEngineLine(SignalEngine& engine, const char* text) {
    if (engine.dataWindow != nullptr) engine.dataWindow->AddLine(LineList::kFirst, text);
}

const char* LastTradeLine(uint8_t position) {
    if (position == kLong) return "Last RT Trade = LONG";
    if (position == kShort) return "Last RT Trade = SHORT";
    return "Last RT Trade = NEUTRAL";
}

// The live step's "Last RT Trade" line for a position that changed since the
// last one reported. The slope-change rules announce only long and short, and
// only in threshold mode; the threshold variant keeps its own last position and
// announces every change, flat as NEUTRAL, in both modes.
void ReportLivePosition(SignalEngine& engine, uint8_t current, bool threshold) {
    uint8_t& last = threshold ? engine.lastReportedThresholdPosition : engine.lastReportedPosition;
    const bool announced = threshold || (engine.signalMode != kSlopeChangeMode && current != kFlat);
    if (current != last && announced) SendEngineLine(engine, LastTradeLine(current));
    last = current;
}

// One step of the engine at bar i (i >= 2). `position` is the position the step
// tracks: the record's own byte in the live step, the replay's variable in the
// replay; changes are written to both.
void SignalStep(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, int i, uint8_t raise,
                const StepKind& kind, uint8_t& position, SignalEngine& engine) {
    auto setPosition = [&](uint8_t p) {
        position = p;
        sig->position = p;
    };
    const uint8_t* turn = m1->valueTurn;
    const uint8_t* trend = m1->trendState;
    const double* V = m1->value;

    bool inPosition = position == kLong || position == kShort;
    sig->signal[i] = 0;
    sig->closeCopy[i] = bar->close[i];

    if (kind.live) ReportLivePosition(engine, inPosition ? position : kFlat, kind.threshold);

    // Stop: a completed bar after an opposite value turn closes at this bar's open.
    if (inPosition && kind.completed &&
        ((position == kLong && turn[i - 1] == kTurnDown) || (position == kShort && turn[i - 1] == kTurnUp))) {
        ExitAt(bar, sig, i);
        sig->compressActive = 0;
        if (raise && !sig->exitAlarm) {
            Raise(kAlarmExit, sig, bar, m1, m2, sig->exitPrice[i], i, kind, engine);
        }
        setPosition(kFlat);
        inPosition = false;
    }

    const double T = static_cast<double>(engine.settings.spreadThreshold);
    bool entryStep = !inPosition;
    if (raise) {
        // Slope change: a confirmed value turn while flat. The threshold variant
        // also lets it through a raised exit alarm once the trend state changed
        // between i-3 and i-2, and then clears the exit alarm.
        const bool exitReleased = kind.threshold && sig->exitAlarm && i >= 3 && trend[i - 3] != trend[i - 2];
        if (!inPosition && (!sig->exitAlarm || exitReleased) && kind.completed && trend[i - 2] != 0 &&
            turn[i - 1] != 0 && trend[i - 2] != turn[i - 1] && !sig->slopeChangePending) {
            Raise(kAlarmSlopeChange, sig, bar, m1, m2, bar->open[i], i, kind, engine);
            sig->compressActive = 0;
            if (exitReleased) sig->exitAlarm = 0;
        }
        // Pending ends once the trend state held on three bars.
        if (sig->slopeChangePending && trend[i - 2] == trend[i - 1] && trend[i - 1] == trend[i]) {
            sig->slopeChangePending = 0;
            sig->earlyAlarm = 0;
        }
        const double dV = V[i] - V[i - 1];
        if (kind.threshold) {
            // Threshold trend move: while flat, the value moves beyond the spread
            // threshold in the direction of the daily trend of the bar's day. It
            // is raised once until an alarm that clears its block.
            if (!inPosition && !sig->code7Block && m2 != nullptr) {
                const uint8_t daily = ModelTrendStateByDate(m1, m2, i);
                if ((dV > T && daily == kTurnUp) || (dV < -T && daily == kTurnDown)) {
                    Raise(kAlarmThresholdMove, sig, bar, m1, m2, bar->close[i], i, kind, engine);
                    sig->code7Block = 1;
                }
            }
        } else if (!sig->compressActive && inPosition && (dV > kCompressBand || dV < -kCompressBand)) {
            // Compress: the value moving more than the band per bar in a position.
            // Only the live step lets the band clear it.
            sig->compressActive = 1;
            m1->compress[i] = 1;
        } else if (kind.live && sig->compressActive && dV > -kCompressBand && dV < kCompressBand) {
            sig->compressActive = 0;
            m1->compress[i] = 0;
        }
        // Early: the bar the model already holds turns against the trend.
        if (bar->hour[i] == m1->hour[i] && bar->minute[i] == m1->minute[i] && !sig->exitAlarm && trend[i - 1] != 0 &&
            turn[i] != 0 && trend[i - 1] != turn[i] && !sig->earlyAlarm && !sig->slopeChangePending) {
            Raise(kAlarmEarly, sig, bar, m1, m2, bar->close[i], i, kind, engine);
            if (inPosition && !kind.threshold) {
                ExitAt(bar, sig, i);
                setPosition(kFlat);
                sig->compressActive = 0;
                inPosition = false;
            }
            entryStep = true;
        }
    }

    // Entry while flat, in the direction of the last value change; the threshold
    // variant wants a change beyond the spread threshold that model 1 and the
    // daily model agreed on.
    if (entryStep && !inPosition && kind.completed && !sig->earlyAlarm) {
        if (trend[i - 1] == trend[i - 2]) sig->exitAlarm = 0;
        const double d = V[i - 1] - V[i - 2];
        const double band = kind.threshold ? T : 0.0;
        uint8_t side = d > band ? kLong : (d < -band ? kShort : kFlat);
        if (kind.threshold && m1->agreement[i - 1] == 0) side = kFlat;
        if (side != kFlat) {
            sig->signal[i] = side;
            sig->entryPrice[i] = bar->open[i];
            RecordEntryTime(bar, sig, i);
            setPosition(side);
            if (raise && !sig->entryAlarm) {
                Raise(kAlarmEnter, sig, bar, m1, m2, sig->entryPrice[i], i, kind, engine);
            }
        }
    }

    m1->position[i] = sig->position;
}

void RunLiveStep(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                 SignalEngine& engine, bool threshold) {
    if (!SignalRecordsAligned(bar, m1, sig)) return;
    const StepKind kind{true, engine.completedBar, 1, threshold};
    SignalStep(bar, m1, m2, sig, sig->barCount - 1, raise, kind, sig->position, engine);
}

void Replay(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise, uint8_t fromBar30,
            SignalEngine& engine, bool threshold) {
    if (SignalRecordsAligned(bar, m1, sig)) {
        const int n = sig->barCount;
        int start = fromBar30 ? 30 : n / 2;
        if (start < 2) start = 2;
        const StepKind kind{false, 1, fromBar30, threshold};
        uint8_t position = kFlat;
        for (int i = start; i < n; ++i) SignalStep(bar, m1, m2, sig, i, raise, kind, position, engine);
    }
    SendEngineLine(engine, " ");
    SendEngineLine(engine, "**End Of BackSig Generation**");
    SendEngineLine(engine, " ");
}

}  // namespace

bool SignalRecordsAligned(const BarRecord* bar, const ModelRecord* m1, const SignalRecord* sig) {
    return bar->barCount >= 3 && bar->barCount == m1->barCount && bar->barCount == sig->barCount;
}

void StepLiveSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, SignalEngine& engine) {
    if (!engine.backSignalsRan) return;
    RunLiveSignals(bar, m1, m2, sig, 1, engine);
    if (engine.showPosition) engine.showPosition(sig->position);
}

void RunLiveSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                    SignalEngine& engine) {
    RunLiveStep(bar, m1, m2, sig, raise, engine, false);
}

void RunLiveSignalsThreshold(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                             SignalEngine& engine) {
    RunLiveStep(bar, m1, m2, sig, raise, engine, true);
}

void GenerateBackSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                         uint8_t fromBar30, SignalEngine& engine) {
    Replay(bar, m1, m2, sig, raise, fromBar30, engine, false);
}

void GenerateBackSignalsThreshold(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                                  uint8_t fromBar30, SignalEngine& engine) {
    Replay(bar, m1, m2, sig, raise, fromBar30, engine, true);
}

void GenerateBackSignalsOfMode(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                               uint8_t fromBar30, SignalEngine& engine) {
    Replay(bar, m1, m2, sig, raise, fromBar30, engine, engine.signalMode == kThresholdMode);
}
