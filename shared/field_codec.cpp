/*
 * Implements the table-driven settings codec. FieldTableBytes sizes the buffer, EncodeFields fills
 * it, and DecodeFields reads a possibly shorter file back. Each table entry links a file offset
 * and width to a byte offset inside the caller's record. That offset is used through plain pointer
 * arithmetic, so the table must describe the record it is given.
 */
#include "field_codec.h"

#include <cstring>

#include "byte_order.h"

size_t FieldTableBytes(const FieldLayout* table, size_t count) {
    size_t end = 0;
    for (size_t i = 0; i < count; ++i) {
        // Takes the largest end rather than summing widths, so an unsorted table still gives its
        // true size.
        size_t fieldEnd = size_t(table[i].offset) + table[i].width;
        if (fieldEnd > end) end = fieldEnd;
    }
    return end;
}

void EncodeFields(const FieldLayout* table, size_t count, const void* record, uint8_t* out) {
    const uint8_t* base = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const FieldLayout& f = table[i];
        uint8_t* p = out + f.offset;
        const uint8_t* v = base + f.member;
        switch (f.type) {
        case FieldType::U8:
            p[0] = v[0];
            break;
        case FieldType::I32: {
            int32_t x;
            std::memcpy(&x, v, 4);
            le::PutI32(p, x);
            break;
        }
        case FieldType::U32:
        case FieldType::F32: {
            // A float goes out bit for bit, whatever it holds.
            uint32_t x;
            std::memcpy(&x, v, 4);
            le::PutU32(p, x);
            break;
        }
        case FieldType::F64: {
            uint64_t x;
            std::memcpy(&x, v, 8);
            le::PutU64(p, x);
            break;
        }
        case FieldType::Text:
        case FieldType::Bytes:
            std::memcpy(p, v, f.width);
            break;
        case FieldType::Reserved8:
            // The value written does not depend on the record. Reading skips these bytes.
            p[0] = 1;
            break;
        case FieldType::Reserved32:
            le::PutU32(p, 1);
            break;
        case FieldType::Extern:
            // Zeroed so that the caller's extern bytes start clean before the caller fills them.
            std::memset(p, 0, f.width);
            break;
        }
    }
}

size_t DecodeFields(const FieldLayout* table, size_t count, const uint8_t* data, size_t size, void* record) {
    uint8_t* base = static_cast<uint8_t*>(record);
    for (size_t i = 0; i < count; ++i) {
        const FieldLayout& f = table[i];
        // Once the data has ended, no later field is read: a field is never
        // half-written.
        if (!FieldPresent(f, size)) return i;
        // Example: fields of width 4, 4 and 8 at offsets 0, 4 and 8, with a 10-byte file. The
        // third field needs 16 bytes, so 2 is returned and the third variable keeps its value.
        const uint8_t* p = data + f.offset;
        uint8_t* v = base + f.member;
        switch (f.type) {
        case FieldType::U8:
            v[0] = p[0];
            break;
        case FieldType::I32: {
            int32_t x = le::GetI32(p);
            std::memcpy(v, &x, 4);
            break;
        }
        case FieldType::U32:
        case FieldType::F32: {
            uint32_t x = le::GetU32(p);
            std::memcpy(v, &x, 4);
            break;
        }
        case FieldType::F64: {
            uint64_t x = le::GetU64(p);
            std::memcpy(v, &x, 8);
            break;
        }
        case FieldType::Text:
            std::memcpy(v, p, f.width);
            // The width is at least 1 in a table that passes FieldTableIsSound, so this index is
            // in range.
            v[f.width - 1] = 0;
            break;
        case FieldType::Bytes:
            std::memcpy(v, p, f.width);
            break;
        case FieldType::Reserved8:
        case FieldType::Reserved32:
        case FieldType::Extern:
            // Nothing is stored, but the field still counts towards the returned number.
            break;
        }
    }
    // Every field was present.
    return count;
}
