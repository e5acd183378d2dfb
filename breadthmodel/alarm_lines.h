// Alarm lines and sounds of the signal engine: the alarm state bytes each code
// sets and clears, the line for the data window by signal mode, the SCP grade of
// the early alarms, and the alert sound with its 30-second stop.
#pragma once

#include <cstdint>

#include "breadth_records.h"
#include "line_output.h"
#include "signal_engine.h"

// Live alarm on the newest bar: flags, line, sound.
void RaiseLiveAlarm(uint8_t code, SignalRecord* sig, const BarRecord* bar, const ModelRecord* m1, const ModelRecord* m2,
                    double price, SignalEngine& engine);
// Replay alarm at bar i: flags; the line only when show is set; never a sound.
void RaiseBackAlarm(uint8_t code, SignalRecord* sig, const BarRecord* bar, const ModelRecord* m1, const ModelRecord* m2,
                    double price, int i, uint8_t show, SignalEngine& engine);

// "SCP: VeryLow" .. "SCP: VeryHigh" for the weight of model 1's bar i.
const char* ScpGradeText(const ModelRecord* m1, int i, const EngineSettings& s);

// Kind 0 stops the sound, 1 to 5 play their wave file looping; every call, any
// kind, re-arms the alert-stop timer.
void PlayAlertSound(int kind, BreadthOutputs& out);
