// PLIMSETDIALOG2 "SWeight Limit Settings" of the breadth-model client: the
// rows of the trade-flow client's limit dialog over the signal-weight limits,
// and the auto-limit amount.
#pragma once

#include <windows.h>

#include "limit_alarms.h"

// Modal to owner, from the program's resources. OK and "Save" take the edits
// and write the symbol's limits file; Cancel restores what the user edited.
INT_PTR ShowBreadthLimitSettings(HINSTANCE instance, HWND owner, LimitAlarmFeature& alarms, const char* symbol);
