// The e-mail facility's files and texts, without the platform:
// - EmailConfigFile "PVLK_emailconfig.dat" (base folder), 1530 bytes: six
//   fields of 255 bytes: SMTP host, return address, alias, test-to address,
//   a user-name field and a spare field. No password is ever kept here: the
//   spare field is written empty and the user-name field passes through.
// - EmailUsersFile "PVLK_emailusers.dat" (base folder): one line per user,
//   "first<TAB>last<TAB>address".
// - The pieces of the SMTP conversation that need no socket: line-break
//   checks, reply codes, the From text, the response-list line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

#include "text_lines.h"

constexpr size_t kEmailFieldSize = 255;
constexpr size_t kEmailConfigFileBytes = 6 * kEmailFieldSize;
static_assert(kEmailConfigFileBytes == 1530, "EmailConfigFile size");
constexpr const char* kEmailConfigFileName = "PVLK_emailconfig.dat";
constexpr const char* kEmailUsersFileName = "PVLK_emailusers.dat";
// Longest text a dialog reads into a field.
constexpr int kEmailEditChars = 252;

// Offsets of the six fields in the EmailConfigFile.
constexpr size_t kEmailHostOffset = 0;
constexpr size_t kEmailReturnOffset = 255;
constexpr size_t kEmailAliasOffset = 510;
constexpr size_t kEmailTestToOffset = 765;
constexpr size_t kEmailUserNameOffset = 1020;
constexpr size_t kEmailSpareOffset = 1275;
static_assert(kEmailSpareOffset + kEmailFieldSize == kEmailConfigFileBytes, "EmailConfigFile layout");

struct EmailSettings {
    char host[kEmailFieldSize] = "smtp.example.com";
    char returnAddress[kEmailFieldSize] = "alerts@example.com";
    char alias[kEmailFieldSize] = "PVLK Alerts <alerts@example.com>";
    char testTo[kEmailFieldSize] = "you@example.com";
    // Kept as read and written back; nothing else reads it.
    char userName[kEmailFieldSize] = "";
};

struct EmailUser {
    char firstName[kEmailFieldSize] = "";
    char lastName[kEmailFieldSize] = "";
    char address[kEmailFieldSize] = "";
};
static_assert(sizeof(EmailUser) == 765, "EmailUser size");

// The 1530 bytes of the file; the spare field is zero.
void EncodeEmailConfig(const EmailSettings& s, unsigned char* out);
// Takes each field the data holds whole (a short file keeps the others) and
// NUL-terminates it at its last byte.
void DecodeEmailConfig(const unsigned char* data, size_t size, EmailSettings* s);
// False, leaving *s as it was, when the file does not open.
bool ReadEmailConfigFile(const char* path, EmailSettings* s);
bool WriteEmailConfigFile(const char* path, const EmailSettings& s);

// Number of lines of a text file: a last line without a line end counts, an
// empty end after the final line end does not. -1 when it does not open.
int CountFileLines(const char* path);
// The lines of the users file: only LF ends one, and stays in it (a CR before
// it is the last field's blank).
constexpr LineRule kEmailUserLineRule{LineEnds::kLf, true, false};

// The users of the file: one per line, three blank- or tab-separated tokens
// each, every token cut to 254 characters; a line too long for the line
// buffer is skipped. A missing file gives no users (false).
bool LoadEmailUsersFile(const char* path, std::vector<EmailUser>* users);
// Writes the users, one line each. A field must be one token: blanks and
// tabs inside it become "_" and an empty field is written as "_", so that the
// file reads back as the same three fields.
bool SaveEmailUsersFile(const char* path, const std::vector<EmailUser>& users);

// --- SMTP texts -------------------------------------------------------------------

// True when the text holds a CR or LF (it would end a command or header early).
bool HasLineBreak(const char* text);
// "alias <return address>", or the return address alone when the alias is empty.
void FormatFromText(const char* alias, const char* returnAddress, char* out, size_t size);
// True when the data holds a whole reply: its last line is complete and is
// not a continuation line ("250-...").
bool SmtpReplyComplete(const char* data, size_t size);
// The three-digit code of the reply's last line; -1 when there is none.
int SmtpReplyCode(const char* data, size_t size);
// The response-list form of a text: longer than 6000 characters becomes its
// first 150; CR and LF are dropped; at most 5999 characters.
void SmtpLogText(const char* text, char* out, size_t size);
constexpr size_t kSmtpBufferSize = 6001;
