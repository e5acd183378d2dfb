// Pixel capture into 32-bit top-down DIB sections, and pixel queries.
#include "winharness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace winharness {
namespace {

// Packs a COLORREF into the 0x00RRGGBB layout of a 32-bit BI_RGB DIB pixel, which reverses
// COLORREF's byte order; for example RGB(1, 2, 3) becomes 0x010203.
std::uint32_t ToRaw(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

// Inverse of ToRaw; the top byte of raw is ignored, so 0xFF010203 and 0x010203 give the same
// COLORREF.
COLORREF FromRaw(std::uint32_t raw) { return RGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF); }

// Each of the three 8-bit channels must lie within tolerance on its own, and bits above 23 never
// count; for example 0x102030 against 0x122030 with tolerance 1 fails on red, whose difference is
// 2.
bool Near(std::uint32_t raw, std::uint32_t want, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((raw >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Clamps to the bitmap, so a rectangle wholly outside it ends with left >= right or top >= bottom
// and the loops over it run zero times.
RECT Clip(const RECT& rect, int width, int height) {
    RECT r = rect;
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, width);
    r.bottom = std::min<LONG>(r.bottom, height);
    return r;
}

// The negative height makes rows top-down, so pixel (x, y) sits at y * width + x with no flip; 32
// bits per pixel means rows need no padding.
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Called before a capture so pending paints are on the window before BitBlt reads it.
void FlushPaints(HWND hwnd) {
    // Paint what is invalid now (frame, background, client, children) without
    // invalidating more: drawing done straight onto the window stays visible.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Makes GDI finish its batched drawing before the pixels are copied.
    GdiFlush();
}

}  // namespace

// Negative sizes become 0 and give an empty bitmap; every pixel starts black.
Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

// Off the bitmap this gives CLR_INVALID, which FromRaw never yields because it never sets the top
// byte.
COLORREF Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    return FromRaw(RawPixel(x, y));
}

// Off the bitmap this gives 0, the same as a black pixel; the mask drops the reserved byte.
std::uint32_t Bitmap::RawPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x] & 0x00FFFFFFu;
}

// Writes off the bitmap are dropped silently; the top byte is cleared so later comparisons see the
// same value RawPixel returns.
void Bitmap::SetRawPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x] = rgb & 0x00FFFFFFu;
}

// Counts pixels within tolerance of colour inside rect after clipping it, so an off-bitmap rect
// counts 0.
int Bitmap::CountColor(COLORREF colour, const RECT& rect, int tolerance) const {
    const RECT r = Clip(rect, width_, height_);
    const std::uint32_t want = ToRaw(colour);
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) {
            if (Near(RawPixel(x, y), want, tolerance)) ++n;
        }
    }
    return n;
}

int Bitmap::CountColor(COLORREF colour, int tolerance) const {
    return CountColor(colour, RECT{0, 0, width_, height_}, tolerance);
}

// Finds the smallest rectangle, right and bottom exclusive, holding every matching pixel; bounds
// may be null to only test for presence.
bool Bitmap::ColorBounds(COLORREF colour, RECT* bounds, int tolerance) const {
    const std::uint32_t want = ToRaw(colour);
    // Starts inverted so the first match sets all four edges; a single match at (3, 5) gives {3,
    // 5, 4, 6}.
    RECT box = {width_, height_, -1, -1};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (!Near(RawPixel(x, y), want, tolerance)) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    // Right is still -1 only when nothing matched; bounds is then left untouched.
    if (box.right < 0) return false;
    if (bounds) *bounds = box;
    return true;
}

// Counts each exact colour in the clipped rect and lists them from most to fewest pixels.
std::vector<std::pair<COLORREF, int>> Bitmap::Histogram(const RECT& rect) const {
    const RECT r = Clip(rect, width_, height_);
    std::map<std::uint32_t, int> counts;
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) ++counts[RawPixel(x, y)];
    }
    std::vector<std::pair<COLORREF, int>> out;
    for (const auto& [raw, n] : counts) out.emplace_back(FromRaw(raw), n);
    // The map yields ascending raw values and the stable sort keeps that order among equal counts.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Writes a file header, a 32-bit BI_RGB info header with no palette and then the pixels; the
// negative height keeps the rows top-down in the file.
bool Bitmap::SaveBmp(const std::string& path) const {
    if (empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(pixels_.size() * 4);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    const BITMAPINFO info = TopDown32(width_, height_);
    bool ok = std::fwrite(&file, sizeof(file), 1, f) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, f) == 1 &&
              std::fwrite(pixels_.data(), 4, pixels_.size(), f) == pixels_.size();
    // Buffered writes can fail only at close, so its result counts too; the file is closed even
    // when a write already failed.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

// Copies a region of dc through BitBlt into a temporary DIB section of the TopDown32 layout; any
// failure gives an empty Bitmap.
Bitmap CaptureDC(HDC dc, int x, int y, int width, int height) {
    if (!dc || width <= 0 || height <= 0) return {};
    BITMAPINFO info = TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib) DeleteObject(dib);
        return {};
    }
    Bitmap out;
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
        HGDIOBJ previous = SelectObject(mem, dib);
        if (BitBlt(mem, 0, 0, width, height, dc, x, y, SRCCOPY)) {
            // GDI may batch the BitBlt, and the bits must be complete before they are read.
            GdiFlush();
            out = Bitmap(width, height);
            std::memcpy(out.raw().data(), bits, out.raw().size() * 4);
            // Clears the reserved top byte so stored pixels match the layout RawPixel and
            // SetRawPixel use.
            for (auto& p : out.raw()) p &= 0x00FFFFFFu;
        }
        SelectObject(mem, previous);  // deselect before delete
        DeleteDC(mem);
    }
    DeleteObject(dib);
    return out;
}

// GetDIBits converts the bitmap, whatever its own format, to 32-bit top-down rows; the screen DC
// serves only as the reference DC.
Bitmap CaptureBitmap(HBITMAP bitmap) {
    BITMAP bm = {};
    if (!bitmap || GetObjectA(bitmap, sizeof(bm), &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
        return {};
    }
    Bitmap out(bm.bmWidth, bm.bmHeight);
    BITMAPINFO info = TopDown32(bm.bmWidth, bm.bmHeight);
    HDC screen = GetDC(nullptr);
    const int lines =
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), out.raw().data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // A partial conversion gives an empty Bitmap rather than one with black rows.
    if (lines != bm.bmHeight) return {};
    for (auto& p : out.raw()) p &= 0x00FFFFFFu;
    return out;
}

// Checks against the virtual screen, which spans every monitor, so a capture runs only when the
// whole window, frame included, lies on the desktop.
bool IsFullyOnScreen(HWND hwnd) {
    if (!hwnd || !IsWindowVisible(hwnd) || IsIconic(hwnd)) return false;
    RECT window = {};
    if (!GetWindowRect(hwnd, &window)) return false;
    const RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                         GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return window.left >= screen.left && window.top >= screen.top && window.right <= screen.right &&
           window.bottom <= screen.bottom;
}

// The client rectangle starts at 0, 0, so its right and bottom are the width and height to copy
// from the client DC.
Bitmap CaptureClient(HWND hwnd) {
    if (!IsFullyOnScreen(hwnd)) return {};
    FlushPaints(hwnd);
    RECT client = {};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    Bitmap out = CaptureDC(dc, 0, 0, client.right - client.left, client.bottom - client.top);
    ReleaseDC(hwnd, dc);
    return out;
}

// The window DC includes the frame and has its origin at the window's top-left corner, so the copy
// starts at 0, 0 with the window rect's size.
Bitmap CaptureWindow(HWND hwnd) {
    if (!IsFullyOnScreen(hwnd)) return {};
    FlushPaints(hwnd);
    RECT window = {};
    GetWindowRect(hwnd, &window);
    HDC dc = GetWindowDC(hwnd);
    Bitmap out = CaptureDC(dc, 0, 0, window.right - window.left, window.bottom - window.top);
    ReleaseDC(hwnd, dc);
    return out;
}

// Builds a memory DC on a top-down 32-bit DIB and fills it with fill; previous_ keeps the DC's
// original bitmap for the destructor.
DrawingSurface::DrawingSurface(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all = {0, 0, width, height};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

// Selects the original bitmap back first so the DIB is no longer selected into a DC when it is
// deleted.
DrawingSurface::~DrawingSurface() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

// Returns a snapshot; later drawing on the surface does not change it.
Bitmap DrawingSurface::Capture() const { return CaptureDC(dc_, 0, 0, width_, height_); }

}  // namespace winharness
