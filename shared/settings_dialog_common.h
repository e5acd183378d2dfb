// What the settings dialogs of both programs share apart from their windows:
// the number edits with a spin beside them as data, the ready flag that keeps
// a dialog's own rewrites of its edits from being read as input, DAYDIALOG's
// choices, the volume-on-price part of SYSTEMSETDIALOG, and putting back a
// list of settings kept at opening.
#pragma once

#include <cstddef>
#include <cstdint>

// A number edit and the spin control beside it: the range and length a typed
// value is read with, and the range, step and length of a spin step (a spin
// may step past the typed range; the dialogs hold the value afterwards).
struct IntEditSpec {
    int edit;
    int spin;  // 0: none
    int typedMin;
    int typedMax;
    int typedChars;
    int spinMin;
    int spinMax;
    int spinStep;
    int spinChars;
};

// A value that a spin step carried outside [min, max] goes back to the bound
// it passed; true when it changed, so that the dialog rewrites its edit.
bool HoldIntInRange(int* value, int min, int max);

// Clear until the dialog has filled its edits, and while an edit's handler
// runs: the platform reports every text the dialog sets as an edit's update,
// and those must not be read back as typed input.
class DialogReadyFlag {
public:
    void Open() { ready_ = true; }
    void Close() { ready_ = false; }
    bool ready() const { return ready_; }
    // Runs the handler only while ready, with the flag clear meanwhile; false
    // when it did not run.
    template <typename F>
    bool Handle(F handler) {
        if (!ready_) return false;
        ready_ = false;
        handler();
        ready_ = true;
        return true;
    }

private:
    bool ready_ = false;
};

// DAYDIALOG: bars shown from 25 up to a program's maximum; the radio buttons'
// numbers, in the order of their controls.
constexpr int kDayDialogMin = 25;
constexpr int kDayDialogChoices[4] = {500, 300, 250, 125};
// Index into kDayDialogChoices of the radio button for this number, or -1.
int DayDialogChoiceIndex(int barsShown);
// The number a radio button stands for, never more than the maximum.
int DayDialogChoice(int index, int max);

// SYSTEMSETDIALOG's volume-on-price segments, shown as the setting less 1.
constexpr int kSegmentsMin = 10;
constexpr int kSegmentsMax = 1000;
constexpr int kSegmentsStep = 5;
constexpr int kSegmentsFieldChars = 5;
// "Ok" and "Save": segments setting = copy + 1, absolute pricing from its copy,
// and with absolute pricing off the bins in use become the segments setting.
void ApplyVolumeOnPriceCopies(int segmentsCopy, int absolutePricingCopy, int32_t* segmentsSetting,
                              uint8_t* absolutePricing, int32_t* binsInUse);

// Puts back the listed members of the settings from a copy kept at opening.
template <typename Settings, typename T, size_t N>
void RestoreMembers(Settings* s, const Settings& kept, T Settings::*const (&members)[N]) {
    for (T Settings::*m : members) s->*m = kept.*m;
}
