/*
 * Writes the debugging trace. Each call first checks the tracing flag, then builds the current
 * path from the folder, the fixed stem or the symbol made safe as a file name, and the interval.
 * It then opens the file, writes one line and closes it. The symbol and interval are copied under
 * subjectLock, so the feed threads and the window can set and read them at the same time; the file
 * itself takes no lock.
 */
#include "debug_log.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

bool DebugFolderPath(const DebugLogState* log, char* out, size_t size) {
    return FormatBounded(out, size, "%sDebugging", log->folder);
}

// A null log counts as not tracing, so every public call returns at once for it.
bool IsTracing(const DebugLogState* log) { return log != nullptr && log->tracing.load() != 0; }

// Appends `text` and a line end to the current file; a stamped line starts
// with the local date and time.
void AppendLine(DebugLogState* log, const char* text, bool stamped) {
    char path[kMaxPathChars];
    // The path is built again for every line, so a change of subject names the file of the very
    // next line.
    if (!DebugLogPath(log, path, sizeof path)) return;
    std::FILE* f = std::fopen(path, "at+");
    if (f == nullptr) return;  // a lost line is acceptable
    if (stamped) {
        const LocalDateTime t = log->clock();
        std::fprintf(f, "%02d/%02d/%d|%02d:%02d:%02d|%s\n", t.month, t.day, t.year, t.hour, t.minute, t.second, text);
    } else {
        std::fprintf(f, "%s\n", text);
    }
    std::fclose(f);
}

void AppendFormatted(DebugLogState* log, bool stamped, const char* format, va_list args) {
    char text[512];
    // A line longer than 511 characters is cut, not refused.
    std::vsnprintf(text, sizeof text, format, args);
    AppendLine(log, text, stamped);
}

}  // namespace

void SetDebugLogSubject(DebugLogState* log, const char* symbol, int interval) {
    if (log == nullptr) return;
    std::lock_guard<std::mutex> guard(log->subjectLock);
    // A null symbol is stored as an empty one.
    std::snprintf(log->symbol, sizeof log->symbol, "%s", symbol != nullptr ? symbol : "");
    log->interval = interval;
}

bool DebugLogPath(DebugLogState* log, char* path, size_t size) {
    char symbol[kDebugLogSymbolSize];
    int interval;
    {
        std::lock_guard<std::mutex> guard(log->subjectLock);
        // Only the copy is made under the lock; the formatting after it runs unlocked.
        std::memcpy(symbol, log->symbol, sizeof symbol);
        interval = log->interval;
    }
    symbol[sizeof symbol - 1] = '\0';
    char stem[kMaxPathChars];
    if (log->fixedStem[0] != '\0') {
        // A fixed stem is written with at most 15 of its characters.
        if (!FormatBounded(stem, sizeof stem, "%.*s", kDebugLogStemSize - 1, log->fixedStem)) return false;
    } else if (!SymbolToFileName(symbol, stem, sizeof stem)) {
        return false;
    }
    // With fixed stem VELTR and interval 5, the file is <folder>Debugging<separator>VELTR_5.txt.
    return FormatBounded(path, size, "%sDebugging%c%s_%d.txt", log->folder, kPathSeparator, stem, interval);
}

bool CreateDebugFolder(DebugLogState* log) {
    if (!IsTracing(log)) return false;
    char path[kMaxPathChars];
    if (!DebugFolderPath(log, path, sizeof path)) return false;
    std::error_code error;
    // A folder that already exists leaves the error code unset, so the call still returns true.
    std::filesystem::create_directory(std::filesystem::path(path), error);
    return !error;
}

void OpenDebugLog(DebugLogState* log) {
    if (!IsTracing(log)) return;
    char path[kMaxPathChars];
    if (!DebugLogPath(log, path, sizeof path)) return;
    // Opening with "wt+" empties a file left over from an earlier trace of the same symbol and
    // interval.
    std::FILE* f = std::fopen(path, "wt+");
    if (f != nullptr) std::fclose(f);
}

void FormatDebugLogLine(char* out, size_t size, const LocalDateTime& t, const char* text) {
    std::snprintf(out, size, "%02d/%02d/%d|%02d:%02d:%02d|%s\n", t.month, t.day, t.year, t.hour, t.minute, t.second,
                  text != nullptr ? text : "");
}

void DebugLog(DebugLogState* log, const char* text) {
    // A null text is ignored, so a caller need not check it.
    if (!IsTracing(log) || text == nullptr) return;
    AppendLine(log, text, true);
}

void DebugLogRaw(DebugLogState* log, const char* text) {
    if (!IsTracing(log) || text == nullptr) return;
    AppendLine(log, text, false);
}

void DebugLogFormat(DebugLogState* log, const char* format, ...) {
    // The check comes before va_start, so nothing is formatted while tracing is off.
    if (!IsTracing(log)) return;
    va_list args;
    va_start(args, format);
    AppendFormatted(log, true, format, args);
    va_end(args);
}

void DebugLogRawFormat(DebugLogState* log, const char* format, ...) {
    if (!IsTracing(log)) return;
    va_list args;
    va_start(args, format);
    AppendFormatted(log, false, format, args);
    va_end(args);
}
