/*
 * Reads and writes settings files through field tables: a short file fills only the fields it
 * holds, and a write builds the whole image before one atomic write.
 */
#include "settings_io.h"

#include <cstring>

#include "atomic_file.h"

bool ReadFieldFile(const char* path, FieldTable table, void* record, std::vector<uint8_t>* bytes) {
    std::vector<uint8_t> data(FieldTableBytes(table.fields, table.count));
    size_t got = 0;
    if (!ReadFilePrefix(path, data.data(), data.size(), &got)) return false;
    // `got` may be smaller than the table, and fields past it keep their values.
    DecodeFields(table.fields, table.count, data.data(), got, record);
    if (bytes != nullptr) {
        // The caller gets only the bytes actually read.
        data.resize(got);
        bytes->swap(data);
    }
    return true;
}

bool WriteFieldFile(const char* path, FieldTable table, const void* record, const FieldFileExtern* externs,
                    size_t externCount) {
    std::vector<uint8_t> data(FieldTableBytes(table.fields, table.count));
    EncodeFields(table.fields, table.count, record, data.data());
    for (size_t k = 0; k < externCount; ++k) {
        const FieldFileExtern& e = externs[k];
        // Checked as size against space left, so offset plus size cannot overflow; any bad range
        // fails before writing, and the old file stays.
        if (e.data == nullptr || e.offset > data.size() || e.size > data.size() - e.offset) return false;
        std::memcpy(data.data() + e.offset, e.data, e.size);
    }
    return WriteFileAtomic(path, data.data(), data.size());
}
