// Start of the trade-flow client: the command line, the window classes, the
// program title, the start position and the message loop. WinMain is
//
//   HWND main = StartTradeFlowClient(instance, commandLine);
//   return main != nullptr ? RunMessageLoop() : 0;
//
// and a test runs the same start in its own process, pumping the messages itself.
#pragma once

#include <windows.h>

#include "command_line.h"

constexpr int kMainWindowWidth = 953;
constexpr int kMainWindowHeight = 667;

struct StartUpState {
    char commandLine[kCommandLineChars + 1] = {};
    CommandLineOptions options;
};

StartUpState& ProgramStartUp();

// "Skelvane Sumbrook Ver 3.3.C CL": the caption until the first request, and
// the right-hand part of every later one.
const char* ProgramTitle();

// Keeps the command line (an empty one clears the with-arguments flag) and,
// when it is not empty, splits it (ParseCommandLine).
void KeepCommandLine(const char* text);

// Splits the kept command line into the options and hands them to the
// program: the symbol becomes the current symbol (the previous symbol stays
// empty until a load succeeds), and the interval, display mode, trade filter
// and read-symbol-settings flag replace the program's values. The main
// window runs it again after reading the SettingsFile, so that the command
// line wins over the stored settings.
void ParseCommandLine();

// Registers GENERIC, STATCLASS and GRAPHCLASS; a class that exists already
// (a second start in one process) is no error.
bool RegisterWindowClasses(HINSTANCE instance);

// Start position of the main window: the cascade place of a copy with a
// window number, unless a WindowPositionFile of its symbol and interval exists.
CascadePosition StartPosition();

// Keeps the command line, registers the classes, creates the main window at
// its start position and shows it. Null when the window could not be created.
HWND StartTradeFlowClient(HINSTANCE instance, const char* commandLine);

// Offers a message to the strip's and then to the chart window's
// dialog-message handling (Enter in the strip's symbol field becomes its
// WM_COMMAND 1); true when one of them took it.
bool OfferToChildWindows(MSG* msg);

// The message loop: each message goes first to OfferToChildWindows, and is
// dispatched when neither took it. Returns the quit message's value.
int RunMessageLoop();
