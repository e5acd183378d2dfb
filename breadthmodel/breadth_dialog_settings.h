// The settings of the breadth-model client that its settings dialogs edit and
// its palette is made from, with their defaults; the comment gives the field
// number in the SettingsFile ("PVLK_VELTM1.set"), or says that the value is
// kept in memory only. The settings file itself (its codec, the fields no
// dialog edits) is built apart; its struct is meant to take these members.
#pragma once

#include <cstdint>

#include "colour.h"
#include "engine_settings.h"

struct BreadthDialogSettings {
    int32_t barsShown = 120;                            // 1 (DAYDIALOG)
    uint32_t graphBackColor = Rgb(0, 0, 0);             // 7
    uint32_t stripBackColor = Rgb(0, 0, 0);             // 8
    uint32_t stripFieldBackColor = Rgb(68, 68, 68);     // 9
    uint32_t stripFieldTextColor = Rgb(255, 255, 0);    // 10
    uint32_t unusedColor11 = Rgb(127, 0, 0);            // 11, not drawn
    uint32_t stripLabelTextColor = Rgb(255, 255, 255);  // 12
    uint32_t priceBarColor = Rgb(0, 140, 216);          // 13
    uint32_t priceCloseColor = Rgb(255, 255, 255);      // 14
    uint32_t unusedColor15 = Rgb(255, 255, 255);        // 15, not drawn
    uint32_t volumeColor = Rgb(0, 128, 0);              // 16
    uint32_t timeTextColor = Rgb(255, 255, 255);        // 17
    uint32_t gridColor = Rgb(255, 255, 255);            // 18
    uint32_t legendTextColor = Rgb(255, 255, 255);      // 19
    uint32_t separatorColor = Rgb(128, 128, 128);       // 20
    uint32_t crosshairColor = Rgb(255, 255, 255);       // 21
    uint32_t trendlineColor = Rgb(255, 255, 255);       // 22
    uint32_t priceAverageColor = Rgb(255, 0, 0);        // 25
    uint32_t sigThresUpColor = Rgb(18, 158, 8);         // 26
    uint32_t sigThresDownColor = Rgb(180, 34, 38);      // 27
    uint32_t priceLineColor = Rgb(192, 192, 192);       // 28, no dialog button
    uint32_t fastOutlineColor = Rgb(252, 126, 70);      // 29
    uint32_t fastLineColor = Rgb(255, 255, 0);          // 30
    uint32_t fastFillColor = Rgb(2, 0, 62);             // 31
    uint32_t fastGridColor = Rgb(220, 100, 0);          // 32
    uint32_t slowOutlineColor = Rgb(0, 76, 4);          // 33
    uint32_t slowLineColor = Rgb(20, 80, 16);           // 34
    uint32_t slowFillColor = Rgb(0, 255, 0);            // 35
    uint32_t slowGridColor = Rgb(30, 62, 32);           // 36
    uint32_t fastSignalColor = Rgb(255, 255, 0);        // 37
    uint32_t slowSignalColor = Rgb(255, 255, 255);      // 38
    int32_t penStyle = 2;                               // 39: 0 solid, 1 dash, 2 dot
    uint32_t unusedColor40 = Rgb(0, 255, 0);            // 40, not drawn
    uint32_t unusedColor44 = Rgb(0, 255, 0);            // 44, not drawn
    uint32_t topBottom1Color = Rgb(255, 255, 255);      // 52
    uint32_t topBottom2Color = Rgb(255, 255, 255);      // 53
    int32_t barsHeld = 2500;                            // 63
    uint32_t spreadSignalColor = Rgb(255, 255, 255);    // 64
    uint32_t stateUp1Color = Rgb(0, 255, 0);            // 66, model-pane state colours
    uint32_t stateUp2Color = Rgb(0, 255, 0);            // 67
    uint32_t stateUp3Color = Rgb(0, 255, 0);            // 68, not drawn
    uint32_t stateDown1Color = Rgb(255, 0, 0);          // 69
    uint32_t stateDown2Color = Rgb(255, 0, 0);          // 70
    uint32_t stateDown3Color = Rgb(255, 0, 0);          // 71, not drawn
    uint32_t stateOther1Color = Rgb(0, 0, 128);         // 72
    uint32_t stateOther2Color = Rgb(0, 0, 128);         // 73
    uint32_t stateOther3Color = Rgb(0, 0, 255);         // 74, not drawn
    int32_t spreadRequired = 75;                        // 75 (MCLNDIALOG), the spread threshold T
    int32_t compressRequired = 20;                      // 76 (MCLNDIALOG), stored only
    int32_t posColourThreshold = 1200;                  // 86 (MCLNDIALOG)
    int32_t negColourThreshold = 1200;                  // 87 (MCLNDIALOG)
    int32_t scpVeryHighThreshold = 800;                 // 88 (MCLNDIALOG)
    int32_t scpHighThreshold = 500;                     // 89 (MCLNDIALOG)
    int32_t scpLowThreshold = 200;                      // 90 (MCLNDIALOG)
    uint32_t volumeOnPriceColor = Rgb(158, 158, 156);   // 93
    int32_t volumeOnPriceBins = 101;                    // 95
    uint8_t absolutePricing = 1;                        // 96 (SYSTEMSETDIALOG)
    int32_t volumeOnPriceSegments = 101;                // 97 (SYSTEMSETDIALOG): segments plus 1
    int32_t barWidth = 2;                               // 99 (COLORDIALOG "Bar Width")
    int32_t volumeWidth = 1;                            // 100 (COLORDIALOG "Volume Width")
    uint32_t dataBoxBackColor = Rgb(50, 50, 50);        // 103
    uint32_t dataBoxForeColor = Rgb(255, 255, 255);     // 104
    uint32_t dataBoxTextColor = Rgb(255, 255, 255);     // 105
    int32_t dataBoxFontSize = 15;                       // 106
    uint8_t dataBoxFlat = 0;                            // 107
    int32_t legendOffsetX = 0;                          // 108 (LEGENDPOSITION)
    int32_t legendOffsetY = 0;                          // 109 (LEGENDPOSITION)
    // Memory only.
    int32_t axisFontHeight = 14;  // COLORDIALOG "Font Size"
    // The model factors, which MCLNDIALOG keeps for its Cancel (no control edits them).
    float fastFactor = 0.1f;
    float slowFactor = 0.05f;
    float largeSlopeFactor = 1.5f;
};

// The settings the model passes, the signal engine and the alarms read, as the
// main window hands them to the feed (SetFeedModelSettings) and the engine:
// the spread threshold, the SCP grade limits and the model factors; the rest
// of `engine` stays as it is.
void CopyModelSettings(const BreadthDialogSettings& s, EngineSettings* engine);
