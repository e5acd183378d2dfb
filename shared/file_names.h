// File names built from outside text (symbols), and bounded path formatting.
// Every per-symbol file name goes through SymbolToFileName so that no symbol
// can name a file outside its folder or a device.
#pragma once

#include <cstddef>
#include <cstdio>

#if defined(__MINGW32__)
#define PVLK_PRINTF_FORMAT(fmt, args) __attribute__((format(__MINGW_PRINTF_FORMAT, fmt, args)))
#else
#define PVLK_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#endif

#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Longest path the programs open, terminator included (the platform's MAX_PATH).
constexpr size_t kMaxPathChars = 260;

// Writes the file-name form of a symbol into out:
// - ":" becomes "_" (stored per-symbol files already rely on that);
// - path separators, the other characters a Windows file name cannot hold
//   (< > " | ? *), control characters and bytes outside printable ASCII
//   become "_", and so do dots and blanks at the end of the name (Windows
//   drops them);
// - a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$,
//   CONOUT$; any case, with or without an extension) gets a "_" in front.
// Returns false, with out empty, for an empty symbol, "." and "..", or when
// the name does not fit in size bytes with its terminator.
bool SymbolToFileName(const char* symbol, char* out, size_t size);

// snprintf into a fixed buffer that reports whether the whole text fit; when
// it did not, out is left empty so that a cut path is never opened.
bool FormatBounded(char* out, size_t size, const char* format, ...) PVLK_PRINTF_FORMAT(3, 4);

// "<folder><separator><file name of symbol><suffix>", e.g. the folder
// "SymbolSettings", the symbol "BRK:B" and the suffix "_QV.set" give
// "SymbolSettings\BRK_B_QV.set". False, with out empty, when the symbol is
// refused or the path does not fit.
bool BuildSymbolPath(const char* folder, const char* symbol, const char* suffix, char* out, size_t size);
// The same with the folder inside the base folder (which ends in its
// separator): "<base><folder><separator><file name of symbol><suffix>".
bool BuildBaseSymbolPath(const char* baseFolder, const char* folder, const char* symbol, const char* suffix, char* out,
                         size_t size);
