/*
 * Keeps one append-mode day log per state. OpenSessionLog names the file from the clock's date and
 * writes an opening line, WriteSessionLog stamps each text with the clock's hour and minute, and
 * CloseSessionLog writes a closing line and resets the state. The date is read only at opening, so
 * a log left open past midnight keeps writing to the earlier day's file.
 */
#include "session_log.h"

#include "file_names.h"

bool OpenSessionLog(SessionLogState* log, const char* baseFolder) {
    if (log == nullptr) return false;
    // A second open keeps the current stream and writes no new opening line.
    if (log->open) return true;
    const LocalDateTime t = log->clock();
    char path[kMaxPathChars];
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
    // Flushing each line means a line already written is not lost if the program ends without
    // closing.
    std::fflush(log->stream);
}

void CloseSessionLog(SessionLogState* log) {
    if (log == nullptr) return;
    if (log->open && log->stream != nullptr) {
        WriteSessionLog(log, "Log File Closed");
        std::fclose(log->stream);
    }
    // Reset even when the log was never open, so the state always ends closed.
    log->stream = nullptr;
    log->open = 0;
}
