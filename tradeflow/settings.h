// The trade-flow client's display settings: the variables, their defaults, the
// byte layouts of the SettingsFile and the SymbolSettingsFile, and the ranges
// that values read from a file are held to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "colour.h"

constexpr size_t kJpegFolderChars = 1064;
constexpr size_t kSettingsFileBytes = 1310;        // "PVLK_QV.set"
constexpr size_t kSymbolSettingsFileBytes = 1697;  // "SymbolSettings\<symbol>_QV.set"
constexpr size_t kFlatTrendlineTableBytes = 404;   // held inside the SymbolSettingsFile
constexpr size_t kSymbolFlatTableOffset = 1269;

// Ranges that the settings dialogs accept, applied to values read from files.
constexpr int32_t kMinBarsShown = 25;
constexpr int32_t kMaxBarsShown = 2500;
constexpr int32_t kMinBarsHeld = 25;
constexpr int32_t kMaxBarsHeld = 20000;       // the most bars one history block carries
constexpr int32_t kMinVolumeOnPriceBins = 2;  // fixed bins divide by the count minus 1
constexpr int32_t kMaxFixedVolumeOnPriceBins = 1001;
constexpr int32_t kMinSegmentsSetting = 11;  // segments 10 .. 1000, stored plus 1
constexpr int32_t kMaxSegmentsSetting = 1001;
constexpr int32_t kMinDataBoxFontSize = 8;
constexpr double kMaxChartSpikeCutoff = 10000000.0;
constexpr double kMaxBurstSpikeCutoff = 10000.0;
constexpr uint8_t kMinDisplayMode = 1;
constexpr uint8_t kMaxDisplayMode = 5;
constexpr uint8_t kMaxTradeFilter = 2;

// One variable per SettingsFile field, in file order; the comment gives the
// field number. Fields marked not used pass through a file unchanged.
struct TradeflowSettings {
    int32_t barsShown = 400;                            // 1
    uint8_t gridOn = 0;                                 // 2
    uint8_t flowBarsOn = 1;                             // 3
    uint8_t separatorsOn = 1;                           // 4
    uint32_t graphBackColor = Rgb(0, 0, 0);             // 5
    uint32_t stripBackColor = Rgb(0, 0, 0);             // 6
    uint32_t stripFieldBackColor = Rgb(68, 68, 68);     // 7
    uint32_t stripFieldTextColor = Rgb(255, 255, 255);  // 8
    uint32_t unusedColor9 = Rgb(127, 0, 0);             // 9, not drawn
    uint32_t stripLabelTextColor = Rgb(255, 255, 255);  // 10
    uint32_t priceBarColor = Rgb(0, 0, 255);            // 11
    uint32_t priceCloseColor = Rgb(255, 255, 0);        // 12
    uint32_t unusedColor13 = Rgb(255, 255, 255);        // 13, not drawn
    uint32_t volumeColor = Rgb(0, 128, 0);              // 14
    uint32_t timeTextColor = Rgb(255, 255, 255);        // 15
    uint32_t gridColor = Rgb(255, 255, 0);              // 16
    uint32_t legendTextColor = Rgb(0, 255, 255);        // 17
    uint32_t separatorColor = Rgb(128, 128, 128);       // 18
    uint32_t crosshairColor = Rgb(255, 0, 255);         // 19
    uint32_t trendlineColor = Rgb(255, 255, 255);       // 20
    float priceScaler = 0.7f;                           // 21
    float volumeScaler = 0.1f;                          // 22
    uint32_t movingAverageColor = Rgb(0, 255, 0);       // 23
    uint32_t unusedColor24 = Rgb(255, 0, 255);          // 24, not drawn
    uint32_t unusedColor25 = Rgb(255, 255, 0);          // 25, not drawn
    uint32_t unusedColor26 = Rgb(128, 128, 128);        // 26, not drawn
    uint32_t unusedColor27 = Rgb(0, 255, 0);            // 27, not drawn
    // 28 reserved
    uint32_t unusedColor29 = Rgb(0, 255, 0);              // 29, not drawn
    uint8_t unusedField30[4] = {0x00, 0x00, 0x00, 0x40};  // 30, the f32 2.0, kept as read
    int32_t penStyle = 0;                                 // 31: 0 solid, 1 dash, 2 dot
    // 32, 33 reserved
    uint8_t unusedFlag34 = 1;  // 34
    // 35 reserved
    int32_t movingAverageLength = 50;  // 36
    int32_t unusedInt37 = 5;           // 37
    int32_t unusedInt38 = 3;           // 38
    int32_t unusedInt39 = 3;           // 39
    // 40 reserved
    int32_t barsHeld = 2500;                        // 41: bars requested and held
    uint32_t sumbrookLineColor = Rgb(255, 0, 255);  // 42
    uint32_t modeLine2Color = Rgb(255, 255, 0);     // 43
    uint32_t modeLine3Color = Rgb(0, 255, 255);     // 44
    int32_t unusedInt45 = 10;                       // 45
    int32_t unusedInt46 = 21;                       // 46
    uint8_t displayMode = 2;                        // 47: 1 to 5
    uint8_t sumbrookLineOn = 1;                     // 48
    // 49, 50 reserved
    uint8_t flipColors = 0;                     // 51
    uint8_t unusedFlag52 = 0;                   // 52
    char jpegFolder[kJpegFolderChars] = {};     // 53: empty means the current folder
    double chartSpikeCutoff = 50000.0;          // 54
    uint32_t upVolumeColor = Rgb(0, 255, 0);    // 55
    uint32_t downVolumeColor = Rgb(255, 0, 0);  // 56
    // 57, 58 reserved
    uint32_t volumeOnPriceColor = Rgb(182, 182, 182);  // 59
    uint8_t volumeOnPriceOn = 1;                       // 60
    int32_t volumeOnPriceBins = 101;                   // 61: bins in use
    uint8_t absolutePricing = 0;                       // 62
    int32_t volumeOnPriceSegments = 101;               // 63: segments plus 1
    uint8_t tradeFilter = 0;                           // 64: 0 all, 1 algos, 2 dark pool
    uint32_t dataBoxBackColor = Rgb(50, 50, 50);       // 65
    uint32_t dataBoxForeColor = Rgb(255, 255, 255);    // 66
    uint32_t dataBoxTextColor = Rgb(255, 255, 255);    // 67
    int32_t dataBoxFontSize = 15;                      // 68
    uint8_t dataBoxFlat = 0;                           // 69
    uint32_t burstLowColor = Rgb(255, 255, 255);       // 70
    uint32_t burstModerateColor = Rgb(200, 200, 200);  // 71
    uint32_t burstHighColor = Rgb(180, 0, 0);          // 72
    uint32_t burstCapperColor = Rgb(255, 0, 0);        // 73
    double burstSpikeCutoff = 0.0;                     // 74
};

// Byte images of the files. Encoders write exactly kSettingsFileBytes and
// kSymbolSettingsFileBytes bytes; the symbol file's flat trend-line table
// (kFlatTrendlineTableBytes at kSymbolFlatTableOffset) comes from flatTable.
void EncodeSettingsFile(const TradeflowSettings& s, uint8_t* out);
void EncodeSymbolSettingsFile(const TradeflowSettings& s, const uint8_t* flatTable, uint8_t* out);

// Decoders take the fields that the data (a file of `size` bytes) holds whole
// and leave the others as they are; no range checks here (see
// ClampSettings). DecodeSymbolSettingsFile copies the flat trend-line table
// into flatTable and returns true only when the data holds it whole; with
// keepModeAndFilter the display mode and trade filter are not taken.
void DecodeSettingsFile(const uint8_t* data, size_t size, TradeflowSettings* s);
bool DecodeSymbolSettingsFile(const uint8_t* data, size_t size, TradeflowSettings* s, uint8_t* flatTable,
                              bool keepModeAndFilter);

// Holds the settings to what the dialogs accept, so that nothing divides by
// or indexes with a value from an edited or damaged file: bars held 25 ..
// 20000, bars shown 25 .. min(2500, bars held), moving-average length 1 ..
// bars held, bins in use at least 2, segments 11 .. 1001, display mode 1 .. 5,
// trade filter 0 .. 2, pen style 0 .. 2, data-box font size 8 .. bars held,
// scalers 0 .. 1, cut-offs within their dialog ranges (a NaN becomes the
// default), on/off flags 0 or 1, and the JPEG folder NUL-terminated.
void ClampSettings(TradeflowSettings* s);

// The field layouts of the two files, for the shared file functions
// (settings_io.h).
struct FieldTable;
FieldTable SettingsFileFields();
FieldTable SymbolSettingsFileFields();
