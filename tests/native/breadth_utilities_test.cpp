// The breadth-model client's debugging log (one file per working interval,
// raw lines) and its small time and text utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "breadth_feed.h"
#include "debug_log.h"
#include "log_folder.h"
#include "time_text.h"

namespace fs = std::filesystem;

namespace {

TEST(BreadthDebugLog, OneFilePerWorkingIntervalWithStampedAndRawLines) {
    TempLogFolder folder("pvlk_veltr_log");
    const fs::path& dir = folder.dir;
    DebugLogState log;
    // The injected clock fixes the time that stamped lines carry, so the file contents can be
    // compared exactly.
    folder.Attach(&log, [] { return LocalDateTime{2026, 12, 13, 9, 31, 5}; });
    // Interval 30 names the file VELTR_30.txt.
    ConfigureBreadthDebugLog(&log, 30);

    // Off: no folder, no file, whatever is written.
    EXPECT_FALSE(CreateDebugFolder(&log));
    OpenDebugLog(&log);
    DebugLog(&log, "KillSymbolInterestFULL IN");
    DebugLogRaw(&log, "RAWU|");
    EXPECT_TRUE(fs::is_empty(dir));

    // Setting tracing to 1 turns the log on, but the folder and the file still have to be created
    // and opened first.
    log.tracing = 1;
    ASSERT_TRUE(CreateDebugFolder(&log));
    OpenDebugLog(&log);
    DebugLog(&log, "SetNewSymbolInterestFull IN");
    DebugLogRaw(&log, "UPDT|10:35:05|10:40|SPY|402.00|1500|1000|");
    DebugLogRaw(&log, "100% %s %n");  // data, never a format
    DebugLogRawFormat(&log, "INVT|%02d:%02d|", 16, 5);
    // Stamped lines get a date|time| prefix, and raw lines are written exactly as given.
    EXPECT_EQ(ReadLines(dir / "Debugging" / "VELTR_30.txt"), (std::vector<std::string>{
                                                                 "12/13/2026|09:31:05|SetNewSymbolInterestFull IN",
                                                                 "UPDT|10:35:05|10:40|SPY|402.00|1500|1000|",
                                                                 "100% %s %n",
                                                                 "INVT|16:05|",
                                                             }));
    // Every symbol of an interval shares its file; another interval has its own.
    SetDebugLogSubject(&log, "QQQ", 5);
    // After the subject moves to interval 5, lines go to VELTR_5.txt, so the folder now holds two
    // files.
    DebugLog(&log, "CHART HIST EXIT FAIL");
    EXPECT_EQ(ReadLines(dir / "Debugging" / "VELTR_5.txt").size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Debugging"), fs::directory_iterator()), 2);
}

TEST(BreadthUtilities, DecodePackedDigitsExpandsNibblesAfterTheFirstSemicolon) {
    const unsigned char packed[] = {';', 0x2C, 0xD1};
    char out[16];
    // The return value is the number of characters written, not counting the terminator.
    EXPECT_EQ(DecodePackedDigits(packed, out, 3, sizeof out), 5);
    EXPECT_STREQ(out, ";1AD0");

    const unsigned char mixed[] = {'A', 'B', ';', 0xBE, 0x0F, 0xF0, 0x5A};
    EXPECT_EQ(DecodePackedDigits(mixed, out, 7, sizeof out), 7);
    EXPECT_STREQ(out, "AB;:|49");
    // Without a ';' the whole length is plain text.
    const unsigned char plain[] = {'S', 'P', 'Y'};
    EXPECT_EQ(DecodePackedDigits(plain, out, 3, sizeof out), 3);
    EXPECT_STREQ(out, "SPY");
    // The output never overruns its buffer.
    char small[4];
    // Output is cut at the buffer's size less one, keeping the terminator, and the count returned
    // matches what was stored.
    EXPECT_EQ(DecodePackedDigits(packed, small, 3, sizeof small), 3);
    EXPECT_STREQ(small, ";1A");
}

TEST(BreadthUtilities, IsTimeLaterComparesTheMostSignificantFieldFirst) {
    // The result is true only when the second time is strictly later than the first; equal times
    // give false.
    EXPECT_TRUE(IsTimeLater(9, 30, 0, 9, 30, 1));
    EXPECT_FALSE(IsTimeLater(9, 30, 0, 9, 29, 59));
    EXPECT_FALSE(IsTimeLater(9, 30, 0, 9, 30, 0));
    // An hour difference decides the result even when the minutes and seconds point the other way.
    EXPECT_TRUE(IsTimeLater(9, 59, 59, 10, 0, 0));
    EXPECT_FALSE(IsTimeLater(10, 0, 0, 9, 59, 59));
}

TEST(BreadthUtilities, MinutesSinceGivesWholeMinutesAndTheRemainingSeconds) {
    // A difference of 205 seconds splits into 3 whole minutes and 25 seconds.
    const MinutesAndSeconds r = MinutesBetween(1000, 1000 + 3 * 60 + 25);
    EXPECT_EQ(r.minutes, 3);
    EXPECT_EQ(r.seconds, 25);
    EXPECT_EQ(MinutesBetween(1000, 1000).minutes, 0);

    std::time_t now = 0;
    MinutesAndSeconds since;
    // The stored time is 125 seconds back. The checks use at-least comparisons because the clock
    // can advance during the test.
    const std::time_t stored = std::time(nullptr) - 125;
    EXPECT_GE(MinutesSince(stored, &since, &now), 2);
    EXPECT_GE(now, stored + 125);
    std::time_t value = 0;
    // The raw time is written through the pointer, and the broken-down local time is returned.
    const LocalDateTime t = GetLocalNow(&value);
    EXPECT_NE(value, 0);
    EXPECT_GE(t.year, 2024);
}

}  // namespace
