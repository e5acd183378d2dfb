/*
 * Turns a symbol into a file name that stays inside its folder and is no Windows device, and
 * builds bounded paths from it. BuildBaseSymbolPath joins the base and the folder, then
 * BuildSymbolPath adds the separator, the name and the suffix. Every step goes through
 * FormatBounded, so a path that would be cut comes back empty with false.
 */
#include "file_names.h"

#include <cstdarg>
#include <cstring>

namespace {

bool IsForbiddenChar(unsigned char c) {
    // Zero is caught here, so strchr matching the string's own terminator never decides the
    // result; DEL and every byte above it count as forbidden too.
    if (c < 0x20 || c >= 0x7F) return true;
    return std::strchr("<>:\"/\\|?*", c) != nullptr;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Windows opens these as devices whatever folder or extension goes with them;
// blanks before the extension do not change that.
bool IsDeviceName(const char* name) {
    // The base is the text before the first dot with trailing blanks dropped, so "nul .txt" is
    // checked as "NUL".
    size_t len = 0;
    while (name[len] != '\0' && name[len] != '.') ++len;
    while (len > 0 && name[len - 1] == ' ') --len;
    char base[8];
    // A base of 8 or more characters cannot be a device (the longest, CONOUT$, has 7), and is
    // turned away before it could overrun base.
    if (len == 0 || len >= sizeof base) return false;
    for (size_t i = 0; i < len; ++i) base[i] = Upper(name[i]);
    base[len] = '\0';
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices) {
        if (std::strcmp(base, d) == 0) return true;
    }
    if (len == 4 && base[3] >= '1' && base[3] <= '9' &&
        (std::strncmp(base, "COM", 3) == 0 || std::strncmp(base, "LPT", 3) == 0)) {
        return true;
    }
    return false;
}

}  // namespace

bool SymbolToFileName(const char* symbol, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    if (symbol == nullptr || symbol[0] == '\0') return false;
    if (std::strcmp(symbol, ".") == 0 || std::strcmp(symbol, "..") == 0) return false;

    const size_t len = std::strlen(symbol);
    const bool device = IsDeviceName(symbol);
    // A device name costs one byte more for the leading "_"; e.g. "con" needs 5 bytes and becomes
    // "_con".
    const size_t needed = len + (device ? 1 : 0) + 1;
    if (needed > size) return false;

    size_t n = 0;
    if (device) out[n++] = '_';
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(symbol[i]);
        out[n++] = IsForbiddenChar(c) ? '_' : char(c);
    }
    out[n] = '\0';
    // Walks back from the end while dots or blanks remain, e.g. "ABC.." becomes "ABC__".
    for (size_t i = n; i > 0 && (out[i - 1] == '.' || out[i - 1] == ' '); --i) out[i - 1] = '_';
    return true;
}

bool FormatBounded(char* out, size_t size, const char* format, ...) {
    if (out == nullptr || size == 0) return false;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, size, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, so n >= size means it was cut.
    if (n < 0 || size_t(n) >= size) {
        out[0] = '\0';
        return false;
    }
    return true;
}

bool BuildSymbolPath(const char* folder, const char* symbol, const char* suffix, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    char name[kMaxPathChars];
    if (!SymbolToFileName(symbol, name, sizeof name)) return false;
    return FormatBounded(out, size, "%s%c%s%s", folder, kPathSeparator, name, suffix);
}

bool BuildBaseSymbolPath(const char* baseFolder, const char* folder, const char* symbol, const char* suffix, char* out,
                         size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    char inBase[kMaxPathChars];
    // A null base folder counts as empty.
    if (!FormatBounded(inBase, sizeof inBase, "%s%s", baseFolder != nullptr ? baseFolder : "", folder)) return false;
    return BuildSymbolPath(inBase, symbol, suffix, out, size);
}
