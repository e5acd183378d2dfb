#include "text_lines.h"

TextLine ReadTextLine(FILE* stream, char* line, size_t size) {
    if (size == 0) return TextLine::kTooLong;
    line[0] = '\0';
    if (stream == nullptr) return TextLine::kEnd;
    size_t n = 0;
    bool any = false;
    for (;;) {
        const int c = std::getc(stream);
        if (c == EOF) break;
        any = true;
        if (c == '\0') break;
        if (n + 1 >= size) {
            // No room: skip the rest of this line so that the next call starts
            // on the next one.
            int d = c;
            while (d != EOF && d != '\n' && d != '\r' && d != '\0') d = std::getc(stream);
            line[0] = '\0';
            return TextLine::kTooLong;
        }
        line[n++] = static_cast<char>(c);
        if (c == '\n' || c == '\r') break;
    }
    line[n] = '\0';
    return any ? TextLine::kLine : TextLine::kEnd;
}
