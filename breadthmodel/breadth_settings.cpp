/*
 * Reads and writes the breadth settings files through a table of field layouts, each giving a
 * field number, type, byte offset and member. The symbol file is the same 110 fields plus one
 * external block of trend-line bytes that follows them. Compile-time checks tie the table to the
 * file sizes and to known offsets. ClampBreadthSettings brings loaded values into range. Two copy
 * functions move chosen settings into the engine's settings.
 */
#include "breadth_settings.h"

#include <cstring>
#include <type_traits>

#include "breadth_feed.h"
#include "breadth_records.h"
#include "field_codec.h"
#include "settings_io.h"
#include "trendline.h"

// offsetof is defined only for standard-layout types, so a member added here that breaks standard
// layout would stop the field tables from compiling.
static_assert(std::is_standard_layout<BreadthSettings>::value, "the field tables address the variables with offsetof");

// F binds a numbered field at a file offset to a BreadthSettings member; R reserves a numbered
// field of a given type and offset with no member.
#define F(number, type, offset, member) PVLK_FIELD(number, type, offset, BreadthSettings, member)
#define R(number, type, offset) PVLK_RESERVED(number, type, offset)

// Fields 1 to 110: the same in both files.
#define PVLK_BREADTH_SETTINGS_FIELDS                                                                                 \
    F(1, I32, 0, barsShown), F(2, U8, 4, gridOn), F(3, U8, 5, fastGridOn), F(4, U8, 6, slowGridOn),                  \
        F(5, U8, 7, volumePaneOn), F(6, U8, 8, separatorsOn), F(7, U32, 9, graphBackColor),                          \
        F(8, U32, 13, stripBackColor), F(9, U32, 17, stripFieldBackColor), F(10, U32, 21, stripFieldTextColor),      \
        F(11, U32, 25, unusedColor11), F(12, U32, 29, stripLabelTextColor), F(13, U32, 33, priceBarColor),           \
        F(14, U32, 37, priceCloseColor), F(15, U32, 41, unusedColor15), F(16, U32, 45, volumeColor),                 \
        F(17, U32, 49, timeTextColor), F(18, U32, 53, gridColor), F(19, U32, 57, legendTextColor),                   \
        F(20, U32, 61, separatorColor), F(21, U32, 65, crosshairColor), F(22, U32, 69, trendlineColor),              \
        F(23, F32, 73, priceScaler), F(24, F32, 77, volumeScaler), F(25, U32, 81, priceAverageColor),                \
        F(26, U32, 85, sigThresUpColor), F(27, U32, 89, sigThresDownColor), F(28, U32, 93, overlayLine2Color),       \
        F(29, U32, 97, fastOutlineColor), F(30, U32, 101, fastLineColor), F(31, U32, 105, fastFillColor),            \
        F(32, U32, 109, fastGridColor), F(33, U32, 113, slowOutlineColor), F(34, U32, 117, slowLineColor),           \
        F(35, U32, 121, slowFillColor), F(36, U32, 125, slowGridColor), F(37, U32, 129, fastSignalColor),            \
        F(38, U32, 133, slowSignalColor), F(39, I32, 137, penStyle), F(40, U32, 141, unusedColor40),                 \
        F(41, Bytes, 145, unusedField41), F(42, I32, 149, modelSelector), R(43, Reserved8, 153),                     \
        F(44, U32, 154, unusedColor44), F(45, I32, 158, workingInterval), R(46, Reserved8, 162),                     \
        F(47, U8, 163, slopeLineOn), F(48, U8, 164, valueLineOn), R(49, Reserved8, 165), R(50, Reserved8, 166),      \
        F(51, U8, 167, unusedFlag51), F(52, U32, 168, marker1Color), F(53, U32, 172, marker2Color),                  \
        F(54, U8, 176, level1MarkersOn), F(55, U8, 177, level2MarkersOn), R(56, Reserved8, 178),                     \
        F(57, I32, 179, movingAveragePeriod), F(58, I32, 183, unusedInt58), F(59, I32, 187, unusedInt59),            \
        F(60, I32, 191, unusedInt60), F(61, U8, 195, chartDisplayFlag), R(62, Reserved32, 196),                      \
        F(63, I32, 200, barsHeld), F(64, U32, 204, spreadSignalColor), F(65, U8, 208, unusedFlag65),                 \
        F(66, U32, 209, compressLongColor), F(67, U32, 213, risingColor), F(68, U32, 217, unusedUpColor68),          \
        F(69, U32, 221, compressShortColor), F(70, U32, 225, fallingColor), F(71, U32, 229, unusedDownColor71),      \
        F(72, U32, 233, compressFlatColor), F(73, U32, 237, flatColor), F(74, U32, 241, unusedStateColor74),         \
        F(75, I32, 245, spreadRequired), F(76, I32, 249, compressRequired), F(77, U8, 253, spreadColorsOn),          \
        F(78, U8, 254, outOnCompress), F(79, U8, 255, signalMode), F(80, I32, 256, crossUpper1),                     \
        F(81, I32, 260, crossLower1), F(82, I32, 264, crossUpper2), F(83, I32, 268, crossLower2),                    \
        F(84, U8, 272, autoJpegOn), F(85, Text, 273, jpegFolder), F(86, I32, 1337, weightUpLimit),                   \
        F(87, I32, 1341, weightDownLimit), F(88, I32, 1345, scpVeryHigh), F(89, I32, 1349, scpHigh),                 \
        F(90, I32, 1353, scpLow), F(91, I32, 1357, overlayLine2FirstBar), F(92, U8, 1361, overlayLine2On),           \
        F(93, U32, 1362, volumeOnPriceColor), F(94, U8, 1366, volumeOnPriceOn), F(95, I32, 1367, volumeOnPriceBins), \
        F(96, U8, 1371, absolutePricing), F(97, I32, 1372, volumeOnPriceSegments), F(98, U8, 1376, newLegend),       \
        F(99, I32, 1377, barWidth), F(100, I32, 1381, volumeWidth), F(101, I32, 1385, autoJpegMinutes),              \
        R(102, Reserved8, 1389), F(103, U32, 1390, dataBoxBackColor), F(104, U32, 1394, dataBoxForeColor),           \
        F(105, U32, 1398, dataBoxTextColor), F(106, I32, 1402, dataBoxFontSize), F(107, U8, 1406, dataBoxFlat),      \
        F(108, I32, 1407, legendX), F(109, I32, 1411, legendY), F(110, I32, 1415, autoLimitAmount)

// The offsets are packed with no padding. For example, field 1 (I32 at 0) ends at 4, the five U8
// flags fill bytes 4 to 8, and field 7 starts at 9. The text field at 273 runs to 1337, which is
// 1064 bytes.
static constexpr FieldLayout kFields[] = {PVLK_BREADTH_SETTINGS_FIELDS};
// Field 111 is external: it sits at the end of the plain settings bytes with the trend-line size
// and has no member.
static constexpr FieldLayout kSymbolFields[] = {PVLK_BREADTH_SETTINGS_FIELDS,
                                                PVLK_EXTERN(111, kBreadthSettingsFileBytes, kTrendlineFileBytes)};

#undef F
#undef R
#undef PVLK_BREADTH_SETTINGS_FIELDS

constexpr size_t kFieldCount = sizeof kFields / sizeof kFields[0];
constexpr size_t kSymbolFieldCount = sizeof kSymbolFields / sizeof kSymbolFields[0];
// Guards the field count; kSymbolFields gets only its soundness check.
static_assert(kFieldCount == 110, "the SettingsFile has 110 fields");
// FieldTableIsSound must accept each table for its file size.
static_assert(FieldTableIsSound(kFields, kFieldCount, kBreadthSettingsFileBytes), "SettingsFile layout");
static_assert(FieldTableIsSound(kSymbolFields, kSymbolFieldCount, kBreadthSymbolSettingsFileBytes),
              "SymbolSettingsFile layout");
static_assert(kBreadthSettingsFileBytes + kTrendlineFileBytes == kBreadthSymbolSettingsFileBytes,
              "the trend lines follow the settings");
// Spot checks of the table against the layout's landmarks.
static_assert(kFields[41].offset == 149 && kFields[44].offset == 158, "model selector and working interval");
// Table indices are field numbers minus one; for example, kFields[62] is field 63 (bars held) at
// 200 and kFields[84] is field 85 (JPEG folder) at 273.
static_assert(kFields[62].offset == 200 && kFields[84].offset == 273, "bars held and JPEG folder");
// kFields[92] is field 93 at 1362 and kFields[109] is field 110 at 1415, the last field, which
// starts 4 bytes before the file's 1419 bytes implied by an I32 there.
static_assert(kFields[92].offset == 1362 && kFields[109].offset == 1415, "the optional tail");

// out must have room for kBreadthSettingsFileBytes.
void EncodeBreadthSettingsFile(const BreadthSettings& s, uint8_t* out) { EncodeFields(kFields, kFieldCount, &s, out); }

void EncodeBreadthSymbolSettingsFile(const BreadthSettings& s, const uint8_t* trendlines, uint8_t* out) {
    // The memcpy runs after encoding, so the tail holds the caller's trend-line bytes. out must
    // have room for kBreadthSymbolSettingsFileBytes, and trendlines must supply
    // kTrendlineFileBytes.
    EncodeFields(kSymbolFields, kSymbolFieldCount, &s, out);
    std::memcpy(out + kBreadthSettingsFileBytes, trendlines, kTrendlineFileBytes);
}

void DecodeBreadthSettingsFile(const uint8_t* data, size_t size, BreadthSettings* s) {
    // Only the plain table is used, so trend-line bytes are never decoded here; size is handed to
    // DecodeFields with the data.
    DecodeFields(kFields, kFieldCount, data, size, s);
}

FieldTable BreadthSettingsFields() { return TableOf(kFields); }

FieldTable BreadthSymbolSettingsFields() { return TableOf(kSymbolFields); }

void ClampBreadthSettings(BreadthSettings* s) {
    // A default-constructed copy supplies the fallback values for the working interval and the two
    // scalers.
    const BreadthSettings defaults;
    // Bars held is clamped first because the clamped value bounds bars shown, the moving-average
    // period, the pen widths, the font size and the bins.
    s->barsHeld = ClampBarsHeld(s->barsHeld);
    const int32_t held = s->barsHeld;
    ClampSetting(&s->barsShown, kBreadthMinBarsShown, held);
    s->workingInterval = ClampWorkingInterval(s->workingInterval);
    // A working interval of 1000 that passes ClampWorkingInterval is still replaced by the
    // default.
    if (s->workingInterval == 1000) s->workingInterval = defaults.workingInterval;
    // Any value other than kShowPrimary, including garbage from a file, becomes kShowSecondary.
    if (s->modelSelector != kShowPrimary) s->modelSelector = kShowSecondary;
    ClampSetting(&s->movingAveragePeriod, int32_t(1), held);
    ClampSetting(&s->penStyle, int32_t(0), kBreadthMaxPenStyle);
    ClampSetting(&s->barWidth, kBreadthMinPenWidth, held);
    ClampSetting(&s->volumeWidth, kBreadthMinPenWidth, held);
    ClampSetting(&s->dataBoxFontSize, kBreadthMinFontSize, held);
    ClampSetting(&s->spreadRequired, kSpreadRequiredMin, kSpreadRequiredMax);
    ClampSetting(&s->compressRequired, kSpreadRequiredMin, kSpreadRequiredMax);
    ClampSetting(&s->weightUpLimit, kColoringLimitMin, kColoringLimitMax);
    ClampSetting(&s->weightDownLimit, kColoringLimitMin, kColoringLimitMax);
    ClampSetting(&s->scpVeryHigh, kScpLimitMin, kScpLimitMax);
    ClampSetting(&s->scpHigh, kScpLimitMin, kScpLimitMax);
    ClampSetting(&s->scpLow, kScpLimitMin, kScpLimitMax);
    ClampSetting(&s->crossUpper1, int32_t(kCrossUpperMin), int32_t(kCrossUpperMax));
    ClampSetting(&s->crossUpper2, int32_t(kCrossUpperMin), int32_t(kCrossUpperMax));
    ClampSetting(&s->crossLower1, int32_t(kCrossLowerMin), int32_t(kCrossLowerMax));
    ClampSetting(&s->crossLower2, int32_t(kCrossLowerMin), int32_t(kCrossLowerMax));
    ClampSetting(&s->autoLimitAmount, int32_t(0), kAutoLimitAmountMax);
    ClampSetting(&s->legendX, int32_t(0), kLegendOffsetMax);
    ClampSetting(&s->legendY, int32_t(0), kLegendOffsetMax);
    // Under absolute pricing a build stores one bin per distinct price of the
    // visible bars, which may be more than the dialog's fixed bins.
    ClampSetting(&s->volumeOnPriceBins, kBreadthMinBins, held > kBreadthMaxFixedBins ? held : kBreadthMaxFixedBins);
    ClampSetting(&s->volumeOnPriceSegments, kBreadthMinSegments, kBreadthMaxSegments);
    // Any value other than 1, 5 or 15 becomes 1.
    if (s->autoJpegMinutes != 1 && s->autoJpegMinutes != 5 && s->autoJpegMinutes != 15) s->autoJpegMinutes = 1;
    // The default is passed to ClampRealSetting along with the 0 to 1 range.
    ClampRealSetting(&s->priceScaler, 0.0f, 1.0f, defaults.priceScaler);
    ClampRealSetting(&s->volumeScaler, 0.0f, 1.0f, defaults.volumeScaler);
    for (uint8_t* flag :
         {&s->gridOn, &s->fastGridOn, &s->slowGridOn, &s->volumePaneOn, &s->separatorsOn, &s->slopeLineOn,
          &s->valueLineOn, &s->level1MarkersOn, &s->level2MarkersOn, &s->chartDisplayFlag, &s->spreadColorsOn,
          &s->outOnCompress, &s->signalMode, &s->autoJpegOn, &s->overlayLine2On, &s->volumeOnPriceOn,
          &s->absolutePricing, &s->newLegend, &s->dataBoxFlat}) {
        ClampFlagSetting(flag);
    }
    // Writing a terminator into the last character keeps the folder a terminated string even when
    // the file filled every byte.
    s->jpegFolder[kBreadthJpegFolderChars - 1] = '\0';
}

// The three SCP settings each land one step lower in name: very high goes to the high limit, high
// to the low limit, and low to the very low limit.
void ApplyStoredEngineSettings(const BreadthSettings& s, EngineSettings* e) {
    e->spreadThreshold = s.spreadRequired;
    e->crossUpper[0] = s.crossUpper1;
    e->crossLower[0] = s.crossLower1;
    e->crossUpper[1] = s.crossUpper2;
    e->crossLower[1] = s.crossLower2;
    e->scpHighLimit = s.scpVeryHigh;
    e->scpLowLimit = s.scpHigh;
    e->scpVeryLowLimit = s.scpLow;
    e->movingAveragePeriod = s.movingAveragePeriod;
}

// Writes the spread threshold and the three SCP limits with the same mapping as
// ApplyStoredEngineSettings. It also writes the three factors but not the crosses or the
// moving-average period.
void CopyModelSettings(const BreadthSettings& s, EngineSettings* engine) {
    engine->fastFactor = s.fastFactor;
    engine->slowFactor = s.slowFactor;
    engine->largeSlopeFactor = s.largeSlopeFactor;
    engine->spreadThreshold = s.spreadRequired;
    engine->scpVeryLowLimit = s.scpLow;
    engine->scpLowLimit = s.scpHigh;
    engine->scpHighLimit = s.scpVeryHigh;
}
