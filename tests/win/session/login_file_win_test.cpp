// The login file with the platform's data protection, in a folder of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "login_file_win.h"
#include "temp_folder.h"

namespace {

class LoginFileWin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.entered());
    }
    // Read in binary so the CRLF ending checked below is seen exactly as it was written.
    static std::string FileText() {
        std::ifstream in(kLoginFileName, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    TempFolder folder_{"pvlk_login", TempFolder::Enter::kYes};
};

TEST_F(LoginFileWin, ProtectedRoundTripAndDelete) {
    char user[255], password[255];
    // With no file the read fails, and it still leaves the user name empty.
    EXPECT_FALSE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "");

    ASSERT_TRUE(WriteLoginFile("trader", "open sesame"));
    std::string text = FileText();
    // The user name stays readable on the first line, while the password never appears in plain
    // text.
    EXPECT_EQ(text.rfind("trader\r\n", 0), 0u) << text;
    EXPECT_EQ(text.find("open sesame"), std::string::npos);
    EXPECT_GT(text.size(), 254u);  // the protected line is far longer than any password

    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "trader");
    EXPECT_STREQ(password, "open sesame");

    EXPECT_TRUE(DeleteLoginFile());
    EXPECT_EQ(GetFileAttributesA(kLoginFileName), INVALID_FILE_ATTRIBUTES);
}

// An old plain "user password" line is still accepted, and the file is rewritten so that the
// password no longer appears in it.
TEST_F(LoginFileWin, TheOldPlainFormIsReadAndRewrittenProtected) {
    {
        std::ofstream out(kLoginFileName);
        out << "olduser oldpass\n";
    }
    char user[255], password[255];
    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "olduser");
    EXPECT_STREQ(password, "oldpass");
    std::string text = FileText();
    EXPECT_EQ(text.find("oldpass"), std::string::npos) << text;
    // A second read goes through the rewritten, protected form and returns the same password.
    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(password, "oldpass");
}

TEST_F(LoginFileWin, ABlobThatCannotBeUnprotectedReadsAsAnEmptyPassword) {
    {
        std::ofstream out(kLoginFileName);
        // The second line cannot be unprotected, yet the read succeeds: the user name is kept and
        // the password comes back empty.
        out << "trader\nAQIDBAUGBwgJCgsMDQ4PEA==\n";
    }
    char user[255], password[255];
    ASSERT_TRUE(ReadLoginFile(user, sizeof user, password, sizeof password));
    EXPECT_STREQ(user, "trader");
    EXPECT_STREQ(password, "");
}

}  // namespace
