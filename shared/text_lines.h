// Line reading for text files that outside tools write (burst files, the burst
// folder file). Lines are bounded: an over-long line is consumed and reported,
// never stored past the buffer.
#pragma once

#include <cstddef>
#include <cstdio>

// Buffer size that the callers give for one line: 255 characters (terminator
// of the line included) and the NUL.
constexpr size_t kTextLineSize = 256;

enum class TextLine {
    kLine,     // a line (it keeps its LF or CR, unless the file ended first)
    kTooLong,  // longer than the buffer holds: consumed up to its end, line empty
    kEnd,      // the file had no character left: line empty
};

// Reads one line character by character: stores each character until the end
// of the file or until the character just stored is LF or CR; a NUL byte ends
// the line without being stored. The text is always NUL-terminated. A line that
// does not fit in size - 1 characters is skipped up to its terminator (or the
// end of the file) and reported as kTooLong. The stream is read in the mode
// the caller opened it in (text mode reads CR LF as one LF).
TextLine ReadTextLine(FILE* stream, char* line, size_t size);
