// The back buffer of a chart window: the whole chart is drawn into a bitmap of
// the window's client size in a memory DC and then copied to the window in
// one block transfer, so the window never shows a half-drawn chart.
//
// The owner holds the memory DC with the bitmap selected into it for its whole
// life and gives both back when it goes: the selection is undone first, then
// the DC and the bitmap are deleted. A size change makes a new one in place of
// the old (a move); copies are not allowed, a second owner would delete twice.
#pragma once

#include <windows.h>

#include <cstdint>

class OffscreenBitmap {
public:
    // Holds nothing: every copy fails and dc() is null.
    OffscreenBitmap() = default;
    // Makes the memory DC and a bitmap of the window's client size in the
    // window DC's pixel format (widths and heights beyond 32767 are held to
    // it; an empty client area still gets a bitmap of at least one pixel).
    // Holds nothing when either cannot be made.
    explicit OffscreenBitmap(HWND window);
    ~OffscreenBitmap() { Release(); }
    OffscreenBitmap(OffscreenBitmap&& other) noexcept;
    OffscreenBitmap& operator=(OffscreenBitmap&& other) noexcept;
    OffscreenBitmap(const OffscreenBitmap&) = delete;
    OffscreenBitmap& operator=(const OffscreenBitmap&) = delete;

    // Both the memory DC and the bitmap were made.
    explicit operator bool() const { return dc_ != nullptr && bitmap_ != nullptr; }
    // Client size at creation, pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The memory DC to draw into, the bitmap selected in it.
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    HWND window() const { return window_; }

    // Copies width x height pixels to (0, 0) of target; true when it succeeded.
    bool CopyTo(HDC target) const;
    // Stretches the whole bitmap into the rectangle x, y, width, height of target.
    bool StretchTo(HDC target, int x, int y, int width, int height) const;
    // CopyTo the window itself, through its own DC for the one copy.
    bool Show() const;

private:
    void Release();

    HWND window_ = nullptr;
    int16_t width_ = 0;
    int16_t height_ = 0;
    HDC dc_ = nullptr;            // owned
    HBITMAP bitmap_ = nullptr;    // owned, selected into dc_
    HGDIOBJ previous_ = nullptr;  // what dc_ held before the bitmap
};
