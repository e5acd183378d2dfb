// The main window's placement stored in a WindowPositionFile (one line of the
// eleven numbers of the platform's placement record; window_position.h).
#pragma once

#include <windows.h>

#include "window_position.h"

// The record and the numbers, in file order. Applying takes only the show
// states a saved placement can hold (normal, minimised, maximised; any other
// becomes normal, so a file cannot hide the window) and the record's own size.
WindowPositionValues ValuesFromPlacement(const WINDOWPLACEMENT& wp);
WINDOWPLACEMENT PlacementFromValues(const WindowPositionValues& v);

// Reads the file and applies it to the window; nothing happens unless all
// eleven numbers were read. True when the placement was set.
bool ApplyWindowPositionFile(HWND window, const char* path);
// Writes the window's current placement; true when the file was written.
bool SaveWindowPositionFile(HWND window, const char* path);
