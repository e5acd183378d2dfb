// The breadth-model client's settings: the variables with their defaults, the
// byte layout of its SettingsFile ("PVLK_VELTM1.set", 110 fields, 1419 bytes)
// and of its SymbolSettingsFile (the same fields, then the 25 trend-line
// entries), and the ranges that values read from a file are held to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine_settings.h"

// Colour value 0x00BBGGRR from red, green, blue.
constexpr uint32_t BreadthRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr size_t kBreadthSettingsFileBytes = 1419;
constexpr size_t kBreadthSymbolSettingsFileBytes = 4019;  // the settings, then 25 x 104 trend-line bytes
constexpr size_t kBreadthJpegFolderChars = 1064;

// The model selector: which model (and bar record) the chart shows.
constexpr int32_t kShowPrimary = 4001;    // model 1 with BarRecord 0, the working interval
constexpr int32_t kShowSecondary = 4002;  // model 2 with BarRecord 1, daily

// Ranges of the dialogs that edit the settings, applied to values read from a
// file. Bars held has the records' bounds (breadth_records.h).
constexpr int32_t kBreadthMinBarsShown = 25;
constexpr int32_t kBreadthMaxPenStyle = 2;  // 0 solid, 1 dash, 2 dot
constexpr int32_t kBreadthMinFontSize = 8;
constexpr int32_t kBreadthMinPenWidth = 1;
constexpr int32_t kSpreadRequiredMin = 10;  // "Spread Required:" and "Compress Required:"
constexpr int32_t kSpreadRequiredMax = 1000;
constexpr int32_t kColoringLimitMin = 10;  // the two colouring thresholds
constexpr int32_t kColoringLimitMax = 10000;
constexpr int32_t kScpLimitMin = 10;  // the three SCP grade thresholds
constexpr int32_t kScpLimitMax = 20000;
constexpr int32_t kLegendOffsetMax = 3000;
constexpr int32_t kAutoLimitAmountMax = 10000;
constexpr int32_t kBreadthMinBins = 2;  // fixed bins divide by the count minus 1
constexpr int32_t kBreadthMaxFixedBins = 1001;
constexpr int32_t kBreadthMinSegments = 11;  // segments 10 .. 1000, stored plus 1
constexpr int32_t kBreadthMaxSegments = 1001;

// One variable per SettingsFile field, in file order; the comment gives the
// field number. Fields marked not used pass through a file unchanged.
struct BreadthSettings {
    int32_t barsShown = 120;                                   // 1
    uint8_t gridOn = 0;                                        // 2
    uint8_t fastGridOn = 0;                                    // 3 "VELTR Fast Grid"
    uint8_t slowGridOn = 0;                                    // 4 "VELTR Slow Grid"
    uint8_t volumePaneOn = 0;                                  // 5 "Volume &On"
    uint8_t separatorsOn = 1;                                  // 6
    uint32_t graphBackColor = BreadthRgb(0, 0, 0);             // 7
    uint32_t stripBackColor = BreadthRgb(0, 0, 0);             // 8
    uint32_t stripFieldBackColor = BreadthRgb(68, 68, 68);     // 9
    uint32_t stripFieldTextColor = BreadthRgb(255, 255, 0);    // 10
    uint32_t unusedColor11 = BreadthRgb(127, 0, 0);            // 11, not drawn
    uint32_t stripLabelTextColor = BreadthRgb(255, 255, 255);  // 12
    uint32_t priceBarColor = BreadthRgb(0, 140, 216);          // 13
    uint32_t priceCloseColor = BreadthRgb(255, 255, 255);      // 14
    uint32_t unusedColor15 = BreadthRgb(255, 255, 255);        // 15, not drawn
    uint32_t volumeColor = BreadthRgb(0, 128, 0);              // 16
    uint32_t timeTextColor = BreadthRgb(255, 255, 255);        // 17
    uint32_t gridColor = BreadthRgb(255, 255, 255);            // 18
    uint32_t legendTextColor = BreadthRgb(255, 255, 255);      // 19
    uint32_t separatorColor = BreadthRgb(128, 128, 128);       // 20
    uint32_t crosshairColor = BreadthRgb(255, 255, 255);       // 21
    uint32_t trendlineColor = BreadthRgb(255, 255, 255);       // 22
    float priceScaler = 0.85f;                                 // 23
    float volumeScaler = 0.25f;                                // 24
    uint32_t priceAverageColor = BreadthRgb(255, 0, 0);        // 25
    uint32_t sigThresUpColor = BreadthRgb(18, 158, 8);         // 26
    uint32_t sigThresDownColor = BreadthRgb(180, 34, 38);      // 27
    uint32_t overlayLine2Color = BreadthRgb(192, 192, 192);    // 28, no dialog button
    uint32_t fastOutlineColor = BreadthRgb(252, 126, 70);      // 29
    uint32_t fastLineColor = BreadthRgb(255, 255, 0);          // 30
    uint32_t fastFillColor = BreadthRgb(2, 0, 62);             // 31
    uint32_t fastGridColor = BreadthRgb(220, 100, 0);          // 32
    uint32_t slowOutlineColor = BreadthRgb(0, 76, 4);          // 33
    uint32_t slowLineColor = BreadthRgb(20, 80, 16);           // 34
    uint32_t slowFillColor = BreadthRgb(0, 255, 0);            // 35
    uint32_t slowGridColor = BreadthRgb(30, 62, 32);           // 36
    uint32_t fastSignalColor = BreadthRgb(255, 255, 0);        // 37
    uint32_t slowSignalColor = BreadthRgb(255, 255, 255);      // 38
    int32_t penStyle = 2;                                      // 39: 0 solid, 1 dash, 2 dot
    uint32_t unusedColor40 = BreadthRgb(0, 255, 0);            // 40, not drawn
    uint8_t unusedField41[4] = {0x00, 0x00, 0x00, 0x40};       // 41, the f32 2.0, kept as read
    int32_t modelSelector = kShowPrimary;                      // 42
    // 43 reserved
    uint32_t unusedColor44 = BreadthRgb(0, 255, 0);  // 44, not drawn
    int32_t workingInterval = 30;                    // 45: minutes
    // 46 reserved
    uint8_t slopeLineOn = 1;  // 47 "Slo&pe"
    uint8_t valueLineOn = 1;  // 48 "&Veltrane"
    // 49, 50 reserved
    uint8_t unusedFlag51 = 1;                           // 51
    uint32_t marker1Color = BreadthRgb(255, 255, 255);  // 52 "Top/Bottom 1:"
    uint32_t marker2Color = BreadthRgb(255, 255, 255);  // 53 "Top/Bottom 2:"
    uint8_t level1MarkersOn = 1;                        // 54
    uint8_t level2MarkersOn = 1;                        // 55
    // 56 reserved
    int32_t movingAveragePeriod = 50;  // 57
    int32_t unusedInt58 = 5;           // 58
    int32_t unusedInt59 = 3;           // 59
    int32_t unusedInt60 = 3;           // 60
    uint8_t chartDisplayFlag = 1;      // 61: gates the newest-volume redraw
    // 62 reserved
    int32_t barsHeld = 2500;                                 // 63
    uint32_t spreadSignalColor = BreadthRgb(255, 255, 255);  // 64
    uint8_t unusedFlag65 = 1;                                // 65
    // 66 to 74: the model panes' state colours (no dialog buttons).
    uint32_t compressLongColor = BreadthRgb(0, 255, 0);       // 66
    uint32_t risingColor = BreadthRgb(0, 255, 0);             // 67
    uint32_t unusedUpColor68 = BreadthRgb(0, 255, 0);         // 68, not drawn
    uint32_t compressShortColor = BreadthRgb(255, 0, 0);      // 69
    uint32_t fallingColor = BreadthRgb(255, 0, 0);            // 70
    uint32_t unusedDownColor71 = BreadthRgb(255, 0, 0);       // 71, not drawn
    uint32_t compressFlatColor = BreadthRgb(0, 0, 128);       // 72
    uint32_t flatColor = BreadthRgb(0, 0, 128);               // 73
    uint32_t unusedStateColor74 = BreadthRgb(0, 0, 255);      // 74, not drawn
    int32_t spreadRequired = 75;                              // 75: T
    int32_t compressRequired = 20;                            // 76: stored only
    uint8_t spreadColorsOn = 1;                               // 77
    uint8_t outOnCompress = 0;                                // 78
    uint8_t signalMode = kThresholdMode;                      // 79
    int32_t crossUpper1 = 75;                                 // 80: cross-slope window of model 1
    int32_t crossLower1 = -75;                                // 81
    int32_t crossUpper2 = 75;                                 // 82: of model 2
    int32_t crossLower2 = -75;                                // 83
    uint8_t autoJpegOn = 0;                                   // 84
    char jpegFolder[kBreadthJpegFolderChars] = {};            // 85: empty means the current folder
    int32_t weightUpLimit = 1200;                             // 86: colouring thresholds of W
    int32_t weightDownLimit = 1200;                           // 87: used as -1200
    int32_t scpVeryHigh = 800;                                // 88
    int32_t scpHigh = 500;                                    // 89
    int32_t scpLow = 200;                                     // 90
    int32_t overlayLine2FirstBar = 25;                        // 91
    uint8_t overlayLine2On = 1;                               // 92
    uint32_t volumeOnPriceColor = BreadthRgb(158, 158, 156);  // 93
    uint8_t volumeOnPriceOn = 1;                              // 94
    int32_t volumeOnPriceBins = 101;                          // 95: bins in use
    uint8_t absolutePricing = 1;                              // 96
    int32_t volumeOnPriceSegments = 101;                      // 97: segments plus 1
    uint8_t newLegend = 1;                                    // 98
    int32_t barWidth = 2;                                     // 99
    int32_t volumeWidth = 1;                                  // 100
    int32_t autoJpegMinutes = 1;                              // 101: 1, 5 or 15
    // 102 reserved
    uint32_t dataBoxBackColor = BreadthRgb(50, 50, 50);     // 103
    uint32_t dataBoxForeColor = BreadthRgb(255, 255, 255);  // 104
    uint32_t dataBoxTextColor = BreadthRgb(255, 255, 255);  // 105
    int32_t dataBoxFontSize = 15;                           // 106
    uint8_t dataBoxFlat = 0;                                // 107
    int32_t legendX = 0;                                    // 108
    int32_t legendY = 0;                                    // 109
    int32_t autoLimitAmount = 100;                          // 110

    // Memory only, not in the files.
    int32_t axisFontHeight = 14;  // COLORDIALOG "Font Size"
    // The model factors, which MCLNDIALOG keeps for its Cancel (no control edits them).
    float fastFactor = 0.1f;
    float slowFactor = 0.05f;
    float largeSlopeFactor = 1.5f;
};

// Byte images. The encoders write exactly kBreadthSettingsFileBytes and
// kBreadthSymbolSettingsFileBytes bytes; the symbol file's trend-line bytes
// (2600 from offset 1419) come from `trendlines`.
void EncodeBreadthSettingsFile(const BreadthSettings& s, uint8_t* out);
void EncodeBreadthSymbolSettingsFile(const BreadthSettings& s, const uint8_t* trendlines, uint8_t* out);
// Take the fields that the data (a file of `size` bytes) holds whole; the
// others keep their values. No range checks here (ClampBreadthSettings).
void DecodeBreadthSettingsFile(const uint8_t* data, size_t size, BreadthSettings* s);

// The field layouts, for the shared file functions (settings_io.h). The
// symbol file's table ends in one extern range: the trend-line entries.
struct FieldTable;
FieldTable BreadthSettingsFields();
FieldTable BreadthSymbolSettingsFields();

// Holds the settings to what the dialogs and the drawing accept, so that
// nothing sizes records, indexes or divides with a value from an edited or
// damaged file:
// - bars held to the records' bounds, bars shown 25 .. bars held;
// - the working interval to the intervals of the data road (the daily model
//   is shown by the model selector, never by a working interval of 1000),
//   the model selector to 4001 or 4002 (any other value shows the daily
//   model, as at start-up);
// - moving-average period 1 .. bars held, pen style 0 .. 2, bar and volume
//   widths 1 .. bars held, data-box font size 8 .. bars held;
// - the model settings to their dialog ranges (spread and compress required
//   10 .. 1000, colouring thresholds 10 .. 10000, SCP thresholds 10 ..
//   20000, cross-slope windows 0 .. 5000 and -5000 .. 0), the auto-limit
//   amount 0 .. 10000, legend offsets 0 .. 3000;
// - bins in use at least 2, segments 11 .. 1001, automatic JPEG minutes 1, 5
//   or 15, the signal mode and every on/off flag 0 or 1, the scalers 0 .. 1
//   (a NaN becomes the default), the JPEG folder NUL-terminated.
void ClampBreadthSettings(BreadthSettings* s);

// The model and signal settings the engine reads from the settings file: the
// spread required, both cross-slope windows, the three SCP limits and the
// moving-average period. The model factors (not stored) stay as they are.
void ApplyStoredEngineSettings(const BreadthSettings& s, EngineSettings* e);

// The settings the model passes, the signal engine and the alarms read, as the
// main window hands them to the feed (SetFeedModelSettings) and the engine
// after a settings dialog: the spread threshold, the SCP grade limits and the
// model factors; the rest of `engine` stays as it is.
void CopyModelSettings(const BreadthSettings& s, EngineSettings* engine);
