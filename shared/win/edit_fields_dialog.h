// A modal dialog of edit fields and Ok/Cancel: each field shows its text; Ok
// reads every field back (at most its maximum of characters) and ends with 1;
// Cancel ends with 0 and leaves every text as it was. The first field gets the
// keyboard focus.
#pragma once

#include <windows.h>

#include <cstddef>

struct EditFieldSpec {
    int id;
    char* text;                // in: shown; out on Ok: the field's text
    size_t size;               // bytes of text
    int maxChars;              // the most characters read back
    bool limitTyping = false;  // the edit takes no more than maxChars characters
};

INT_PTR RunEditFieldsDialog(HINSTANCE instance, const char* templateName, HWND owner, EditFieldSpec* fields, int count);
