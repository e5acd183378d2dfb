// What the settings dialogs do with the settings, apart from their windows:
// the working copies of SYSTEMSETDIALOG and how "Ok" and "Cancel" treat them,
// the ranges of the dialogs' fields, the colours COLORDIALOG keeps for
// "Cancel", and the choice of the pens that follow the settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "settings.h"
#include "settings_dialog_common.h"

// SYSTEMSETDIALOG's fields: ranges, spin steps and the characters read.
constexpr float kChartCutoffMin = 1.0f;
constexpr float kChartCutoffMax = 10000000.0f;
constexpr float kChartCutoffStep = 10000.0f;
constexpr float kBurstCutoffMin = 0.0f;
constexpr float kBurstCutoffMax = 10000.0f;
constexpr float kBurstCutoffStep = 100.0f;
constexpr int kCutoffFieldChars = 13;
// The segments field: settings_dialog_common.h.

// The working copies of an open SYSTEMSETDIALOG. The cut-offs are edited as
// f32; the settings' f64 values at opening are kept whole, so that closing
// without a change (or with "Cancel") never rounds them through the f32 copy.
struct SystemSetWork {
    float chartCutoff = 0;
    float burstCutoff = 0;
    int segments = 0;         // the segments setting less 1
    int absolutePricing = 0;  // 0 or 1
    double chartCutoffAtOpen = 0;
    double burstCutoffAtOpen = 0;
    float chartCutoffShown = 0;  // the f32 copies as they were at opening
    float burstCutoffShown = 0;
};

SystemSetWork BeginSystemSet(const TradeflowSettings& s);
// "Ok" and "Save": a cut-off whose copy is as it was at opening keeps its
// exact f64 value, a changed one takes the copy; segments setting = copy + 1;
// with absolute pricing off the bins in use become the segments setting.
void ApplySystemSet(const SystemSetWork& w, TradeflowSettings* s);
// "Cancel": the cut-offs go back to their values at opening, bit for bit.
void CancelSystemSet(const SystemSetWork& w, TradeflowSettings* s);

// A spin step may carry a copy past its field's range (the step is not
// clamped). After the field was read these bring it back: a cut-off below 0
// becomes 0 and one above max becomes max; segments below 10 become 10 and
// above 1000 become 1000. True when the copy changed, so that the dialog
// rewrites the field.
bool HoldCutoffCopy(float* copy, float max);
bool HoldSegmentsCopy(int* copy);

// DAYDIALOG: bars shown from 25 up to 2500, and never more than the bars
// held (its choices: settings_dialog_common.h).
constexpr int kDayDialogFieldChars = 5;
int DayDialogMax(const TradeflowSettings& s);

// COLORDIALOG: the data-box font size field (8 up to the bars held).
constexpr int kDataBoxFontFieldChars = 6;
int DataBoxFontSizeMax(const TradeflowSettings& s);

// What COLORDIALOG keeps at opening and puts back on "Cancel": every colour
// it can change (those with a button, and fields 9 and 13), the data-box font
// size, the data-box flat flag and the pen style.
constexpr size_t kColorDialogKeptColours = 27;
struct ColorDialogSnapshot {
    uint32_t colours[kColorDialogKeptColours] = {};
    int32_t dataBoxFontSize = 0;
    uint8_t dataBoxFlat = 0;
    int32_t penStyle = 0;
};
ColorDialogSnapshot TakeColorDialogSnapshot(const TradeflowSettings& s);
void RestoreColorDialogSnapshot(const ColorDialogSnapshot& kept, TradeflowSettings* s);

// The colour of the pen that marks the bar under the keyboard cursor: one
// that stands out from both the price bars it replaces and the background,
// whatever the user chose for them.
uint32_t CursorPenColour(uint32_t priceBarColour, uint32_t backgroundColour);
