// The trade-flow client's main window (class GENERIC, MainWndProc) and the
// program-wide state it owns: the record the chart draws from, the view that
// the keys move, the session flags and the window handles. The strip, the
// chart window and the dialogs read this state; the main window changes it.
//
// Threads: everything here belongs to the user-interface thread, except the
// ChartRecord, which the feed threads also change: every access to it goes
// through ProgramTradeFlowFeed().recordLock.
#pragma once

#include <windows.h>

#include <cstdint>

#include "chart_record.h"
#include "main_logic.h"
#include "offscreen_bitmap.h"

constexpr size_t kBaseFolderChars = 1022;  // the current folder, before its "\"

struct MainWindowState {
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND strip = nullptr;
    HWND chart = nullptr;
    HMENU menu = nullptr;
    RECT client = {};  // the main window's client rectangle

    // Session flags as the main window sees them; "logged in" is the feed
    // session's (ProgramTradeFlowFeed().session.loggedIn).
    uint8_t online = 0;
    uint8_t closePending = 0;  // a close waits for the log-off to finish
    uint8_t closed = 0;        // the records are freed and the quit message posted

    // The chart holds bars worth drawing (set by a load or CMD_REDRAW, cleared
    // by CMD_NO_DATA).
    uint8_t chartLoaded = 0;

    // The current folder at creation with its "\" appended.
    char baseFolder[kBaseFolderChars + 2] = {};

    ChartRecord record;         // allocated at creation for the bars held
    OffscreenBitmap offscreen;  // the chart window's back buffer
    ChartView view;             // last bar shown and right margin

    // Display flags that the SettingsFile does not hold.
    uint8_t flipTradesRemoved = 1;  // "Flip Trades - Remove" (1) or "- Count" (0)
    uint8_t trendlineMode = 1;      // nothing turns it off

    // Shift and Ctrl held down, for the arrow keys.
    uint8_t shiftHeld = 0;
    uint8_t ctrlHeld = 0;

    // The newest day of the record, for the strip: its first bar and the
    // volume of its completed bars.
    int32_t dayStart = 0;
    double dayVolume = 0.0;

    RequestPendingState pending;  // spinner and load flags of TIMER_REQUEST_PENDING
};

MainWindowState& ProgramMainWindow();

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The parts of MainWndProc, one file each.
bool HandleMainCommand(HWND window, int code, LPARAM lParam);  // main_commands.cpp
void HandleMainKeyDown(HWND window, WPARAM key);
void HandleMainKeyUp(WPARAM key);
void HandleMainTimer(HWND window, UINT_PTR timer);

// Menu check mark of a command to match a flag.
void MarkMenuItem(UINT id, bool checked);
// The check marks that follow the settings (grid, up/down bars, volume on
// price, separators, Sumbrook line, flip trades, flip colours).
void MarkMenuFromSettings();

// Invalidates the chart window (the whole client area).
void InvalidateChart();
// Recomputes the moving average, the cross flags, the day start and the day
// volume of the record, under the record lock.
void RecomputeChartValues();
// CMD_SETS_LOADED, also after the parameters dialog (fromParametersDialog),
// which only recomputes.
void OnSetsLoaded(bool fromParametersDialog);

// Stops TIMER_REQUEST_PENDING and TIMER_CLOCK_CHECK.
void StopRequestTimers();
