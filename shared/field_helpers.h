// The numeric conventions of the settings dialogs' edit fields, and small text
// utilities, as pure functions. The Win32 wrappers over edit controls
// (GetDlgItemFloat and the rest) read and write the control's text and leave
// the parsing, range tests, stepping and formatting to these.
//
// Convention: a field is taken into the caller's variable only when its text
// gives a number inside an inclusive range that differs from the current
// value; the result is 1 when the variable changed, else 0. A number outside
// the range is ignored silently.
#pragma once

#include <cstddef>

constexpr int kFieldTextChars = 256;  // text buffer of a field, terminator included
constexpr int kMaxFieldChars = 254;   // largest maxChars a field read honours

// Capacity (terminator included) to give the platform's text read for a field
// of at most maxChars characters: maxChars + 2, so that one character more
// than allowed is read, with maxChars limited to 0 .. kMaxFieldChars.
int FieldReadCapacity(int maxChars);

// Reads a field text as the dialogs do: only its first maxChars + 1
// characters count; an empty text changes nothing; otherwise the leading
// decimal number (blanks, sign, digits, point, exponent; no number gives 0)
// is narrowed to float and taken when min <= v <= max and v != *value.
int ParseFloatField(const char* text, int maxChars, float* value, float min, float max);
// The same for integers (blanks, sign, digits); numbers beyond the int range
// saturate at INT_MIN or INT_MAX.
int ParseIntField(const char* text, int maxChars, int* value, int min, int max);

// Spin-control steps. scrollCode is the vertical-scroll notification's first
// parameter; its low word 0 (line up) steps up while *value < max, 1 (line
// down) steps down while *value > min; no clamp after the step, so a value
// less than one step inside a bound moves past it. Any other code steps
// nothing. Returns 1 when a step was made. Integer steps saturate at the int
// range instead of overflowing.
int StepFloatValue(float* value, float min, float max, float step, int scrollCode);
int StepIntValue(int* value, int min, int max, int step, int scrollCode);

// Formats one number with a printf format of the callers ("%0.0f", "%0.2f",
// "%d", ...) into out. The format must hold exactly one conversion of the
// right kind (f e g a, upper case too, for doubles; d i for ints) with flags,
// width and precision only; otherwise, or when the text does not fit, out is
// left empty and the result is false.
bool FormatFieldDouble(char* out, size_t size, const char* format, double value);
bool FormatFieldInt(char* out, size_t size, const char* format, int value);

// Decimal text with thousands grouping: "999", "1,000", "-1,234,567",
// "-2,147,483,648" (14 characters; size 15 always suffices). False, with out
// empty, when it does not fit.
bool FormatThousands(int value, char* out, size_t size);

// Copies the text up to the first delimiter (or the end) into destination,
// cut to size - 1 characters, and returns where the next token starts: just
// after the delimiter, or at the terminator when the text ended, so that
// further calls give empty tokens.
const char* CopyToken(const char* source, char* destination, size_t size, char delimiter);

// Inserts c at position into text of the given length (its terminator at
// text[length]); the buffer holds size bytes. False, with text unchanged,
// when position lies outside 0 .. length or the result would not fit.
bool InsertChar(char* text, size_t size, int length, int position, char c);
