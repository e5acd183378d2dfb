// Hand-made byte images of binary files for the tests: rows of (field,
// offset, kind, value) that cover a file exactly once, built without the codec
// under test, and whole-file reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "byte_order.h"

namespace file_image {

using Bytes = std::vector<uint8_t>;

enum Kind { kU8, kU32, kF32, kF64, kZeros, kReserved8, kReserved32 };

// One field of a file image: where it lies and what it holds.
struct Row {
    int field;
    size_t offset;
    Kind kind;
    double value;  // integers and colours fit exactly in a double
    size_t width;  // kZeros only
};

inline size_t WidthOf(const Row& r) {
    switch (r.kind) {
    case kU8:
    case kReserved8:
        return 1;
    case kF64:
        return 8;
    case kZeros:
        return r.width;
    default:
        return 4;
    }
}

inline uint32_t F32Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Builds an image from rows, checking that the rows cover it exactly once.
inline Bytes Image(const std::vector<Row>& rows, size_t size) {
    Bytes b(size, 0);
    std::vector<int> covered(size, 0);
    for (const Row& r : rows) {
        uint8_t* p = &b[r.offset];
        switch (r.kind) {
        case kU8:
        case kReserved8:
            p[0] = uint8_t(r.value);
            break;
        case kU32:
        case kReserved32:
            le::PutU32(p, uint32_t(int64_t(r.value)));
            break;
        case kF32:
            le::PutU32(p, F32Bits(float(r.value)));
            break;
        case kF64:
            le::PutF64(p, r.value);
            break;
        case kZeros:
            break;
        }
        for (size_t i = 0; i < WidthOf(r); ++i) ++covered[r.offset + i];
    }
    for (size_t i = 0; i < size; ++i) EXPECT_EQ(covered[i], 1) << "byte " << i;
    return b;
}

constexpr double Rgb3(int r, int g, int b) { return r + g * 256.0 + b * 65536.0; }

inline Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace file_image

using namespace file_image;  // NOLINT: the tests name the rows and kinds plainly
