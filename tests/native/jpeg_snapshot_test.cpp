// JPEG export without the platform: the pixel conversions on small odd-width
// buffers, the caption's texts and the picture paths of the sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "jpeg_caption.h"
#include "jpeg_pixels.h"
#include "jpeg_snapshot.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A guard byte after the buffer shows nothing is written past its end.
constexpr uint8_t kGuard = 0xA5;

// Three bytes per pixel plus one trailing byte, all starting as kGuard; a 3 by 2 picture gives 19
// bytes, and a byte that still holds kGuard was never written.
Bytes OutBuffer(int w, int h) { return Bytes(size_t(3 * w * h) + 1, kGuard); }

// Rows are rounded up to an even byte count: 24 bits at width 5 is 15 bytes, padded to 16, while 8
// bits at width 4 stays 4. Only depths 8, 16, 24 and 32 give a length, and a zero width gives 0.
TEST(JpegPixels, SourceRowLengthsArePaddedToWords) {
    EXPECT_EQ(JpegSourceRowBytes(8, 5), 6u);
    EXPECT_EQ(JpegSourceRowBytes(8, 4), 4u);
    EXPECT_EQ(JpegSourceRowBytes(16, 5), 10u);
    EXPECT_EQ(JpegSourceRowBytes(24, 5), 16u);
    EXPECT_EQ(JpegSourceRowBytes(24, 4), 12u);
    EXPECT_EQ(JpegSourceRowBytes(32, 5), 20u);
    EXPECT_EQ(JpegSourceRowBytes(15, 5), 0u);  // no other depth is taken
    EXPECT_EQ(JpegSourceRowBytes(4, 5), 0u);
    EXPECT_EQ(JpegSourceRowBytes(24, 0), 0u);
}

// Each source byte holds y * 16 + i, so an output byte shows the row and column it came from; the
// packed output has 9 bytes a row, so the second row starts at out[9].
TEST(JpegPixels, StripRowPaddingSkipsThePadByteOfOddRows) {
    const int w = 3, h = 2;  // rows of 9 bytes plus 1 pad
    Bytes src;
    for (int y = 0; y < h; ++y) {
        for (int i = 0; i < 9; ++i) src.push_back(uint8_t(y * 16 + i));
        src.push_back(0xEE);  // padding
    }
    Bytes out = OutBuffer(w, h);
    StripRowPadding24(src.data(), out.data(), w, h);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(out[size_t(i)], uint8_t(i));
        EXPECT_EQ(out[size_t(9 + i)], uint8_t(16 + i));
    }
    EXPECT_EQ(out.back(), kGuard);
}

// Each 4-byte pixel keeps its first three bytes in order; the 99s mark the byte that must vanish.
TEST(JpegPixels, Convert32DropsTheFourthByte) {
    const int w = 3, h = 1;
    const Bytes src = {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99};
    Bytes out = OutBuffer(w, h);
    Convert32BitTo24(src.data(), out.data(), w, h);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(out.back(), kGuard);
}

// 5-6-5 puts red in bits 11-15, green in 5-10 and blue in 0-4; 5-5-5 puts red in 10-14 and green
// in 5-9.
uint16_t Pack565(unsigned r, unsigned g, unsigned b) { return uint16_t((r << 11) | (g << 5) | b); }
uint16_t Pack555(unsigned r, unsigned g, unsigned b) { return uint16_t((r << 10) | (g << 5) | b); }

// Each 16-bit value is stored low byte first.
Bytes Words(const std::vector<uint16_t>& words) {
    Bytes b;
    for (uint16_t w : words) {
        b.push_back(uint8_t(w));
        b.push_back(uint8_t(w >> 8));
    }
    return b;
}

// In both layouts the first pixel only chooses the layout and comes out black; the others are
// written blue, green, red, so pure red lands in the third byte and pure blue in the first.
TEST(JpegPixels, Convert16JudgesTheLayoutByTheFirstPixel) {
    // First pixel with bits under 0x07C0: 5-5-5 (green 0x1F in bits 5-9
    // reaches bit 6). Second pixel pure red in 5-5-5.
    {
        const Bytes src = Words({Pack555(0, 31, 0), Pack555(31, 0, 0), Pack555(0, 0, 31)});
        Bytes out = OutBuffer(3, 1);
        Convert16BitTo24(src.data(), out.data(), 3, 1);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0, 0, 0}));        // first pixel black
        EXPECT_EQ(Bytes(out.begin() + 3, out.begin() + 6), (Bytes{0, 0, 255}));  // b, g, r
        EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 9), (Bytes{255, 0, 0}));
        EXPECT_EQ(out.back(), kGuard);
    }
    // First pixel without those bits (pure blue): 5-6-5. Green 63 and red 16.
    {
        // Full green 63 scales to 255; red 16 of 31 scales to 16 * 255 / 31 = 131.6, kept as 131.
        const Bytes src = Words({Pack565(0, 0, 31), Pack565(0, 63, 0), Pack565(16, 0, 0)});
        Bytes out = OutBuffer(3, 1);
        Convert16BitTo24(src.data(), out.data(), 3, 1);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0, 0, 0}));
        EXPECT_EQ(Bytes(out.begin() + 3, out.begin() + 6), (Bytes{0, 255, 0}));
        EXPECT_EQ(Bytes(out.begin() + 6, out.begin() + 9), (Bytes{0, 0, uint8_t(16 * 255.0 / 31.0)}));
    }
}

// With one pixel a row the second source row starts at byte 2 and its output at byte 3; a value of
// 1 scales to 255 / 31 for red and blue and 255 / 63 for green, with the fraction dropped.
TEST(JpegPixels, Convert16ReadsOddWidthRowsAndTruncates) {
    const int w = 1, h = 2;  // 2-byte rows: no padding at 16 bits
    const Bytes src = Words({Pack565(0, 0, 0), Pack565(1, 1, 1)});
    Bytes out = OutBuffer(w, h);
    Convert16BitTo24(src.data(), out.data(), w, h);
    EXPECT_EQ(out[3], uint8_t(255.0 / 31.0));  // 8.22 truncated to 8
    EXPECT_EQ(out[4], uint8_t(255.0 / 63.0));  // 4.04 to 4
    EXPECT_EQ(out[5], uint8_t(255.0 / 31.0));
    EXPECT_EQ(out.back(), kGuard);
}

// Palette entries are 4 bytes and the table holds 2 of them; index 0 gives 30, 20, 10 in
// blue-green-red order, and index 7 lies past the count of 2 and yields black. Source rows of 3
// bytes carry one pad byte, as JpegSourceRowBytes gives for 8 bits.
TEST(JpegPixels, PalettedIndexesThroughTheTable) {
    const uint8_t palette[] = {10, 20, 30, 0, 40, 50, 60, 0};  // red, green, blue, flags
    const int w = 3, h = 2;                                    // rows of 3 bytes plus 1
    const Bytes src = {0, 1, 7, 0xEE, 1, 0, 1, 0xEE};          // 7: beyond the table
    Bytes out = OutBuffer(w, h);
    ConvertPalettedTo24(palette, 2, src.data(), out.data(), w, h);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1),
              (Bytes{30, 20, 10, 60, 50, 40, 0, 0, 0, 60, 50, 40, 30, 20, 10, 60, 50, 40}));
    EXPECT_EQ(out.back(), kGuard);
}

// Width 2 and height 1 cover 6 bytes, so the seventh, a guard, must stay as it is.
TEST(JpegPixels, SwapRedBlueExchangesOuterBytes) {
    Bytes px = {1, 2, 3, 4, 5, 6, kGuard};
    SwapRedBlue(px.data(), 2, 1);
    EXPECT_EQ(px, (Bytes{3, 2, 1, 6, 5, 4, kGuard}));
}

// Intervals are in minutes with 1000 for daily and 10000 for weekly; intervals outside the table,
// such as 7 and 390, give null names.
TEST(JpegCaption, IntervalTable) {
    struct Case {
        int interval;
        const char* caption;
        const char* folder;
    };
    const Case cases[] = {
        {1, "1 Minute Chart", "\\1MIN\\"},     {5, "5 Minute Chart", "\\5MIN\\"},  {15, "15 Minute Chart", "\\15MIN\\"},
        {60, "Hourly Chart", "\\HOURLY\\"},    {240, "4 Hour Chart", "\\4HOUR\\"}, {1000, "Daily Chart", "\\DAILY\\"},
        {10000, "Weekly Chart", "\\WEEKLY\\"},
    };
    for (const Case& c : cases) {
        const JpgIntervalNames n = JpgIntervalNamesOf(c.interval);
        ASSERT_NE(n.caption, nullptr) << c.interval;
        EXPECT_STREQ(n.caption, c.caption);
        EXPECT_STREQ(n.subFolder, c.folder);
    }
    EXPECT_EQ(JpgIntervalNamesOf(7).caption, nullptr);
    EXPECT_EQ(JpgIntervalNamesOf(390).subFolder, nullptr);
}

// Fixed symbol, time and interval, so the caption lines compare as exact strings; the date line
// zero-pads month, day, hour and minute and puts two blanks before the time.
SnapshotChart Chart(int interval, const char* description = "SPDR S&P 500") {
    SnapshotChart c;
    c.symbol = "SPY";
    c.description = description;
    c.month = 3;
    c.day = 7;
    c.year = 2024;
    c.hour = 9;
    c.minute = 35;
    c.interval = interval;
    return c;
}

// Step 0 gives the base name "sumbr_SPY_1", and the path is the folder, the interval's sub-folder
// and that name with ".jpg".
TEST(JpegCaption, FirstPictureOfFiveMinutesGoesToItsFolder) {
    char name[64];
    ASSERT_TRUE(SnapshotBaseName("SPY", 0, name, sizeof name));
    SnapshotCaption cap;
    BuildSnapshotCaption(Chart(5), kSnapshotTitle, "C:\\Charts", name, 0, 1, &cap);
    ASSERT_TRUE(cap.pathFits);
    EXPECT_STREQ(cap.path, "C:\\Charts\\5MIN\\sumbr_SPY_1.jpg");
    EXPECT_STREQ(cap.symbolLine, "SPY - SPDR S&P 500");
    EXPECT_STREQ(cap.dateLine, "03-07-2024  09:35");
    EXPECT_STREQ(cap.intervalLine, "5 Minute Chart");
    EXPECT_STREQ(cap.modeLine, "Buy/Sell - All");
    EXPECT_STREQ(cap.titleLine, "Sumbrook Analytic");
}

// Without a sub-folder the name follows the folder with no separator between them, and the
// interval line falls back to the date line.
TEST(JpegCaption, UnknownIntervalRepeatsTheDateAndAddsNoFolder) {
    SnapshotCaption cap;
    BuildSnapshotCaption(Chart(7), kSnapshotTitle, "C:\\Charts", "sumbr_SPY", 2, 4, &cap);
    EXPECT_STREQ(cap.path,
                 "C:\\Charts"
                 "sumbr_SPY.jpg");
    EXPECT_STREQ(cap.intervalLine, cap.dateLine);
    EXPECT_STREQ(cap.modeLine, "Liquidity - DarkPoolOnly");
}

// "SPY - " plus the description, cut to 28 characters in all.
TEST(JpegCaption, LongDescriptionIsCutAt28) {
    SnapshotCaption cap;
    BuildSnapshotCaption(Chart(5, "A very long fund description text"), kSnapshotTitle, "C:", "n", 0, 1, &cap);
    EXPECT_EQ(std::strlen(cap.symbolLine), 28u);
    EXPECT_STREQ(cap.symbolLine, "SPY - A very long fund descr");
}

// A folder already kSnapshotPathChars long leaves no room for the rest, so pathFits is false and
// the path is left empty.
TEST(JpegCaption, PathThatDoesNotFitIsRefused) {
    const std::string folder(kSnapshotPathChars, 'x');
    SnapshotCaption cap;
    BuildSnapshotCaption(Chart(5), kSnapshotTitle, folder.c_str(), "n", 0, 1, &cap);
    EXPECT_FALSE(cap.pathFits);
    EXPECT_STREQ(cap.path, "");
}

// Steps 0 to 5 are numbered _1 to _6 and step 6 has no number; step 7 is refused, a colon in the
// symbol becomes an underscore, and ".." is refused.
TEST(JpegSequence, NamesAndSwitches) {
    const char* names[] = {"sumbr_SPY_1", "sumbr_SPY_2", "sumbr_SPY_3", "sumbr_SPY_4",
                           "sumbr_SPY_5", "sumbr_SPY_6", "sumbr_SPY"};
    char name[64];
    for (int step = 0; step < kSnapshotSteps; ++step) {
        ASSERT_TRUE(SnapshotBaseName("SPY", step, name, sizeof name));
        EXPECT_STREQ(name, names[step]);
    }
    EXPECT_FALSE(SnapshotBaseName("SPY", 7, name, sizeof name));
    ASSERT_TRUE(SnapshotBaseName("ES:1", 6, name, sizeof name));
    EXPECT_STREQ(name, "sumbr_ES_1");
    EXPECT_FALSE(SnapshotBaseName("..", 0, name, sizeof name));

    // Mode and filter of each picture, starting from mode 2 and filter 0.
    int mode = 2, filter = 0;
    // SnapshotSwitchAfter gives the change made before the next picture: a mode of 0 keeps the
    // mode and a negative filter keeps the filter, so the filters run 0, 1, 2 within each of the
    // modes 2, 4 and 1.
    const int wantMode[] = {2, 2, 2, 4, 4, 4, 1};
    const int wantFilter[] = {0, 1, 2, 0, 1, 2, 0};
    for (int step = 0; step < kSnapshotSteps; ++step) {
        EXPECT_EQ(mode, wantMode[step]) << step;
        EXPECT_EQ(filter, wantFilter[step]) << step;
        const SnapshotSwitch s = SnapshotSwitchAfter(step);
        if (s.mode != 0) mode = s.mode;
        if (s.filter >= 0) filter = s.filter;
    }
}

}  // namespace
