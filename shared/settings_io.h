// What both programs' binary settings files do alike beyond the field tables:
// reading a file (or as much of it as there is) into a record through its
// table, writing a record through a temporary file, and holding values read
// from a file to what the settings dialogs accept.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "field_codec.h"

// A file's layout: its field table.
struct FieldTable {
    const FieldLayout* fields = nullptr;
    size_t count = 0;
};
template <size_t N>
constexpr FieldTable TableOf(const FieldLayout (&fields)[N]) {
    return FieldTable{fields, N};
}

// Reads at most the table's bytes of the file (opened read-only) and takes
// the fields it holds whole into the record; the others keep their values.
// The bytes read go to *bytes when given (for ranges the caller decodes
// itself). False, with the record unchanged, when the file does not open.
bool ReadFieldFile(const char* path, FieldTable table, void* record, std::vector<uint8_t>* bytes = nullptr);

// The same into a copy of the settings, which are then held to the dialogs'
// ranges by `clamp` before they replace *s.
template <typename Settings>
bool ReadSettingsRecord(const char* path, FieldTable table, Settings* s, void (*clamp)(Settings*),
                        std::vector<uint8_t>* bytes = nullptr) {
    Settings t = *s;
    if (!ReadFieldFile(path, table, &t, bytes)) return false;
    clamp(&t);
    *s = t;
    return true;
}

// Bytes the caller places into an extern range of the table.
struct FieldFileExtern {
    size_t offset = 0;
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Writes every field of the record (reserved fields as 1) and the extern
// ranges given, through a temporary file and a replace. Exactly the table's
// bytes. False when it cannot be written (the old file then stays).
bool WriteFieldFile(const char* path, FieldTable table, const void* record, const FieldFileExtern* externs = nullptr,
                    size_t externCount = 0);

// --- Holding values read from a file ------------------------------------------

template <typename T>
inline void ClampSetting(T* v, T lo, T hi) {
    if (*v < lo) *v = lo;
    if (*v > hi) *v = hi;
}

// A NaN becomes the fallback, then the range applies.
inline void ClampRealSetting(float* v, float lo, float hi, float fallback) {
    if (std::isnan(*v)) *v = fallback;
    ClampSetting(v, lo, hi);
}
inline void ClampRealSetting(double* v, double lo, double hi, double fallback) {
    if (std::isnan(*v)) *v = fallback;
    ClampSetting(v, lo, hi);
}

// On/off flags are 0 or 1.
inline void ClampFlagSetting(uint8_t* v) { *v = *v != 0 ? 1 : 0; }
