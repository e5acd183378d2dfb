// The debugging log of both programs: a trace of the feed session, the requests
// and the record updates, one line per event, written only while tracing is on.
// Tracing is off at start and nothing in either program turns it on, so a normal
// run creates neither the file nor the "Debugging" folder.
//
// The file is "Debugging\<stem>_<interval>.txt" under the log's folder. The
// trade-flow client names it after the shown symbol (no fixed stem), the
// breadth-model client uses the fixed stem "VELTR" for every symbol.
//
// Each call opens, appends and closes the file, so a trace survives a crash; no
// lock is taken around the file, and a line that cannot be written is lost.
// Texts are always written as data ("%s"), never used as a format.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "file_names.h"
#include "local_clock.h"

constexpr int kDebugLogSymbolSize = 256;
constexpr int kDebugLogStemSize = 16;

struct DebugLogState {
    // 0 at start; nothing in the programs sets it.
    std::atomic<uint8_t> tracing{0};
    // Folder that holds "Debugging", with its trailing separator: the
    // program's base folder (empty: the current folder).
    char folder[kMaxPathChars] = {};
    // Fixed file stem; empty: the shown symbol names the file.
    char fixedStem[kDebugLogStemSize] = {};
    LocalClockFn clock = SystemLocalTime;

    // The shown symbol and interval name the file. They are kept here because
    // the trace calls come from the feed threads too; a leaf lock guards them.
    std::mutex subjectLock;
    char symbol[kDebugLogSymbolSize] = {};
    int interval = 0;
};

// Names the file of later lines: the shown symbol (ignored with a fixed stem)
// and the interval number. Called on every symbol or interval change.
void SetDebugLogSubject(DebugLogState* log, const char* symbol, int interval);

// The path of the current debugging log, a symbol made safe as a file name
// (SymbolToFileName); false when it does not fit or the symbol is refused.
bool DebugLogPath(DebugLogState* log, char* path, size_t size);

// While tracing is on: creates the "Debugging" folder. Off: does nothing.
bool CreateDebugFolder(DebugLogState* log);
// While tracing is on: creates (or empties) the current file and closes it.
void OpenDebugLog(DebugLogState* log);
// While tracing is on: appends one line "MM/DD/YYYY|hh:mm:ss|text" with the
// local time now. A null log or text does nothing.
void DebugLog(DebugLogState* log, const char* text);
// While tracing is on: appends the text and a line end, without a time stamp.
void DebugLogRaw(DebugLogState* log, const char* text);
// DebugLog (DebugLogRaw) of a line built from a literal format; costs nothing
// while tracing is off.
void DebugLogFormat(DebugLogState* log, const char* format, ...) PVLK_PRINTF_FORMAT(2, 3);
void DebugLogRawFormat(DebugLogState* log, const char* format, ...) PVLK_PRINTF_FORMAT(2, 3);

// Formats one debugging-log line (with its "\n") for the given time.
void FormatDebugLogLine(char* out, size_t size, const LocalDateTime& t, const char* text);
