// Two small text logs of the trade-flow client.
//
// The debugging log traces the feed session, the requests and the record updates
// into "Debugging\<symbol>_<interval>.txt", one time-stamped line per event, but
// only while tracing is on. Tracing is off at start and nothing in the program
// turns it on, so a normal run creates neither the file nor the folder.
//
// The session log is a day log "Logs\<month>-<day>-<year>.qvlog" under the base
// folder; the program never opens it.
//
// Texts are always written as data ("%s"), never used as a format.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "file_names.h"
#include "local_clock.h"

constexpr int kDebugLogSymbolSize = 256;

struct DebugLogState {
    // 0 at start; nothing in the program sets it.
    std::atomic<uint8_t> tracing{0};
    // Folder that holds "Debugging", with its trailing separator; empty for the
    // current folder (the program's choice).
    char folder[kMaxPathChars] = {};
    LocalClockFn clock = SystemLocalTime;

    // The shown symbol and interval name the file. They are kept here because
    // the trace calls come from the feed threads too; a leaf lock guards them.
    std::mutex subjectLock;
    char symbol[kDebugLogSymbolSize] = {};
    int interval = 0;
};

// Names the file of later lines: the shown symbol and the interval number (1, 5,
// 15, ... minutes; 1000 daily, 10000 weekly). The main window calls it on every
// symbol or interval change.
void SetDebugLogSubject(DebugLogState* log, const char* symbol, int interval);

// The path of the current debugging log, the symbol made safe as a file name
// (SymbolToFileName); false when it does not fit or the symbol is refused.
bool DebugLogPath(DebugLogState* log, char* path, size_t size);

// While tracing is on: creates the "Debugging" folder. Off: does nothing.
bool CreateDebugFolder(DebugLogState* log);
// While tracing is on: creates (or empties) the current file and closes it.
void OpenDebugLog(DebugLogState* log);
// While tracing is on: appends one line "MM/DD/YYYY|hh:mm:ss|text" with the
// local time now. A file that cannot be opened loses the line. A null log or
// text does nothing.
void DebugLog(DebugLogState* log, const char* text);
// DebugLog of a line built from a literal format; costs nothing while off.
void DebugLogFormat(DebugLogState* log, const char* format, ...) PVLK_PRINTF_FORMAT(2, 3);

// Formats one debugging-log line (with its "\n") for the given time.
void FormatDebugLogLine(char* out, size_t size, const LocalDateTime& t, const char* text);

// --- Session log --------------------------------------------------------------

struct SessionLogState {
    uint8_t open = 0;
    std::FILE* stream = nullptr;
    LocalClockFn clock = SystemLocalTime;
};

// When not open: opens "<base>Logs\<month>-<day>-<year>.qvlog" for appending and
// writes "Log File Opened on MM-DD-YYYY, hh:mm". The base folder carries its
// trailing separator. The "Logs" folder is not created. False when it failed.
bool OpenSessionLog(SessionLogState* log, const char* baseFolder);
// When open: writes "[hh:mm] - text" and flushes.
void WriteSessionLog(SessionLogState* log, const char* text);
// When open: writes "Log File Closed" and closes; the open flag is 0 afterwards.
void CloseSessionLog(SessionLogState* log);
