/*
 * Turns the settings into the working state of the settings dialogs and back. BeginSystemSet makes
 * the copies, ApplySystemSet or CancelSystemSet ends the dialog, and the Hold functions keep
 * spin-edited copies in range in between. TakeColorDialogSnapshot and RestoreColorDialogSnapshot
 * bracket a COLORDIALOG session through one table of member pointers, and CursorPenColour picks a
 * pen colour by per-channel distance.
 */
#include "settings_dialog_logic.h"

#include <cstdlib>

SystemSetWork BeginSystemSet(const TradeflowSettings& s) {
    SystemSetWork w;
    w.chartCutoffAtOpen = s.chartSpikeCutoff;
    w.burstCutoffAtOpen = s.burstSpikeCutoff;
    // The f32 casts may round; the Shown copies record the rounded values so that ApplySystemSet
    // can tell an untouched field from an edited one.
    w.chartCutoff = static_cast<float>(s.chartSpikeCutoff);
    w.burstCutoff = static_cast<float>(s.burstSpikeCutoff);
    w.chartCutoffShown = w.chartCutoff;
    w.burstCutoffShown = w.burstCutoff;
    // The dialog edits the real count, the stored value less 1: the default 101 shows as 100.
    w.segments = s.volumeOnPriceSegments - 1;
    w.absolutePricing = s.absolutePricing != 0 ? 1 : 0;
    return w;
}

void ApplySystemSet(const SystemSetWork& w, TradeflowSettings* s) {
    // Comparing the copy with its value at opening, not with the f64, avoids rounding: a cut-off
    // of 0.1 would otherwise come back as 0.100000001490116.
    s->chartSpikeCutoff =
        w.chartCutoff == w.chartCutoffShown ? w.chartCutoffAtOpen : static_cast<double>(w.chartCutoff);
    s->burstSpikeCutoff =
        w.burstCutoff == w.burstCutoffShown ? w.burstCutoffAtOpen : static_cast<double>(w.burstCutoff);
    ApplyVolumeOnPriceCopies(w.segments, w.absolutePricing, &s->volumeOnPriceSegments, &s->absolutePricing,
                             &s->volumeOnPriceBins);
}

void CancelSystemSet(const SystemSetWork& w, TradeflowSettings* s) {
    s->chartSpikeCutoff = w.chartCutoffAtOpen;
    s->burstSpikeCutoff = w.burstCutoffAtOpen;
}

// Both bounds are inclusive and the lower one is 0 whatever max is; a NaN copy fails both tests
// and is returned unchanged with false.
bool HoldCutoffCopy(float* copy, float max) {
    if (*copy < 0.0f) {
        *copy = 0.0f;
        return true;
    }
    if (*copy > max) {
        *copy = max;
        return true;
    }
    return false;
}

bool HoldSegmentsCopy(int* copy) { return HoldIntInRange(copy, kSegmentsMin, kSegmentsMax); }

// Example: 1000 bars held gives a limit of 1000, 20000 gives 2500.
int DayDialogMax(const TradeflowSettings& s) { return s.barsHeld < kMaxBarsShown ? s.barsHeld : kMaxBarsShown; }

int DataBoxFontSizeMax(const TradeflowSettings& s) { return s.barsHeld; }

namespace {

using ColourField = uint32_t TradeflowSettings::*;

// Entry i picks the member stored at index i of ColorDialogSnapshot::colours, so Take and Restore
// agree because both walk this one table; the array size fixes the count at 27.
constexpr ColourField kKeptColours[kColorDialogKeptColours] = {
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

// Sums the absolute differences of the three low bytes, from 0 for equal colours up to 765 for
// black against white; the channel order of Rgb does not change the sum.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return d;
}

}  // namespace

ColorDialogSnapshot TakeColorDialogSnapshot(const TradeflowSettings& s) {
    ColorDialogSnapshot kept;
    for (size_t i = 0; i < kColorDialogKeptColours; ++i) kept.colours[i] = s.*kKeptColours[i];
    kept.dataBoxFontSize = s.dataBoxFontSize;
    kept.dataBoxFlat = s.dataBoxFlat;
    kept.penStyle = s.penStyle;
    return kept;
}

void RestoreColorDialogSnapshot(const ColorDialogSnapshot& kept, TradeflowSettings* s) {
    for (size_t i = 0; i < kColorDialogKeptColours; ++i) s->*kKeptColours[i] = kept.colours[i];
    s->dataBoxFontSize = kept.dataBoxFontSize;
    s->dataBoxFlat = kept.dataBoxFlat;
    s->penStyle = kept.penStyle;
}

uint32_t CursorPenColour(uint32_t priceBarColour, uint32_t backgroundColour) {
    // The top byte is dropped so it neither counts in a distance nor shows up in the complement.
    priceBarColour &= 0xFFFFFF;
    backgroundColour &= 0xFFFFFF;
    // The first candidate is the price bars' complement; the others cover the
    // cases where that lands on or near the background.
    const uint32_t candidates[] = {
        priceBarColour ^ 0xFFFFFF,
        Rgb(255, 255, 255),
        Rgb(255, 255, 0),
        Rgb(255, 0, 255),
        Rgb(0, 255, 255),
        Rgb(255, 0, 0),
        Rgb(0, 255, 0),
        Rgb(0, 0, 255),
        Rgb(0, 0, 0),
    };
    // Keeps the candidate whose nearer distance, to the bars or to the background, is largest;
    // bestScore starts at -1 so the first candidate is always taken, and the strict test lets an
    // earlier candidate win ties.
    uint32_t best = candidates[0];
    int bestScore = -1;
    for (uint32_t c : candidates) {
        const int toBars = Distance(c, priceBarColour);
        const int toBack = Distance(c, backgroundColour);
        const int score = toBars < toBack ? toBars : toBack;
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    // Example: blue bars on black: the complement, yellow, is 765 from the bars and 510 from
    // black, a score of 510; white also scores 510 but comes later, so yellow is returned.
    return best;
}
