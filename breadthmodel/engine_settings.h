// Settings that the breadth model, the cross-slope solver, the signal engine and
// the alarms read. The main window copies them from the settings file and the
// model-settings dialog; the functions clamp what they index or divide with.
#pragma once

#include <cstdint>

// First bar of the model: program-wide, no setting changes it.
constexpr int kFirstModelBar = 39;

// Swing-marker widths of the indicators.
constexpr int kMarkerWidthA = 10;
constexpr int kMarkerWidthB = 5;

// Signal modes: the alarm texts and the value-dot colouring follow them.
constexpr uint8_t kSlopeChangeMode = 0;  // "Slope Change"
constexpr uint8_t kThresholdMode = 1;    // "SPY 75"

// Cross-slope window edit ranges.
constexpr int kCrossUpperMin = 0;
constexpr int kCrossUpperMax = 5000;
constexpr int kCrossLowerMin = -5000;
constexpr int kCrossLowerMax = 0;

struct EngineSettings {
    // Model factors: single precision, widened to double where they are used.
    float fastFactor = 0.1f;
    float slowFactor = 0.05f;
    float largeSlopeFactor = 1.5f;  // k
    int32_t spreadThreshold = 75;   // T, "Spread Required"
    // Cross-slope windows, [0] model 1 and [1] model 2.
    int32_t crossUpper[2] = {75, 75};
    int32_t crossLower[2] = {-75, -75};
    // SCP grade limits of the early alarms.
    int32_t scpVeryLowLimit = 200;
    int32_t scpLowLimit = 500;
    int32_t scpHighLimit = 800;
    // Moving-average period of the indicators.
    int32_t movingAveragePeriod = 50;
};
