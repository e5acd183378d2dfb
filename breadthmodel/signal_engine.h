// Signal engine: a stop-and-reverse position in the main symbol driven by model
// 1's value turns, with slope-change, early, entry and exit alarms and a compress
// state. The live step looks at the newest bar; the back replay walks the history.
#pragma once

#include <cstdint>

#include "breadth_records.h"
#include "deferred_outputs.h"
#include "engine_settings.h"
#include "line_output.h"

constexpr uint8_t kNoReportedPosition = 3;

// Alarm codes.
constexpr uint8_t kAlarmSlopeChange = 1;
constexpr uint8_t kAlarmSpread = 2;
constexpr uint8_t kAlarmCompress = 3;
constexpr uint8_t kAlarmEnter = 4;
constexpr uint8_t kAlarmExit = 5;
constexpr uint8_t kAlarmEarly = 6;
constexpr uint8_t kAlarmThresholdMove = 7;

// Literal compress band of the engine (not the spread threshold).
constexpr double kCompressBand = 75.0;

// Program-wide engine state, the settings it and the alarms read, and where their
// lines, sounds and notices go.
struct SignalEngine {
    uint8_t completedBar = 0;    // set while the main window handles a new bar
    uint8_t backSignalsRan = 0;  // set after the first back replay; never cleared
    uint8_t signalMode = kThresholdMode;
    uint8_t lastReportedPosition = kNoReportedPosition;
    uint8_t lastReportedThresholdPosition = kNoReportedPosition;  // the threshold variant's own
    EngineSettings settings;
    // Lines to the data window, alert sounds, the alert-stop timer and the
    // position notice; the main window runs each step through out.Run.
    DeferredOutputs out;
};

// The records the engine reads must share one capacity with at least 3 bars;
// otherwise the step and the replay do nothing.
bool SignalRecordsAligned(const BarRecord* bar, const ModelRecord* m1, const SignalRecord* sig);

// After the back replay has run once: one live step with alarms, then the
// position notice.
void StepLiveSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, SignalEngine& engine);
// One live step on the newest bar.
void RunLiveSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                    SignalEngine& engine);
// Replay from bar 30 (fromBar30) or N/2 to the newest bar.
void GenerateBackSignals(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                         uint8_t fromBar30, SignalEngine& engine);

// The threshold variant of both, on the same steps with these differences:
// an entry needs a value change beyond the spread threshold T and model 1's
// agreement flag on the bar before; no compress step; while flat, a value move
// beyond T in the direction of the daily trend of the bar's day raises code 7
// once until an alarm clears its block; a raised exit alarm lets the slope
// change through (and is cleared) when the trend state changed between i-3
// and i-2; the early alarm closes no position; the live step announces every
// change of its own last reported position, flat as "Last RT Trade = NEUTRAL".
void RunLiveSignalsThreshold(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                             SignalEngine& engine);
void GenerateBackSignalsThreshold(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                                  uint8_t fromBar30, SignalEngine& engine);
// The main window's command 1093: the threshold variant in threshold mode,
// the slope-change replay otherwise.
void GenerateBackSignalsOfMode(BarRecord* bar, ModelRecord* m1, ModelRecord* m2, SignalRecord* sig, uint8_t raise,
                               uint8_t fromBar30, SignalEngine& engine);
