#include "login_file.h"

#include <cstring>
#include <sstream>

#include "base64.h"
#include "file_names.h"
#include "text_lines.h"

namespace {

std::string Cut(const std::string& s) { return s.size() > kLoginValueMax ? s.substr(0, kLoginValueMax) : s; }

std::string TrimLineEnd(std::string s) {
    while (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

void WipeBuffer(std::vector<char>* b) {
    volatile char* p = b->data();
    for (size_t i = 0; i < b->size(); ++i) p[i] = 0;
}

}  // namespace

bool BuildLoginFilePath(const char* baseFolder, char* out, size_t size) {
    return FormatBounded(out, size, "%s%s", baseFolder != nullptr ? baseFolder : "", kLoginFileName);
}

void WipeString(std::string* s) {
    volatile char* p = s->empty() ? nullptr : &(*s)[0];
    for (size_t i = 0; i < s->size(); ++i) p[i] = 0;
    s->clear();
}

LoginFileContents ParseLoginFile(const std::string& text, const LoginProtection& protection) {
    LoginFileContents out;
    if (text.size() > kLoginFileMaxBytes) return out;
    std::vector<std::string> lines;
    TextLineSource in(text);
    // Room for the whole text, so no line is ever too long; the values are
    // cut to their length below, not the lines (the protected password's
    // line is longer than a value).
    std::vector<char> line(text.size() + 1);
    // LF ends a line; the CRs before it are dropped.
    while (ReadLine(in, line.data(), line.size(), LineRule{LineEnds::kLf, false, false}) == TextLine::kLine) {
        std::string trimmed = TrimLineEnd(line.data());
        if (!trimmed.empty()) lines.push_back(trimmed);
        WipeString(&trimmed);
    }
    WipeBuffer(&line);
    if (lines.empty()) return out;
    if (lines.size() == 1) {
        // The older plain form: the first two blank-separated words.
        std::istringstream words(lines[0]);
        std::string user, password;
        words >> user >> password;
        out.userName = Cut(user);
        out.password = Cut(password);
        out.oldPlainForm = !password.empty();
        WipeString(&password);
        WipeString(&lines[0]);
        return out;
    }
    out.userName = Cut(lines[0]);
    std::vector<uint8_t> blob;
    std::string password;
    if (Base64Decode(lines[1], &blob) && !blob.empty() && protection.unprotect(blob, &password)) {
        out.password = Cut(password);
    }
    WipeString(&password);
    return out;
}

bool ComposeLoginFile(const std::string& userName, const std::string& password, const LoginProtection& protection,
                      std::string* text) {
    std::vector<uint8_t> blob;
    std::string plain = Cut(password);
    bool ok = protection.protect(plain, &blob);
    WipeString(&plain);
    if (!ok || blob.empty()) return false;
    *text = Cut(userName) + "\n" + Base64Encode(blob.data(), blob.size()) + "\n";
    return true;
}
