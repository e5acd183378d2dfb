// The login file with the password protected for the current user by the
// platform's data protection (CryptProtectData).
#pragma once

#include <cstddef>

#include "login_file.h"

LoginProtection PlatformLoginProtection();

// Empties both buffers, then fills them from "QZXUSER.txt" in the current folder
// (nothing when it is missing). A file in the older plain form is rewritten in
// the protected form at once. Returns true when the file was there.
bool ReadLoginFile(char* userName, size_t userSize, char* password, size_t passwordSize);
// Creates or replaces the file in the two-line form; false when it could not.
bool WriteLoginFile(const char* userName, const char* password);
bool DeleteLoginFile();
