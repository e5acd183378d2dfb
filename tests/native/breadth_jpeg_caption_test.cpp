// The breadth client's JPEG caption: which lines the two legends show where,
// which time the date line takes, the picture's path by interval, and what is
// read from the records (nothing while they hold no bars).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "breadth_feed_fixture.h"
#include "breadth_jpeg_caption.h"
#include "file_names.h"

namespace {

// Builds a caption input whose newest bar, prior bar and live trade all fall in the 14:00 hour but
// differ in minute (30, 0 and 17), so each date-line case can be told apart by its minute alone.
BreadthCaptionInput Chart() {
    BreadthCaptionInput in;
    std::snprintf(in.symbol, sizeof in.symbol, "SPY");
    std::snprintf(in.description, sizeof in.description, "SPDR S&P 500 ETF TRUST SERIES ONE");
    in.month = 3;
    in.day = 14;
    in.year = 2025;
    in.barHour = 14;
    in.barMinute = 30;
    in.priorHour = 14;
    in.priorMinute = 0;
    in.liveHour = 14;
    in.liveMinute = 17;
    in.hasModelBar = true;
    in.weight = 250.4;
    in.slope = 40;
    in.priorSlope = 60;
    in.value = -1234.6;
    return in;
}

// The three fields of a caption line that the tests compare; operator<< below lets gtest print a
// mismatched line.
struct Shown {
    std::string text;
    int y;
    bool highlight;
    bool operator==(const Shown& o) const { return text == o.text && y == o.y && highlight == o.highlight; }
};
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << s.y << " " << s.text << " " << s.highlight; }

// Copies only the first count lines, so entries past count never take part in a comparison.
std::vector<Shown> LinesOf(const BreadthCaption& c) {
    std::vector<Shown> out;
    for (int i = 0; i < c.count; ++i) out.push_back({c.lines[i].text, c.lines[i].y, c.lines[i].highlight});
    return out;
}

}  // namespace

TEST(BreadthJpgCaption, NewLegendShowsTheModelFiguresAndTheOldOneTheIntervalTitleAndMode) {
    BreadthCaptionSettings s;
    s.legendX = 40;
    s.legendY = 100;
    s.workingInterval = 5;
    s.autoJpegMinutes = 5;
    BreadthCaption c;
    BuildBreadthCaption(Chart(), s, "Veltr Analytic", "C:\\pics", "veltr_SPY", &c);
    EXPECT_EQ(c.left, 40);
    EXPECT_EQ(c.top, 100);
    EXPECT_EQ(c.right, 190);
    EXPECT_EQ(c.bottom, 194);
    EXPECT_EQ(c.textX, 44);
    const std::vector<Shown> fresh = {
        {"SPY - SPDR S&P 500 ETF TRUST", 102, false}, {"03-14-2025  14:00", 114, false},
        {"Signal Weight: 250", 126, true},            {"Slope: 40", 138, false},
        {"Varnel Momentum: -20", 150, false},         {"TTXSlope: 2.00", 162, false},
        {"Veltr Value: -1235", 174, false},
    };
    EXPECT_EQ(LinesOf(c), fresh);
    EXPECT_TRUE(c.pathFits);
    EXPECT_STREQ(c.path, "C:\\pics\\5MIN\\veltr_SPY.jpg");

    // Same input, old non-advanced legend at 60 minutes. The box widens to 215, an interval title
    // line is added, and a wider gap (138 to 156) comes before the last two lines. The date
    // switches to the live trade's 14:17, and the picture goes in HOURLY.
    s.newLegend = false;
    s.advanced = false;
    s.workingInterval = 60;
    BuildBreadthCaption(Chart(), s, "Veltr Analytic", "C:\\pics", "veltr_SPY", &c);
    EXPECT_EQ(c.right, 215);
    EXPECT_EQ(c.bottom, 198);
    const std::vector<Shown> old = {
        {"SPY - SPDR S&P 500 ETF TRUST", 102, false}, {"03-14-2025  14:17", 114, false},
        {"Hourly Chart", 126, false},                 {"Signal Weight: 250", 138, true},
        {"Veltr Analytic", 156, false},               {"Raw Veltrane", 168, false},
    };
    EXPECT_EQ(LinesOf(c), old);
    EXPECT_STREQ(c.path, "C:\\pics\\HOURLY\\veltr_SPY.jpg");
}

TEST(BreadthJpgCaption, DateLineTakesTheLiveTradeTheNewestBarOrTheBarBeforeIt) {
    struct Case {
        bool newLegend;
        int autoMinutes, interval;
        const char* date;
    } cases[] = {
        {true, 1, 30, "03-14-2025  14:17"},   // pictures every minute: the live trade
        {false, 15, 30, "03-14-2025  14:17"}, // old legend: the live trade
        {true, 5, 1, "03-14-2025  14:30"},    // one-minute bars: the newest bar
        {true, 15, 30, "03-14-2025  14:00"},  // longer bars: the last completed one
    };
    // Each case starts from default settings, so only the legend, picture minutes and interval
    // vary between rows.
    for (const Case& k : cases) {
        BreadthCaptionSettings s;
        s.newLegend = k.newLegend;
        s.autoJpegMinutes = k.autoMinutes;
        s.workingInterval = k.interval;
        BreadthCaption c;
        BuildBreadthCaption(Chart(), s, "", "", "x", &c);
        EXPECT_STREQ(c.lines[1].text, k.date) << k.newLegend << " " << k.autoMinutes << " " << k.interval;
    }
}

// A prior slope of 20 against a slope of 40 moves away from zero, so the TTXSlope line keeps its
// label but has no figure.
TEST(BreadthJpgCaption, TtxSlopeIsEmptyUnlessTheSlopeMovesTowardZeroAndAnUnknownIntervalHasNoSubFolder) {
    BreadthCaptionInput in = Chart();
    in.priorSlope = 20;  // slope rising away from zero
    BreadthCaptionSettings s;
    s.workingInterval = 7;
    BreadthCaption c;
    // Interval 7 has no subfolder, and a folder already ending in a separator gets no second one.
    BuildBreadthCaption(in, s, "", "pics\\", "x", &c);
    EXPECT_STREQ(c.lines[5].text, "TTXSlope: ");
    EXPECT_STREQ(c.path, "pics\\x.jpg");
    // A folder that leaves no room for the name gives no path.
    const std::string longFolder(kBreadthJpgPathChars, 'f');
    // A folder of kBreadthJpgPathChars characters fills the path buffer before the name, so
    // pathFits turns false and the path is emptied rather than cut.
    BuildBreadthCaption(in, s, "", longFolder.c_str(), "x", &c);
    EXPECT_FALSE(c.pathFits);
    EXPECT_STREQ(c.path, "");
}

// The weight 300 is inputA minus inputB (1300 - 1000). The bar minute comes from the newest bar
// and the prior minute from the bar before it. The prior slope is the model's second-newest slope
// (15), and the live minute is the feed's clock minute (41).
TEST(BreadthJpgCaption, GatherReadsTheNewestBarsAndRefusesEmptyRecords) {
    BreadthFeedFixture f(100, 30, 1);
    BarRecord& b = f.records.bar[0];
    ModelRecord& m = f.records.model[0];
    const int n = b.barCount;
    std::snprintf(b.description, sizeof b.description, "SPDR");
    b.month[n - 1] = 3, b.day[n - 1] = 14, b.year[n - 1] = 2025, b.hour[n - 1] = 15, b.minute[n - 1] = 30;
    b.hour[n - 2] = 15, b.minute[n - 2] = 0;
    m.inputA[m.barCount - 1] = 1300, m.inputB[m.barCount - 1] = 1000;
    m.slope[m.barCount - 1] = 12, m.slope[m.barCount - 2] = 15, m.value[m.barCount - 1] = 99;
    f.feed.live.clockHour = 15, f.feed.live.clockMinute = 41;
    BreadthCaptionInput in;
    ASSERT_TRUE(GatherBreadthCaption(f.feed, 0, 0, "SPY", &in));
    EXPECT_STREQ(in.symbol, "SPY");
    EXPECT_STREQ(in.description, "SPDR");
    EXPECT_EQ(in.priorMinute, 0);
    EXPECT_EQ(in.barMinute, 30);
    EXPECT_EQ(in.liveMinute, 41);
    EXPECT_TRUE(in.hasModelBar);
    EXPECT_EQ(in.weight, 300);
    EXPECT_EQ(in.priorSlope, 15);
    EXPECT_EQ(in.value, 99);

    // Starts from Chart() so the last check shows that none of the refused calls wrote the output.
    // Record indexes -1 and kBarRecordCount lie outside the records, model index 2 is refused, and
    // a default BreadthFeed holds no bars.
    BreadthCaptionInput untouched = Chart();
    for (int bad : {-1, kBarRecordCount}) EXPECT_FALSE(GatherBreadthCaption(f.feed, bad, 0, "SPY", &untouched));
    EXPECT_FALSE(GatherBreadthCaption(f.feed, 0, 2, "SPY", &untouched));
    BreadthFeed empty;
    EXPECT_FALSE(GatherBreadthCaption(empty, 0, 0, "SPY", &untouched));
    EXPECT_STREQ(untouched.description, Chart().description);
}
