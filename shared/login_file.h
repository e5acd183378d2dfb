// The login file "QZXUSER.txt": line 1 the feed user name, line 2 the password
// protected for the current user and written as Base64. The older form, one line
// with the user name and the password separated by a blank, is still read.
// The protection itself is the platform's; it comes in as a pair of functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kLoginFileName = "QZXUSER.txt";
constexpr size_t kLoginValueMax = 254;            // characters of either value
constexpr size_t kLoginFileMaxBytes = 64 * 1024;  // anything longer is not a login file

struct LoginProtection {
    // Both return false on failure; neither may keep a copy of the plain text.
    bool (*protect)(const std::string& plain, std::vector<uint8_t>* blob);
    bool (*unprotect)(const std::vector<uint8_t>& blob, std::string* plain);
};

struct LoginFileContents {
    std::string userName;
    std::string password;
    bool oldPlainForm = false;  // read from the one-line form: rewrite it protected
};

// "<base folder>QZXUSER.txt" (the base folder ends in its separator; empty:
// the current folder). False, with out empty, when it does not fit.
bool BuildLoginFilePath(const char* baseFolder, char* out, size_t size);

// Parses the file's text. A password that cannot be decoded or unprotected reads
// as empty. Values are cut to kLoginValueMax characters.
LoginFileContents ParseLoginFile(const std::string& text, const LoginProtection& protection);

// The two-line form; false when the password could not be protected.
bool ComposeLoginFile(const std::string& userName, const std::string& password, const LoginProtection& protection,
                      std::string* text);

// Overwrites a string's characters before it is dropped.
void WipeString(std::string* s);
