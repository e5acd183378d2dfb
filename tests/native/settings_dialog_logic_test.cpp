// The settings dialogs' handling of their working copies, apart from their
// windows: what "Ok" and "Cancel" leave in the settings, the corrections
// after a spin step, the colours the colour dialog puts back, and the pens
// that follow the settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "settings.h"
#include "settings_dialog_logic.h"

namespace {

// The whole settings as their file image, so that "unchanged" means every
// byte of every field.
std::vector<uint8_t> Image(const TradeflowSettings& s) {
    std::vector<uint8_t> bytes(kSettingsFileBytes);
    EncodeSettingsFile(s, bytes.data());
    return bytes;
}

TEST(SystemSetWork, OpeningShowsTheSettings) {
    TradeflowSettings s;
    const SystemSetWork w = BeginSystemSet(s);
    EXPECT_EQ(w.segments, 100);  // the setting 101 less 1
    EXPECT_EQ(w.chartCutoff, 50000.0f);
    EXPECT_EQ(w.burstCutoff, 0.0f);
    EXPECT_EQ(w.absolutePricing, 0);
}

TEST(SystemSetWork, OkWithoutChangesKeepsEveryValueExactly) {
    // Values no f32 holds: a round trip through the dialog's copies must not
    // round them.
    TradeflowSettings s;
    s.chartSpikeCutoff = 50000.3;
    s.burstSpikeCutoff = 1234.567;
    s.volumeOnPriceSegments = 37;
    s.volumeOnPriceBins = 37;
    const auto before = Image(s);
    const SystemSetWork w = BeginSystemSet(s);
    ApplySystemSet(w, &s);
    EXPECT_EQ(Image(s), before);
}

TEST(SystemSetWork, OkTakesChangedCopies) {
    struct Case {
        float chart, burst;
        int segments, absolute;
        double wantChart, wantBurst;
        int wantSegments, wantBins;
    };
    const Case cases[] = {
        // segments 50 stored as 51; with absolute pricing off the bins follow;
        // a typed 50000 replaces 50000.3
        {50000, 0, 50, 0, 50000, 0.25, 51, 51},
        // a changed cut-off is taken widened from its copy
        {60000, 10, 100, 0, 60000, 10, 101, 101},
        // with absolute pricing on the bins in use stay as they were
        {50000, 0, 50, 1, 50000, 0.25, 51, 777},
        // a cut-off put back to its shown value keeps the exact old one
        {static_cast<float>(50000.3), 0, 100, 0, 50000.3, 0.25, 101, 101},
    };
    for (const Case& c : cases) {
        TradeflowSettings s;
        s.chartSpikeCutoff = 50000.3;
        s.burstSpikeCutoff = 0.25;
        s.volumeOnPriceBins = 777;
        SystemSetWork w = BeginSystemSet(s);
        w.chartCutoff = c.chart;
        w.burstCutoff = c.burst == 0 ? w.burstCutoff : c.burst;
        w.segments = c.segments;
        w.absolutePricing = c.absolute;
        ApplySystemSet(w, &s);
        EXPECT_EQ(s.chartSpikeCutoff, c.wantChart) << c.chart;
        EXPECT_EQ(s.burstSpikeCutoff, c.wantBurst) << c.burst;
        EXPECT_EQ(s.volumeOnPriceSegments, c.wantSegments);
        EXPECT_EQ(s.volumeOnPriceBins, c.wantBins);
        EXPECT_EQ(s.absolutePricing, c.absolute);
    }
}

TEST(SystemSetWork, CancelPutsTheCutoffsBackBitForBit) {
    TradeflowSettings s;
    s.chartSpikeCutoff = 9999999.9;
    s.burstSpikeCutoff = 0.1;
    const auto before = Image(s);
    SystemSetWork w = BeginSystemSet(s);
    w.chartCutoff = 30000;
    w.burstCutoff = 5;
    w.segments = 500;
    w.absolutePricing = 1;
    // Even when something wrote the cut-offs while the dialog was open.
    s.chartSpikeCutoff = 1;
    s.burstSpikeCutoff = 2;
    CancelSystemSet(w, &s);
    EXPECT_EQ(Image(s), before);
}

TEST(SystemSetWork, CopiesPastTheirRangeAreHeld) {
    struct FloatCase {
        float before, max, after;
        bool changed;
    };
    const FloatCase cutoffs[] = {
        {-5000, kChartCutoffMax, 0, true},  // one step down from 5000
        {0, kChartCutoffMax, 0, false},
        {10005000, kChartCutoffMax, kChartCutoffMax, true},
        {kChartCutoffMax, kChartCutoffMax, kChartCutoffMax, false},
        {-50, kBurstCutoffMax, 0, true},
        {10050, kBurstCutoffMax, kBurstCutoffMax, true},
    };
    for (const FloatCase& c : cutoffs) {
        float v = c.before;
        EXPECT_EQ(HoldCutoffCopy(&v, c.max), c.changed) << c.before;
        EXPECT_EQ(v, c.after) << c.before;
    }
    struct IntCase {
        int before, after;
        bool changed;
    };
    const IntCase segments[] = {
        {7, 10, true}, {10, 10, false}, {1000, 1000, false}, {1003, 1000, true}, {-3, 10, true}};
    for (const IntCase& c : segments) {
        int v = c.before;
        EXPECT_EQ(HoldSegmentsCopy(&v), c.changed) << c.before;
        EXPECT_EQ(v, c.after) << c.before;
    }
}

TEST(DayDialogLogic, RangeAndChoices) {
    TradeflowSettings s;
    EXPECT_EQ(DayDialogMax(s), 2500);
    s.barsHeld = 1000;
    EXPECT_EQ(DayDialogMax(s), 1000);  // never more bars shown than held
    EXPECT_EQ(DayDialogChoiceIndex(500), 0);
    EXPECT_EQ(DayDialogChoiceIndex(125), 3);
    EXPECT_EQ(DayDialogChoiceIndex(400), -1);
}

TEST(ColorDialogSnapshot, RestoresWhatTheDialogChangesAndNothingElse) {
    TradeflowSettings original;
    original.penStyle = 1;
    const ColorDialogSnapshot kept = TakeColorDialogSnapshot(original);

    // Change every byte of the settings: every colour, the dialog's options,
    // and fields the dialog does not touch.
    TradeflowSettings changed = original;
    std::vector<uint8_t> bytes(kSettingsFileBytes);
    EncodeSettingsFile(changed, bytes.data());
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(b ^ 0x5A);
    DecodeSettingsFile(bytes.data(), bytes.size(), &changed);
    changed.penStyle = 2;
    changed.dataBoxFontSize = 99;
    changed.dataBoxFlat = 1;
    const TradeflowSettings untouched = changed;

    RestoreColorDialogSnapshot(kept, &changed);
    // The kept fields are back...
    const uint32_t TradeflowSettings::*colours[] = {
        &TradeflowSettings::graphBackColor,      &TradeflowSettings::stripBackColor,
        &TradeflowSettings::stripFieldBackColor, &TradeflowSettings::stripFieldTextColor,
        &TradeflowSettings::unusedColor9,        &TradeflowSettings::stripLabelTextColor,
        &TradeflowSettings::priceBarColor,       &TradeflowSettings::priceCloseColor,
        &TradeflowSettings::unusedColor13,       &TradeflowSettings::volumeColor,
        &TradeflowSettings::timeTextColor,       &TradeflowSettings::gridColor,
        &TradeflowSettings::legendTextColor,     &TradeflowSettings::separatorColor,
        &TradeflowSettings::crosshairColor,      &TradeflowSettings::trendlineColor,
        &TradeflowSettings::sumbrookLineColor,   &TradeflowSettings::upVolumeColor,
        &TradeflowSettings::downVolumeColor,     &TradeflowSettings::volumeOnPriceColor,
        &TradeflowSettings::dataBoxBackColor,    &TradeflowSettings::dataBoxForeColor,
        &TradeflowSettings::dataBoxTextColor,    &TradeflowSettings::burstLowColor,
        &TradeflowSettings::burstModerateColor,  &TradeflowSettings::burstHighColor,
        &TradeflowSettings::burstCapperColor,
    };
    for (auto field : colours) EXPECT_EQ(changed.*field, original.*field);
    EXPECT_EQ(changed.penStyle, 1);
    EXPECT_EQ(changed.dataBoxFontSize, original.dataBoxFontSize);
    EXPECT_EQ(changed.dataBoxFlat, original.dataBoxFlat);
    // ... and colours without a button stay as they are now.
    EXPECT_EQ(changed.movingAverageColor, untouched.movingAverageColor);
    EXPECT_EQ(changed.modeLine2Color, untouched.modeLine2Color);
    EXPECT_EQ(changed.barsShown, untouched.barsShown);
    EXPECT_EQ(changed.chartSpikeCutoff, untouched.chartSpikeCutoff);
}

TEST(PaletteLogic, DashPenStyleOnlyTakesKnownStyles) {
    EXPECT_EQ(DashPenStyle(0), 0);
    EXPECT_EQ(DashPenStyle(1), 1);
    EXPECT_EQ(DashPenStyle(2), 2);
    EXPECT_EQ(DashPenStyle(5), 0);  // PS_NULL would hide the grid
    EXPECT_EQ(DashPenStyle(-1), 0);
}

TEST(PaletteLogic, CursorColourStandsOutFromBarsAndBackground) {
    const uint32_t colours[] = {Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(0, 0, 255), Rgb(255, 255, 0),
                                Rgb(128, 128, 128), Rgb(255, 0, 255),   Rgb(0, 128, 0), Rgb(127, 127, 127)};
    const auto distance = [](uint32_t a, uint32_t b) {
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
        }
        return d;
    };
    for (uint32_t bars : colours) {
        for (uint32_t back : colours) {
            const uint32_t cursor = CursorPenColour(bars, back);
            EXPECT_EQ(cursor & 0xFF000000u, 0u);
            // Far enough from both to be seen at a glance.
            EXPECT_GE(distance(cursor, bars), 250) << std::hex << bars << " on " << back;
            EXPECT_GE(distance(cursor, back), 250) << std::hex << bars << " on " << back;
        }
    }
    // The defaults, blue bars on black, get yellow.
    EXPECT_EQ(CursorPenColour(Rgb(0, 0, 255), Rgb(0, 0, 0)), Rgb(255, 255, 0));
}

}  // namespace
