// An AlarmRecord's 1088 file bytes laid out by hand, for golden-byte tests of
// the files that hold alarm records.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline std::vector<uint8_t> RecordBytes(const char* path, uint8_t loop, uint8_t use, uint8_t email,
                                        const uint8_t level[8], int32_t w1, int32_t w2) {
    std::vector<uint8_t> b(1088, 0);
    std::memcpy(b.data(), path, std::strlen(path));
    b[1064] = loop;
    b[1065] = use;
    b[1066] = email;
    std::memcpy(&b[1072], level, 8);
    for (int i = 0; i < 4; ++i) {
        b[1080 + i] = uint8_t(uint32_t(w1) >> (8 * i));
        b[1084 + i] = uint8_t(uint32_t(w2) >> (8 * i));
    }
    return b;
}
