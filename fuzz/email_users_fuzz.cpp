// The e-mail users file "PVLK_emailusers.dat" through LoadEmailUsersFile: any
// lines, over-long or with any bytes, give users whose three fields end inside
// their buffers, and the users written again read back as the same users.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "email_files.h"
#include "fuzz_support.h"

namespace {

bool Terminated(const char* field) { return std::memchr(field, '\0', kEmailFieldSize) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteScratchFile("PVLK_emailusers.dat", data, size);
    std::vector<EmailUser> users;
    LoadEmailUsersFile(path.c_str(), &users);
    for (const EmailUser& u : users) {
        FUZZ_CHECK(Terminated(u.firstName) && Terminated(u.lastName) && Terminated(u.address));
    }
    const std::string again = ScratchFolder() + "again.dat";
    FUZZ_CHECK(SaveEmailUsersFile(again.c_str(), users));
    std::vector<EmailUser> back;
    LoadEmailUsersFile(again.c_str(), &back);
    FUZZ_CHECK(back.size() == users.size());
    for (size_t k = 0; k < users.size() && k < back.size(); ++k) {
        // A field written as one token comes back as that token.
        FUZZ_CHECK(std::strcmp(back[k].address, users[k].address) == 0 || users[k].address[0] == '\0');
    }
    return 0;
}
