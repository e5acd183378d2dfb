// Texts against the room they get, measured in the fonts the client draws
// them with, under the Wine prefix the tests use: the strip's fields and
// captions and the data box's lines. Under Wine "Arial" must be drawn with a
// font of Arial's metrics, else fixed-size fields cut their figures.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart_record.h"
#include "client_fixture.h"
#include "data_box.h"
#include "winharness.h"

namespace {

auto* const kGui = ::testing::AddGlobalTestEnvironment(new winharness::GuiEnvironment);

using winharness::TextWidth;

int CALLBACK CountFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return 1;
}

bool FontFamilyInstalled(const char* face) {
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    int count = 0;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExA(dc, &lf, CountFamily, reinterpret_cast<LPARAM>(&count), 0);
    ReleaseDC(nullptr, dc);
    return count > 0;
}

TEST(WineFonts, ArialHasArialMetricsAndMarlettIsInstalled) {
    // The clock's font: Arial, 13 px, weight 600. Arial draws "10:38:05" in
    // about 50 px; the wider stand-ins Wine falls back to need 60 and more.
    HFONT clockFont = CreateFontA(13, 0, 0, 0, 600, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    ASSERT_NE(clockFont, nullptr);
    const int width = TextWidth(clockFont, "10:38:05");
    DeleteObject(clockFont);
    EXPECT_GE(width, 44);
    EXPECT_LE(width, 54) << "Arial is drawn with a wider font: map it to Liberation Sans in the prefix";
    // The title bars' buttons are Marlett glyphs.
    EXPECT_TRUE(FontFamilyInstalled("Marlett"));
}

class TextFitTest : public tradeflow_test::ClientFixture {
protected:
    void LoadSpy() {
        Start("SPY 1");
        ASSERT_TRUE(WaitForLoad("SPY", "1")) << ::testing::PrintToString(service_->Log());
    }
};

// Every figure field holds the longest text it shows in use, and what it shows
// after a load.
TEST_F(TextFitTest, StripFieldsHoldTheirTexts) {
    LoadSpy();
    const tradeflow_test::StripHandles h = Strip();
    struct Case {
        const char* field;
        HWND window;
        std::vector<std::string> texts;
    } cases[] = {
        {"clock", h.clock, {"23:59:59", "10:38:08"}},
        {"symbol", h.symbol, {"GOOGL", "MMMM"}},
        {"last price", h.lastPrice, {"9999.9999", "688.8888"}},
        {"status",
         h.status,
         {"Online", "Sending Request", "No Data For Symbol", "Service Unavailable", "Service Dropped", "Offline",
          "-10.00 %", "+0.00 %"}},
        {"bar volume", h.barVolume, {"99,999,999", "8,888,888"}},
        {"acc volume", h.accVolume, {"999,999,999", "888,888,888"}},
        {"bar net change", h.barNetChange, {"+99.9999", "-99.9999", "-888.8888"}},
        {"daily net change", h.dailyNetChange, {"+99.9999", "-99.9999", "-888.8888"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_NE(c.window, nullptr);
        c.texts.push_back(winharness::WindowText(c.window));  // as loaded
        HFONT font = winharness::ControlFont(c.window);
        ASSERT_NE(font, nullptr);
        const int roomWidth = winharness::EditTextRoom(c.window);
        for (const std::string& text : c.texts) {
            EXPECT_LE(TextWidth(font, text), roomWidth) << '"' << text << '"';
        }
    }
}

// A caption ends at least two pixels before the next column of shown
// controls to its right (the radio buttons, scalers and fields of the strip).
TEST_F(TextFitTest, StripCaptionsEndBeforeTheNextControl) {
    LoadSpy();
    StripWindow& strip = Main().strip.window();
    const StripLayout& layout = strip.layout();
    HFONT captionFont = Main().palette.fonts.captionFont.get();
    ASSERT_NE(captionFont, nullptr);
    // Every shown control, as a rectangle in strip coordinates.
    std::vector<RECT> controls;
    auto addShown = [&](HWND w) {
        if (w == nullptr || !IsWindowVisible(w)) return;
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, strip.window(), reinterpret_cast<POINT*>(&r), 2);
        controls.push_back(r);
    };
    for (size_t k = 0; k < layout.fields.size(); ++k) addShown(strip.field(static_cast<int>(k)));
    for (size_t k = 0; k < layout.buttons.size(); ++k) addShown(strip.button(static_cast<int>(k)));
    for (size_t k = 0; k < layout.scalers.size(); ++k) addShown(strip.scaler(static_cast<int>(k)));
    int checked = 0;
    for (const StripCaption& c : layout.captions) {
        int next = -1;
        for (const RECT& r : controls) {
            if (r.left <= c.x) continue;
            if (next < 0 || r.left < next) next = r.left;
        }
        if (next < 0) continue;  // the last column: "AOT", "Bursts"
        ++checked;
        EXPECT_LE(c.x + TextWidth(captionFont, c.text) + 2, next) << '"' << c.text << "\" at " << c.x;
    }
    EXPECT_EQ(checked, static_cast<int>(layout.captions.size()) - 2);
}

// In every display mode and at the intervals with a box width of their own,
// each label ends a blank before its value's column and each value ends
// inside the box, for the loaded bars and for counts of eight digits.
TEST_F(TextFitTest, DataBoxLinesFitTheBox) {
    LoadSpy();
    HFONT font = Main().palette.fonts.dataBoxFont.get();
    ASSERT_NE(font, nullptr);
    const int f = Main().settings.dataBoxFontSize;
    const int blank = TextWidth(font, " ");
    const ChartRecord& r = Main().record;
    ASSERT_GT(r.barCount, 0);
    for (int mode : {1, 2, 3, 4, 5}) {
        for (bool bursts : {false, true}) {
            DataBoxOptions o;
            o.displayMode = mode;
            o.burstsOn = bursts;
            o.level = 688.88f;
            DataBoxLine lines[kDataBoxMaxLines];
            const int n = BuildDataBoxLines(r, r.barCount - 1, o, lines);
            ASSERT_GT(n, 6);
            for (int interval : {1, 5, 15}) {
                const DataBoxRect box = ComputeDataBoxRect(false, mode, interval, f, 1000, 700, 100);
                EXPECT_LE(6 * f + 5 + TextWidth(font, "-99,999,999"), box.width) << "interval " << interval;
                for (int k = 0; k < n; ++k) {
                    SCOPED_TRACE(::testing::Message() << "mode " << mode << " interval " << interval << " \""
                                                      << lines[k].label << "\"");
                    const int valueX = 6 * f + 5;
                    if (lines[k].label[0] != '\0') {
                        EXPECT_LE(5 + TextWidth(font, lines[k].label) + blank, valueX);
                        EXPECT_LE(valueX + TextWidth(font, lines[k].value), box.width);
                    } else {
                        EXPECT_LE(5 + TextWidth(font, lines[k].value), box.width);  // the date line
                    }
                }
            }
        }
    }
}

}  // namespace
