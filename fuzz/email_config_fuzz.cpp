// The e-mail settings file "PVLK_emailconfig.dat" through ReadEmailConfigFile:
// every text field ends inside its buffer whatever the file holds, and what
// was read, written again, reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "email_files.h"
#include "fuzz_support.h"

namespace {

bool Terminated(const char* field) { return std::memchr(field, '\0', kEmailFieldSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("PVLK_emailconfig.dat", data, size);
    EmailSettings s;
    FUZZ_CHECK(ReadEmailConfigFile(path.c_str(), &s));
    for (const char* f : {s.host, s.returnAddress, s.alias, s.testTo, s.userName}) FUZZ_CHECK(Terminated(f));
    unsigned char image[kEmailConfigFileBytes];
    EncodeEmailConfig(s, image);
    EmailSettings back;
    DecodeEmailConfig(image, sizeof image, &back);
    FUZZ_CHECK(std::strcmp(back.host, s.host) == 0 && std::strcmp(back.returnAddress, s.returnAddress) == 0 &&
               std::strcmp(back.alias, s.alias) == 0 && std::strcmp(back.testTo, s.testTo) == 0 &&
               std::strcmp(back.userName, s.userName) == 0);
    return 0;
}
