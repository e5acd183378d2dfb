// Number fields of the settings dialogs: edit controls read into and written
// from variables under the conventions of field_helpers.h (a value is taken
// only when it lies inside the inclusive range and differs from the current
// one; the result is 1 when the variable changed).
#pragma once

#include <windows.h>

int GetDlgItemFloat(HWND dialog, int id, float* value, float min, float max, int maxChars);
int GetDlgItemIntRange(HWND dialog, int id, int* value, int min, int max, int maxChars);

// Reads the field as above, then steps the value for the spin control's
// vertical-scroll notification (scrollCode: its first parameter; line up
// steps up, line down steps down) and rewrites the field with format after a
// step. 1 when the value changed by the read or the step.
int SpinDlgItemFloat(HWND dialog, int id, float* value, float min, float max, float step, int maxChars, int scrollCode,
                     const char* format);
int SpinDlgItemInt(HWND dialog, int id, int* value, int min, int max, int step, int maxChars, int scrollCode,
                   const char* format);

// Formats the value ("%0.0f", "%0.2f", "%d" ...) and sets it as the field's
// text; the platform's result (0 also when the format does not fit the value's
// type, and then the field keeps its text).
int SetDlgItemFloat(HWND dialog, int id, double value, const char* format);
int SetDlgItemIntFmt(HWND dialog, int id, int value, const char* format);
