// "ListRead.set" through ReadListReaderSettings: the fields a file holds whole
// are taken, the others keep their values, and the record is written back as
// it was read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_order.h"
#include "fuzz_support.h"
#include "settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile(kListReaderFileName, data, size);
    ListReaderSettings r;
    r.left = 17;
    r.top = 23;
    FUZZ_CHECK(ReadListReaderSettings(path.c_str(), &r));
    if (size < 108) FUZZ_CHECK(r.left == 17);
    if (size < 112) FUZZ_CHECK(r.top == 23);
    if (size >= kListReaderSettingsBytes) {
        // The record stands for the file's first 228 bytes, byte for byte.
        FUZZ_CHECK(std::memcmp(r.head, data, sizeof r.head) == 0 && r.left == le::GetI32(data + 104) &&
                   r.top == le::GetI32(data + 108) && std::memcmp(r.tail, data + 112, sizeof r.tail) == 0);
    }
    return 0;
}
