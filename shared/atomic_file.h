// Whole-file writes that never leave a half-written file: the data goes to a
// temporary file beside the target, which then replaces the target in one
// step (also when the target exists).
#pragma once

#include <cstddef>

enum class FileMode { Binary, Text };

// Writes size bytes to path. In Text mode "\n" becomes the platform's line end
// (CR LF on Windows), as a text-mode stream writes it. Returns false, leaving
// the old file (if any) untouched and no temporary file behind, when the
// folder is missing, the disk is full or the replace fails.
bool WriteFileAtomic(const char* path, const void* data, size_t size, FileMode mode = FileMode::Binary);

// Reads at most maxBytes bytes of path into out (opened read-only); *got is the
// number read. False when the file cannot be opened.
bool ReadFilePrefix(const char* path, void* out, size_t maxBytes, size_t* got);
