/*
 * Parses and formats the one-line window placement text and reads or writes it as a file. A read
 * keeps only the first line and hands it to the same parser used for any line. A write formats
 * into a bounded buffer and goes through a temporary file.
 */
#include "window_position.h"

#include <cstdio>
#include <cstring>

#include "atomic_file.h"
#include "file_names.h"
#include "text_lines.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One "%d": blanks, an optional sign, at least one digit; false when the
// number does not fit in 32 bits.
bool ScanInt(const char** text, int32_t* out) {
    const char* p = *text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    // Blanks are skipped only before the sign, so "- 5" fails at the digit test.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        // One past INT32_MAX is let through so that -2147483648 parses; a 2147483648 without the
        // minus is rejected below. Stopping here also keeps v from overflowing on a long run of
        // digits.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    *out = int32_t(v);
    *text = p;
    return true;
}

}  // namespace

bool ParseWindowPositionLine(const char* text, WindowPositionValues* out) {
    if (text == nullptr) return false;
    int32_t n[kWindowPositionNumbers];
    const char* p = text;
    for (int i = 0; i < kWindowPositionNumbers; ++i) {
        if (i > 0) {
            // The comma must follow the previous number directly, because blanks are skipped only
            // before a number; "1 ,2" fails.
            if (*p != ',') return false;
            ++p;
        }
        if (!ScanInt(&p, &n[i])) return false;
    }
    WindowPositionValues v;
    v.flags = n[0];
    v.length = n[1];
    v.maxX = n[2];
    v.maxY = n[3];
    v.minX = n[4];
    v.minY = n[5];
    v.normalBottom = n[6];
    v.normalLeft = n[7];
    v.normalRight = n[8];
    v.normalTop = n[9];
    v.showCmd = n[10];
    *out = v;
    return true;
}

bool FormatWindowPositionLine(const WindowPositionValues& v, char* out, size_t size) {
    return FormatBounded(out, size, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", int(v.flags), int(v.length), int(v.maxX),
                         int(v.maxY), int(v.minX), int(v.minY), int(v.normalBottom), int(v.normalLeft),
                         int(v.normalRight), int(v.normalTop), int(v.showCmd));
}

bool ReadWindowPositionFile(const char* path, WindowPositionValues* out) {
    if (path == nullptr || path[0] == '\0') return false;
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) return false;
    char line[kWindowPositionLineChars];
    // The first line only; one too long for the buffer is not ours.
    const bool ok = ReadLine(f, line, sizeof line, LineRule{LineEnds::kAnyPair, true, false}) == TextLine::kLine;
    std::fclose(f);
    // Parsing runs only on a line that was read in full, and only after the file is closed.
    return ok && ParseWindowPositionLine(line, out);
}

bool WriteWindowPositionFile(const char* path, const WindowPositionValues& v) {
    char line[kWindowPositionLineChars];
    if (!FormatWindowPositionLine(v, line, sizeof line)) return false;
    return WriteFileAtomic(path, line, std::strlen(line), FileMode::Text);
}
