/*
 * Turns dialog field text into numbers, and numbers into text, with pure functions.
 * ParseFloatField and ParseIntField first cut the text to what a read of maxChars characters sees
 * (FieldPrefix, sized by FieldReadCapacity). They then scan the leading number with their own
 * decimal scanner and store it only when it is inside the range and differs from the current
 * value. The step functions move a value by one step on a spin notification. The format functions
 * check the printf format before FormatBounded writes it.
 */
#include "field_helpers.h"

#include "file_names.h"

#include <cfloat>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The part of a field text that a read of maxChars characters sees.
void FieldPrefix(const char* text, int maxChars, char* out) {
    // keep is maxChars + 1 characters, so a text one character over the limit is still seen; e.g.
    // maxChars 5 keeps 6. The capacity is at most 256, so out, of kFieldTextChars bytes, always
    // holds keep characters plus the terminator.
    const size_t keep = size_t(FieldReadCapacity(maxChars) - 1);
    size_t n = 0;
    while (n < keep && text[n] != '\0') {
        out[n] = text[n];
        ++n;
    }
    out[n] = '\0';
}

// The leading decimal number of text as the C library reads it, with only
// the decimal syntax (no hexadecimal, "inf" or "nan"), so that every build
// converts the same way. 0 when the text starts with no number.
double LeadingDecimal(const char* text) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    bool digits = false;
    while (IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            ++p;
            digits = true;
        }
    }
    // A lone sign or point ("-", ".") is no number and gives 0 before any exponent is looked at.
    if (!digits) return 0.0;
    // The exponent is taken only when a digit follows it, so "1e" or "1e+" stops before the 'e'
    // and reads as 1.
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        }
    }
    // Only the scanned span is copied, so strtod cannot go on into hexadecimal, "inf" or "nan"
    // text after it.
    char number[kFieldTextChars];
    const size_t len = size_t(p - start);  // the field prefix is shorter than the buffer
    std::memcpy(number, start, len);
    number[len] = '\0';
    return std::strtod(number, nullptr);
}

int LeadingInt(const char* text) {
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t v = 0;
    while (IsDigit(*p)) {
        // Accumulation stops once v passes INT_MAX + 1, so a long run of digits cannot overflow
        // int64_t; later digits are only skipped. "-2147483648" gives v 2147483648, then
        // -2147483648, exactly INT_MIN.
        if (v <= int64_t(INT_MAX) + 1) v = v * 10 + (*p - '0');
        ++p;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

// The low word of the notification parameter; e.g. 0x00050001 gives 1, a line-down step.
int StepCode(int scrollCode) { return scrollCode & 0xFFFF; }

// Checks that format holds exactly one conversion whose letter is in kinds,
// with flags, width, precision and, for doubles, an optional 'l' only.
bool FormatTakesOne(const char* format, const char* kinds, bool allowLong) {
    if (format == nullptr) return false;
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" is a literal percent sign and counts as no conversion.
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
        while (IsDigit(*p)) ++p;
        if (*p == '.') {
            ++p;
            while (IsDigit(*p)) ++p;
        }
        if (allowLong && *p == 'l') ++p;
        // Fails on a letter outside kinds, on a '*' width, on any length modifier other than one
        // 'l', and on a '%' that ends the format.
        if (*p == '\0' || std::strchr(kinds, *p) == nullptr) return false;
        ++conversions;
    }
    // A format with no conversion, such as "abc", fails as well as one with two.
    return conversions == 1;
}

}  // namespace

int FieldReadCapacity(int maxChars) {
    if (maxChars < 0) maxChars = 0;
    if (maxChars > kMaxFieldChars) maxChars = kMaxFieldChars;
    // Worked values: maxChars 300 gives 256, and -3 gives 2.
    return maxChars + 2;
}

int ParseFloatField(const char* text, int maxChars, float* value, float min, float max) {
    if (text == nullptr) return 0;
    char prefix[kFieldTextChars];
    FieldPrefix(text, maxChars, prefix);
    // An empty text leaves *value untouched and reports no change.
    if (prefix[0] == '\0') return 0;
    const double d = LeadingDecimal(prefix);
    // Beyond the float range the narrowing has no value; such a number is
    // outside every range the dialogs use.
    if (!(d >= -double(FLT_MAX) && d <= double(FLT_MAX))) return 0;
    const float v = float(d);
    // A value equal to the current one reports 0, so callers see a change only when the variable
    // really moved.
    if (!(v >= min && v <= max) || v == *value) return 0;
    *value = v;
    return 1;
}

int ParseIntField(const char* text, int maxChars, int* value, int min, int max) {
    if (text == nullptr) return 0;
    char prefix[kFieldTextChars];
    FieldPrefix(text, maxChars, prefix);
    if (prefix[0] == '\0') return 0;
    const int v = LeadingInt(prefix);
    if (v < min || v > max || v == *value) return 0;
    *value = v;
    return 1;
}

int StepFloatValue(float* value, float min, float max, float step, int scrollCode) {
    const int code = StepCode(scrollCode);
    if (code == 0 && *value < max) {
        *value += step;
        return 1;
    }
    if (code == 1 && *value > min) {
        *value -= step;
        return 1;
    }
    return 0;
}

int StepIntValue(int* value, int min, int max, int step, int scrollCode) {
    const int code = StepCode(scrollCode);
    // The step is done in 64 bits, so INT_MAX - 1 plus a step of 5 saturates at INT_MAX instead of
    // wrapping to a negative value.
    int64_t v = *value;
    if (code == 0 && *value < max) {
        v += step;
    } else if (code == 1 && *value > min) {
        v -= step;
    } else {
        return 0;
    }
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *value = int(v);
    return 1;
}

bool FormatFieldDouble(char* out, size_t size, const char* format, double value) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    // The format is checked first, so vsnprintf never gets a conversion that does not match the
    // double it is given.
    if (!FormatTakesOne(format, "feEgGaAF", true)) return false;
    return FormatBounded(out, size, format, value);
}

bool FormatFieldInt(char* out, size_t size, const char* format, int value) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    if (!FormatTakesOne(format, "di", false)) return false;
    return FormatBounded(out, size, format, value);
}

bool FormatThousands(int value, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = '\0';
    // The magnitude as unsigned, so that INT_MIN gives 2147483648.
    const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    // Ten digits is the most a 32-bit magnitude has.
    char digits[10];
    int count = 0;
    uint32_t m = magnitude;
    do {
        digits[count++] = char('0' + m % 10);
        m /= 10;
    } while (m != 0);

    // 16 bytes hold a sign, 10 digits, 3 commas and the terminator (15).
    char text[16];
    size_t n = 0;
    if (value < 0) text[n++] = '-';
    for (int i = count - 1; i >= 0; --i) {
        text[n++] = digits[i];
        // A comma follows a digit when the number of digits still to come (i) is a multiple of 3.
        // For 1234567, i 6 writes "1," and i 3 writes "4,", giving "1,234,567".
        if (i > 0 && i % 3 == 0) text[n++] = ',';
    }
    text[n] = '\0';
    if (n + 1 > size) return false;
    std::memcpy(out, text, n + 1);
    return true;
}

const char* CopyToken(const char* source, char* destination, size_t size, char delimiter) {
    const char* p = source;
    size_t n = 0;
    while (*p != '\0' && *p != delimiter) {
        // Characters beyond size - 1 are dropped but still passed over, so the returned pointer is
        // always past the whole token.
        if (n + 1 < size) destination[n++] = *p;
        ++p;
    }
    if (size > 0) destination[n] = '\0';
    // The '\0' test matters when the delimiter is '\0': the result then stays at the terminator.
    return *p == delimiter && *p != '\0' ? p + 1 : p;
}

bool InsertChar(char* text, size_t size, int length, int position, char c) {
    if (text == nullptr || length < 0 || position < 0 || position > length) return false;
    // The result needs length + 1 characters plus the terminator, that is length + 2 bytes.
    if (size_t(length) + 2 > size) return false;
    // The moved span includes the terminator (+1). memmove is used because source and destination
    // overlap.
    std::memmove(text + position + 1, text + position, size_t(length - position) + 1);
    text[position] = c;
    return true;
}
