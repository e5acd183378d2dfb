// The burst pane drawn into a DIB from the counts of a fixture folder, the
// main window's burst reload, and the "No Burst Data Files Found!" box with
// the strip's CMD_STRIP_BURSTS_OFF.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "burst_draw.h"
#include "command_codes.h"
#include "feed_session.h"
#include "gdi_objects.h"
#include "temp_folder.h"
#include "winharness.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// The fixture folder as Windows names it (the build's sources sit on the
// drive that maps the root of the file system).
std::string FixtureFolder(const char* name) {
    std::string p =
        (fs::path(PVLK_TEST_FIXTURES) / "bursts" / name).string();
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p) {
        if (c == '/') c = '\\';
    }
    return p;
}

// The fixture's chart at one minute: bar 0 on 3 Jan 2024, bars 1-9 on 4 Jan
// and bars 10-39 on 5 Jan, ending 9:32, 9:33 ...
struct FixtureChart {
    ChartRecord c;
    FixtureChart() {
        EXPECT_TRUE(AllocChartRecord(40, &c));
        for (int i = 0; i < 40; ++i) {
            const int day = i == 0 ? 3 : i < 10 ? 4 : 5;
            const int t = i == 0 ? 16 * 60 : 9 * 60 + 31 + (i < 10 ? i : i - 9);
            c.year[i] = 2024;
            c.month[i] = 1;
            c.day[i] = day;
            c.hour[i] = t / 60;
            c.minute[i] = t % 60;
            c.close[i] = 100;
        }
        for (int k = 0; k < kBurstArrays; ++k) {
            for (int i = 0; i < 40; ++i) c.bursts.count[k][i] = 77;  // to be zeroed by the reload
        }
    }
};

using Surface = winharness::DrawingSurface;

const COLORREF kLow = RGB(255, 255, 255);
const COLORREF kModerate = RGB(200, 200, 200);
const COLORREF kHigh = RGB(180, 0, 0);
const COLORREF kCapper = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// The feature finds BurstLocation.txt in the base folder its host names.
class FolderHost : public FeatureHost {
public:
    explicit FolderHost(std::string base) : base_(std::move(base)) {}
    HWND MainWindowHandle() override { return nullptr; }
    const char* CurrentSymbol() override { return "SPY"; }
    const char* BaseFolder() override { return base_.c_str(); }

private:
    std::string base_;
};

class BurstPaneWinTest : public winharness::GuiTest {
protected:
    void WriteLocation(const std::string& folder) {
        std::ofstream out(dir_ / "BurstLocation.txt");
        out << folder << "\n";
    }
    TempFolder folder_{"pvlk_bursts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    const fs::path& dir_ = folder_.path();
    FolderHost host_{folder_.base()};
    TradeflowFeed feed_;
    TradeflowSession session_{feed_};  // the loader's sends go through it
    TradeflowBurstsFeature bursts_{feed_, host_};
};

}  // namespace

TEST_F(BurstPaneWinTest, TheFixtureCountsAreDrawnInTheirCategoryColours) {
    WriteLocation(FixtureFolder("days"));
    FixtureChart chart;
    feed_.interval = 1;
    feed_.burstsOn = 1;
    bursts_.Reload(chart.c);
    EXPECT_EQ(chart.c.bursts.count[kBurstLines][10], 2u);
    EXPECT_EQ(chart.c.bursts.count[kBurstLines][0], 0u);
    EXPECT_EQ(feed_.burstsOn.load(), 1);

    GdiPen low(CreateCountedPen(PS_SOLID, 1, kLow));
    GdiPen moderate(CreateCountedPen(PS_SOLID, 1, kModerate));
    GdiPen high(CreateCountedPen(PS_SOLID, 1, kHigh));
    GdiPen capper(CreateCountedPen(PS_SOLID, 1, kCapper));
    BurstPens pens;
    pens.low = low.get();
    pens.moderate = moderate.get();
    pens.high = high.get();
    pens.capper = capper.get();

    // 40 bars over 160 pixels: bar i at x = 4 i + 1; the pane's bottom at 214;
    // the highest count (2) reaches half the pane height.
    BurstPaneInput in;
    in.counters = &chart.c.bursts;
    in.barCount = chart.c.barCount;
    in.lastBar = 39;
    in.clientWidth = 260;
    in.axisWidth = 100;
    in.paneHeight = 200;
    in.paneTop = 14;
    in.barsShown = 40;
    in.volumeScaler = 0.5f;
    Surface s(260, 240);
    const HGDIOBJ penBefore = GetCurrentObject(s.dc(), OBJ_PEN);
    DrawBurstPane(s.dc(), in, pens);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), penBefore);
    const winharness::Bitmap b = s.Capture();
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    const Probe probes[] = {
        {41, 214, kCapper},   {41, 115, kCapper}, {41, 113, kBlack},  // bar 10: 2 bursts, category 0
        {77, 190, kModerate}, {77, 160, kBlack},                      // bar 19: 1 burst, category 2
        {21, 190, kHigh},                                             // bar 5: the day before, category 1
        {97, 190, kLow},                                              // bar 24: another category
        {45, 200, kBlack},    {1, 200, kBlack},                       // no bursts
    };
    for (const Probe& p : probes) EXPECT_EQ(b.Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

    // A cut-off of 1 caps bar 10 at one burst's height and marks it.
    in.cutoff = 1;
    Surface capped(260, 240);
    DrawBurstPane(capped.dc(), in, pens);
    const winharness::Bitmap c = capped.Capture();
    EXPECT_EQ(c.Pixel(41, 115), kCapper);  // the scale is now 1 burst = 100 rows
    EXPECT_EQ(c.Pixel(77, 115), kModerate);
    EXPECT_EQ(c.Pixel(77, 113), kBlack);
    const RECT beside = {38, 110, 41, 120};  // left of the line: only the mark
    EXPECT_GT(c.CountColor(kCapper, beside), 0);
    EXPECT_EQ(b.CountColor(kCapper, beside), 0);
}

TEST_F(BurstPaneWinTest, NoFilesShowsTheBoxAndClearsTheStripsBox) {
    fs::create_directories(dir_ / "empty" / "Data_Burst");
    WriteLocation((dir_ / "empty").string());
    FixtureChart chart;
    winharness::RecordingWindow strip("strip");
    session_.SetWindows(nullptr, strip.hwnd());
    feed_.burstsOn = 1;
    DialogDriver driver;
    bool stripClearedBeforeBox = true;
    driver.Expect("ERROR", [&](Dialog& d) {
        EXPECT_EQ(d.Text(), "No Burst Data Files Found!");
        stripClearedBeforeBox = strip.Count(CMD_STRIP_BURSTS_OFF) > 0;
        d.Click(IDOK);
    });
    bursts_.Reload(chart.c);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_TRUE(driver.Seen()[0].messageBox);
    EXPECT_FALSE(stripClearedBeforeBox);
    EXPECT_EQ(strip.Count(CMD_STRIP_BURSTS_OFF), 1);
    EXPECT_EQ(feed_.burstsOn.load(), 0);
    EXPECT_EQ(chart.c.bursts.count[kBurstLines][10], 0u);  // zeroed by the reload
    session_.SetWindows(nullptr, nullptr);
}
