// The login file with the password protected for the current user by the
// platform's data protection (CryptProtectData).
#pragma once

#include <cstddef>

#include "login_file.h"

LoginProtection PlatformLoginProtection();

// The file is "QZXUSER.txt" in the base folder (ending in its separator; empty:
// the current folder).
//
// Empties both buffers, then fills them from the file (nothing when it is
// missing). A file in the older plain form is rewritten in the protected form
// at once. Returns true when the file was there.
bool ReadLoginFile(char* userName, size_t userSize, char* password, size_t passwordSize, const char* baseFolder = "");
// Creates or replaces the file in the two-line form; false when it could not.
bool WriteLoginFile(const char* userName, const char* password, const char* baseFolder = "");
bool DeleteLoginFile(const char* baseFolder = "");
// True when the file opens for reading.
bool LoginFileOpens(const char* baseFolder);
