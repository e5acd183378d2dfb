// List boxes as the programs' list windows use them: lines appended, emptied,
// read back, tab stops set.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

// Appends a line (an empty text for null). False when the list refuses it.
bool AppendListLine(HWND list, const char* text);
// Scrolls the list so that its last line is in view (the last page shown).
void ShowNewestListLine(HWND list);
void ClearListLines(HWND list);
// Tab stops in dialog units.
void SetListTabStops(HWND list, std::initializer_list<int> stops);
// The number of lines; -1 when the list reports an error.
int ListLineCount(HWND list);
// Line `index` into *out; false (out emptied) when the list reports an error.
bool ReadListLine(HWND list, int index, std::string* out);
