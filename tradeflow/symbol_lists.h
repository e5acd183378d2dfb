// Symbol lists without the platform:
// - SymbolListFile "*.lst" (folder "UserLists" of the base folder): the title
//   on the first line, then one symbol per line. Every line ends CR LF CR on
//   disk (the list editor's long-standing form); a reader takes the first
//   line as the title and the rest as blank-separated tokens.
// - FilterListFile "*.kvq" (folder "KVFilter"): one entry per line, no title.
// Lines and tokens are bounded: an over-long line or token is skipped (a cut
// one would read as another name), an over-long title line reads as no title.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "text_lines.h"

constexpr const char* kUserListsFolder = "UserLists";
constexpr const char* kFilterListsFolder = "KVFilter";
constexpr const char* kDefaultListName = "default.lst";
constexpr const char* kFilterListTitle = "Tovrin Time Filter";
constexpr int kListTitleChars = 39;
constexpr int kListSymbolChars = 4;
constexpr size_t kListLineSize = 256;  // one line or token with its terminator

struct SymbolList {
    std::string title;
    std::vector<std::string> entries;
};

// The lines of the list files: LF, CR LF or a lone CR ends one, and is not
// kept; an over-long line comes back empty.
constexpr LineRule kListLineRule{LineEnds::kAnyPair, false, false};

// False, with *list unchanged, when the file does not open.
bool ReadSymbolListFile(const char* path, SymbolList* list);
// Every non-empty line that fits is one entry; the title is kFilterListTitle.
bool ReadFilterListFile(const char* path, SymbolList* list);
// The title (the path itself when the title is empty), then every entry.
bool WriteSymbolListFile(const char* path, const SymbolList& list);

// A typed symbol as the list stores it: at most four characters, upper case.
std::string NormalizeListSymbol(const char* typed);
// The first blank-separated token of a list entry.
std::string FirstListToken(const std::string& entry);
