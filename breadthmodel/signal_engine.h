// Signal engine: a stop-and-reverse position in the main symbol driven by model
// 1's value turns, with slope-change, early, entry and exit alarms and a compress
// state. The live step looks at the newest bar; the back replay walks the history.
#pragma once

#include <cstdint>

#include "breadth_records.h"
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
    EngineSettings settings;
    LineSink* dataWindow = nullptr;  // CMD_ADD_LINE to the data window
    AlertSound* sound = nullptr;
    ArmTimerFn armTimer;          // re-arms the main window's alert-stop timer
    ShowPositionFn showPosition;  // CMD_SHOW_POSITION to the data window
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
