// The login file's text forms and Base64, with a stand-in protection that is
// reversible but never leaves the password readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base64.h"
#include "login_file.h"

namespace {

// A 0xA5 header and then each character XORed with 0x5A: reversible, and never equal to the plain
// text, since even an empty password gives one byte.
bool FakeProtect(const std::string& plain, std::vector<uint8_t>* blob) {
    blob->clear();
    blob->push_back(0xA5);  // a header, so the blob is never the plain text
    for (char c : plain) blob->push_back(uint8_t(c) ^ 0x5A);
    return true;
}

// A blob that is empty or lacks the header is refused; "AAAA" decodes to three zero bytes and
// fails here.
bool FakeUnprotect(const std::vector<uint8_t>& blob, std::string* plain) {
    if (blob.empty() || blob[0] != 0xA5) return false;
    plain->clear();
    for (size_t i = 1; i < blob.size(); ++i) plain->push_back(char(blob[i] ^ 0x5A));
    return true;
}

const LoginProtection kFake{FakeProtect, FakeUnprotect};

// Encoded text comes in groups of four characters padded with '='; misplaced padding, stray
// characters and text after padding are refused, while blanks and line ends around the text are
// accepted.
TEST(Base64, KnownVectorsAndRejects) {
    const struct {
        const char* plain;
        const char* encoded;
    } vectors[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) {
        std::string p = v.plain;
        EXPECT_EQ(Base64Encode(reinterpret_cast<const uint8_t*>(p.data()), p.size()), v.encoded);
        std::vector<uint8_t> out;
        ASSERT_TRUE(Base64Decode(v.encoded, &out)) << v.encoded;
        EXPECT_EQ(std::string(out.begin(), out.end()), p);
    }
    std::vector<uint8_t> out;
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "Zg==Zg==", "=Zg="}) EXPECT_FALSE(Base64Decode(bad, &out)) << bad;
    EXPECT_TRUE(Base64Decode("  Zm9v\r\n", &out));
}

TEST(LoginFile, TwoLineFormRoundTripsAndHidesThePassword) {
    std::string text;
    ASSERT_TRUE(ComposeLoginFile("trader", "hunter2 with blank", kFake, &text));
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_EQ(text.rfind("trader\n", 0), 0u);
    LoginFileContents c = ParseLoginFile(text, kFake);
    EXPECT_EQ(c.userName, "trader");
    EXPECT_EQ(c.password, "hunter2 with blank");
    EXPECT_FALSE(c.oldPlainForm);
    // Line ends written by a text-mode stream on Windows.
    std::string crlf = "trader\r\n" + text.substr(7, text.size() - 8) + "\r\n";
    EXPECT_EQ(ParseLoginFile(crlf, kFake).password, "hunter2 with blank");
    EXPECT_EQ(ParseLoginFile(crlf, kFake).userName, "trader");  // no CR kept
}

// The one-line form is a user and a password split by blanks, extra words ignored; each value is
// cut to 254 characters, and a second line that fails to decode or unprotect leaves the password
// empty.
TEST(LoginFile, OldFormsDamageAndLimits) {
    struct Case {
        std::string text;
        std::string user;
        std::string password;
        bool old;
    };
    std::string longValue(300, 'x');
    const Case cases[] = {
        {"alice secret\n", "alice", "secret", true},
        {"alice   secret  extra", "alice", "secret", true},
        {"alice\n", "alice", "", false},
        {"", "", "", false},
        {"alice\n!!!not base64!!!\n", "alice", "", false},
        {"alice\nAAAA\n", "alice", "", false},  // decodes, but does not unprotect
        {longValue + " " + longValue, std::string(254, 'x'), std::string(254, 'x'), true},
    };
    for (const Case& c : cases) {
        LoginFileContents got = ParseLoginFile(c.text, kFake);
        EXPECT_EQ(got.userName, c.user) << c.text;
        EXPECT_EQ(got.password, c.password) << c.text;
        EXPECT_EQ(got.oldPlainForm, c.old) << c.text;
    }
    // A file one byte past kLoginFileMaxBytes is not read at all, so the user name stays empty.
    EXPECT_TRUE(ParseLoginFile(std::string(kLoginFileMaxBytes + 1, 'a'), kFake).userName.empty());
}

}  // namespace
