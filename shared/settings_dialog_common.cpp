/*
 * Holds spun values to their range, maps DAYDIALOG's radio buttons to bar counts, and applies
 * SYSTEMSETDIALOG's volume-on-price copies.
 */
#include "settings_dialog_common.h"

bool HoldIntInRange(int* value, int min, int max) {
    if (*value < min) {
        *value = min;
        return true;
    }
    if (*value > max) {
        *value = max;
        return true;
    }
    return false;
}

int DayDialogChoiceIndex(int barsShown) {
    for (int i = 0; i < 4; ++i) {
        // For example, 300 gives index 1 and 200 gives -1.
        if (kDayDialogChoices[i] == barsShown) return i;
    }
    return -1;
}

int DayDialogChoice(int index, int max) {
    if (index < 0 || index >= 4) return max;
    // For example, index 0 with a maximum of 400 gives 400, and index 3 gives 125.
    return kDayDialogChoices[index] < max ? kDayDialogChoices[index] : max;
}

void ApplyVolumeOnPriceCopies(int segmentsCopy, int absolutePricingCopy, int32_t* segmentsSetting,
                              uint8_t* absolutePricing, int32_t* binsInUse) {
    *segmentsSetting = segmentsCopy + 1;
    *absolutePricing = absolutePricingCopy != 0 ? 1 : 0;
    // With absolute pricing on, the bins in use keep their value.
    if (*absolutePricing == 0) *binsInUse = *segmentsSetting;
}
