// The chart window's panes under wine64: a chart built by hand is drawn by
// the chart window's one repaint into a 32-bit DIB section (and once by the
// real window's WM_PAINT and WM_PRINTCLIENT) and probed at pixels that no
// text touches.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "chart_paint.h"
#include "chart_panes.h"
#include "flow_scale.h"
#include "gdi_objects.h"
#include "hand_made_chart.h"
#include "offscreen_bitmap.h"
#include "palette.h"
#include "price_scale.h"
#include "settings.h"
#include "winharness.h"

static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

constexpr int kWidth = 953;
constexpr int kHeight = 667;
constexpr int kBars = 500;
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Flow-bar colours that differ from the fixed flow colours of the price bars.
constexpr COLORREF kUpColour = RGB(0, 128, 255);
constexpr COLORREF kDownColour = RGB(255, 128, 0);

// A top-down 32-bit DIB section selected into a memory DC.
class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    HDC dc() const { return dc_; }
    COLORREF Pixel(int x, int y) const {
        GdiFlush();
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
        const uint32_t v = bits_[static_cast<size_t>(y) * width_ + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::vector<uint32_t> Snapshot() const {
        GdiFlush();
        return std::vector<uint32_t>(bits_, bits_ + static_cast<size_t>(width_) * height_);
    }
    int CountColour(COLORREF c, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) n += Pixel(x, y) == c ? 1 : 0;
        }
        return n;
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    uint32_t* bits_ = nullptr;
};

class ChartPanesTest : public winharness::GuiTest {
protected:
    void SetUp() override {
        winharness::GuiTest::SetUp();
        settings_.upVolumeColor = kUpColour;
        settings_.downVolumeColor = kDownColour;
        palette_.CreatePensAndBrushes();
        palette_.CreateFonts();
        ASSERT_TRUE(AllocChartRecord(kBars, &record_));
        for (int i = 0; i < kBars; ++i) {
            record_.low[i] = 100 + i % 10;
            record_.high[i] = record_.low[i] + 4;
            record_.close[i] = record_.low[i] + 2.5;
            record_.open[i] = record_.low[i] + 1;
            record_.volume[i] = 1000;
            const int t = 9 * 60 + 31 + i % 390;
            record_.hour[i] = t / 60;
            record_.minute[i] = t % 60;
            record_.day[i] = 4;
            record_.month[i] = 3;
            record_.year[i] = 2024;
        }
        in_.panes.record = &record_;
        in_.panes.settings = &settings_;
        in_.panes.palette = &palette_;
        in_.panes.axisFont = palette_.fonts.axisFont.get();
        in_.panes.barsShown = 400;
        in_.panes.intervalCode = "1";
        in_.panes.state = &state_;
        in_.lastBarShown = kBars - 1;
        in_.chartLoaded = true;
        in_.streamingInterest = true;
        in_.separatorsOn = false;
        in_.dataBoxFont = palette_.fonts.dataBoxFont.get();
    }
    void TearDown() override {
        palette_.DeleteFonts();
        palette_.DeleteGdiObjects();
        winharness::GuiTest::TearDown();
    }

    void Paint(Surface& s) { PaintInto(s, kWidth); }
    void PaintInto(Surface& s, int width) { chart_.PaintInto(s.dc(), RECT{0, 0, width, kHeight}); }
    int Column(int bar) const {
        return ClampPixel(
            BarColumn(bar, geometry_.lastVisible, in_.panes.barsShown, geometry_.pixelsPerBar, in_.panes.rightMargin));
    }
    int Row(double price) const { return GeometryPriceRow(geometry_, price, settings_.priceScaler); }
    double* SeriesOf(int filter, int k) { return Series(record_.series[filter], k); }

    TradeflowSettings settings_;
    TradeflowPalette palette_{settings_};
    ChartRecord record_;
    ChartPaneState state_;
    ChartPaintInputs in_;
    HandMadeChart content_{in_};
    ChartWindow chart_{content_, ChartWindowStyle{}};
    ChartWindowState& window_ = chart_.state();
    ChartGeometry& geometry_ = chart_.geometry();
};

}  // namespace

TEST_F(ChartPanesTest, UnloadedChartShowsOnlyTheBackground) {
    Surface s(kWidth, kHeight);
    settings_.graphBackColor = RGB(10, 20, 30);
    in_.chartLoaded = false;
    Paint(s);
    EXPECT_EQ(s.CountColour(RGB(10, 20, 30), 0, 0, kWidth, kHeight), kWidth * kHeight);
    EXPECT_EQ(window_.axisWidth, 0);
}

TEST_F(ChartPanesTest, PriceBarsColouredByTradeFlow) {
    settings_.flipColors = 1;
    settings_.tradeFilter = 1;
    SeriesOf(1, kSeriesTrailing0)[450] = 5;  // more up flow: flow-up pen
    SeriesOf(1, kSeriesTrailing1)[450] = 1;
    SeriesOf(1, kSeriesTrailing1)[451] = 2;  // more down flow: flow-down pen
    SeriesOf(1, kSeriesTrailing0)[452] = 3;  // equal: price-bar pen
    SeriesOf(1, kSeriesTrailing1)[452] = 3;
    SeriesOf(0, kSeriesTrailing0)[453] = 9;  // another filter's flow does not count
    in_.streamingInterest = false;           // no flow panes over the bars
    Surface s(kWidth, kHeight);
    Paint(s);
    EXPECT_EQ(geometry_.firstVisible, 100);
    EXPECT_EQ(geometry_.lastVisible, 499);
    EXPECT_EQ(geometry_.topPrice, 113.0f);
    EXPECT_EQ(geometry_.bottomPrice, 100.0f);
    const struct {
        int bar;
        COLORREF colour;
    } cases[] = {{450, RGB(0, 255, 0)},
                 {451, RGB(255, 0, 0)},
                 {452, settings_.priceBarColor},
                 {453, settings_.priceBarColor},
                 {499, settings_.priceBarColor}};
    for (const auto& c : cases) {
        const int x = Column(c.bar);
        const int high = Row(record_.high[c.bar]);
        EXPECT_EQ(s.Pixel(x, high + 1), c.colour) << c.bar;
        EXPECT_EQ(s.Pixel(x, Row(record_.low[c.bar])), kBlack) << c.bar;  // the line leaves out its end
        EXPECT_EQ(s.Pixel(x, Row(record_.close[c.bar])), settings_.priceCloseColor) << c.bar;
        EXPECT_EQ(s.Pixel(x + 1, high + 1), kBlack) << c.bar;
    }
    // Bars of 2.0 pixels get no close mark.
    in_.panes.barsShown = 400;
    Surface narrow(900, kHeight);
    PaintInto(narrow, 900);
    EXPECT_EQ(geometry_.pixelsPerBar, 2.0f);
    EXPECT_EQ(narrow.Pixel(Column(452), Row(record_.close[452])), settings_.priceBarColor);
}

TEST_F(ChartPanesTest, FlowBarsAndACappedBarsDot) {
    // Display mode 2: up bars from series 13, down bars from series 14.
    double* up = SeriesOf(0, 13);
    double* down = SeriesOf(0, 14);
    up[470] = 80000;  // above the cut-off of 50000: capped, with a dot
    up[480] = 20000;
    down[490] = 30000;
    Surface s(kWidth, kHeight);
    Paint(s);
    const int h = window_.paneHeight;
    EXPECT_EQ(h, kHeight - 28);
    EXPECT_EQ(geometry_.flowMax, 50000.0f);
    const double band = static_cast<double>(geometry_.flowMax) * geometry_.pixelsPerFlow;
    const int capTop = ClampPixel(h - 2 * band);

    const int x470 = Column(470);
    EXPECT_EQ(s.Pixel(x470, capTop + 1), kUpColour);
    EXPECT_EQ(s.Pixel(x470, capTop - 1), kBlack);
    // The dot: up-coloured pixels beside the line, two to four rows below its top.
    int dot = 0;
    for (int x = x470 - 2; x <= x470 + 1; ++x) {
        if (x != x470) dot += s.CountColour(kUpColour, x, capTop + 2, x + 1, capTop + 4);
    }
    EXPECT_GT(dot, 0);
    // A bar below the cut-off has none.
    const int x480 = Column(480);
    const int top480 = ClampPixel(h - band - 20000.0 * geometry_.pixelsPerFlow);
    EXPECT_EQ(s.Pixel(x480, top480 + 1), kUpColour);
    EXPECT_EQ(s.Pixel(x480, top480 - 2), kBlack);
    EXPECT_EQ(s.CountColour(kUpColour, x480 - 2, top480 - 6, x480, top480 + 4), 0);
    // The down bar stands on the row above the time axis.
    const int x490 = Column(490);
    EXPECT_EQ(s.Pixel(x490, kChartTopMargin + h - 1), kDownColour);
    EXPECT_EQ(s.Pixel(x490, kChartTopMargin + h - 20), kDownColour);
    EXPECT_EQ(s.Pixel(x490, kChartTopMargin + h), settings_.gridColor);  // the time axis line

    // A live update of the newest pair on the same scale: the up bar grows.
    up[499] = 10000;
    const int x499 = Column(499);
    const int top499 = ClampPixel(h - band - 10000.0 * geometry_.pixelsPerFlow);
    EXPECT_EQ(s.Pixel(x499, top499 + 1), kBlack);
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
    EXPECT_EQ(s.Pixel(x499, top499 + 1), kUpColour);
    // A newest down value above the scale draws the whole pane again: the new
    // bar is capped at the top of its band, with its dot.
    down[499] = 60000;
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
    const int downTop = ClampPixel(kChartTopMargin + h - band);
    EXPECT_EQ(s.Pixel(x499, downTop + 1), kDownColour);
    EXPECT_EQ(s.Pixel(x499, downTop - 1), kBlack);

    // Without streaming interest, or with the bursts shown, no flow bars.
    in_.streamingInterest = false;
    Surface off(kWidth, kHeight);
    Paint(off);
    EXPECT_EQ(off.Pixel(x470, capTop + 1), kBlack);
}

TEST_F(ChartPanesTest, CrosshairAndDataBox) {
    const long liveBefore = GdiObjectCounts().live();
    Surface s(kWidth, kHeight);
    const HGDIOBJ pen = GetCurrentObject(s.dc(), OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(s.dc(), OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(s.dc(), OBJ_FONT);
    Paint(s);  // lays down the geometry the crosshair snaps to
    window_.mouse.crosshairOn = true;
    window_.mouse.crosshairX = Column(300);
    window_.mouse.crosshairY = 200;
    Paint(s);
    const COLORREF cross = settings_.crosshairColor;
    EXPECT_EQ(s.Pixel(Column(300), 5), cross);                     // its column, above the bars
    EXPECT_EQ(s.Pixel(kWidth - kChartAxisWidth + 7, 200), cross);  // its row, left of the axis ticks
    EXPECT_EQ(s.Pixel(Column(300) + 1, 5), kBlack);
    EXPECT_EQ(window_.mouse.crosshairX, Column(300));  // already on the slot grid

    // In the upper half the box sits at the bottom edge: 13 font heights of
    // display mode 2, 11 font heights + 10 wide at the 1-minute interval.
    const int f = settings_.dataBoxFontSize;
    const int top = kHeight - 13 * f;
    const int width = 11 * f + 10;
    EXPECT_EQ(s.Pixel(width, top + 10), settings_.dataBoxForeColor);  // frame
    EXPECT_EQ(s.Pixel(width - 4, top + 2), settings_.dataBoxBackColor);
    EXPECT_EQ(s.Pixel(width + 1, top + 10), kBlack);
    EXPECT_EQ(s.Pixel(width - 4, top - 1), kBlack);

    // In the lower half it moves to the top edge.
    window_.mouse.crosshairY = 500;
    Paint(s);
    EXPECT_EQ(s.Pixel(width, 10), settings_.dataBoxForeColor);
    EXPECT_EQ(s.Pixel(width - 4, kHeight - 10), kBlack);

    // Everything selected was put back and every object made was deleted.
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetROP2(s.dc()), R2_COPYPEN);
    EXPECT_EQ(GdiObjectCounts().live(), liveBefore);
}

TEST_F(ChartPanesTest, PriceTicksTwiceLeaveThePixels) {
    Surface s(kWidth, kHeight);
    Paint(s);
    const std::vector<uint32_t> before = s.Snapshot();
    ToggleGridOnWindow(s.dc(), in_, window_, geometry_);
    EXPECT_NE(s.Snapshot(), before);
    ToggleGridOnWindow(s.dc(), in_, window_, geometry_);
    EXPECT_EQ(s.Snapshot(), before);
    // A repaint with the grid on draws the same ticks.
    ToggleGridOnWindow(s.dc(), in_, window_, geometry_);
    const std::vector<uint32_t> toggled = s.Snapshot();
    in_.gridOn = true;
    Paint(s);
    EXPECT_EQ(s.Snapshot(), toggled);
    // An unloaded chart: the command draws nothing.
    in_.chartLoaded = false;
    ToggleGridOnWindow(s.dc(), in_, window_, geometry_);
    EXPECT_EQ(s.Snapshot(), toggled);
}

TEST_F(ChartPanesTest, NewestBarRedrawOnlyWhileInView) {
    Surface s(kWidth, kHeight);
    in_.lastBarShown = 450;  // scrolled back
    Paint(s);
    std::vector<uint32_t> before = s.Snapshot();
    record_.high[499] = 112;
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
    EraseOverlayOnWindow(s.dc(), in_, geometry_);
    EXPECT_EQ(s.Snapshot(), before);

    in_.lastBarShown = 499;
    record_.low[499] = 100;
    record_.high[499] = 104;
    record_.close[499] = 102;
    Paint(s);
    const int x = Column(499);
    const int above = Row(112) + 1;
    EXPECT_EQ(s.Pixel(x, above), kBlack);
    record_.high[499] = 112;  // a live update raises the high
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
    EXPECT_EQ(s.Pixel(x, above), settings_.priceBarColor);
    EXPECT_EQ(s.Pixel(x - 1, above), kBlack);
    record_.high[499] = record_.low[499] + 1;  // and the next one lowers it: the old line is erased
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
    EXPECT_EQ(s.Pixel(x, above), kBlack);
    EXPECT_EQ(s.Pixel(x, Row(record_.high[499]) + 1), settings_.priceBarColor);
}

TEST_F(ChartPanesTest, KeyboardBarCursor) {
    Surface s(kWidth, kHeight);
    Paint(s);
    LOGPEN cursorPen{};
    ASSERT_NE(GetObjectA(palette_.cursorPen.get(), sizeof cursorPen, &cursorPen), 0);
    ASSERT_NE(cursorPen.lopnColor, settings_.priceBarColor);
    const std::vector<uint32_t> before = s.Snapshot();
    MoveBarCursor(in_.panes, &geometry_, true, s.dc());  // right of the newest bar: nothing
    EXPECT_EQ(s.Snapshot(), before);
    MoveBarCursor(in_.panes, &geometry_, false, s.dc());
    const int y498 = Row(record_.high[498]) + 1;
    EXPECT_EQ(s.Pixel(Column(498), y498), cursorPen.lopnColor);
    MoveBarCursor(in_.panes, &geometry_, false, s.dc());
    EXPECT_EQ(s.Pixel(Column(498), y498), settings_.priceBarColor);
    EXPECT_EQ(s.Pixel(Column(497), Row(record_.high[497]) + 1), cursorPen.lopnColor);
    EXPECT_EQ(geometry_.cursorBar, 497);
    Paint(s);  // a repaint puts the cursor back on the last visible bar
    EXPECT_EQ(geometry_.cursorBar, 499);
}

TEST_F(ChartPanesTest, MoreBarsShownThanHeldAndOddSettings) {
    // 400 bars shown of 50 held: the range stops at the newest bar.
    ChartRecord small;
    ASSERT_TRUE(AllocChartRecord(50, &small));
    for (int i = 0; i < 50; ++i) {
        small.low[i] = 10;
        small.high[i] = 12;
        small.close[i] = 11;
        small.volume[i] = 5;
    }
    in_.panes.record = &small;
    in_.lastBarShown = 49;
    Surface s(kWidth, kHeight);
    Paint(s);
    EXPECT_EQ(geometry_.firstVisible, 0);
    EXPECT_EQ(geometry_.lastVisible, 49);
    EXPECT_EQ(s.Pixel(Column(49), Row(11.5)), settings_.priceBarColor);
    // A window narrower than the axis, a price scaler of 0, no bars shown.
    settings_.priceScaler = 0.0f;
    PaintInto(s, 60);
    in_.panes.barsShown = 0;
    Paint(s);
    window_.mouse.crosshairOn = true;
    window_.mouse.crosshairX = 5000;
    window_.mouse.crosshairY = -40;
    Paint(s);
    RefreshNewestOnWindow(s.dc(), in_, window_, &geometry_);
}

// The real chart window: WM_PAINT draws into its back buffer and copies it
// to the window; WM_PRINTCLIENT into a memory DC gives the same pixels.
TEST_F(ChartPanesTest, RepaintThroughTheWindowsBackBuffer) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "CHART7TESTFRAME";
    RegisterClassA(&wc);
    wc.lpfnWndProc = ChartWindow::Procedure;
    wc.lpszClassName = "CHART7TESTCLASS";
    RegisterClassA(&wc);
    // The chart window takes its parent's client size less two pixels.
    RECT frame{0, 0, kWidth + 2, kHeight};
    AdjustWindowRect(&frame, WS_POPUP, FALSE);
    HWND parent = CreateWindowA("CHART7TESTFRAME", "frame", WS_POPUP | WS_VISIBLE, 10, 10, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(parent, nullptr);
    HWND window = CreateWindowA("CHART7TESTCLASS", "chart", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                                wc.hInstance, &chart_);
    ASSERT_NE(window, nullptr);
    SendMessageA(window, WM_SIZE, 0, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(window_.chart.right, kWidth);
    EXPECT_EQ(window_.chart.bottom, kHeight);
    const int x = Column(499);
    const OffscreenBitmap& back = chart_.backBuffer();
    winharness::Bitmap shot = winharness::CaptureDC(back.dc(), 0, 0, back.width(), back.height());
    ASSERT_EQ(shot.width(), kWidth);
    EXPECT_EQ(shot.Pixel(x, Row(record_.high[499]) + 1), settings_.priceBarColor);
    winharness::Bitmap client = winharness::CaptureClient(window);
    if (client.width() == kWidth) {
        EXPECT_EQ(client.Pixel(x, Row(record_.high[499]) + 1), settings_.priceBarColor);
        EXPECT_TRUE(client.raw() == shot.raw());
    }

    // With the crosshair and its data box too, WM_PRINTCLIENT draws what the
    // window's own repaint drew, pixel for pixel.
    window_.mouse.crosshairOn = true;
    window_.mouse.crosshairX = Column(300);
    window_.mouse.crosshairY = 200;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const winharness::Bitmap repainted = winharness::CaptureDC(back.dc(), 0, 0, kWidth, kHeight);
    Surface printed(kWidth, kHeight);
    SendMessageA(window, WM_PRINTCLIENT, WPARAM(printed.dc()), PRF_CLIENT);
    EXPECT_EQ(printed.Pixel(Column(300), 5), settings_.crosshairColor);
    int differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) differ += printed.Pixel(x, y) != repainted.Pixel(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differ, 0);
    DestroyWindow(window);
    DestroyWindow(parent);
}
