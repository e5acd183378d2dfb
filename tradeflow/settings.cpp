/*
 * Describes the two settings files as tables of fields, each with a field number, a codec type, a
 * byte offset and, for stored fields, the TradeflowSettings member, and hands these tables to the
 * shared codec in both directions. Offsets are packed with no padding, so each field starts where
 * the one before it ends. The static_asserts check both tables against the file sizes at compile
 * time. Fields 1 to 64 are shared; the symbol file puts the 404-byte flat trend-line table where
 * fields 65 to 69 sit in the settings file.
 */
#include "settings.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "field_codec.h"
#include "settings_io.h"

// A change that loses standard layout, such as a virtual member, stops the build here instead of
// leaving the offsetof entries undefined.
static_assert(std::is_standard_layout<TradeflowSettings>::value,
              "the field tables address the variables with offsetof");

// F names a field held in a member; R marks a reserved field, which has no member.
#define F(number, type, offset, member) PVLK_FIELD(number, type, offset, TradeflowSettings, member)
#define R(number, type, offset) PVLK_RESERVED(number, type, offset)

// Fields 1 to 64: the same in both files.
#define PVLK_SETTINGS_FIELDS_1_TO_64                                                                              \
    F(1, I32, 0, barsShown), F(2, U8, 4, gridOn), F(3, U8, 5, flowBarsOn), F(4, U8, 6, separatorsOn),             \
        F(5, U32, 7, graphBackColor), F(6, U32, 11, stripBackColor), F(7, U32, 15, stripFieldBackColor),          \
        F(8, U32, 19, stripFieldTextColor), F(9, U32, 23, unusedColor9), F(10, U32, 27, stripLabelTextColor),     \
        F(11, U32, 31, priceBarColor), F(12, U32, 35, priceCloseColor), F(13, U32, 39, unusedColor13),            \
        F(14, U32, 43, volumeColor), F(15, U32, 47, timeTextColor), F(16, U32, 51, gridColor),                    \
        F(17, U32, 55, legendTextColor), F(18, U32, 59, separatorColor), F(19, U32, 63, crosshairColor),          \
        F(20, U32, 67, trendlineColor), F(21, F32, 71, priceScaler), F(22, F32, 75, volumeScaler),                \
        F(23, U32, 79, movingAverageColor), F(24, U32, 83, unusedColor24), F(25, U32, 87, unusedColor25),         \
        F(26, U32, 91, unusedColor26), F(27, U32, 95, unusedColor27), R(28, Reserved8, 99),                       \
        F(29, U32, 100, unusedColor29), F(30, Bytes, 104, unusedField30), F(31, I32, 108, penStyle),              \
        R(32, Reserved32, 112), R(33, Reserved8, 116), F(34, U8, 117, unusedFlag34), R(35, Reserved8, 118),       \
        F(36, I32, 119, movingAverageLength), F(37, I32, 123, unusedInt37), F(38, I32, 127, unusedInt38),         \
        F(39, I32, 131, unusedInt39), R(40, Reserved32, 135), F(41, I32, 139, barsHeld),                          \
        F(42, U32, 143, sumbrookLineColor), F(43, U32, 147, modeLine2Color), F(44, U32, 151, modeLine3Color),     \
        F(45, I32, 155, unusedInt45), F(46, I32, 159, unusedInt46), F(47, U8, 163, displayMode),                  \
        F(48, U8, 164, sumbrookLineOn), R(49, Reserved8, 165), R(50, Reserved8, 166), F(51, U8, 167, flipColors), \
        F(52, U8, 168, unusedFlag52), F(53, Text, 169, jpegFolder), F(54, F64, 1233, chartSpikeCutoff),           \
        F(55, U32, 1241, upVolumeColor), F(56, U32, 1245, downVolumeColor), R(57, Reserved32, 1249),              \
        R(58, Reserved8, 1253), F(59, U32, 1254, volumeOnPriceColor), F(60, U8, 1258, volumeOnPriceOn),           \
        F(61, I32, 1259, volumeOnPriceBins), F(62, U8, 1263, absolutePricing),                                    \
        F(63, I32, 1264, volumeOnPriceSegments), F(64, U8, 1268, tradeFilter)

// Each offset is the previous offset plus the previous field's width: fields 2 to 4 are single
// bytes at 4, 5 and 6, field 5 starts at 7, the 1064-char JPEG folder at 169 ends at 1233 where
// field 54 starts, and field 74, an f64 at 1302, ends at 1310, the settings file's size.
static constexpr FieldLayout kSettingsFields[] = {
    PVLK_SETTINGS_FIELDS_1_TO_64,       F(65, U32, 1269, dataBoxBackColor),   F(66, U32, 1273, dataBoxForeColor),
    F(67, U32, 1277, dataBoxTextColor), F(68, I32, 1281, dataBoxFontSize),    F(69, U8, 1285, dataBoxFlat),
    F(70, U32, 1286, burstLowColor),    F(71, U32, 1290, burstModerateColor), F(72, U32, 1294, burstHighColor),
    F(73, U32, 1298, burstCapperColor), F(74, F64, 1302, burstSpikeCutoff),
};

// The symbol file has no data-box fields (65 to 69); the flat trend-line table
// sits in their place.
static constexpr FieldLayout kSymbolFields[] = {
    PVLK_SETTINGS_FIELDS_1_TO_64,       PVLK_EXTERN(0, kSymbolFlatTableOffset, kFlatTrendlineTableBytes),
    F(70, U32, 1673, burstLowColor),    F(71, U32, 1677, burstModerateColor),
    F(72, U32, 1681, burstHighColor),   F(73, U32, 1685, burstCapperColor),
    F(74, F64, 1689, burstSpikeCutoff),
};

#undef F
#undef R
#undef PVLK_SETTINGS_FIELDS_1_TO_64

// The counts come from the arrays themselves; the symbol table holds the 64 shared fields, the
// table entry and fields 70 to 74, 70 entries in all.
constexpr size_t kSettingsCount = sizeof kSettingsFields / sizeof kSettingsFields[0];
constexpr size_t kSymbolCount = sizeof kSymbolFields / sizeof kSymbolFields[0];
static_assert(kSettingsCount == 74, "the SettingsFile has 74 fields");
static_assert(FieldTableIsSound(kSettingsFields, kSettingsCount, kSettingsFileBytes), "SettingsFile layout");
// Symbol layout: the table at 1269 runs 404 bytes to 1673, where field 70 starts, and field 74
// ends at 1697, the symbol file's size.
static_assert(FieldTableIsSound(kSymbolFields, kSymbolCount, kSymbolSettingsFileBytes), "SymbolSettingsFile layout");
// Index 64 is the entry right after the 64 shared fields, so this ties the extern entry to
// kSymbolFlatTableOffset.
static_assert(kSymbolFields[64].offset == kSymbolFlatTableOffset, "flat table place");

// The caller's out must hold kSettingsFileBytes bytes.
void EncodeSettingsFile(const TradeflowSettings& s, uint8_t* out) {
    EncodeFields(kSettingsFields, kSettingsCount, &s, out);
}

void EncodeSymbolSettingsFile(const TradeflowSettings& s, const uint8_t* flatTable, uint8_t* out) {
    EncodeFields(kSymbolFields, kSymbolCount, &s, out);
    // Copied after EncodeFields, so the table region ends up holding flatTable's bytes whatever
    // EncodeFields put there.
    std::memcpy(out + kSymbolFlatTableOffset, flatTable, kFlatTrendlineTableBytes);
}

void DecodeSettingsFile(const uint8_t* data, size_t size, TradeflowSettings* s) {
    // A short file leaves the later fields at their current values, so a caller that starts from
    // defaults keeps the defaults for them.
    DecodeFields(kSettingsFields, kSettingsCount, data, size, s);
}

bool DecodeSymbolSettingsFile(const uint8_t* data, size_t size, TradeflowSettings* s, uint8_t* flatTable,
                              bool keepModeAndFilter) {
    // Saved before decoding because DecodeFields overwrites fields 47 and 64 whenever the data
    // holds them.
    const uint8_t mode = s->displayMode;
    const uint8_t filter = s->tradeFilter;
    DecodeFields(kSymbolFields, kSymbolCount, data, size, s);
    if (keepModeAndFilter) {
        s->displayMode = mode;
        s->tradeFilter = filter;
    }
    // The fields are already taken when this fails: a 1269-byte file, for instance, fills fields 1
    // to 64, leaves flatTable untouched and returns false.
    if (size < kSymbolFlatTableOffset + kFlatTrendlineTableBytes) return false;
    std::memcpy(flatTable, data + kSymbolFlatTableOffset, kFlatTrendlineTableBytes);
    return true;
}

FieldTable SettingsFileFields() { return TableOf(kSettingsFields); }

FieldTable SymbolSettingsFileFields() { return TableOf(kSymbolFields); }

// Order matters: bars held is clamped first, because bars shown, the moving-average length, the
// bin count and the data-box font size take their upper bounds from it.
void ClampSettings(TradeflowSettings* s) {
    // A default-constructed copy supplies each real setting's fallback value.
    const TradeflowSettings defaults;
    ClampSetting(&s->barsHeld, kMinBarsHeld, kMaxBarsHeld);
    // Example: bars held 100 gives bars shown 25 .. 100; bars held 30000 is first cut to 20000,
    // and bars shown is then held to 25 .. 2500.
    ClampSetting(&s->barsShown, kMinBarsShown, s->barsHeld < kMaxBarsShown ? s->barsHeld : kMaxBarsShown);
    ClampSetting(&s->movingAverageLength, int32_t(1), s->barsHeld);
    // Under absolute pricing a build stores one bin per distinct price of the
    // visible bars, which may be more than the dialog's fixed bins.
    ClampSetting(&s->volumeOnPriceBins, kMinVolumeOnPriceBins,
                 s->barsHeld > kMaxFixedVolumeOnPriceBins ? s->barsHeld : kMaxFixedVolumeOnPriceBins);
    // The bin bound just above is the larger of bars held and 1001, so with the default 2500 bars
    // held up to 2500 bins pass; the segments bound is fixed and does not follow bars held.
    ClampSetting(&s->volumeOnPriceSegments, kMinSegmentsSetting, kMaxSegmentsSetting);
    // Mode and filter are clamped here even when a caller later puts its own values back over
    // them, as ReadSymbolSettingsFile does.
    ClampSetting(&s->displayMode, kMinDisplayMode, kMaxDisplayMode);
    ClampSetting(&s->tradeFilter, uint8_t(0), kMaxTradeFilter);
    ClampSetting(&s->penStyle, int32_t(0), kMaxPenStyle);
    // The upper bound is the bars held, the same bound DataBoxFontSizeMax gives the dialog, so a
    // file read and the dialog accept the same sizes.
    ClampSetting(&s->dataBoxFontSize, kMinDataBoxFontSize, s->barsHeld);
    // The default is the value used when the setting cannot be held in range, such as a NaN.
    ClampRealSetting(&s->priceScaler, 0.0f, 1.0f, defaults.priceScaler);
    ClampRealSetting(&s->volumeScaler, 0.0f, 1.0f, defaults.volumeScaler);
    ClampRealSetting(&s->chartSpikeCutoff, 0.0, kMaxChartSpikeCutoff, defaults.chartSpikeCutoff);
    ClampRealSetting(&s->burstSpikeCutoff, 0.0, kMaxBurstSpikeCutoff, defaults.burstSpikeCutoff);
    // Eight on/off flags are held to 0 or 1; the not-used flags 34 and 52 are left as read.
    ClampFlagSetting(&s->gridOn);
    ClampFlagSetting(&s->flowBarsOn);
    ClampFlagSetting(&s->separatorsOn);
    ClampFlagSetting(&s->sumbrookLineOn);
    ClampFlagSetting(&s->flipColors);
    ClampFlagSetting(&s->volumeOnPriceOn);
    ClampFlagSetting(&s->absolutePricing);
    ClampFlagSetting(&s->dataBoxFlat);
    // Forces a terminator at the last of the 1064 chars, since the file's bytes for this field may
    // hold no NUL.
    s->jpegFolder[kJpegFolderChars - 1] = '\0';
}
