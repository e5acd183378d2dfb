/*
 * Writes two kinds of text log. The debug log goes to a file per symbol and interval in a
 * Debugging folder, is opened and closed for each line, and is written only while tracing is
 * non-zero. Its symbol and interval are shared with other threads under subjectLock. The session
 * log is one dated file that stays open between OpenSessionLog and CloseSessionLog and is flushed
 * after each line.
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

}  // namespace

void SetDebugLogSubject(DebugLogState* log, const char* symbol, int interval) {
    if (log == nullptr) return;
    // Guarded because DebugLogPath reads the subject under the same lock.
    std::lock_guard<std::mutex> guard(log->subjectLock);
    std::snprintf(log->symbol, sizeof log->symbol, "%s", symbol != nullptr ? symbol : "");
    log->interval = interval;
}

bool DebugLogPath(DebugLogState* log, char* path, size_t size) {
    char symbol[kDebugLogSymbolSize];
    int interval;
    {
        // Copied under the lock so the path is formatted without holding it.
        std::lock_guard<std::mutex> guard(log->subjectLock);
        std::memcpy(symbol, log->symbol, sizeof symbol);
        interval = log->interval;
    }
    // Forces a terminator even when the symbol fills the whole buffer.
    symbol[sizeof symbol - 1] = '\0';
    char name[kMaxPathChars];
    if (!SymbolToFileName(symbol, name, sizeof name)) return false;
    return FormatBounded(path, size, "%sDebugging%c%s_%d.txt", log->folder, kPathSeparator, name, interval);
}

bool CreateDebugFolder(DebugLogState* log) {
    if (log == nullptr || log->tracing.load() == 0) return false;
    char path[kMaxPathChars];
    if (!DebugFolderPath(log, path, sizeof path)) return false;
    std::error_code error;
    // An existing folder leaves error unset, so the call returns true in that case as well.
    std::filesystem::create_directory(std::filesystem::path(path), error);
    return !error;
}

void OpenDebugLog(DebugLogState* log) {
    if (log == nullptr || log->tracing.load() == 0) return;
    char path[kMaxPathChars];
    if (!DebugLogPath(log, path, sizeof path)) return;
    // "wt+" creates or truncates the file, so each open starts an empty log; the handle is closed
    // at once.
    std::FILE* f = std::fopen(path, "wt+");
    if (f != nullptr) std::fclose(f);
}

void FormatDebugLogLine(char* out, size_t size, const LocalDateTime& t, const char* text) {
    std::snprintf(out, size, "%02d/%02d/%d|%02d:%02d:%02d|%s\n", t.month, t.day, t.year, t.hour, t.minute, t.second,
                  text != nullptr ? text : "");
}

void DebugLog(DebugLogState* log, const char* text) {
    if (log == nullptr || text == nullptr || log->tracing.load() == 0) return;
    char path[kMaxPathChars];
    if (!DebugLogPath(log, path, sizeof path)) return;
    // Each line reopens the file in append mode and closes it, so no handle stays open between
    // lines.
    std::FILE* f = std::fopen(path, "at+");
    if (f == nullptr) return;  // a lost line is acceptable
    const LocalDateTime t = log->clock();
    std::fprintf(f, "%02d/%02d/%d|%02d:%02d:%02d|%s\n", t.month, t.day, t.year, t.hour, t.minute, t.second, text);
    std::fclose(f);
}

void DebugLogFormat(DebugLogState* log, const char* format, ...) {
    if (log == nullptr || log->tracing.load() == 0) return;
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts text beyond 511 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugLog(log, text);
}

// --- Session log --------------------------------------------------------------

bool OpenSessionLog(SessionLogState* log, const char* baseFolder) {
    if (log == nullptr) return false;
    // A second open keeps the existing stream and returns true.
    if (log->open) return true;
    const LocalDateTime t = log->clock();
    char path[kMaxPathChars];
    // The file is named month-day-year in the Logs folder and is appended to if it already exists.
    if (!FormatBounded(path, sizeof path, "%sLogs%c%d-%d-%d.qvlog", baseFolder != nullptr ? baseFolder : "",
                       kPathSeparator, t.month, t.day, t.year))
        return false;
    std::FILE* f = std::fopen(path, "at");
    if (f == nullptr) return false;
    log->stream = f;
    log->open = 1;
    std::fprintf(f, "Log File Opened on %02d-%02d-%02d, %02d:%02d\n", t.month, t.day, t.year, t.hour, t.minute);
    return true;
}

void WriteSessionLog(SessionLogState* log, const char* text) {
    if (log == nullptr || !log->open || log->stream == nullptr) return;
    const LocalDateTime t = log->clock();
    std::fprintf(log->stream, "[%02d:%02d] - %s\n", t.hour, t.minute, text != nullptr ? text : "");
    // Flushed after each line so the file stays current while it is open.
    std::fflush(log->stream);
}

void CloseSessionLog(SessionLogState* log) {
    if (log == nullptr) return;
    if (log->open && log->stream != nullptr) {
        // Written before fclose, while open and stream are still set, because WriteSessionLog
        // checks both.
        WriteSessionLog(log, "Log File Closed");
        std::fclose(log->stream);
    }
    // Reset even when the log was not open, so OpenSessionLog can start again.
    log->stream = nullptr;
    log->open = 0;
}
