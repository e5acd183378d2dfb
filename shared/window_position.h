// The WindowPositionFile line: the eleven numbers of the platform's window
// placement record, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n". Both programs store
// their main window's placement per symbol in this form.
#pragma once

#include <cstddef>
#include <cstdint>

// In file order.
struct WindowPositionValues {
    int32_t flags = 0;
    int32_t length = 44;  // the placement record's size
    int32_t maxX = 0;     // maximised position
    int32_t maxY = 0;
    int32_t minX = 0;  // minimised position
    int32_t minY = 0;
    int32_t normalBottom = 0;
    int32_t normalLeft = 0;
    int32_t normalRight = 0;
    int32_t normalTop = 0;
    int32_t showCmd = 0;
};

constexpr int kWindowPositionNumbers = 11;
constexpr size_t kWindowPositionLineChars = 256;  // longest line read, terminator included

// Parses the line as the program's scan does (blanks before each number, a
// "," between numbers; anything after the eleventh is ignored). True, with
// *out filled, only when all eleven numbers are there and each fits in 32
// bits; otherwise *out is untouched.
bool ParseWindowPositionLine(const char* text, WindowPositionValues* out);

// The line with its "\n"; false when it does not fit.
bool FormatWindowPositionLine(const WindowPositionValues& v, char* out, size_t size);

// Reads the first line of the file (opened read-only, text); false when the
// file does not open, the line is longer than kWindowPositionLineChars - 1
// characters, or it does not hold eleven numbers.
bool ReadWindowPositionFile(const char* path, WindowPositionValues* out);
// Writes the line (text mode: CR LF on Windows) through a temporary file.
bool WriteWindowPositionFile(const char* path, const WindowPositionValues& v);
