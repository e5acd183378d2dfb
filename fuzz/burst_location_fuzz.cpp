// "BurstLocation.txt" through ReadBurstLocation: any first line, over-long,
// without an end or with NUL bytes, either leaves the burst folder as it was
// or sets it to a folder name that ends in "Data_Burst" inside its buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "burst_files.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile(kBurstLocationFile, data, size);
    BurstFolder folder;
    std::strcpy(folder.path, "before");
    if (!ReadBurstLocation(path.c_str(), &folder)) {
        FUZZ_CHECK(std::strcmp(folder.path, "before") == 0);
        return 0;
    }
    const size_t n = strnlen(folder.path, sizeof folder.path);
    FUZZ_CHECK(n < sizeof folder.path);
    FUZZ_CHECK(n >= 11 && std::strcmp(folder.path + n - 11, "/Data_Burst") == 0);
    FUZZ_CHECK(std::strpbrk(folder.path, "\r\n") == nullptr);
    return 0;
}
