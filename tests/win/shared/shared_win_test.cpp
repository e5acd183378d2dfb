// The Win32 shared helpers in real windows: pixels are read back from the
// window and from the back buffer's own memory DC; GDI objects are counted
// through the wrapper, since Wine does not show leaks.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#if defined(PVLK_WINHARNESS)
#include "winharness.h"
#endif

#include "dialog_fields.h"
#include "gdi_objects.h"
#include "message_wait.h"
#include "offscreen_bitmap.h"
#include "price_pane.h"
#include "window_placement.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {

const char kClassName[] = "PvlkSharedWinTest";

LRESULT CALLBACK TestWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ERASEBKGND) return 1;  // like the chart window: nothing is erased
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterTestClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc{};
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TestWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ASSERT_NE(RegisterClassA(&wc), 0);
    done = true;
}

// Window placement is synchronous: what follows needs only the messages it
// queued (paints, size notices) handled.
void Pump() { winharness::PumpPending(); }

// A top-level window whose client area has the given size, shown on the
// screen. A popup shown without activation: Wine waits two seconds for the
// destruction of an active or captioned window when no window manager runs.
HWND MakeWindow(int clientWidth, int clientHeight) {
    RegisterTestClass();
    RECT rc{0, 0, clientWidth, clientHeight};
    const DWORD style = WS_POPUP;
    AdjustWindowRect(&rc, style, FALSE);
    HWND hwnd = CreateWindowExA(0, kClassName, "test", style, 40, 40, rc.right - rc.left, rc.bottom - rc.top, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd);
    Pump();
    return hwnd;
}

void ResizeClient(HWND hwnd, int clientWidth, int clientHeight) {
    RECT rc{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rc, DWORD(GetWindowLongA(hwnd, GWL_STYLE)), FALSE);
    SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
}

// Pixels as 0x00RRGGBB, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> bits;
    uint32_t At(int x, int y) const { return bits[size_t(y) * size_t(width) + size_t(x)]; }
};

constexpr uint32_t Raw(int r, int g, int b) { return uint32_t(r << 16 | g << 8 | b); }

#if defined(PVLK_WINHARNESS)
Pixels FromHarness(const winharness::Bitmap& b) {
    Pixels p;
    p.width = b.width();
    p.height = b.height();
    p.bits = b.raw();
    for (uint32_t& v : p.bits) v &= 0xFFFFFF;
    return p;
}

Pixels CaptureWindow(HWND hwnd, int, int) { return FromHarness(winharness::CaptureClient(hwnd)); }
Pixels ReadBuffer(const OffscreenBitmap& r) {
    return FromHarness(winharness::CaptureDC(r.dc(), 0, 0, r.width(), r.height()));
}
#else
Pixels CaptureDC(HDC dc, int width, int height) {
    Pixels p;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    p.width = width;
    p.height = height;
    const uint32_t* src = static_cast<const uint32_t*>(bits);
    p.bits.assign(src, src + size_t(width) * size_t(height));
    for (uint32_t& v : p.bits) v &= 0xFFFFFF;
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(dib);
    return p;
}

Pixels CaptureWindow(HWND hwnd, int width, int height) {
    HDC dc = GetDC(hwnd);
    Pixels p = CaptureDC(dc, width, height);
    ReleaseDC(hwnd, dc);
    return p;
}

// The bitmap stays selected in its memory DC: it is read through that DC.
Pixels ReadBuffer(const OffscreenBitmap& r) { return CaptureDC(r.dc(), r.width(), r.height()); }
#endif

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    GdiBrush brush(CreateCountedBrush(colour));
    RECT rc{left, top, right, bottom};
    FillRect(dc, &rc, brush.get());
}

// One full repaint as the chart window does it: a red field with a blue
// square in the top-left corner and a green one in the bottom-right corner.
void Repaint(const OffscreenBitmap& r) {
    ASSERT_TRUE(r);
    EXPECT_EQ(GetCurrentObject(r.dc(), OBJ_BITMAP), r.bitmap());
    Fill(r.dc(), 0, 0, r.width(), r.height(), RGB(255, 0, 0));
    Fill(r.dc(), 0, 0, 10, 10, RGB(0, 0, 255));
    Fill(r.dc(), r.width() - 10, r.height() - 10, r.width(), r.height(), RGB(0, 255, 0));
    ASSERT_TRUE(r.Show());
    EXPECT_EQ(GetCurrentObject(r.dc(), OBJ_BITMAP), r.bitmap());
}

void ExpectPicture(const Pixels& p, int width, int height) {
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    EXPECT_EQ(p.At(0, 0), Raw(0, 0, 255));
    EXPECT_EQ(p.At(9, 9), Raw(0, 0, 255));
    EXPECT_EQ(p.At(10, 10), Raw(255, 0, 0));
    EXPECT_EQ(p.At(width / 2, height / 2), Raw(255, 0, 0));
    EXPECT_EQ(p.At(width - 11, height - 11), Raw(255, 0, 0));
    EXPECT_EQ(p.At(width - 1, height - 1), Raw(0, 255, 0));
    EXPECT_EQ(p.At(width - 10, height - 10), Raw(0, 255, 0));
}

TEST(OffscreenBitmap, RepaintAfterAResizeCopiesTheNewClientSize) {
    HWND hwnd = MakeWindow(200, 120);
    OffscreenBitmap r;
    EXPECT_FALSE(r);  // holds nothing at start
    r = OffscreenBitmap(hwnd);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.width(), 200);
    EXPECT_EQ(r.height(), 120);
    Repaint(r);
    ExpectPicture(CaptureWindow(hwnd, 200, 120), 200, 120);
    ExpectPicture(ReadBuffer(r), 200, 120);

    ResizeClient(hwnd, 320, 150);
    const long liveBefore = GdiObjectCounts().live();
    r = OffscreenBitmap(hwnd);
    ASSERT_TRUE(r);
    EXPECT_EQ(GdiObjectCounts().live(), liveBefore);
    EXPECT_EQ(r.width(), 320);
    EXPECT_EQ(r.height(), 150);
    Repaint(r);
    const Pixels window = CaptureWindow(hwnd, 320, 150);
    ExpectPicture(window, 320, 150);
    const Pixels bitmap = ReadBuffer(r);
    EXPECT_EQ(bitmap.width, 320);
    EXPECT_EQ(bitmap.height, 150);
    ExpectPicture(bitmap, 320, 150);

    // Stretched into the top-left quarter: corners keep their colours.
    {
        WindowDC dc(hwnd);
        ASSERT_TRUE(r.StretchTo(dc.get(), 0, 0, 160, 75));
    }
    const Pixels half = CaptureWindow(hwnd, 320, 150);
    EXPECT_EQ(half.At(0, 0), Raw(0, 0, 255));
    EXPECT_EQ(half.At(80, 37), Raw(255, 0, 0));
    EXPECT_EQ(half.At(159, 74), Raw(0, 255, 0));
    EXPECT_EQ(half.At(315, 145), Raw(0, 255, 0));  // the unstretched copy beside it

    r = OffscreenBitmap();
    DestroyWindow(hwnd);
}

TEST(OffscreenBitmap, RecreatingKeepsTheLiveObjectCountAndMovesHandOver) {
    HWND hwnd = MakeWindow(100, 80);
    const long start = GdiObjectCounts().live();
    {
        OffscreenBitmap r(hwnd);
        ASSERT_TRUE(r);
        EXPECT_EQ(GdiObjectCounts().live(), start + 2);  // memory DC and bitmap
        for (int i = 0; i < 5; ++i) {
            ResizeClient(hwnd, 100 + 10 * i, 80);
            // The chart window empties first; making one over a live buffer must not leak either.
            if (i % 2 == 0) r = OffscreenBitmap();
            r = OffscreenBitmap(hwnd);
            Repaint(r);
            EXPECT_EQ(GdiObjectCounts().live(), start + 2);
        }
        // A move hands the objects over: the one moved from holds nothing and
        // deletes nothing, the selection goes with them.
        const HBITMAP bitmap = r.bitmap();
        OffscreenBitmap moved(std::move(r));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.dc(), nullptr);
        EXPECT_EQ(r.bitmap(), nullptr);
        EXPECT_EQ(moved.bitmap(), bitmap);
        EXPECT_EQ(GetCurrentObject(moved.dc(), OBJ_BITMAP), bitmap);
        EXPECT_EQ(GdiObjectCounts().live(), start + 2);
        r = std::move(moved);
        EXPECT_EQ(r.bitmap(), bitmap);
        EXPECT_FALSE(moved);
        // What holds nothing copies nothing.
        EXPECT_FALSE(moved.Show());
        EXPECT_FALSE(moved.CopyTo(r.dc()));
    }
    // The destructor deselects, then deletes both, refusing none.
    EXPECT_EQ(GdiObjectCounts().live(), start);
    EXPECT_EQ(GdiObjectCounts().failedDeletes, 0);
    DestroyWindow(hwnd);
}

TEST(OffscreenBitmap, CopyLeavesTheSelectionAndEmptyClientAreas) {
    HWND hwnd = MakeWindow(60, 40);
    {
        OffscreenBitmap r(hwnd);
        ASSERT_TRUE(r);
        const HGDIOBJ selected = GetCurrentObject(r.dc(), OBJ_BITMAP);
        EXPECT_EQ(selected, r.bitmap());
        EXPECT_TRUE(r.Show());
        WindowDC dc(hwnd);
        EXPECT_TRUE(r.CopyTo(dc.get()));
        EXPECT_EQ(GetCurrentObject(r.dc(), OBJ_BITMAP), selected);
    }

    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    {
        OffscreenBitmap r(child);
        ASSERT_TRUE(r);
        EXPECT_EQ(r.width(), 0);
        EXPECT_EQ(r.height(), 0);
        Repaint(r);
    }
    EXPECT_EQ(GdiObjectCounts().failedDeletes, 0);
    DestroyWindow(hwnd);
}

TEST(GdiObjects, OwnersDeleteAndSelectionsAreUndone) {
    const long start = GdiObjectCounts().live();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCountedDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ stockPen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ stockFont = GetCurrentObject(dc, OBJ_FONT);
    {
        GdiPen pen(CreateCountedPen(PS_DOT, 1, RGB(1, 2, 3)));
        GdiFont font(CreateCountedFont(13, 500));
        ASSERT_TRUE(pen);
        ASSERT_TRUE(font);
        EXPECT_EQ(GdiObjectCounts().live(), start + 3);
        SelectedObject p(dc, pen.get());
        SelectedObject f(dc, font.get());
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen.get());
        EXPECT_EQ(p.previous(), stockPen);
        GdiPen moved = std::move(pen);
        EXPECT_FALSE(pen);
        EXPECT_TRUE(moved);
        // Guards go before the owners: nothing is deleted while selected.
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), stockPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), stockFont);
    EXPECT_EQ(GdiObjectCounts().live(), start + 1);
    DeleteCountedDC(dc);
    EXPECT_EQ(GdiObjectCounts().live(), start);
    EXPECT_EQ(GdiObjectCounts().failedDeletes, 0);
}

// A drawing loop that changes pens and brushes as it goes: when it ends the DC
// holds what it held before the first selection of each kind, not the kind's
// last-but-one, and a kind never selected is left alone.
TEST(GdiObjects, ASelectionScopePutsBackWhatCameBeforeItsFirstOfEachKind) {
    HDC screen = GetDC(nullptr);
    OwnedDc dc(CreateCountedDC(screen));
    ReleaseDC(nullptr, screen);
    ASSERT_NE(dc.get(), nullptr);
    GdiPen outer(CreateCountedPen(PS_SOLID, 1, RGB(9, 9, 9)));
    GdiPen first(CreateCountedPen(PS_SOLID, 1, RGB(1, 0, 0)));
    GdiPen second(CreateCountedPen(PS_DOT, 1, RGB(0, 1, 0)));
    GdiBrush brush(CreateCountedBrush(RGB(0, 0, 1)));
    SelectedObject before(dc.get(), outer.get());
    const HGDIOBJ brushBefore = GetCurrentObject(dc.get(), OBJ_BRUSH);
    const HGDIOBJ fontBefore = GetCurrentObject(dc.get(), OBJ_FONT);
    {
        SelectionScope selected(dc.get());
        selected.Select(first.get());
        selected.Select(brush.get());
        selected.Select(second.get());
        selected.Select(nullptr);  // nothing to select: the pen stays
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), second.get());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brush.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), outer.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BRUSH), brushBefore);
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_FONT), fontBefore);
}

// A parent window with one edit field, id 1024, as in SYSTEMSETDIALOG.
class EditField : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = MakeWindow(200, 60);
        edit_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 5, 150, 20, parent_,
                                HMENU(INT_PTR(kId)), GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit_, nullptr);
    }
    void TearDown() override { DestroyWindow(parent_); }
    void Type(const char* text) { SetWindowTextA(edit_, text); }
    std::string Text() const {
        char buf[300] = {};
        GetWindowTextA(edit_, buf, sizeof buf);
        return buf;
    }
    static constexpr int kId = 1024;
    HWND parent_ = nullptr;
    HWND edit_ = nullptr;
};

TEST_F(EditField, ReadsStepsAndRewritesTheControl) {
    float cutoff = 50000;
    Type("750");
    EXPECT_EQ(GetDlgItemFloat(parent_, kId, &cutoff, 1, 10000000, 13), 1);
    EXPECT_EQ(cutoff, 750);
    Type("0");  // below the range: ignored, the field keeps the typed text
    EXPECT_EQ(GetDlgItemFloat(parent_, kId, &cutoff, 1, 10000000, 13), 0);
    EXPECT_EQ(cutoff, 750);
    EXPECT_EQ(Text(), "0");

    // Only maxChars + 1 characters are read from the control.
    int segments = 100;
    Type("12345678");
    EXPECT_EQ(GetDlgItemIntRange(parent_, kId, &segments, 10, 1000000, 4), 1);
    EXPECT_EQ(segments, 12345);

    // Spin up by 10000 from the typed value, with the field rewritten.
    EXPECT_NE(SetDlgItemFloat(parent_, kId, 5000.0, "%0.0f"), 0);
    EXPECT_EQ(Text(), "5000");
    EXPECT_EQ(SpinDlgItemFloat(parent_, kId, &cutoff, 1, 10000000, 10000, 13, SB_LINEUP, "%0.0f"), 1);
    EXPECT_EQ(cutoff, 15000);
    EXPECT_EQ(Text(), "15000");
    EXPECT_EQ(SpinDlgItemFloat(parent_, kId, &cutoff, 1, 10000000, 10000, 13, SB_ENDSCROLL, "%0.0f"), 0);
    EXPECT_EQ(Text(), "15000");

    // At the upper bound the upper arrow neither steps nor rewrites.
    segments = 1000;
    Type("1000 ");
    EXPECT_EQ(SpinDlgItemInt(parent_, kId, &segments, 10, 1000, 5, 5, SB_LINEUP, "%d"), 0);
    EXPECT_EQ(Text(), "1000 ");
    EXPECT_EQ(SpinDlgItemInt(parent_, kId, &segments, 10, 1000, 5, 5, SB_LINEDOWN, "%d"), 1);
    EXPECT_EQ(segments, 995);
    EXPECT_EQ(Text(), "995");
    EXPECT_NE(SetDlgItemIntFmt(parent_, kId, -42, "%d"), 0);
    EXPECT_EQ(Text(), "-42");
    EXPECT_EQ(SetDlgItemIntFmt(parent_, kId, 7, "%s"), 0);  // a wrong format leaves the text
    EXPECT_EQ(Text(), "-42");
}

TEST(WindowPosition, SavedPlacementComesBackAndShortFilesChangeNothing) {
    HWND hwnd = MakeWindow(300, 200);
    SetWindowPos(hwnd, nullptr, 70, 60, 420, 310, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    TempFolder folder("pvlk_wpos");
    const std::string path = (folder.path() / "a.dspos").string();
    ASSERT_TRUE(SaveWindowPositionFile(hwnd, path.c_str()));
    WindowPositionValues v;
    ASSERT_TRUE(ReadWindowPositionFile(path.c_str(), &v));
    EXPECT_EQ(v.length, 44);
    EXPECT_EQ(v.normalLeft, 70);
    EXPECT_EQ(v.normalTop, 60);
    EXPECT_EQ(v.normalRight, 490);
    EXPECT_EQ(v.normalBottom, 370);
    EXPECT_EQ(v.showCmd, SW_SHOWNORMAL);

    SetWindowPos(hwnd, nullptr, 10, 20, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    ASSERT_TRUE(ApplyWindowPositionFile(hwnd, path.c_str()));
    Pump();
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 70);
    EXPECT_EQ(rc.top, 60);
    EXPECT_EQ(rc.right, 490);
    EXPECT_EQ(rc.bottom, 370);

    // Ten numbers: not applied. A hidden show state: the window stays visible.
    {
        std::ofstream f(path, std::ios::trunc);
        f << "0,44,-1,-1,-1,-1,100,5,100,5\n";
    }
    EXPECT_FALSE(ApplyWindowPositionFile(hwnd, path.c_str()));
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 70);
    {
        std::ofstream f(path, std::ios::trunc);
        f << "0,44,-1,-1,-1,-1,300,30,330,20,0\n";
    }
    EXPECT_TRUE(ApplyWindowPositionFile(hwnd, path.c_str()));
    Pump();
    EXPECT_TRUE(IsWindowVisible(hwnd));
    GetWindowRect(hwnd, &rc);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 20);
    DestroyWindow(hwnd);
}

// Bars drawn as a batch of segments give the pixels of one PolyPolyline call,
// with thin pens and with the wide pens that are drawn line by line.
TEST(PricePaneSegments, ABatchDrawsThePixelsOfOnePolyPolylineAtEveryPenWidth) {
    constexpr int kW = 160;
    constexpr int kH = 120;
    std::vector<POINT> points;
    std::vector<DWORD> counts;
    for (int k = 0; k < 40; ++k) {
        const int x = 3 + k * 4;
        points.push_back(POINT{x, 10 + (k * 7) % 50});
        points.push_back(POINT{x, 60 + (k * 11) % 50});
        counts.push_back(2);
    }
    points.push_back(POINT{0, 5});  // and a slanted one
    points.push_back(POINT{150, 100});
    counts.push_back(2);
    for (int width : {1, 2, 3, 5}) {
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 140, 216));
        winharness::DrawingSurface batch(kW, kH);
        winharness::DrawingSurface reference(kW, kH);
        Segments s;
        for (size_t k = 0; k < points.size(); k += 2) s.Add(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y);
        s.Flush(batch.dc(), pen);
        HGDIOBJ old = SelectObject(reference.dc(), pen);
        PolyPolyline(reference.dc(), points.data(), counts.data(), DWORD(counts.size()));
        SelectObject(reference.dc(), old);
        const winharness::Bitmap a = batch.Capture();
        const winharness::Bitmap b = reference.Capture();
        EXPECT_GT(a.CountColor(RGB(0, 140, 216)), 40 * 40 * width / 2) << width;
        EXPECT_EQ(a.raw(), b.raw()) << width;
        // The current pen stays as it was.
        EXPECT_NE(GetCurrentObject(batch.dc(), OBJ_PEN), pen);
        DeleteObject(pen);
    }
}

}  // namespace

// A feed thread blocked in SendMessage to a window of the waiting thread gets
// its answer inside the wait; a posted message waits for the message loop.
namespace {
constexpr UINT kSentByFeed = WM_APP + 101;
constexpr UINT kPostedByFeed = WM_APP + 102;
struct WaitProbe {
    int sent = 0;
    int posted = 0;
    int timers = 0;
};
struct WaitFeed {
    HWND window;
    LRESULT answer = 0;
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
};
DWORD WINAPI WaitFeedThread(void* p) {
    auto* f = static_cast<WaitFeed*>(p);
    PostMessageA(f->window, kPostedByFeed, 0, 0);
    f->answer = SendMessageA(f->window, kSentByFeed, 0, 0);  // blocks until the UI thread answers
    SetEvent(f->done);
    return 0;
}
LRESULT CALLBACK WaitProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* probe = reinterpret_cast<WaitProbe*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (probe != nullptr && msg == kSentByFeed) return ++probe->sent;
    if (probe != nullptr && msg == kPostedByFeed) return ++probe->posted;
    if (probe != nullptr && msg == WM_TIMER) return ++probe->timers;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
// A message-only window that counts into `probe`.
HWND MakeWaitProbeWindow(WaitProbe* probe) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WaitProbeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PvlkWaitProbe";
    RegisterClassA(&wc);  // fails harmlessly once it exists
    HWND window = CreateWindowA("PvlkWaitProbe", "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (window != nullptr) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(probe));
    return window;
}
}  // namespace

TEST(MessageWait, SendsFromAnotherThreadRunInsideTheWaitPostsStayQueued) {
    WaitProbe probe;
    HWND window = MakeWaitProbeWindow(&probe);
    ASSERT_NE(window, nullptr);

    WaitFeed feed{window};
    HANDLE thread = CreateThread(nullptr, 0, WaitFeedThread, &feed, 0, nullptr);
    ASSERT_NE(thread, nullptr);

    // Each wait lets sends through; the feed thread's send ends within the deadline.
    for (DWORD start = GetTickCount(); WaitForSingleObject(feed.done, 0) != WAIT_OBJECT_0 && GetTickCount() - start < 10000;)
        WaitLettingSendsThrough(20);
    EXPECT_EQ(WaitForSingleObject(feed.done, 0), WAIT_OBJECT_0);
    EXPECT_EQ(feed.answer, 1);
    EXPECT_EQ(probe.sent, 1);
    EXPECT_EQ(probe.posted, 0);  // still queued

    MSG msg;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(probe.posted, 1);

    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(feed.done);
    DestroyWindow(window);
}

// The wait a request makes on the window's thread runs everything the main
// loop would: the feed thread's send, its posted message and a timer all
// arrive before the wait ends. A quit message taken meanwhile is there again
// for the main loop afterwards.
TEST(MessageWait, APumpingWaitRunsSendsPostsAndTimersAndKeepsTheQuit) {
    WaitProbe probe;
    HWND window = MakeWaitProbeWindow(&probe);
    ASSERT_NE(window, nullptr);

    PostQuitMessage(7);
    SetTimer(window, 1, 10, nullptr);
    WaitFeed feed{window};
    HANDLE thread = CreateThread(nullptr, 0, WaitFeedThread, &feed, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    const bool done =
        WaitPumping(10000, nullptr, [&] { return probe.sent == 1 && probe.posted == 1 && probe.timers >= 1; });
    KillTimer(window, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(WaitForSingleObject(feed.done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(feed.answer, 1);

    MSG msg;
    int quitCode = -1;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) quitCode = int(msg.wParam);
    }
    EXPECT_EQ(quitCode, 7);
    // Nothing to wait for: the wait ends when its time is up.
    EXPECT_FALSE(WaitPumping(30, nullptr, nullptr));

    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(feed.done);
    DestroyWindow(window);
}
