/*
 * Looks up an interval's caption and sub-folder in a fixed table, builds a picture's path with
 * FormatBounded, and formats the caption's title line. The sub-folder JpgIntervalNamesOf returns,
 * null included, is the form BuildJpgPath takes.
 */
#include "jpeg_caption.h"

#include <cstdio>
#include <cstring>

#include "file_names.h"

JpgIntervalNames JpgIntervalNamesOf(int interval) {
    struct Entry {
        int interval;
        JpgIntervalNames names;
    };
    static const Entry kTable[] = {
        {1, {"1 Minute Chart", "\\1MIN\\"}},    {2, {"2 Minute Chart", "\\2MIN\\"}},
        {3, {"3 Minute Chart", "\\3MIN\\"}},    {4, {"4 Minute Chart", "\\4MIN\\"}},
        {5, {"5 Minute Chart", "\\5MIN\\"}},    {10, {"10 Minute Chart", "\\10MIN\\"}},
        {15, {"15 Minute Chart", "\\15MIN\\"}}, {30, {"30 Minute Chart", "\\30MIN\\"}},
        {60, {"Hourly Chart", "\\HOURLY\\"}},   {240, {"4 Hour Chart", "\\4HOUR\\"}},
        {1000, {"Daily Chart", "\\DAILY\\"}},   {10000, {"Weekly Chart", "\\WEEKLY\\"}},
    };
    for (const Entry& e : kTable)
        if (e.interval == interval) return e.names;
    // An interval outside the table gives both null; BuildJpgPath then reads the null sub-folder
    // as none.
    return {nullptr, nullptr};
}

bool BuildJpgPath(const char* folder, const char* subFolder, const char* name, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s%s.jpg", folder, subFolder != nullptr ? subFolder : "", name);
}

void FormatJpgTitleLine(const char* symbol, const char* description, char* out, size_t size) {
    if (size == 0) return;
    char line[kJpgTitleLineChars + 1];
    // The text is first cut to 28 characters in its own buffer and then copied, so an out smaller
    // than 29 bytes cuts it further.
    std::snprintf(line, sizeof line, "%s - %s", symbol, description);
    std::snprintf(out, size, "%s", line);
}
