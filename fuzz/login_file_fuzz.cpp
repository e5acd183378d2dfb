// The login file "QZXUSER.txt" through ParseLoginFile, with a stand-in for
// the platform's protection: both values stay within their length, the user
// name is one line, and what was read, written again in the protected form,
// reads back the same (as the program rewrites an old plain file).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "login_file.h"

namespace {

// Protection that a fuzzer can pass or fail: the blob is "P" + the plain text.
bool Protect(const std::string& plain, std::vector<uint8_t>* blob) {
    blob->assign(1, 'P');
    blob->insert(blob->end(), plain.begin(), plain.end());
    return true;
}

bool Unprotect(const std::vector<uint8_t>& blob, std::string* plain) {
    if (blob.empty() || blob[0] != 'P') return false;
    plain->assign(blob.begin() + 1, blob.end());
    return true;
}

const LoginProtection kProtection{Protect, Unprotect};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LoginFileContents c = ParseLoginFile(text, kProtection);
    FUZZ_CHECK(c.userName.size() <= kLoginValueMax && c.password.size() <= kLoginValueMax);
    FUZZ_CHECK(c.userName.find('\n') == std::string::npos);
    FUZZ_CHECK(!c.oldPlainForm || !c.password.empty());
    // A name cut to its length may end in a CR, which no line of the file can
    // end in: such a name cannot come back the same.
    if (c.userName.empty() || c.userName.back() == '\r') return 0;

    std::string written;
    FUZZ_CHECK(ComposeLoginFile(c.userName, c.password, kProtection, &written));
    const LoginFileContents back = ParseLoginFile(written, kProtection);
    FUZZ_CHECK(back.userName == c.userName && back.password == c.password && !back.oldPlainForm);
    return 0;
}
