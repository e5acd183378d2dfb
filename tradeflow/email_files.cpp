/*
 * Stores the e-mail settings as fixed 255-byte fields and the user list as tab-separated text
 * lines, and parses replies and texts of the SMTP conversation. The config file goes through
 * EncodeEmailConfig and DecodeEmailConfig, and both files are replaced with WriteFileAtomic. The
 * users file is counted with CountFileLines first, so the read loop takes at most that many lines.
 * The SMTP helpers look only at the last LF-terminated line of a reply buffer.
 */
#include "email_files.h"

#include <cstring>
#include <string>

#include "atomic_file.h"

namespace {

constexpr size_t kUserLineSize = 1024;

// Zero-fills the whole field and copies at most 254 characters, so the field's last byte is always
// a NUL terminator.
void PutField(unsigned char* out, size_t offset, const char* text) {
    std::memset(out + offset, 0, kEmailFieldSize);
    std::memcpy(out + offset, text, strnlen(text, kEmailFieldSize - 1));
}

// A field that the data does not hold in full is left untouched; a copied field is forced to end
// at its last byte, so at most 254 characters survive.
void GetField(const unsigned char* data, size_t size, size_t offset, char* field) {
    if (size < offset + kEmailFieldSize) return;
    std::memcpy(field, data + offset, kEmailFieldSize);
    field[kEmailFieldSize - 1] = '\0';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Copies the next blank-separated token, cut to size - 1 characters; returns
// where the scan stopped (null when no token was left).
const char* NextToken(const char* p, char* token, size_t size) {
    while (*p != '\0' && IsBlank(*p)) ++p;
    // Only blanks were left, so there is no token and the caller stops reading fields.
    if (*p == '\0') return nullptr;
    size_t n = 0;
    for (; *p != '\0' && !IsBlank(*p); ++p)
        if (n + 1 < size) token[n++] = *p;
    token[n] = '\0';
    return p;
}

void AppendField(std::string* line, const char* field) {
    // An empty field becomes "_" so the saved line still has three tokens; on load that field
    // comes back as "_", not as empty.
    if (field[0] == '\0') {
        *line += '_';
        return;
    }
    for (const char* p = field; *p != '\0'; ++p) *line += IsBlank(*p) ? '_' : *p;
}

}  // namespace

void EncodeEmailConfig(const EmailSettings& s, unsigned char* out) {
    PutField(out, kEmailHostOffset, s.host);
    PutField(out, kEmailReturnOffset, s.returnAddress);
    PutField(out, kEmailAliasOffset, s.alias);
    PutField(out, kEmailTestToOffset, s.testTo);
    PutField(out, kEmailUserNameOffset, s.userName);
    std::memset(out + kEmailSpareOffset, 0, kEmailFieldSize);
}

void DecodeEmailConfig(const unsigned char* data, size_t size, EmailSettings* s) {
    GetField(data, size, kEmailHostOffset, s->host);
    GetField(data, size, kEmailReturnOffset, s->returnAddress);
    GetField(data, size, kEmailAliasOffset, s->alias);
    GetField(data, size, kEmailTestToOffset, s->testTo);
    GetField(data, size, kEmailUserNameOffset, s->userName);
}

// ReadFilePrefix may return fewer than 1530 bytes; DecodeEmailConfig then keeps the settings the
// short data lacks.
bool ReadEmailConfigFile(const char* path, EmailSettings* s) {
    unsigned char data[kEmailConfigFileBytes];
    size_t got = 0;
    if (!ReadFilePrefix(path, data, sizeof data, &got)) return false;
    DecodeEmailConfig(data, got, s);
    return true;
}

bool WriteEmailConfigFile(const char* path, const EmailSettings& s) {
    unsigned char data[kEmailConfigFileBytes];
    EncodeEmailConfig(s, data);
    return WriteFileAtomic(path, data, sizeof data);
}

// Starting with last as LF makes an empty file count 0 lines; "a\nb" counts 1 for the LF plus 1
// for the unterminated "b", giving 2.
int CountFileLines(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return -1;
    int lines = 0;
    int last = '\n';
    for (int c; (c = std::fgetc(f)) != EOF; last = c)
        if (c == '\n') ++lines;
    if (last != '\n') ++lines;  // a last line without its line end
    std::fclose(f);
    return lines;
}

bool LoadEmailUsersFile(const char* path, std::vector<EmailUser>* users) {
    users->clear();
    const int n = CountFileLines(path);
    // A missing file (-1) returns false, and an empty file (0) returns true with no users.
    if (n <= 0) return n == 0;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    char line[kUserLineSize];
    // The loop is bounded by the counted lines. A blank line still adds a user whose fields are
    // all empty, because each missing token leaves its field at its default.
    for (int i = 0; i < n; ++i) {
        EmailUser u;
        const TextLine r = ReadLine(f, line, sizeof line, kEmailUserLineRule);
        if (r == TextLine::kEnd) break;
        if (r == TextLine::kTooLong) continue;  // not a user: its fields cannot be told apart
        const char* p = NextToken(line, u.firstName, sizeof u.firstName);
        if (p != nullptr) p = NextToken(p, u.lastName, sizeof u.lastName);
        if (p != nullptr) NextToken(p, u.address, sizeof u.address);
        users->push_back(u);
    }
    std::fclose(f);
    return true;
}

bool SaveEmailUsersFile(const char* path, const std::vector<EmailUser>& users) {
    std::string text;
    for (const EmailUser& u : users) {
        AppendField(&text, u.firstName);
        text += '\t';
        AppendField(&text, u.lastName);
        text += '\t';
        AppendField(&text, u.address);
        text += '\n';
    }
    // The users text is written in text mode, one LF per user.
    return WriteFileAtomic(path, text.data(), text.size(), FileMode::Text);
}

bool HasLineBreak(const char* text) { return std::strpbrk(text, "\r\n") != nullptr; }

void FormatFromText(const char* alias, const char* returnAddress, char* out, size_t size) {
    if (alias[0] != '\0')
        std::snprintf(out, size, "%s <%s>", alias, returnAddress);
    else
        std::snprintf(out, size, "%s", returnAddress);
}

namespace {

// Start of the last complete line of the data (which ends with LF), or -1.
long LastLineStart(const char* data, size_t size) {
    // Data not ending in LF has no complete last line. For "250-a\n250 b\n" the scan stops at
    // index 6, the start of "250 b\n".
    if (size == 0 || data[size - 1] != '\n') return -1;
    size_t i = size - 1;
    while (i > 0 && data[i - 1] != '\n') --i;
    return long(i);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool SmtpReplyComplete(const char* data, size_t size) {
    const long start = LastLineStart(data, size);
    if (start < 0) return false;
    const char* line = data + start;
    // The length includes the trailing LF, so "250\n" has length 4 and its fourth character is LF,
    // not '-', which counts as a complete reply.
    const size_t len = size - size_t(start);
    // "250-more" continues; "250 text", "250" or an unexpected line ends.
    return !(len >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) && line[3] == '-');
}

int SmtpReplyCode(const char* data, size_t size) {
    long start = LastLineStart(data, size);
    // Without a complete last line the code is read from the start of the data.
    if (start < 0) start = 0;
    const char* line = data + start;
    const size_t len = size - size_t(start);
    if (len < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2])) return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

void SmtpLogText(const char* text, char* out, size_t size) {
    if (size == 0) return;
    const size_t len = std::strlen(text);
    // A text of 6001 characters keeps only its first 150; one of 6000 is kept whole, subject to
    // the output size and the 5999 limit in the loop.
    const size_t take = len > 6000 ? 150 : len;
    size_t n = 0;
    for (size_t i = 0; i < take && n + 1 < size && n < 5999; ++i)
        if (text[i] != '\r' && text[i] != '\n') out[n++] = text[i];
    out[n] = '\0';
}
