// The e-mail files, the SMTP texts and the symbol-list files without the
// platform.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "email_files.h"
#include "symbol_lists.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    void WriteBytes(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadBytes(const char* name) const {
        std::ifstream f(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    TempFolder folder_{std::string("pvlk_email_lists_") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& dir_ = folder_.path();
};

using EmailFiles = TempDir;
using SymbolLists = TempDir;

// Checks the config encoding as six 255-byte fields, 1530 bytes in all. Host sits at 0, return
// address at 255, alias at 510, test recipient at 765 and user name at 1020. The sixth field,
// bytes 1275 to 1529, stays all zero.
TEST(EmailConfig, FieldsAtTheirOffsetsAndNoPassword) {
    EmailSettings s;
    std::strcpy(s.host, "mail.local");
    std::strcpy(s.returnAddress, "me@local");
    std::strcpy(s.alias, "Me");
    std::strcpy(s.testTo, "you@local");
    std::strcpy(s.userName, "trader");
    unsigned char bytes[kEmailConfigFileBytes];
    // The 0xCC fill makes any byte the encoder leaves unwritten show up as non-zero in the checks
    // below.
    std::memset(bytes, 0xCC, sizeof bytes);
    EncodeEmailConfig(s, bytes);
    struct Field {
        size_t offset;
        const char* text;
    };
    for (const Field& f : {Field{0, "mail.local"}, Field{255, "me@local"}, Field{510, "Me"}, Field{765, "you@local"},
                           Field{1020, "trader"}}) {
        // Reading the field as a C string relies on the encoder putting a terminator inside the
        // 255 bytes.
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + f.offset), f.text) << f.offset;
        // The rest of the field is zero.
        for (size_t i = f.offset + std::strlen(f.text); i < f.offset + 255; ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
    // 1275 is 5 × 255, so this loop covers the whole sixth field up to the 1530-byte end.
    for (size_t i = 1275; i < 1530; ++i) ASSERT_EQ(bytes[i], 0) << "spare field " << i;

    EmailSettings back;
    DecodeEmailConfig(bytes, sizeof bytes, &back);
    EXPECT_STREQ(back.host, "mail.local");
    EXPECT_STREQ(back.testTo, "you@local");
    EXPECT_STREQ(back.userName, "trader");
}

// With 600 bytes, the fields at 0..254 and 255..509 lie wholly inside. The alias field 510..764 is
// only partly inside, and it still keeps its default rather than taking the 90 bytes present.
TEST(EmailConfig, ShortFileKeepsLaterDefaultsAndFieldsAreTerminated) {
    unsigned char bytes[kEmailConfigFileBytes];
    std::memset(bytes, 'x', sizeof bytes);  // no terminator anywhere
    EmailSettings s;
    DecodeEmailConfig(bytes, 600, &s);  // holds host and return address whole
    // A 255-byte field of 'x' with no terminator comes back as 254 characters: the decoder cuts
    // off the last byte to end the string.
    EXPECT_EQ(std::strlen(s.host), 254u);
    EXPECT_EQ(std::strlen(s.returnAddress), 254u);
    // Compared against a default-constructed settings object, so the check follows whatever
    // defaults EmailSettings has.
    EXPECT_STREQ(s.alias, EmailSettings{}.alias);
    EXPECT_STREQ(s.testTo, EmailSettings{}.testTo);
}

TEST_F(EmailFiles, ConfigFileRoundTripIs1530Bytes) {
    EmailSettings s;
    std::strcpy(s.host, "127.0.0.1");
    ASSERT_TRUE(WriteEmailConfigFile(Path(kEmailConfigFileName).c_str(), s));
    // 1530 is 6 × 255, the same size the in-memory encoding test covers.
    EXPECT_EQ(fs::file_size(Path(kEmailConfigFileName)), 1530u);
    EmailSettings back;
    ASSERT_TRUE(ReadEmailConfigFile(Path(kEmailConfigFileName).c_str(), &back));
    EXPECT_STREQ(back.host, "127.0.0.1");
    // A missing file makes the read return false.
    EXPECT_FALSE(ReadEmailConfigFile(Path("missing.dat").c_str(), &back));
}

TEST_F(EmailFiles, CountLinesAndReadLines) {
    struct Case {
        std::string bytes;
        int lines;
    };
    // A last line without a line end still counts, so "a\nb" gives 2. A trailing line end adds no
    // empty line, so "a\nb\n" also gives 2. CR LF counts as one line end, a lone "\n" is one line,
    // and an empty file is 0.
    const Case cases[] = {{"", 0},           {"a\n", 1},         {"a\nb", 2}, {"a\nb\n", 2},
                          {"a\r\nb\r\n", 2}, {"a\r\nb\r\nc", 3}, {"\n", 1}};
    for (const Case& c : cases) {
        WriteBytes("lines.txt", c.bytes);
        EXPECT_EQ(CountFileLines(Path("lines.txt").c_str()), c.lines) << c.bytes;
    }
    // -1 separates a file that cannot be opened from an empty one.
    EXPECT_EQ(CountFileLines(Path("none.txt").c_str()), -1);

    // Three lines for a 16-byte buffer. "one\r\n" fits, the 40 z's do not, and "last" has no line
    // end.
    WriteBytes("lines.txt", "one\r\n" + std::string(40, 'z') + "\nlast");
    FILE* f = std::fopen(Path("lines.txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Room for 15 characters plus the terminator.
    char line[16];
    ASSERT_EQ(ReadLine(f, line, sizeof line, kEmailUserLineRule), TextLine::kLine);
    // The line end stays in the buffer, CR included.
    EXPECT_STREQ(line, "one\r\n");
    // The next call returns "last", so the whole over-long line was read past, not only its first
    // 15 bytes.
    ASSERT_EQ(ReadLine(f, line, sizeof line, kEmailUserLineRule), TextLine::kTooLong);  // consumed, empty
    EXPECT_STREQ(line, "");
    ASSERT_EQ(ReadLine(f, line, sizeof line, kEmailUserLineRule), TextLine::kLine);
    EXPECT_STREQ(line, "last");
    // kEnd comes only after the unterminated last line has been returned as kLine.
    EXPECT_EQ(ReadLine(f, line, sizeof line, kEmailUserLineRule), TextLine::kEnd);
    std::fclose(f);
}

// Saving turns blanks inside a name into underscores and writes an empty field as "_". This keeps
// each line at three blank-separated fields. Loading does not turn them back.
TEST_F(EmailFiles, UsersRoundTripAndHandWrittenFiles) {
    std::vector<EmailUser> users(2);
    std::strcpy(users[0].firstName, "Ann");
    std::strcpy(users[0].lastName, "Lee");
    std::strcpy(users[0].address, "ann@x.org");
    std::strcpy(users[1].firstName, "Mary Jo");  // a blank would split the field
    std::strcpy(users[1].lastName, "");          // an empty one would shift the others
    std::strcpy(users[1].address, "mj@x.org");
    const std::string path = Path(kEmailUsersFileName);
    ASSERT_TRUE(SaveEmailUsersFile(path.c_str(), users));
    std::vector<EmailUser> back;
    ASSERT_TRUE(LoadEmailUsersFile(path.c_str(), &back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].firstName, "Ann");
    EXPECT_STREQ(back[0].lastName, "Lee");
    EXPECT_STREQ(back[0].address, "ann@x.org");
    EXPECT_STREQ(back[1].firstName, "Mary_Jo");
    EXPECT_STREQ(back[1].lastName, "_");
    EXPECT_STREQ(back[1].address, "mj@x.org");

    // Hand-written: CR LF, blanks as separators, a last line without its end,
    // an over-long token cut to 254 characters.
    const std::string longToken(400, 'q');
    // Four lines. The second separates its fields with two blanks and a tab. The third starts with
    // a 400-character token, and the last has no line end.
    WriteBytes("users.dat", "A B a@b\r\nC  D\tc@d\r\n" + longToken + " E e@f\nG H g@h");
    ASSERT_TRUE(LoadEmailUsersFile(Path("users.dat").c_str(), &back));
    ASSERT_EQ(back.size(), 4u);
    EXPECT_STREQ(back[1].lastName, "D");
    EXPECT_STREQ(back[1].address, "c@d");
    // The long token is cut to 254 characters, yet the rest of its line is still split, so its
    // address is read.
    EXPECT_EQ(std::strlen(back[2].firstName), 254u);
    EXPECT_STREQ(back[2].address, "e@f");
    EXPECT_STREQ(back[3].address, "g@h");

    // A line too long for the line buffer is no user at all, not an empty
    // one, whether it ends the file or not.
    const std::string longLine = "X Y " + std::string(3000, 'x') + "@z";
    // The same over-long line in the middle of a file and at its end. The expected count follows
    // the last byte: two users when a good line follows, one when the long line ends the file.
    for (const std::string& bytes : {"A B a@b\n" + longLine + "\nG H g@h\n", "A B a@b\n" + longLine}) {
        WriteBytes("users.dat", bytes);
        ASSERT_TRUE(LoadEmailUsersFile(Path("users.dat").c_str(), &back));
        ASSERT_EQ(back.size(), bytes.back() == '\n' ? 2u : 1u);
        // No user with an empty address slipped in for the skipped line.
        for (const EmailUser& u : back) EXPECT_NE(u.address[0], '\0');
    }

    // A failed load also clears the vector, which still held the users of the previous load.
    EXPECT_FALSE(LoadEmailUsersFile(Path("none.dat").c_str(), &back));
    EXPECT_TRUE(back.empty());
}

// An address with CR or LF would end an SMTP command line and start another, so either character
// alone counts as a break.
TEST(SmtpTexts, LineBreaksFromAndReplies) {
    EXPECT_FALSE(HasLineBreak("a@b.c"));
    EXPECT_TRUE(HasLineBreak("a@b.c\r\nRCPT TO: x"));
    EXPECT_TRUE(HasLineBreak("x\n"));

    char from[300];
    // A non-empty alias gives "alias <address>". An empty one gives the bare address.
    FormatFromText("Alerts", "a@b", from, sizeof from);
    EXPECT_STREQ(from, "Alerts <a@b>");
    FormatFromText("", "a@b", from, sizeof from);
    EXPECT_STREQ(from, "a@b");

    struct Case {
        const char* reply;
        bool complete;
        int code;
    };
    // A reply is complete only once a line whose code is followed by a blank ends in CR LF. "250-"
    // continuation lines and "354 go" without its line end are not complete. The code is readable
    // before completion, as with 354. Completion does not need a readable code: "garbage" is
    // complete with -1.
    const Case cases[] = {
        {"220 ready\r\n", true, 220},        {"250-first\r\n", false, 250}, {"250-first\r\n250 last\r\n", true, 250},
        {"550 no such user\r\n", true, 550}, {"354 go", false, 354},        {"", false, -1},
        {"garbage\r\n", true, -1},
    };
    for (const Case& c : cases) {
        // Both functions take an explicit length, so the reply need not be terminated at that
        // length.
        EXPECT_EQ(SmtpReplyComplete(c.reply, std::strlen(c.reply)), c.complete) << c.reply;
        EXPECT_EQ(SmtpReplyCode(c.reply, std::strlen(c.reply)), c.code) << c.reply;
    }

    char out[kSmtpBufferSize];
    // The trailing CR LF is removed for the log.
    SmtpLogText("received: 250 ok\r\n", out, sizeof out);
    EXPECT_STREQ(out, "received: 250 ok");
    const std::string huge(7000, 'h');
    SmtpLogText(huge.c_str(), out, sizeof out);
    // A 7000-character text is cut to 150 characters for the log.
    EXPECT_EQ(std::strlen(out), 150u);
}

// Each line of a written list, the title included, ends in CR LF CR. The reader takes the first
// line as the title and the rest as entries.
TEST_F(SymbolLists, SaveAndLoadRoundTrip) {
    SymbolList list{"Tech", {"AAPL", "MSFT"}};
    const std::string path = Path("tech.lst");
    ASSERT_TRUE(WriteSymbolListFile(path.c_str(), list));
    EXPECT_EQ(ReadBytes("tech.lst"), "Tech\r\n\rAAPL\r\n\rMSFT\r\n\r");
    SymbolList back;
    ASSERT_TRUE(ReadSymbolListFile(path.c_str(), &back));
    EXPECT_EQ(back.title, "Tech");
    EXPECT_EQ(back.entries, (std::vector<std::string>{"AAPL", "MSFT"}));

    // An empty title is written as the path.
    ASSERT_TRUE(WriteSymbolListFile(path.c_str(), SymbolList{"", {"IBM"}}));
    // With an empty title, the path string is written in its place and read back as the title.
    ASSERT_TRUE(ReadSymbolListFile(path.c_str(), &back));
    EXPECT_EQ(back.title, path);
}

// The first line is the title. Later lines are split on blanks, so "IBM  GE" gives two entries. A
// 300-character token is dropped, and a last token without a line end is kept.
TEST_F(SymbolLists, HandWrittenFilesAndBounds) {
    // The last symbol has no line end; an over-long token is skipped.
    WriteBytes("hand.lst", "Mine\nIBM  GE\n" + std::string(300, 'Z') + "\nQQQ");
    SymbolList back;
    ASSERT_TRUE(ReadSymbolListFile(Path("hand.lst").c_str(), &back));
    EXPECT_EQ(back.title, "Mine");
    EXPECT_EQ(back.entries, (std::vector<std::string>{"IBM", "GE", "QQQ"}));

    // A filter list: whole lines, empty ones dropped, long lines skipped.
    WriteBytes("f.kvq", "09:30 SPY  buy\r\n\r\n" + std::string(300, 'L') + "\r\nlast");
    // Filter lists keep whole lines, inner double blanks included. The empty line and the
    // 300-character line are dropped, and the unterminated "last" is kept.
    ASSERT_TRUE(ReadFilterListFile(Path("f.kvq").c_str(), &back));
    // The title is a fixed text, not read from the file: the file's first line became the first
    // entry.
    EXPECT_EQ(back.title, "Tovrin Time Filter");
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0], "09:30 SPY  buy");
    EXPECT_EQ(back.entries[1], "last");

    // A failed read leaves the list as it was, unlike the users loader, which clears its vector.
    SymbolList untouched{"keep", {"X"}};
    EXPECT_FALSE(ReadSymbolListFile(Path("missing.lst").c_str(), &untouched));
    EXPECT_EQ(untouched.title, "keep");
}

// A line too long for the line buffer is no entry at all: cut, it would read
// as another name. A line that just fits is kept whole.
TEST_F(SymbolLists, OverLongLinesAreSkippedNotCut) {
    // fits plus its terminator fills the line buffer exactly. over is one character more than that
    // allows.
    const std::string fits(kListLineSize - 1, 'F');
    const std::string over(kListLineSize, 'O');
    struct Case {
        const char* what;
        bool filter;  // a filter list, else a symbol list
        std::string bytes;
        std::string title;  // symbol lists only
        std::vector<std::string> entries;
    };
    // A lone CR ends an over-long line, so "B" after it is still read. A list title that is one
    // over is skipped, leaving the title empty while the entries still load.
    const Case cases[] = {
        {"filter line at the limit", true, "A\r\n" + fits + "\r\nB", "", {"A", fits, "B"}},
        {"filter line one over, last", true, "A\n" + over, "", {"A"}},
        {"filter line one over, then a good line", true, "A\n" + over + "\nB\n", "", {"A", "B"}},
        {"filter line one over before a lone CR", true, over + "\rB", "", {"B"}},
        {"list title at the limit", false, fits + "\r\n\rIBM", fits, {"IBM"}},
        {"list title one over", false, over + "\r\n\rIBM\r\n\rGE", "", {"IBM", "GE"}},
        {"list token one over, then a good one", false, "T\n" + over + "\nIBM", "T", {"IBM"}},
    };
    for (const Case& c : cases) {
        WriteBytes("case.txt", c.bytes);
        SymbolList back;
        // The same bytes go to either reader, chosen by the case.
        ASSERT_TRUE(c.filter ? ReadFilterListFile(Path("case.txt").c_str(), &back)
                             : ReadSymbolListFile(Path("case.txt").c_str(), &back))
            << c.what;
        // Only symbol lists read a title from the file, so filter cases skip this check.
        if (!c.filter) EXPECT_EQ(back.title, c.title) << c.what;
        EXPECT_EQ(back.entries, c.entries) << c.what;
    }
}

TEST(SymbolListTexts, SymbolsAndTokens) {
    // Symbols are upper-cased, and some symbols are replaced by another, as the second check
    // shows.
    EXPECT_EQ(NormalizeListSymbol("msft"), "MSFT");
    EXPECT_EQ(NormalizeListSymbol("googl"), "GOOG");
    EXPECT_EQ(NormalizeListSymbol(""), "");
    // The first token is found after skipping leading blanks and tabs, and ends at the next blank
    // or tab.
    EXPECT_EQ(FirstListToken("  SPY\t 09:30 x"), "SPY");
    EXPECT_EQ(FirstListToken(""), "");
}

}  // namespace
