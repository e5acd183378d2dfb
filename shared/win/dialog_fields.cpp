/*
 * Moves numbers between dialog edit controls and variables. Reads go through a bounded text buffer
 * and the field_helpers parsers. Spins read first and then step. Writes format the value into a
 * buffer and hand it to the edit.
 */
#include "dialog_fields.h"

#include "field_helpers.h"

namespace {

void ReadField(HWND dialog, int id, int maxChars, char* text) {
    // Cleared first, so a failed read gives the parser an empty string rather than leftover stack
    // bytes.
    text[0] = '\0';
    GetDlgItemTextA(dialog, id, text, FieldReadCapacity(maxChars));
}

}  // namespace

int GetDlgItemFloat(HWND dialog, int id, float* value, float min, float max, int maxChars) {
    char text[kFieldTextChars];
    ReadField(dialog, id, maxChars, text);
    return ParseFloatField(text, maxChars, value, min, max);
}

int GetDlgItemIntRange(HWND dialog, int id, int* value, int min, int max, int maxChars) {
    char text[kFieldTextChars];
    ReadField(dialog, id, maxChars, text);
    return ParseIntField(text, maxChars, value, min, max);
}

int SpinDlgItemFloat(HWND dialog, int id, float* value, float min, float max, float step, int maxChars, int scrollCode,
                     const char* format) {
    const int changed = GetDlgItemFloat(dialog, id, value, min, max, maxChars);
    // When no step applies, the field keeps its typed text and the read's result is returned.
    // After a step, the field is rewritten and 1 is reported.
    if (!StepFloatValue(value, min, max, step, scrollCode)) return changed;
    SetDlgItemFloat(dialog, id, *value, format);
    return 1;
}

int SpinDlgItemInt(HWND dialog, int id, int* value, int min, int max, int step, int maxChars, int scrollCode,
                   const char* format) {
    const int changed = GetDlgItemIntRange(dialog, id, value, min, max, maxChars);
    if (!StepIntValue(value, min, max, step, scrollCode)) return changed;
    SetDlgItemIntFmt(dialog, id, *value, format);
    return 1;
}

int SetDlgItemFloat(HWND dialog, int id, double value, const char* format) {
    char text[kFieldTextChars];
    if (!FormatFieldDouble(text, sizeof text, format, value)) return 0;
    return SetDlgItemTextA(dialog, id, text);
}

int SetDlgItemIntFmt(HWND dialog, int id, int value, const char* format) {
    char text[kFieldTextChars];
    if (!FormatFieldInt(text, sizeof text, format, value)) return 0;
    return SetDlgItemTextA(dialog, id, text);
}
