// Symbol-to-file-name mapping, bounded path building and whole-file replacement.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "atomic_file.h"
#include "file_names.h"
#include "temp_folder.h"

#if defined(_WIN32)
#include <direct.h>
#include <windows.h>  // GetACP
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

TEST(FileNames, SymbolTable) {
    struct Case {
        const char* symbol;
        const char* name;  // nullptr: refused
    };
    const Case cases[] = {
        {"IBM", "IBM"},
        {"BRK.B", "BRK.B"},
        {"ES:1", "ES_1"},  // the stored names rely on ":" -> "_"
        {"$@IINT", "$@IINT"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"..\\..\\x", ".._.._x"},
        {"../x", ".._x"},
        {"C:\\x", "C__x"},
        {"A<B>C|D?E*F\"G", "A_B_C_D_E_F_G"},
        {"\x01X\x7F\xE9", "_X__"},
        {"ABC.", "ABC_"},  // Windows would drop the dot
        {"AB .", "AB__"},
        {"...", "___"},
        {"CON", "_CON"},
        {"con", "_con"},
        {"Nul.txt", "_Nul.txt"},
        {"AUX.B", "_AUX.B"},
        {"PRN", "_PRN"},
        {"COM1", "_COM1"},
        {"lpt9", "_lpt9"},
        {"NUL ", "_NUL_"},
        {"CONOUT$", "_CONOUT$"},
        {"COM0", "COM0"},
        {"COM10", "COM10"},
        {"CONX", "CONX"},
        {"ACON", "ACON"},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
    };
    for (const Case& c : cases) {
        char out[64];
        std::strcpy(out, "old");
        const bool ok = SymbolToFileName(c.symbol, out, sizeof out);
        if (c.name == nullptr) {
            EXPECT_FALSE(ok) << c.symbol;
            EXPECT_STREQ(out, "");
        } else {
            EXPECT_TRUE(ok) << c.symbol;
            EXPECT_STREQ(out, c.name) << c.symbol;
        }
    }
}

TEST(FileNames, NamesAndPathsThatDoNotFitAreRefused) {
    char out[5];
    EXPECT_TRUE(SymbolToFileName("ABCD", out, sizeof out));
    EXPECT_FALSE(SymbolToFileName("ABCDE", out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(SymbolToFileName("NUL", out, 4));  // "_NUL" needs five bytes
    EXPECT_TRUE(SymbolToFileName("NUL", out, 5));

    const std::string want = std::string("Folder") + kPathSeparator + "IBM_QV.set";
    char path[64];
    ASSERT_TRUE(BuildSymbolPath("Folder", "IBM", "_QV.set", path, sizeof path));
    EXPECT_EQ(std::string(path), want);
    char exact[18];  // want plus its terminator
    ASSERT_EQ(want.size() + 1, sizeof exact);
    EXPECT_TRUE(BuildSymbolPath("Folder", "IBM", "_QV.set", exact, sizeof exact));
    char shortBy1[17];
    EXPECT_FALSE(BuildSymbolPath("Folder", "IBM", "_QV.set", shortBy1, sizeof shortBy1));
    EXPECT_STREQ(shortBy1, "");
    EXPECT_FALSE(BuildSymbolPath("Folder", "..", "", path, sizeof path));

    EXPECT_FALSE(FormatBounded(out, sizeof out, "%d", 123456));
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(FormatBounded(out, sizeof out, "%d", 1234));
    EXPECT_STREQ(out, "1234");
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AtomicFile : public ::testing::Test {
protected:
    int FilesInDir() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.is_regular_file() ? 1 : 0;
        return n;
    }
    TempFolder folder_{std::string("pvlk_atomic_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    const fs::path& dir_ = folder_.path();
};

TEST_F(AtomicFile, ReplacesAnExistingFileWhole) {
    const std::string target = (dir_ / "target.set").string();
    {
        std::ofstream old(target, std::ios::binary);
        old << std::string(5000, 'o');
    }
    ASSERT_TRUE(WriteFileAtomic(target.c_str(), "new", 3));
    EXPECT_EQ(ReadText(target), "new");
    ASSERT_TRUE(WriteFileAtomic(target.c_str(), "", 0));
    EXPECT_EQ(ReadText(target), "");
    EXPECT_EQ(FilesInDir(), 1);  // no temporary file left beside it
}

TEST_F(AtomicFile, TextModeWritesThePlatformLineEnd) {
    const std::string target = (dir_ / "line.txt").string();
    ASSERT_TRUE(WriteFileAtomic(target.c_str(), "a\nb\n", 4, FileMode::Text));
#if defined(_WIN32)
    EXPECT_EQ(ReadText(target), "a\r\nb\r\n");
#else
    EXPECT_EQ(ReadText(target), "a\nb\n");
#endif
}

// The last step fails (the name is taken by a folder): the write reports it,
// the folder keeps what it holds, and the temporary file goes.
TEST_F(AtomicFile, AFailedReplaceReportsFalseAndLeavesNoTemporaryFile) {
    const fs::path target = dir_ / "taken.set";
    fs::create_directory(target);
    {
        std::ofstream inside(target / "kept.txt", std::ios::binary);
        inside << "kept";
    }
    EXPECT_FALSE(WriteFileAtomic(target.string().c_str(), "new", 3));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadText((target / "kept.txt").string()), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
    EXPECT_EQ(FilesInDir(), 0);  // no temporary file beside it
}

TEST_F(AtomicFile, MissingFolderWritesNothing) {
    const std::string target = (dir_ / "no_such_folder" / "x.set").string();
    EXPECT_FALSE(WriteFileAtomic(target.c_str(), "abc", 3));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(FilesInDir(), 0);
    size_t got = 99;
    char buf[4];
    EXPECT_FALSE(ReadFilePrefix(target.c_str(), buf, sizeof buf, &got));
    EXPECT_EQ(got, 0u);
}

// The programs name their folders and files with narrow strings, which Windows
// reads in the ANSI code page. Saves into folders whose names hold bytes
// above 127 (all of these are letters in code pages 1252 and 1251) replace
// the old file and leave no temporary file behind.
TEST_F(AtomicFile, SavesIntoFoldersWithNonAsciiNames) {
#if defined(_WIN32)
    // The run under another code page checks that it got it.
    if (const char* want = std::getenv("PVLK_EXPECT_ANSI_CODE_PAGE")) ASSERT_EQ(GetACP(), UINT(std::atoi(want)));
#endif
    const char* const folders[] = {
        "Fold\x80r",           // the euro sign in 1252, a Cyrillic letter in 1251
        "\x8C\x9C",            // OE and oe ligatures / Cyrillic NJE and nje
        "\xC0\xE9t\xE9 \xFF",  // accented Latin letters / Cyrillic letters
    };
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        // Every step through the narrow API, as the programs take their paths.
        const std::string folder = dir_.string() + "/" + name;
#if defined(_WIN32)
        ASSERT_EQ(_mkdir(folder.c_str()), 0);
#else
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
#endif
        const std::string target = folder + "/PVLK_QV.set";
        ASSERT_TRUE(WriteFileAtomic(target.c_str(), "first", 5));
        ASSERT_TRUE(WriteFileAtomic(target.c_str(), "new", 3));
        char buf[8] = {};
        size_t got = 0;
        ASSERT_TRUE(ReadFilePrefix(target.c_str(), buf, sizeof buf, &got));
        EXPECT_EQ(std::string(buf, got), "new");
        // The folder is empty once the file is gone: no temporary file stayed.
        ASSERT_EQ(std::remove(target.c_str()), 0);
#if defined(_WIN32)
        EXPECT_EQ(_rmdir(folder.c_str()), 0);
#else
        EXPECT_EQ(rmdir(folder.c_str()), 0);
#endif
    }
}

TEST_F(AtomicFile, ReadsAtMostTheRequestedBytes) {
    const std::string target = (dir_ / "r.bin").string();
    ASSERT_TRUE(WriteFileAtomic(target.c_str(), "abcdef", 6));
    char buf[4] = {};
    size_t got = 0;
    ASSERT_TRUE(ReadFilePrefix(target.c_str(), buf, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buf, 4), "abcd");
}

}  // namespace
