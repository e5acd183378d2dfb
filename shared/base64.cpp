/*
 * Converts bytes to and from standard Base64 text, three bytes to four characters, with "="
 * filling a short last group.
 */
#include "base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps an alphabet character to its 6-bit value, or -1 for anything else, "=" included.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < size) n |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < size) n |= data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        // A last group holding the single byte 0x4D gives n = 0x4D0000 and the text "TQ==".
        out += i + 1 < size ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[n & 63] : '=';
    }
    return out;
}

bool Base64Decode(const std::string& text, std::vector<uint8_t>* out) {
    // Only blanks and line ends at either end are trimmed; one inside the text has no value and
    // fails the decode.
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    out->clear();
    if (begin == std::string::npos) return true;
    std::string s = text.substr(begin, end - begin + 1);
    if (s.size() % 4 != 0) return false;
    for (size_t i = 0; i < s.size(); i += 4) {
        bool last = i + 4 == s.size();
        int v[4];
        for (int k = 0; k < 4; ++k) v[k] = Value(s[i + k]);
        // Padding is accepted only in the last group, as "==" or a final "="; an "=" anywhere else
        // has value -1 and fails.
        bool pad2 = last && s[i + 2] == '=' && s[i + 3] == '=';
        bool pad1 = last && !pad2 && s[i + 3] == '=';
        if (v[0] < 0 || v[1] < 0 || (!pad2 && v[2] < 0) || (!pad1 && !pad2 && v[3] < 0)) return false;
        uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12;
        if (!pad2) n |= uint32_t(v[2]) << 6;
        if (!pad1 && !pad2) n |= uint32_t(v[3]);
        out->push_back(uint8_t(n >> 16));
        if (!pad2) out->push_back(uint8_t(n >> 8));
        if (!pad1 && !pad2) out->push_back(uint8_t(n));
    }
    return true;
}
