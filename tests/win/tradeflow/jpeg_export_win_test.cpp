// The JPEG export under wine64: a picture of a drawn chart checked byte by
// byte (SOF0 sampling, quality-75 tables) and decoded back against the
// bitmap's pixels; the failures; the caption box; the seven-picture sequence
// with a fake host; the JPG folder dialog and the save picker.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "tradeflow/jpeg_dialogs_ids.h"
#include "jpeg_caption_draw.h"
#include "jpeg_file.h"
#include "jpeg_snapshots.h"
#include "offscreen_bitmap.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using winharness::Dialog;
using winharness::DialogDriver;

// One GUI environment is registered for the whole program, and gtest takes ownership of it.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

// Reads the file whole as bytes. A missing file gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ShownError {
    std::string text;
    std::string caption;
};
// Collects each error the export would show, with its text and caption, so tests can check them in
// order.
class RecordedErrors : public JpegErrorReport {
public:
    void Show(const char* text, const char* caption) override { shown.push_back({text, caption}); }
    std::vector<ShownError> shown;
};

// A window of the chart's size with its back buffer, drawn like a chart: a
// black ground, one-pixel coloured lines, filled bars, a grey grid.
class ChartSurface {
public:
    // AdjustWindowRect grows the window so that its client area is exactly w by h. A repeat
    // registration of the class in later tests fails because it already exists, and
    // CreateWindowExA still finds it.
    ChartSurface(int w, int h) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "JpegTestChart";
        RegisterClassA(&wc);
        RECT r = {0, 0, w, h};
        AdjustWindowRect(&r, WS_POPUP, FALSE);
        window_ = CreateWindowExA(0, "JpegTestChart", "", WS_POPUP | WS_VISIBLE, 10, 10, r.right - r.left,
                                  r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
        bitmap = OffscreenBitmap(window_);
    }
    ~ChartSurface() {
        // The bitmap is replaced with an empty one before its window is destroyed.
        bitmap = OffscreenBitmap();
        DestroyWindow(window_);
    }
    void DrawChart() {
        HDC dc = bitmap.dc();
        RECT all = {0, 0, bitmap.width(), bitmap.height()};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0), RGB(255, 0, 255)};
        // Vertical lines sit every 9 pixels from x = 5, their colour picked by x / 9. At x = 5
        // that is index 0, red, running from y = 10 + 35 % 40 = 45 down to h − 10 − 15 % 30.
        for (int x = 5; x < bitmap.width(); x += 9) {
            HPEN pen = CreatePen(PS_SOLID, 1, colours[(x / 9) % 5]);
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, x, 10 + (x * 7) % 40, nullptr);
            LineTo(dc, x, bitmap.height() - 10 - (x * 3) % 30);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        HPEN grid = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
        HGDIOBJ old = SelectObject(dc, grid);
        // The grey grid lines run across at y = 20, 60, 100, 140 and so on, every 40 pixels.
        for (int y = 20; y < bitmap.height(); y += 40) {
            MoveToEx(dc, 0, y, nullptr);
            LineTo(dc, bitmap.width(), y);
        }
        SelectObject(dc, old);
        DeleteObject(grid);
    }
    winharness::Bitmap Pixels() const {
        return winharness::CaptureDC(bitmap.dc(), 0, 0, bitmap.width(), bitmap.height());
    }
    HWND window() const { return window_; }
    OffscreenBitmap bitmap;

private:
    HWND window_ = nullptr;
};

// The standard JPEG quantisation tables in zigzag order, first 8 entries,
// scaled as libjpeg scales them for quality 75 (factor 50 %).
int Scaled75(int q) { return std::max(1, (q * 50 + 50) / 100); }

// Scaling keeps each entry at least 1. For example, 16 becomes (800 + 50) / 100 = 8 and 11 becomes
// (550 + 50) / 100 = 6.
class JpegExport : public winharness::GuiTest {};

TEST_F(JpegExport, PictureIsBaseline444AtQuality75AndDecodesClose) {
    // 301 pixels at 3 bytes each are 903 bytes per row. With rows padded to a multiple of 4 bytes
    // that becomes 904, so the export must skip the pad byte.
    ChartSurface chart(301, 151);  // odd width: padded rows at 24 bits
    chart.DrawChart();
    TempFolder folder("pvlk_jpeg_export");
    const fs::path& dir = folder.path();
    const std::string path = (dir / "chart.jpg").string();
    RecordedErrors errors;
    JpegSaveOptions options;
    options.errors = &errors;
    ASSERT_EQ(SaveBitmapAsJpeg(path.c_str(), &chart.bitmap, options), 1);
    EXPECT_TRUE(errors.shown.empty());
    const std::vector<uint8_t> jpg = ReadAll(path);
    ASSERT_GT(jpg.size(), 100u);
    ASSERT_EQ(jpg[0], 0xFF);
    ASSERT_EQ(jpg[1], 0xD8);
    // A JFIF APP0 segment must follow the SOI marker, with its identifier at bytes 6 to 10.
    EXPECT_EQ(std::string(jpg.begin() + 6, jpg.begin() + 11), std::string("JFIF\0", 5));

    // Walk the markers: SOF0 (baseline), its components, and the DQT tables.
    bool sawSof0 = false;
    std::vector<std::vector<int>> tables;
    // Each segment's length counts its own two length bytes, so the next marker is 2 + len bytes
    // on. seg points just past the length.
    for (size_t i = 2; i + 4 < jpg.size();) {
        ASSERT_EQ(jpg[i], 0xFF) << i;
        const uint8_t marker = jpg[i + 1];
        const size_t len = size_t(jpg[i + 2]) << 8 | jpg[i + 3];
        const uint8_t* seg = jpg.data() + i + 4;
        if (marker == 0xC0) {
            sawSof0 = true;
            EXPECT_EQ(seg[0], 8);                       // precision
            EXPECT_EQ(int(seg[1]) << 8 | seg[2], 151);  // height
            EXPECT_EQ(int(seg[3]) << 8 | seg[4], 301);  // width
            ASSERT_EQ(seg[5], 3);                       // components
            // Each component is an id, sampling, table triple. A sampling byte of 0x11 means 1×1
            // for all three, which is 4:4:4.
            for (int c = 0; c < 3; ++c) EXPECT_EQ(seg[6 + 3 * c + 1], 0x11) << "component " << c;
            std::printf("SOF0 sampling bytes: %02X %02X %02X\n", seg[7], seg[10], seg[13]);
        }
        // C1 to CF are the other frame types, except C4, C8 and CC, which are not frames. Any of
        // them would mean a non-baseline picture.
        EXPECT_FALSE(marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            << "not baseline: " << int(marker);
        if (marker == 0xDB) {
            // Each 8-bit table is 65 bytes: one precision/id byte and 64 entries. So p + 1 skips
            // that byte. len − 2 is the segment's payload.
            for (size_t p = 0; p < len - 2; p += 65) {
                std::vector<int> t;
                for (int k = 0; k < 8; ++k) t.push_back(seg[p + 1 + k]);
                tables.push_back(t);
            }
        }
        // Entropy-coded data follows SOS with no length field, so the walk must stop here.
        if (marker == 0xDA) break;  // the scan follows
        i += 2 + len;
    }
    EXPECT_TRUE(sawSof0);
    ASSERT_EQ(tables.size(), 2u);
    const int luma[] = {16, 11, 12, 14, 12, 10, 16, 14};
    const int chroma[] = {17, 18, 18, 24, 21, 24, 47, 26};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(tables[0][size_t(k)], Scaled75(luma[k])) << k;
        EXPECT_EQ(tables[1][size_t(k)], Scaled75(chroma[k])) << k;
    }

    // Decoded back, the picture is close to the bitmap, one-pixel colour
    // lines included.
    int w = 0, h = 0, n = 0;
    stbi_uc* decoded = stbi_load_from_memory(jpg.data(), int(jpg.size()), &w, &h, &n, 3);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, 301);
    ASSERT_EQ(h, 151);
    const winharness::Bitmap pixels = chart.Pixels();
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = pixels.Pixel(x, y);
            const stbi_uc* d = decoded + 3 * (y * w + x);
            sum += std::abs(int(d[0]) - int(GetRValue(c))) + std::abs(int(d[1]) - int(GetGValue(c))) +
                   std::abs(int(d[2]) - int(GetBValue(c)));
        }
    // The mean absolute difference is per channel over every pixel and all three channels.
    const double mean = sum / (3.0 * w * h);
    std::printf("mean decode error per channel: %.3f\n", mean);
    EXPECT_LT(mean, 3.0);
    // The red line at x = 5 (between two grid lines) stays red, not brown.
    const stbi_uc* red = decoded + 3 * (70 * w + 5);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 90);
    stbi_image_free(decoded);
}

TEST_F(JpegExport, FailuresReportAndWriteNothing) {
    TempFolder folder("pvlk_jpeg_fail");
    const fs::path& dir = folder.path();
    RecordedErrors errors;
    JpegSaveOptions options;
    options.errors = &errors;

    // A folder that is not there: no folder is made, nothing is written.
    ChartSurface chart(40, 30);
    chart.DrawChart();
    const std::string missing = (dir / "5MIN" / "x.jpg").string();
    // The interval's subfolder is missing. The call must fail, report the path as the caption, and
    // leave the folder uncreated.
    EXPECT_EQ(SaveBitmapAsJpeg(missing.c_str(), &chart.bitmap, options), 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].text, "Error Writing JPG File!");
    EXPECT_EQ(errors.shown[0].caption, missing);
    EXPECT_FALSE(fs::exists(dir / "5MIN"));

    // A depth other than 8, 16, 24 or 32 bits: a one-bit bitmap.
    const HBITMAP mono = CreateBitmap(40, 30, 1, 1, nullptr);
    const std::string path = (dir / "mono.jpg").string();
    // From here on this caption replaces the default caption in the report.
    options.writeErrorCaption = "Veltr Error";  // the other program's caption
    EXPECT_EQ(SaveBitmapAsJpeg(path.c_str(), mono, chart.bitmap.dc(), options), 0);
    ASSERT_EQ(errors.shown.size(), 2u);
    EXPECT_EQ(errors.shown[1].caption, "Veltr Error");
    EXPECT_FALSE(fs::exists(path));
    DeleteObject(mono);

    // A 16-bit bitmap is taken; its first pixel comes out black.
    std::vector<uint16_t> bits(40 * 30, 0x7FFF);  // white in 5-5-5
    const HBITMAP deep = CreateBitmap(40, 30, 1, 16, bits.data());
    const std::string path16 = (dir / "deep16.jpg").string();
    EXPECT_EQ(SaveBitmapAsJpeg(path16.c_str(), deep, chart.bitmap.dc(), options), 1);
    DeleteObject(deep);
    const std::vector<uint8_t> jpg = ReadAll(path16);
    int w = 0, h = 0, n = 0;
    stbi_uc* decoded = stbi_load_from_memory(jpg.data(), int(jpg.size()), &w, &h, &n, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_LT(decoded[0], 80);                   // the first pixel
    EXPECT_GT(decoded[3 * (15 * w + 20)], 240);  // white elsewhere
    stbi_image_free(decoded);
}

// An encoder error once the output has grown past its first buffer (here:
// a limit on the picture's size) writes nothing and leaves the encoder sound:
// the same picture without the limit is written whole and decodes.
TEST_F(JpegExport, EncoderErrorAfterTheOutputGrewWritesNothing) {
    const int w = 512, h = 512;
    std::vector<uint8_t> noise(size_t(w) * h * 3);
    uint32_t seed = 12345;
    // Each byte is the top byte of a linear congruential step from a fixed seed. The noise is the
    // same each run, and it compresses badly enough to grow the output past several buffers.
    for (uint8_t& b : noise) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    TempFolder folder("pvlk_jpeg_grown");
    const fs::path& dir = folder.path();
    const std::string whole = (dir / "whole.jpg").string();
    ASSERT_TRUE(WriteJpegFile(whole.c_str(), noise.data(), w, h, 95));
    const size_t size = ReadAll(whole).size();
    ASSERT_GT(size, 4u * 64 * 1024) << "the output grows several times";
    // Limits both well below and one byte under the full size must fail without leaving a file.
    for (const size_t limit : {size / 2, size - 1}) {
        SCOPED_TRACE(limit);
        const std::string cut = (dir / "cut.jpg").string();
        EXPECT_FALSE(WriteJpegFile(cut.c_str(), noise.data(), w, h, 95, limit));
        EXPECT_FALSE(fs::exists(cut));
    }
    // Only whole.jpg may be left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    const std::string again = (dir / "again.jpg").string();
    ASSERT_TRUE(WriteJpegFile(again.c_str(), noise.data(), w, h, 95));
    const std::vector<uint8_t> jpg = ReadAll(again);
    // The encoder must produce byte-identical output after the failed runs, which shows no state
    // leaked from them.
    EXPECT_EQ(jpg, ReadAll(whole));
    int dw = 0, dh = 0, n = 0;
    stbi_uc* decoded = stbi_load_from_memory(jpg.data(), int(jpg.size()), &dw, &dh, &n, 3);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    stbi_image_free(decoded);
}

SnapshotView View(const std::string& folder, int interval) {
    SnapshotView v;
    v.symbol = "SPY";
    v.description = "SPDR S&P 500 ETF Trust";
    v.month = 3;
    v.day = 7;
    v.year = 2024;
    v.hour = 15;
    v.minute = 55;
    v.interval = interval;
    v.mode = 2;
    v.filter = 0;
    v.jpgFolder = folder;
    return v;
}

TEST_F(JpegExport, CaptionBoxIsDrawnIntoTheBitmapAndShown) {
    ChartSurface chart(300, 200);
    chart.DrawChart();
    SnapshotCaption caption = {};
    DrawJpgCaption(&chart.bitmap, nullptr, RGB(0, 0, 0), View("C:\\Charts", 5), kSnapshotTitle, "sumbr_SPY_1",
                   &caption);
    // The path is the JPG folder, the interval's folder (5MIN for 5), and the name with .jpg
    // added.
    EXPECT_STREQ(caption.path, "C:\\Charts\\5MIN\\sumbr_SPY_1.jpg");
    EXPECT_STREQ(caption.modeLine, "MarketPressure - All");
    const winharness::Bitmap b = chart.Pixels();
    // The box's border runs from (0, 0) to (149, 85), so (150, 86) already lies outside it.
    EXPECT_EQ(b.Pixel(0, 0), kJpgCaptionBorder);
    EXPECT_EQ(b.Pixel(149, 85), kJpgCaptionBorder);
    EXPECT_EQ(b.Pixel(140, 80), kJpgCaptionBackground);  // inside, below the text
    EXPECT_EQ(b.Pixel(200, 150), chart.Pixels().Pixel(200, 150));
    EXPECT_NE(b.Pixel(150, 86), kJpgCaptionBackground);  // the box ends there
    // The window shows the same bitmap.
    const winharness::Bitmap shown = winharness::CaptureClient(chart.window());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.Pixel(140, 80), kJpgCaptionBackground);
}

// The host records each mode and filter selection as M or F followed by the value, in call order,
// and counts repaints and timer arms.
class FakeSnapshotHost : public SnapshotHost {
public:
    FakeSnapshotHost(OffscreenBitmap* bitmap, SnapshotView view) : bitmap_(bitmap), view_(std::move(view)) {}
    SnapshotView View() override { return view_; }
    OffscreenBitmap* ChartBitmap() override { return bitmap_; }
    HFONT CaptionFont() override { return nullptr; }
    COLORREF ChartBackground() override { return RGB(0, 0, 0); }
    void SelectDisplayMode(uint8_t mode) override {
        view_.mode = mode;
        calls += "M" + std::to_string(mode);
    }
    void SelectTradeFilter(uint8_t filter) override {
        view_.filter = filter;
        calls += "F" + std::to_string(filter);
    }
    void RepaintChart() override { ++repaints; }
    void ArmSnapshotTimer(UINT periodMs) override {
        ++armed;
        lastPeriod = periodMs;
    }
    std::string calls;
    int repaints = 0;
    int armed = 0;
    UINT lastPeriod = 0;

private:
    OffscreenBitmap* bitmap_;
    SnapshotView view_;
};

TEST_F(JpegExport, SevenPicturesWithTheirNamesFoldersModesAndFilters) {
    TempFolder folder("pvlk_jpeg_auto");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "5MIN");
    ChartSurface chart(200, 120);
    chart.DrawChart();
    FakeSnapshotHost host(&chart.bitmap, View(dir.string(), 5));
    RecordedErrors errors;
    AutoJpgSequence sequence(host, &errors);
    const char* names[] = {"sumbr_SPY_1", "sumbr_SPY_2", "sumbr_SPY_3", "sumbr_SPY_4",
                           "sumbr_SPY_5", "sumbr_SPY_6", "sumbr_SPY"};
    // Each step writes one picture. Steps 0 to 5 add suffixes _1 to _6, the seventh has none, and
    // the step counter comes back to 0.
    for (int step = 0; step < 7; ++step) {
        EXPECT_EQ(sequence.step(), step);
        sequence.Step();
        const fs::path want = dir / "5MIN" / (std::string(names[step]) + ".jpg");
        EXPECT_EQ(std::string(sequence.lastPath()), want.string());
        EXPECT_TRUE(fs::exists(want)) << want.string();
    }
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(sequence.step(), 0);
    // Filters 1, 2 and 0 are taken under the starting mode, then mode 4 and the same filters, and
    // finally mode 1.
    EXPECT_EQ(host.calls, "F1F2F0M4F1F2F0M1");
    // After each of the first six pictures the timer is armed at 150 ms for the next one.
    EXPECT_EQ(host.armed, 6);  // not after the seventh picture
    EXPECT_EQ(host.lastPeriod, 150u);
    EXPECT_EQ(host.repaints, 7);

    // Without the interval's folder every picture fails, and the sequence goes on.
    FakeSnapshotHost hourly(&chart.bitmap, View(dir.string(), 60));
    AutoJpgSequence second(hourly, &errors);
    for (int step = 0; step < 7; ++step) second.Step();
    EXPECT_EQ(errors.shown.size(), 7u);
    EXPECT_EQ(hourly.armed, 6);
    EXPECT_FALSE(fs::exists(dir / "HOURLY"));
}

TEST_F(JpegExport, FolderDialogOkTakesTheEditCancelKeepsTheFolder) {
    char folder[1064] = "C:\\Charts";
    DialogDriver dialogs;
    dialogs.Expect("Auto JPG Spew Drive", [](Dialog& d) {
        EXPECT_EQ(d.ItemText(IDC_AUTO_JPG_DRIVE), "C:\\Charts");
        d.SetItemText(IDC_AUTO_JPG_DRIVE, "D:\\Pictures");
        d.Click(IDOK);
    });
    // OK copies the edit's text into the buffer and returns true. Cancel below leaves the buffer
    // untouched and returns false.
    EXPECT_TRUE(EditAutoJpgFolder(GetModuleHandleA(nullptr), nullptr, folder, sizeof folder));
    EXPECT_STREQ(folder, "D:\\Pictures");

    dialogs.Expect("Auto JPG Spew Drive", [](Dialog& d) {
        d.SetItemText(IDC_AUTO_JPG_DRIVE, "E:\\Elsewhere");
        d.Click(IDCANCEL);
    });
    EXPECT_FALSE(EditAutoJpgFolder(GetModuleHandleA(nullptr), nullptr, folder, sizeof folder));
    EXPECT_STREQ(folder, "D:\\Pictures");
}

TEST_F(JpegExport, SavePickerGivesTheChosenPath) {
    TempFolder folder("pvlk_jpeg_pick");
    const fs::path& dir = folder.path();
    const std::string chosen = (dir / "mine.jpg").string();
    DialogDriver dialogs;
    // The save picker is matched by an empty caption.
    dialogs.Expect("", [&](Dialog& d) {
        d.SetFileName(chosen);
        d.Click(IDOK);
    });
    char path[2056] = "";
    ASSERT_TRUE(ChooseJpegFile(nullptr, path, sizeof path, dir.string().c_str()));
    EXPECT_STREQ(path, chosen.c_str());

    dialogs.Expect("", DialogDriver::Press(IDCANCEL));
    std::snprintf(path, sizeof path, "%s", "proposed.jpg");
    // A cancelled pick returns false and empties the buffer, even though it held a proposed name.
    EXPECT_FALSE(ChooseJpegFile(nullptr, path, sizeof path, dir.string().c_str()));
    EXPECT_STREQ(path, "");
}

}  // namespace
