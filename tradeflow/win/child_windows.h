// The main window's two children and what the main window needs of them.
//
// STATCLASS, the statistics strip across the top (StatWndProc), and
// GRAPHCLASS, the chart window below it (GraphWndProc). The main window
// creates both in its WM_CREATE, forwards every WM_SIZE that is not a
// minimise to both (strip first), and talks to them with the CMD_ codes of
// commands.h. The strip shows StatusText() on CMD_STRIP_STATUS and the
// current symbol on CMD_STRIP_SYMBOL; main_window.h gives the state both read.
#pragma once

#include <windows.h>

#include <cstdint>

LRESULT CALLBACK StatWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK GraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- Provided by the strip ------------------------------------------------------

constexpr int kStripIntervalButtons = 12;  // 1, 2, 3, 4, 5, 10, 15, 30, 60, 240, 1000, 10000

// The interval radio button k (0 to 11), or null when the strip has none.
HWND StripIntervalButton(int index);
// The strip's current interval-button index (0 to 11), shared with
// CheckIntervalButton.
int& StripIntervalIndex();
// Checks the mode button of the display mode (1, 2, 4, 5; others leave the
// mode buttons alone), then the filter buttons as SetFilterButtons.
void SetModeAndFilterButtons(uint8_t displayMode);
// Clears the three filter buttons and checks the one of the trade filter.
void SetFilterButtons();

// The strip's Enter in its symbol field runs RequestFromStrip (requests.h)
// with the field's window.
