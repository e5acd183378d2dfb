// Texts and paths of the JPEG snapshots' caption box: the interval's caption
// and the sub-folder of the JPG folder its pictures go to, and the bounded
// building of a picture's path.
#pragma once

#include <cstddef>

struct JpgIntervalNames {
    const char* caption;    // "5 Minute Chart"; null for an interval not in the table
    const char* subFolder;  // "\5MIN\"; null likewise
};

// Interval in minutes as the programs hold it (1000 daily, 10000 weekly).
JpgIntervalNames JpgIntervalNamesOf(int interval);

// "<folder><sub-folder><name>.jpg"; no sub-folder when subFolder is null.
// False, with out empty, when the path does not fit.
bool BuildJpgPath(const char* folder, const char* subFolder, const char* name, char* out, size_t size);

// The caption's first line "%s - %s" (symbol, description), cut to 28
// characters. out holds at least 29 bytes.
void FormatJpgTitleLine(const char* symbol, const char* description, char* out, size_t size);
constexpr size_t kJpgTitleLineChars = 28;
