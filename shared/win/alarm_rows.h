// The rows of the alert dialogs of both programs: one alarm record per row
// with its wave-file path, Browse, "?" (play once), level edit and boxes. The
// programs differ in the ids of their controls, the level's range and format,
// and whether their records are shared with a feed thread (then every change
// takes the record lock).
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

#include "alarm_record.h"
#include "field_helpers.h"

// Control ids of one row; 0: the dialog has no such control.
struct AlarmControls {
    int path, browse, play, level, use, loop, email;
};

// Shows one record (a copy taken by the caller) in its controls.
void ShowAlarmRow(HWND dialog, const AlarmRecord& r, const AlarmControls& c, const char* levelFormat);

// What the row's edits hold: the path (at most 1062 characters) and the
// level's text as the level field reads it (at most its maxChars count).
struct AlarmRowTexts {
    char path[kAlarmPathMaxChars + 1];
    char level[kFieldTextChars];
};
void ReadAlarmRowTexts(HWND dialog, const AlarmControls& c, int levelMaxChars, AlarmRowTexts* out);

// The "?" button: the program plays the stored path once.
using PlayTestFn = std::function<void(const char* path)>;

// A click on one of the row's buttons: a box flips its byte at once and shows
// it, Browse stores the chosen wave file at once, "?" plays the stored path.
// lock (may be null) is held while the record changes or is copied. False
// when id is none of the row's buttons.
bool AlarmRowButton(HWND dialog, int id, const AlarmControls& c, AlarmRecord& r, std::mutex* lock,
                    const PlayTestFn& playTest);

// A box of the dialog that is no row's: flips the byte and shows it.
void ToggleAlarmByte(HWND dialog, int id, uint8_t* byte, std::mutex* lock);
