// The breadth client's JPEG picture under wine64: the caption box at the
// legend offsets drawn into the chart's back buffer and written by the shared
// encoder, decoded back; a failed write reported in the "Veltr Error" box.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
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

#include "breadth_jpeg.h"
#include "offscreen_bitmap.h"
#include "winharness.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

// Registered during static initialization, so the GUI environment is in place before any test in
// the binary runs; gtest owns the object from here on.
static auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

namespace {

struct ShownError {
    std::string text, caption;
};
// Stands in for the on-screen error box: each Show call is appended, so a test can check the text,
// the caption and how many boxes there would have been.
class RecordedErrors : public JpegErrorReport {
public:
    void Show(const char* text, const char* caption) override { shown.push_back({text, caption}); }
    std::vector<ShownError> shown;
};

// Dark blue ground; white differs by 255, 255 and 159 per channel, and the grey of the box by 64,
// 64 and 32, so each colour stays apart under the 24 tolerance used below.
constexpr COLORREF kChartGround = RGB(0, 0, 96);

// A window with its back buffer filled with the chart's ground colour.
class ChartSurface {
public:
    ChartSurface(int w, int h) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BreadthJpegTestChart";
        // Each ChartSurface registers the same class name. A repeat registration fails, but the
        // first one stays, so CreateWindowExA still finds the class.
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 10, 10, w, h, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        bitmap = OffscreenBitmap(window_);
        HBRUSH ground = CreateSolidBrush(kChartGround);
        RECT all = {0, 0, bitmap.width(), bitmap.height()};
        // The fill uses the bitmap's own width and height, so the whole back buffer starts as
        // ground colour before any caption is drawn.
        FillRect(bitmap.dc(), &all, ground);
        DeleteObject(ground);
    }
    ~ChartSurface() {
        // The bitmap made from window_ is replaced by an empty one first, so it is let go while
        // its window still exists.
        bitmap = OffscreenBitmap();
        DestroyWindow(window_);
    }
    OffscreenBitmap bitmap;

private:
    HWND window_ = nullptr;
};

// Fixed caption input; each snprintf is bounded by its field's array size, so the strings are
// always terminated.
BreadthCaptionInput Chart() {
    BreadthCaptionInput in;
    std::snprintf(in.symbol, sizeof in.symbol, "SPY");
    std::snprintf(in.description, sizeof in.description, "SPDR");
    in.month = 3, in.day = 14, in.year = 2025, in.barHour = 14, in.barMinute = 30;
    in.hasModelBar = true, in.weight = 250, in.slope = 40, in.priorSlope = 60, in.value = 900;
    return in;
}

class BreadthJpeg : public winharness::GuiTest {};

}  // namespace

TEST_F(BreadthJpeg, CaptionBoxSitsAtTheLegendOffsetsAndThePictureGoesToTheIntervalsFolder) {
    TempFolder folder("pvlk_breadth_jpeg");
    const fs::path& dir = folder.path();
    fs::create_directories(dir / "5MIN");
    struct Case {
        bool newLegend;
        int width, height;  // of the box
    } cases[] = {{true, 150, 94}, {false, 175, 98}};
    for (const Case& k : cases) {
        ChartSurface chart(320, 220);
        BreadthCaptionSettings s;
        s.newLegend = k.newLegend;
        s.legendX = 60;
        s.legendY = 40;
        s.workingInterval = 5;
        BreadthCaption caption;
        // The folder is passed with a trailing backslash. With workingInterval 5, the picture is
        // expected in the 5MIN subfolder created above.
        BuildBreadthCaption(Chart(), s, "Veltr Analytic", (dir.string() + "\\").c_str(), "veltr_SPY", &caption);
        ASSERT_TRUE(caption.pathFits);
        EXPECT_EQ(fs::path(caption.path), dir / "5MIN" / "veltr_SPY.jpg");
        ASSERT_TRUE(DrawJpgCaption(&chart.bitmap, nullptr, kChartGround, caption));
        RecordedErrors errors;
        // Quality 75; a return of 1 means written, and the failing test below expects 0 with one
        // error shown.
        ASSERT_EQ(SaveBitmapAsJpeg(caption.path, &chart.bitmap, 75, &errors), 1);
        EXPECT_TRUE(errors.shown.empty());

        std::vector<uint8_t> jpg;
        {
            std::ifstream in(caption.path, std::ios::binary);
            jpg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        int w = 0, h = 0, n = 0;
        // Asking for 3 channels gives packed RGB triples whatever channel count the file has,
        // which is what the indexing in about relies on.
        stbi_uc* decoded = stbi_load_from_memory(jpg.data(), int(jpg.size()), &w, &h, &n, 3);
        ASSERT_NE(decoded, nullptr);
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 220);
        // Pixels away from text: near the given colour within the coding error.
        auto about = [&](int x, int y, COLORREF c) {
            // Row-major RGB offset; for example, (60, 87) in a 320-wide image is 3 * (87 * 320 +
            // 60) = 83700.
            const stbi_uc* d = decoded + 3 * (y * w + x);
            return std::abs(d[0] - GetRValue(c)) < 24 && std::abs(d[1] - GetGValue(c)) < 24 &&
                   std::abs(d[2] - GetBValue(c)) < 24;
        };
        // For the new legend, right is 210 and bottom is 134, so right - 1 and bottom - 1 are the
        // box's last column and row.
        const int left = 60, top = 40, right = 60 + k.width, bottom = 40 + k.height;
        const COLORREF white = RGB(255, 255, 255), grey = RGB(64, 64, 64);
        // Border on all four sides, dark grey inside at the right end of the
        // rows (past any text), the chart's ground outside.
        EXPECT_TRUE(about(left, top + k.height / 2, white)) << k.newLegend;
        EXPECT_TRUE(about(right - 1, top + k.height / 2, white)) << k.newLegend;
        EXPECT_TRUE(about(left + k.width / 2, top, white)) << k.newLegend;
        EXPECT_TRUE(about(left + k.width / 2, bottom - 1, white)) << k.newLegend;
        // (206, 130) for the new legend: just inside the border at the bottom-right corner, where
        // no caption text reaches.
        EXPECT_TRUE(about(right - 4, bottom - 4, grey)) << k.newLegend;
        EXPECT_TRUE(about(right + 6, top + 10, kChartGround)) << k.newLegend;
        EXPECT_TRUE(about(left - 6, top + 10, kChartGround)) << k.newLegend;
        EXPECT_TRUE(about(left + 10, bottom + 6, kChartGround)) << k.newLegend;
        EXPECT_TRUE(about(10, 10, kChartGround)) << k.newLegend;
        stbi_image_free(decoded);
        // The picture is deleted after each case, so the next legend's check reads only its own
        // file.
        fs::remove(caption.path);
    }
}

TEST_F(BreadthJpeg, AFailedWriteIsReportedUnderTheProgramsOwnTitle) {
    ChartSurface chart(64, 48);
    TempFolder folder("pvlk_breadth_jpeg_fail");
    const fs::path& dir = folder.path();
    // The parent folder is never created, so the write has to fail.
    const std::string missing = (dir / "no such folder" / "x.jpg").string();
    RecordedErrors errors;
    EXPECT_EQ(SaveBitmapAsJpeg(missing.c_str(), &chart.bitmap, 75, &errors), 0);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].text, "Error Writing JPG File!");
    EXPECT_EQ(errors.shown[0].caption, "Veltr Error");
    // A failed write leaves no partial file behind.
    EXPECT_FALSE(fs::exists(missing));
}
