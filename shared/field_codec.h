// Table-driven codec for the binary settings files: a file is a field-by-field
// little-endian dump of a record's variables in a fixed order, without padding,
// header or checksum. Each program describes its layout once as a FieldLayout
// table; the codec writes every field at its offset and reads back only the
// fields that a (possibly older, shorter) file holds whole.
#pragma once

#include <cstddef>
#include <cstdint>

enum class FieldType : uint8_t {
    U8,  // flags and small numbers
    I32,
    U32,  // colours (0x00BBGGRR) and other unsigned values
    F32,
    F64,
    Text,        // char array; NUL-terminated at its last byte when read
    Bytes,       // raw bytes kept as they are
    Reserved8,   // written as 1, ignored when read
    Reserved32,  // written as 1, ignored when read
    Extern,      // bytes that the caller writes and reads itself (another record)
};

struct FieldLayout {
    uint16_t number;  // the field's number in the layout (1-based), for messages
    FieldType type;
    uint32_t offset;    // in the file
    uint32_t width;     // in the file
    size_t member;      // offset of the variable in the record
    size_t memberSize;  // size of the variable; 0 for reserved and extern bytes
};

// Width in the file of a field of this type; arrays take their variable's size.
constexpr uint32_t FieldTypeWidth(FieldType type, size_t arraySize) {
    switch (type) {
    case FieldType::U8:
    case FieldType::Reserved8:
        return 1;
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::F32:
    case FieldType::Reserved32:
        return 4;
    case FieldType::F64:
        return 8;
    case FieldType::Text:
    case FieldType::Bytes:
    case FieldType::Extern:
        return uint32_t(arraySize);
    }
    return 0;
}

// A table is sound when its fields follow each other from offset 0 without gaps
// or overlaps, each variable is exactly as wide as its field, the field numbers
// count up by one (an extern range may stand for several), and the last field
// ends at `total` bytes.
// Meant for static_assert next to each table.
constexpr bool FieldTableIsSound(const FieldLayout* table, size_t count, size_t total) {
    uint32_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        const FieldLayout& f = table[i];
        if (f.offset != next || f.width == 0) return false;
        if (i > 0 && f.number != table[i - 1].number + 1 && f.type != FieldType::Extern &&
            table[i - 1].type != FieldType::Extern) {
            return false;
        }
        switch (f.type) {
        case FieldType::Reserved8:
        case FieldType::Reserved32:
        case FieldType::Extern:
            break;
        default:
            if (f.memberSize != f.width) return false;
        }
        next = f.offset + f.width;
    }
    return next == total;
}

// Table entries. Record is the struct that holds the variables; it must be
// standard-layout so that offsetof is defined.
#define PVLK_FIELD(number, type, offset, Record, member)                                          \
    FieldLayout {                                                                                 \
        number, FieldType::type, offset, FieldTypeWidth(FieldType::type, sizeof(Record::member)), \
            offsetof(Record, member), sizeof(Record::member)                                      \
    }
#define PVLK_RESERVED(number, type, offset) \
    FieldLayout { number, FieldType::type, offset, FieldTypeWidth(FieldType::type, 0), 0, 0 }
#define PVLK_EXTERN(number, offset, width) \
    FieldLayout { number, FieldType::Extern, offset, width, 0, 0 }

// Bytes a table describes (end of its last field).
size_t FieldTableBytes(const FieldLayout* table, size_t count);

// Writes every field of the record at its offset into out, which holds
// FieldTableBytes() bytes. Reserved fields are written as 1; extern ranges are
// zeroed for the caller to fill.
void EncodeFields(const FieldLayout* table, size_t count, const void* record, uint8_t* out);

// Reads the fields that data (size bytes, e.g. a whole file) holds whole into
// the record; a field that the data ends inside, and every field after it,
// keeps the value it had. Text fields are NUL-terminated at their last byte.
// Reserved and extern fields are skipped. Returns the number of fields read
// (reserved and extern fields included), i.e. the index of the first field
// that was not there.
size_t DecodeFields(const FieldLayout* table, size_t count, const uint8_t* data, size_t size, void* record);

// True when data of `size` bytes holds the whole field.
inline bool FieldPresent(const FieldLayout& f, size_t size) { return size >= size_t(f.offset) + f.width; }
