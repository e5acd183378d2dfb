/*
 * Reads and writes the symbol and filter list files and shapes typed symbols. Each reader builds a
 * fresh SymbolList and moves it into the caller's only after the whole file is read, so a file
 * that does not open leaves the caller's list as it was. The writer builds the whole text in
 * memory and hands it to WriteFileAtomic in one call.
 */
#include "symbol_lists.h"

#include <cctype>

#include "atomic_file.h"

namespace {

// A fixed set of six blanks, so the result does not depend on the locale as isspace does.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

bool ReadSymbolListFile(const char* path, SymbolList* list) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    SymbolList read;
    char line[kListLineSize];
    // When the file ends at once, the title stays empty; under kListLineRule an over-long first
    // line comes back empty and also gives no title.
    if (ReadLine(f, line, sizeof line, kListLineRule) != TextLine::kEnd) read.title = line;
    std::string token;
    bool tooLong = false;
    // Reads byte by byte after the title line; each blank or the end of the file closes the
    // current token, and runs of blanks add nothing because an empty token is not kept.
    for (int c;;) {
        c = std::fgetc(f);
        if (c == EOF || IsBlank(c)) {
            if (!token.empty() && !tooLong) read.entries.push_back(token);
            token.clear();
            tooLong = false;
            if (c == EOF) break;
            continue;
        }
        // A token keeps at most 255 characters (kListLineSize minus one); a 256th sets tooLong,
        // and the whole token is then dropped when it closes instead of being cut short.
        if (token.size() + 1 < kListLineSize)
            token += char(c);
        else
            tooLong = true;
    }
    std::fclose(f);
    *list = std::move(read);
    return true;
}

bool ReadFilterListFile(const char* path, SymbolList* list) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    SymbolList read;
    read.title = kFilterListTitle;
    char line[kListLineSize];
    // An over-long line comes back empty, so it is skipped like a blank one.
    while (ReadLine(f, line, sizeof line, kListLineRule) != TextLine::kEnd)
        if (line[0] != '\0') read.entries.push_back(line);
    std::fclose(f);
    *list = std::move(read);
    return true;
}

bool WriteSymbolListFile(const char* path, const SymbolList& list) {
    // Written byte for byte, so the file is the same from every build.
    std::string text = list.title.empty() ? std::string(path) : list.title;
    // The title and every entry end in CR LF CR, and an entry list that is empty still gives a
    // file holding the title line.
    text += "\r\n\r";
    for (const std::string& e : list.entries) {
        text += e;
        text += "\r\n\r";
    }
    return WriteFileAtomic(path, text.data(), text.size());
}

// Stops at four characters or the terminator, so "msft1" becomes "MSFT"; the cast to unsigned char
// keeps toupper defined for bytes above 127.
std::string NormalizeListSymbol(const char* typed) {
    std::string s;
    for (const char* p = typed; *p != '\0' && s.size() < size_t(kListSymbolChars); ++p)
        s += char(std::toupper(static_cast<unsigned char>(*p)));
    return s;
}

// Skips leading blanks and returns the run up to the next blank, so "  IBM note" gives "IBM" and
// an empty or all-blank entry gives an empty string.
std::string FirstListToken(const std::string& entry) {
    size_t b = 0;
    while (b < entry.size() && IsBlank(static_cast<unsigned char>(entry[b]))) ++b;
    size_t e = b;
    while (e < entry.size() && !IsBlank(static_cast<unsigned char>(entry[e]))) ++e;
    return entry.substr(b, e - b);
}
