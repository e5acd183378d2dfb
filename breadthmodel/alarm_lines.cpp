/*
 * Turns signal-engine alarm codes into alarm state, data-window lines and alert sounds.
 * RaiseLiveAlarm and RaiseBackAlarm both set the alarm bytes through ApplyAlarmFlags first. Each
 * then uses the signal mode to decide which codes produce a line. Every line carries a date and
 * time from the main symbol's bar record, the price and, for signal lines, model 1's rounded
 * weight and slope. All lines go to the engine's first line list. Only the live path plays a
 * sound, through PlayAlertSound. The back path writes a line only when its show byte is set.
 */
#include "alarm_lines.h"

#include <cmath>
#include <cstdio>

#include "cross_slope.h"

namespace {

// Every alert plays its wave file on a loop; the timer armed in PlayAlertSound is what ends it.
constexpr unsigned kAlertSoundFlags = kWaveFileSoundFlags | kSoundLoop;

// The alarm state bytes that raising a code sets and clears, whatever the mode.
void ApplyAlarmFlags(uint8_t code, SignalRecord* sig) {
    // A slope change clears the entry, early and code7Block bytes. Enter and exit clear every
    // alarm byte and leave exactly one of entryAlarm and exitAlarm set. Codes with no case change
    // nothing, although both callers already drop codes outside the alarm range.
    switch (code) {
    case kAlarmSlopeChange:
        sig->slopeChangePending = 1;
        sig->entryAlarm = 0;
        sig->earlyAlarm = 0;
        sig->code7Block = 0;
        break;
    case kAlarmSpread:
        sig->spreadAlarm = 1;
        break;
    case kAlarmCompress:
        sig->compressAlarm = 1;
        break;
    case kAlarmEnter:
    case kAlarmExit:
        sig->slopeChangePending = 0;
        sig->spreadAlarm = 0;
        sig->compressAlarm = 0;
        sig->entryAlarm = code == kAlarmEnter ? 1 : 0;
        sig->exitAlarm = code == kAlarmExit ? 1 : 0;
        sig->earlyAlarm = 0;
        sig->code7Block = 0;
        break;
    case kAlarmEarly:
        sig->earlyAlarm = 1;
        break;
    default:
        break;
    }
}

// Both buffers are written with snprintf, so any overlong text is cut at 63 characters and still
// ends in a terminator.
struct Texts {
    char weight[64];
    char slope[64];
};

// A value as "%0.0f" shows it, without the sign of a negative that rounds to
// zero ("Slope: -0"): nearbyint rounds as the format does, and adding 0.0
// turns -0.0 into 0.0.
double WholeForText(double v) { return std::nearbyint(v) + 0.0; }

// The weight is the inputA minus inputB difference of bar b, so one bar supplies both numbers of a
// line.
Texts WeightAndSlopeTexts(const ModelRecord* m1, int b) {
    Texts t;
    std::snprintf(t.weight, sizeof t.weight, "Sig Weight: %0.0f ", WholeForText(m1->inputA[b] - m1->inputB[b]));
    std::snprintf(t.slope, sizeof t.slope, "Slope: %0.0f ", WholeForText(m1->slope[b]));
    return t;
}

// The sign of the model value's change between two bars names the change; an exact zero gives the
// neutral text.
const char* SlopeChangeText(double change) {
    if (change > 0.0) return "POS SLOPE CHANGE";
    if (change < 0.0) return "NEG SLOPE CHANGE";
    return "SLOPE CHANGE";
}

// The early text names the change that runs against the position held: long gives NEG and short
// gives POS.
const char* EarlySlopeText(uint8_t position) {
    if (position == kLong) return "EARLY NEG SLOPE CHG";
    if (position == kShort) return "EARLY POS SLOPE CHG";
    return "EARLY SLOPE CHG";
}

const char* EarlyEnterText(double slope) {
    if (slope > 0.0) return "EARLY ENTER LONG";
    if (slope < 0.0) return "EARLY ENTER SHORT";
    return "EARLY SPREAD ALARM";
}

// Where the numbers of a line come from: the date of one bar of the main symbol's
// record and the hour and minute of another (the same or the bar before).
struct Stamp {
    int dateBar;
    int timeBar;
};

// Every alarm line, live or replayed, goes to LineList::kFirst.
void SendLine(SignalEngine& engine, const LineBuffer& line) {
    engine.out.AddLine(LineList::kFirst, line.text);
}

// Slope-change and entry lines; with a grade, the early-alarm layout.
void SendSignalLine(SignalEngine& engine, const BarRecord* bar, Stamp at, const char* text, double price,
                    const Texts& t, const char* grade) {
    LineBuffer line;
    // With no grade the line has five fields; a grade is added as a sixth, tab-separated field.
    if (grade == nullptr) {
        FormatLine(&line, "%02d-%02d-%04d  %02d:%02d\t%s\t%0.2f  %s\t%s", bar->month[at.dateBar], bar->day[at.dateBar],
                   bar->year[at.dateBar], bar->hour[at.timeBar], bar->minute[at.timeBar], text, price, t.weight,
                   t.slope);
    } else {
        FormatLine(&line, "%02d-%02d-%04d  %02d:%02d\t%s\t%0.2f  %s\t%s\t%s", bar->month[at.dateBar],
                   bar->day[at.dateBar], bar->year[at.dateBar], bar->hour[at.timeBar], bar->minute[at.timeBar], text,
                   price, t.weight, t.slope, grade);
    }
    SendLine(engine, line);
}

// Spread and compress lines: the price only.
void SendPriceLine(SignalEngine& engine, const BarRecord* bar, Stamp at, const char* text, double price) {
    LineBuffer line;
    FormatLine(&line, "%02d-%02d-%04d  %02d:%02d\t%s\t%0.2f", bar->month[at.dateBar], bar->day[at.dateBar],
               bar->year[at.dateBar], bar->hour[at.timeBar], bar->minute[at.timeBar], text, price);
    SendLine(engine, line);
}

// Any mode other than kSlopeChangeMode counts as threshold mode.
bool IsThreshold(const SignalEngine& engine) { return engine.signalMode != kSlopeChangeMode; }

}  // namespace

// The distance between the slope-cross weight and the current weight is tested against three
// rising limits, in that order. Each limit is narrowed to float first, matching the precision of
// the two float inputs. For example, a cross weight of 1200 and a weight of 1190 give a distance
// of 10; a very-low limit of 10 fails because the test is strict, so the low limit is tried next.
const char* ScpGradeText(const ModelRecord* m1, int i, const EngineSettings& s) {
    float scp = FindSlopeCrossWeight(m1, i, s);
    float weight = float(m1->inputA[i] - m1->inputB[i]);
    double distance = std::fabs(double(scp) - double(weight));
    if (distance < double(float(s.scpVeryLowLimit))) return "SCP: VeryLow";
    if (distance < double(float(s.scpLowLimit))) return "SCP: Low";
    if (distance < double(float(s.scpHighLimit))) return "SCP: High";
    return "SCP: VeryHigh";
}

void RaiseLiveAlarm(uint8_t code, SignalRecord* sig, const BarRecord* bar, const ModelRecord* m1, const ModelRecord*,
                    double price, SignalEngine& engine) {
    // Out-of-range codes return before any state changes. Codes in range update the flags even
    // when the checks below stop the line.
    if (code < kAlarmSlopeChange || code > kAlarmEarly) return;
    ApplyAlarmFlags(code, sig);
    const int n = m1->barCount;
    if (n < 2 || bar->barCount != n) return;
    const int newest = n - 1;
    const Texts t = WeightAndSlopeTexts(m1, newest);
    const Stamp newestBar{newest, newest};
    // Slope-change and enter lines show the newest bar's date with the previous bar's time.
    const Stamp dateNewestTimeBefore{newest, newest - 1};
    const bool threshold = IsThreshold(engine);

    int sound = 0;
    switch (code) {
    case kAlarmSlopeChange:
        // Leaving here also skips the sound and the timer, so a slope change in threshold mode
        // changes only the flags.
        if (threshold) return;
        SendSignalLine(engine, bar, dateNewestTimeBefore, SlopeChangeText(m1->value[newest] - m1->value[newest - 1]),
                       price, t, nullptr);
        sound = 1;
        break;
    case kAlarmSpread:
        if (!threshold) return;
        SendPriceLine(engine, bar, newestBar, "SPREAD ALARM", price);
        sound = 2;
        break;
    case kAlarmCompress:
        if (!threshold) return;
        SendPriceLine(engine, bar, newestBar, "COMPRESS ALARM", price);
        sound = 3;
        break;
    case kAlarmEnter:
        if (!threshold) return;
        // An enter with no long or short position yields no line and no sound.
        if (sig->position == kLong) {
            SendSignalLine(engine, bar, dateNewestTimeBefore, "ENTER LONG SIGNAL", price, t, nullptr);
        } else if (sig->position == kShort) {
            SendSignalLine(engine, bar, dateNewestTimeBefore, "ENTER SHORT SIGNAL", price, t, nullptr);
        } else {
            return;
        }
        sound = 4;
        break;
    case kAlarmExit:
        // An exit raised live changes only the flags: it sends no line, plays no sound and arms no
        // timer.
        return;
    case kAlarmEarly: {
        const char* grade = ScpGradeText(m1, newest, engine.settings);
        const char* text = threshold ? EarlyEnterText(m1->slope[newest]) : EarlySlopeText(sig->position);
        SendSignalLine(engine, bar, newestBar, text, price, t, grade);
        // An early alarm plays Alert2 in threshold mode and Alert1 in slope-change mode.
        sound = threshold ? 2 : 1;
        break;
    }
    default:
        return;
    }
    PlayAlertSound(sound, engine.out);
}

void RaiseBackAlarm(uint8_t code, SignalRecord* sig, const BarRecord* bar, const ModelRecord* m1, const ModelRecord*,
                    double price, int i, uint8_t show, SignalEngine& engine) {
    if (code < kAlarmSlopeChange || code > kAlarmEarly) return;
    ApplyAlarmFlags(code, sig);
    // The flags are applied even when show is 0, so a silent replay still builds the same alarm
    // state.
    if (!show) return;
    const int n = m1->barCount;
    // Bar i needs a predecessor because the texts and most stamps use i-1.
    if (i < 1 || i >= n || bar->barCount != n) return;
    // The weight and slope texts come from bar i-1, while the early grade below is taken at bar i.
    const Texts t = WeightAndSlopeTexts(m1, i - 1);
    const Stamp barBefore{i - 1, i - 1};
    const Stamp thisBar{i, i};
    const bool threshold = IsThreshold(engine);

    switch (code) {
    case kAlarmSlopeChange:
        if (!threshold) {
            SendSignalLine(engine, bar, barBefore, SlopeChangeText(m1->value[i] - m1->value[i - 1]), price, t, nullptr);
        }
        break;
    case kAlarmSpread:
        if (threshold) SendPriceLine(engine, bar, barBefore, "SPREAD ALARM", price);
        break;
    case kAlarmCompress:
        // A compress line is stamped at bar i, while a spread line is stamped at bar i-1.
        if (threshold) SendPriceLine(engine, bar, thisBar, "COMPRESS ALARM", price);
        break;
    case kAlarmEnter:
        if (threshold && sig->position == kLong) {
            SendSignalLine(engine, bar, barBefore, "ENTER LONG", price, t, nullptr);
        } else if (threshold && sig->position == kShort) {
            SendSignalLine(engine, bar, barBefore, "ENTER SHORT", price, t, nullptr);
        }
        break;
    case kAlarmExit:
        // The exit names the slope change that closed the position.
        if (!threshold && m1->position[i - 1] == kLong) {
            SendSignalLine(engine, bar, barBefore, "NEG SLOPE CHANGE", price, t, nullptr);
        } else if (!threshold && m1->position[i - 1] == kShort) {
            SendSignalLine(engine, bar, barBefore, "POS SLOPE CHANGE", price, t, nullptr);
        }
        break;
    case kAlarmEarly: {
        const char* grade = ScpGradeText(m1, i, engine.settings);
        if (threshold) {
            SendSignalLine(engine, bar, barBefore, EarlyEnterText(m1->slope[i]), price, t, grade);
        } else {
            SendSignalLine(engine, bar, thisBar, EarlySlopeText(sig->position), price, t, grade);
        }
        break;
    }
    default:
        break;
    }
}

// Kinds 1, 4 and 5 share Alert1.wav. Any other unlisted kind plays nothing.
void PlayAlertSound(int kind, BreadthOutputs& out) {
    switch (kind) {
    case 0:
        out.Stop();
        break;
    case 1:
    case 4:
    case 5:
        out.Play("Alert1.wav", kAlertSoundFlags);
        break;
    case 2:
        out.Play("Alert2.wav", kAlertSoundFlags);
        break;
    case 3:
        out.Play("Alert3.wav", kAlertSoundFlags);
        break;
    default:
        break;
    }
    // Re-arming on every call means each new alarm restarts the full stop period.
    out.ArmTimer(kTimerAlertStop, kAlertStopPeriodMs);
}
