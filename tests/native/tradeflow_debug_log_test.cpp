// The debugging log and the session log: nothing at all while tracing is off,
// exact lines while on, and texts written as data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "debug_log.h"
#include "log_folder.h"
#include "session_log.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A fixed clock makes every stamp predictable. The debug lines read 12/13/2026|09:31:05, the
// session file is named 12-13-2026.qvlog, and session lines start with [09:31].
LocalDateTime FixedTime() {
    LocalDateTime t;
    t.year = 2026;
    t.month = 12;
    t.day = 13;
    t.hour = 9;
    t.minute = 31;
    t.second = 5;
    return t;
}

class LogFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder text is the temporary directory followed by one separator. The tests then
        // look for the Debugging and Logs subfolders directly beneath that directory.
        std::snprintf(log_.folder, sizeof log_.folder, "%s%c", dir_.string().c_str(), kPathSeparator);
        log_.clock = FixedTime;
        // Symbol BRK:B with interval 5 leads to the file BRK_B_5.txt, as the second test checks:
        // the colon turns into an underscore and the interval follows another underscore.
        SetDebugLogSubject(&log_, "BRK:B", 5);
    }
    // Adding the current test's name to the folder name gives each test its own empty directory.
    TempFolder folder_{std::string("pvlk_log_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // This member must stay declared after folder_, because members are initialised in declaration
    // order and this reference points into folder_'s path.
    const fs::path& dir_ = folder_.path();
    DebugLogState log_;
};

TEST_F(LogFolder, TracingOffWritesNoFileAndCreatesNoFolder) {
    // Tracing is never switched on in this test, so even the folder creation reports failure.
    EXPECT_FALSE(CreateDebugFolder(&log_));
    OpenDebugLog(&log_);
    DebugLog(&log_, "IN LOG IN SECTION");
    DebugLogFormat(&log_, "REQUEST=%s,%s,%d", "ABC", "5", 2500);
    EXPECT_FALSE(fs::exists(dir_ / "Debugging"));
    EXPECT_TRUE(fs::is_empty(dir_));

    // Also with the folder present: no file.
    fs::create_directories(dir_ / "Debugging");
    DebugLog(&log_, "IN LOG IN SECTION");
    EXPECT_TRUE(fs::is_empty(dir_ / "Debugging"));
}

TEST_F(LogFolder, TracingOnWritesOneStampedLinePerCallIntoTheSymbolsFile) {
    log_.tracing = 1;
    ASSERT_TRUE(CreateDebugFolder(&log_));
    const fs::path file = dir_ / "Debugging" / "BRK_B_5.txt";
    {
        // This earlier content proves that opening the log empties the file rather than appending
        // to it.
        std::ofstream old(file);
        old << "from an earlier run\n";
    }
    OpenDebugLog(&log_);
    EXPECT_TRUE(ReadLines(file).empty());

    DebugLog(&log_, "IN CHART REQUEST");
    DebugLog(&log_, "100% %s %n %d");  // data, never a format
    DebugLogFormat(&log_, "REQUEST=%s,%s,%d", "BRK:B", "5", 2500);
    EXPECT_EQ(ReadLines(file), (std::vector<std::string>{
                                   "12/13/2026|09:31:05|IN CHART REQUEST",
                                   "12/13/2026|09:31:05|100% %s %n %d",
                                   "12/13/2026|09:31:05|REQUEST=BRK:B,5,2500",
                               }));

    // The file follows the symbol and interval at each call.
    SetDebugLogSubject(&log_, "SPY", 1000);
    DebugLog(&log_, "KillSymbolInterest IN");
    // After the subject changes, the next call writes to a new file, and the old file keeps its
    // three lines.
    EXPECT_EQ(ReadLines(dir_ / "Debugging" / "SPY_1000.txt").size(), 1u);
    EXPECT_EQ(ReadLines(file).size(), 3u);

    // A symbol that names no usable file writes nothing anywhere.
    SetDebugLogSubject(&log_, "..", 5);
    DebugLog(&log_, "lost");
    SetDebugLogSubject(&log_, "", 5);
    DebugLog(&log_, "lost");
    // Only BRK_B_5.txt and SPY_1000.txt exist; the subjects ".." and "" produced no file at all.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Debugging"), fs::directory_iterator()), 2);
}

TEST(DebugLogLine, FormatsMonthDayYearAndTime) {
    char line[128];
    // The formatted line ends with a newline, and the 128-byte buffer holds it whole.
    FormatDebugLogLine(line, sizeof line, FixedTime(), "OUT FEED CONNECT THREAD");
    EXPECT_STREQ(line, "12/13/2026|09:31:05|OUT FEED CONNECT THREAD\n");
}

TEST_F(LogFolder, SessionLogOpensTodaysFileWritesStampedLinesAndCloses) {
    SessionLogState session;
    session.clock = FixedTime;
    CloseSessionLog(&session);  // never opened: nothing, flag stays 0
    EXPECT_EQ(session.open, 0);
    // Opening fails when the Logs folder is absent, and the state's open flag stays 0.
    EXPECT_FALSE(OpenSessionLog(&session, log_.folder)) << "the Logs folder is not created";
    EXPECT_EQ(session.open, 0);
    WriteSessionLog(&session, "nothing");
    EXPECT_TRUE(fs::is_empty(dir_));

    fs::create_directories(dir_ / "Logs");
    ASSERT_TRUE(OpenSessionLog(&session, log_.folder));
    EXPECT_EQ(session.open, 1);
    WriteSessionLog(&session, "50% %s done");
    CloseSessionLog(&session);
    EXPECT_EQ(session.open, 0);
    CloseSessionLog(&session);
    // The header comes from the open, and the closing line from the first close only. The second
    // close adds nothing because the flag is already 0.
    EXPECT_EQ(ReadLines(dir_ / "Logs" / "12-13-2026.qvlog"), (std::vector<std::string>{
                                                                 "Log File Opened on 12-13-2026, 09:31",
                                                                 "[09:31] - 50% %s done",
                                                                 "[09:31] - Log File Closed",
                                                             }));
}

}  // namespace
