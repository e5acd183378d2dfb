/*
 * Formats and appends text inside a fixed 256-byte LineBuffer, cutting it rather than overrunning.
 */
#include "line_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void FormatLine(LineBuffer* line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(line->text, sizeof line->text, format, args);
    va_end(args);
    // A negative result is an encoding error, so the line is emptied.
    if (written < 0) line->text[0] = '\0';
}

void AppendLine(LineBuffer* line, const char* text) {
    size_t used = std::strlen(line->text);
    // The room leaves one byte for the terminator, so the text must already be terminated.
    size_t room = sizeof line->text - 1 - used;
    size_t add = std::strlen(text);
    if (add > room) add = room;
    std::memcpy(line->text + used, text, add);
    line->text[used + add] = '\0';
}
