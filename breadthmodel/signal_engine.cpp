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
    engine.out.AddLine(LineList::kFirst, text);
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

// One step of the engine at bar i (i >= 2), in three named parts: the stop of
// a position, the alarms, the entry. `position` is the position the step
// tracks: the record's own byte in the live step, the replay's variable in the
// replay; changes are written to both.
class SignalStepAt {
public:
    SignalStepAt(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, int i, uint8_t raise,
                 const StepKind& kind, uint8_t& position, SignalEngine& engine)
        : bar_(bar),
          m1_(m1),
          m2_(m2),
          sig_(sig),
          i_(i),
          raise_(raise),
          kind_(kind),
          position_(position),
          engine_(engine),
          inPosition_(position == kLong || position == kShort) {}

    void Run() {
        sig_->signal[i_] = 0;
        sig_->closeCopy[i_] = bar_->close[i_];
        if (kind_.live) ReportLivePosition(engine_, inPosition_ ? position_ : kFlat, kind_.threshold);
        Stop();
        bool entryStep = !inPosition_;
        if (raise_) entryStep = Alarms() || entryStep;
        if (entryStep) Entry();
        m1_->position[i_] = sig_->position;
    }

private:
    void SetPosition(uint8_t p) {
        position_ = p;
        sig_->position = p;
        inPosition_ = p == kLong || p == kShort;
    }
    void Raise(uint8_t code, double price) { ::Raise(code, sig_, bar_, m1_, m2_, price, i_, kind_, engine_); }

    // A completed bar after an opposite value turn closes the position at this
    // bar's open.
    void Stop() {
        const uint8_t* turn = m1_->valueTurn;
        if (!inPosition_ || !kind_.completed) return;
        if (!((position_ == kLong && turn[i_ - 1] == kTurnDown) || (position_ == kShort && turn[i_ - 1] == kTurnUp)))
            return;
        ExitAt(bar_, sig_, i_);
        sig_->compressActive = 0;
        if (raise_ && !sig_->exitAlarm) Raise(kAlarmExit, sig_->exitPrice[i_]);
        SetPosition(kFlat);
    }

    // Slope change, pending end, the threshold move or compress, and the early
    // alarm. True when the early alarm opens the way to an entry.
    bool Alarms() {
        const uint8_t* turn = m1_->valueTurn;
        const uint8_t* trend = m1_->trendState;
        const int i = i_;
        // Slope change: a confirmed value turn while flat. The threshold variant
        // also lets it through a raised exit alarm once the trend state changed
        // between i-3 and i-2, and then clears the exit alarm.
        const bool exitReleased = kind_.threshold && sig_->exitAlarm && i >= 3 && trend[i - 3] != trend[i - 2];
        if (!inPosition_ && (!sig_->exitAlarm || exitReleased) && kind_.completed && trend[i - 2] != 0 &&
            turn[i - 1] != 0 && trend[i - 2] != turn[i - 1] && !sig_->slopeChangePending) {
            Raise(kAlarmSlopeChange, bar_->open[i]);
            sig_->compressActive = 0;
            if (exitReleased) sig_->exitAlarm = 0;
        }
        // Pending ends once the trend state held on three bars.
        if (sig_->slopeChangePending && trend[i - 2] == trend[i - 1] && trend[i - 1] == trend[i]) {
            sig_->slopeChangePending = 0;
            sig_->earlyAlarm = 0;
        }
        if (kind_.threshold) {
            ThresholdMove();
        } else {
            Compress();
        }
        return Early();
    }

    // Threshold trend move: while flat, the value moves beyond the spread
    // threshold in the direction of the daily trend of the bar's day. It is
    // raised once until an alarm that clears its block.
    void ThresholdMove() {
        if (inPosition_ || sig_->code7Block || m2_ == nullptr) return;
        const double T = static_cast<double>(engine_.settings.spreadThreshold);
        const double dV = m1_->value[i_] - m1_->value[i_ - 1];
        const uint8_t daily = ModelTrendStateByDate(m1_, m2_, i_);
        if ((dV > T && daily == kTurnUp) || (dV < -T && daily == kTurnDown)) {
            Raise(kAlarmThresholdMove, bar_->close[i_]);
            sig_->code7Block = 1;
        }
    }

    // Compress: the value moving more than the band per bar in a position. Only
    // the live step lets the band clear it.
    void Compress() {
        const double dV = m1_->value[i_] - m1_->value[i_ - 1];
        if (!sig_->compressActive && inPosition_ && (dV > kCompressBand || dV < -kCompressBand)) {
            sig_->compressActive = 1;
            m1_->compress[i_] = 1;
        } else if (kind_.live && sig_->compressActive && dV > -kCompressBand && dV < kCompressBand) {
            sig_->compressActive = 0;
            m1_->compress[i_] = 0;
        }
    }

    // Early: the bar the model already holds turns against the trend. The model
    // holds the bar once it has its time and an advance or decline value of its
    // own; right after a roll it has the time but only the bar before's inputs.
    bool Early() {
        const uint8_t* turn = m1_->valueTurn;
        const uint8_t* trend = m1_->trendState;
        const int i = i_;
        const bool modelHoldsBar =
            bar_->hour[i] == m1_->hour[i] && bar_->minute[i] == m1_->minute[i] && m1_->ownInput[i] != 0;
        if (!(modelHoldsBar && !sig_->exitAlarm &&
              trend[i - 1] != 0 && turn[i] != 0 && trend[i - 1] != turn[i] && !sig_->earlyAlarm &&
              !sig_->slopeChangePending))
            return false;
        Raise(kAlarmEarly, bar_->close[i]);
        if (inPosition_ && !kind_.threshold) {
            ExitAt(bar_, sig_, i);
            SetPosition(kFlat);
            sig_->compressActive = 0;
        }
        return true;
    }

    // Entry while flat, in the direction of the last value change; the
    // threshold variant wants a change beyond the spread threshold that model 1
    // and the daily model agreed on.
    void Entry() {
        const uint8_t* trend = m1_->trendState;
        const double* V = m1_->value;
        const int i = i_;
        if (inPosition_ || !kind_.completed || sig_->earlyAlarm) return;
        if (trend[i - 1] == trend[i - 2]) sig_->exitAlarm = 0;
        const double d = V[i - 1] - V[i - 2];
        const double band = kind_.threshold ? static_cast<double>(engine_.settings.spreadThreshold) : 0.0;
        uint8_t side = d > band ? kLong : (d < -band ? kShort : kFlat);
        if (kind_.threshold && m1_->agreement[i - 1] == 0) side = kFlat;
        if (side == kFlat) return;
        sig_->signal[i] = side;
        sig_->entryPrice[i] = bar_->open[i];
        RecordEntryTime(bar_, sig_, i);
        SetPosition(side);
        if (raise_ && !sig_->entryAlarm) Raise(kAlarmEnter, sig_->entryPrice[i]);
    }

    BarRecord* bar_;
    ModelRecord* m1_;
    ModelRecord* m2_;
    SignalRecord* sig_;
    const int i_;
    const uint8_t raise_;
    const StepKind& kind_;
    uint8_t& position_;
    SignalEngine& engine_;
    bool inPosition_;
};

void SignalStep(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, int i, uint8_t raise,
                const StepKind& kind, uint8_t& position, SignalEngine& engine) {
    SignalStepAt(bar, m1, m2, sig, i, raise, kind, position, engine).Run();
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
    engine.out.ShowPosition(sig->position);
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
