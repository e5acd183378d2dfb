/*
 * Reads, writes and deletes the login file on Windows, protecting the password with the platform's
 * data protection (DPAPI) for the current user. Protect and Unprotect are handed to the shared
 * parser and composer as a LoginProtection pair. The file goes through the shared path builder, a
 * bounded read and an atomic write, and buffers that held plain text are wiped after use.
 */
#include "login_file_win.h"

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "atomic_file.h"

namespace {

bool Protect(const std::string& plain, std::vector<uint8_t>* blob) {
    DATA_BLOB in;
    in.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()));
    in.cbData = DWORD(plain.size());
    DATA_BLOB out = {};
    // CRYPTPROTECT_UI_FORBIDDEN makes the call fail rather than prompt the user.
    if (!CryptProtectData(&in, L"PVLK feed password", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    // The result is copied out and the platform's buffer is freed with LocalFree, as the API
    // requires.
    blob->assign(out.pbData, out.pbData + out.cbData);
    LocalFree(out.pbData);
    return true;
}

bool Unprotect(const std::vector<uint8_t>& blob, std::string* plain) {
    DATA_BLOB in;
    in.pbData = const_cast<BYTE*>(blob.data());
    in.cbData = DWORD(blob.size());
    DATA_BLOB out = {};
    if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return false;
    plain->assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The plain text is wiped in the platform's buffer before it is freed; the copy in plain is
    // the caller's to wipe.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

void CopyOut(const std::string& value, char* buffer, size_t size) {
    // A zero-size buffer is left untouched; otherwise snprintf cuts a long value and always
    // terminates it.
    if (size == 0) return;
    std::snprintf(buffer, size, "%s", value.c_str());
}

}  // namespace

LoginProtection PlatformLoginProtection() { return LoginProtection{Protect, Unprotect}; }

bool ReadLoginFile(char* userName, size_t userSize, char* password, size_t passwordSize, const char* baseFolder) {
    // Both outputs start empty, so any early false return leaves empty strings.
    if (userSize) userName[0] = '\0';
    if (passwordSize) password[0] = '\0';
    char path[MAX_PATH];
    if (!BuildLoginFilePath(baseFolder, path, sizeof path)) return false;
    // The protected line is far longer than a password: read the whole file.
    std::vector<char> bytes(kLoginFileMaxBytes + 1);
    size_t got = 0;
    if (!ReadFilePrefix(path, bytes.data(), bytes.size(), &got)) return false;
    std::string text(bytes.data(), got);
    // The raw bytes are wiped once they have been copied into text.
    SecureZeroMemory(bytes.data(), bytes.size());
    LoginFileContents c = ParseLoginFile(text, PlatformLoginProtection());
    WipeString(&text);
    CopyOut(c.userName, userName, userSize);
    CopyOut(c.password, password, passwordSize);
    // A file in the old plain form is rewritten at once through WriteLoginFile, which composes it
    // with the protection.
    if (c.oldPlainForm) WriteLoginFile(c.userName.c_str(), c.password.c_str(), baseFolder);
    WipeString(&c.password);
    return true;
}

bool WriteLoginFile(const char* userName, const char* password, const char* baseFolder) {
    char path[MAX_PATH];
    if (!BuildLoginFilePath(baseFolder, path, sizeof path)) return false;
    std::string text;
    if (!ComposeLoginFile(userName ? userName : "", password ? password : "", PlatformLoginProtection(), &text))
        return false;
    bool ok = WriteFileAtomic(path, text.data(), text.size(), FileMode::Text);
    WipeString(&text);
    return ok;
}

bool DeleteLoginFile(const char* baseFolder) {
    char path[MAX_PATH];
    // False both when the path cannot be built and when the file cannot be deleted, a missing file
    // included.
    return BuildLoginFilePath(baseFolder, path, sizeof path) && DeleteFileA(path) != 0;
}

bool LoginFileOpens(const char* baseFolder) {
    char path[MAX_PATH];
    // This only tests that the file opens for reading; its contents are not checked.
    std::FILE* f = BuildLoginFilePath(baseFolder, path, sizeof path) ? std::fopen(path, "rb") : nullptr;
    if (f != nullptr) std::fclose(f);
    return f != nullptr;
}
