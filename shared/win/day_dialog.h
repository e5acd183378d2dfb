// DAYDIALOG "Data Points to View" of both programs: the bars shown, typed
// (read on each change and on "Exit", taken only inside 25 .. max) or picked
// with a radio button (500, 300, 250, 125, never more than max), which ends
// the dialog at once.
#pragma once

#include <windows.h>

// Runs the dialog on a working copy of *barsShown; true when it ended with 1,
// and then *barsShown holds the copy. maxChars: the most characters read.
bool RunBarsShownDialog(HINSTANCE instance, HWND owner, int* barsShown, int max, int maxChars);
