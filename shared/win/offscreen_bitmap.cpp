/*
 * Makes, moves and gives back a chart's back buffer: a memory DC compatible with the window DC,
 * holding a bitmap of the client size. CopyTo, StretchTo and Show all refuse when either handle is
 * missing. Release puts back the DC's earlier object before deleting anything, and then empties
 * every field.
 */
#include "offscreen_bitmap.h"

#include <utility>

#include "gdi_objects.h"

namespace {

// Negative extents become 0 and those above 32767 become 32767, e.g. 40000 gives 32767, so the
// sizes fit the int16_t fields.
int16_t ClientExtent(LONG v) {
    if (v < 0) return 0;
    if (v > INT16_MAX) return INT16_MAX;
    return int16_t(v);
}

}  // namespace

OffscreenBitmap::OffscreenBitmap(HWND window) : window_(window) {
    WindowDC windowDc(window);
    if (windowDc.get() == nullptr) return;
    RECT rc{};
    GetClientRect(window, &rc);
    width_ = ClientExtent(rc.right - rc.left);
    height_ = ClientExtent(rc.bottom - rc.top);
    dc_ = CreateCountedDC(windowDc.get());
    // A bitmap of zero size would be a shared 1 x 1 monochrome stock object.
    bitmap_ = CreateCountedBitmap(windowDc.get(), width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1);
    if (dc_ != nullptr && bitmap_ != nullptr) {
        const HGDIOBJ previous = SelectObject(dc_, bitmap_);
        // HGDI_ERROR counts as a failed selection, the same as a null answer.
        previous_ = previous == HGDI_ERROR ? nullptr : previous;
    }
    if (previous_ == nullptr) {
        // On any failure, whatever was made is deleted, but the window is kept so window() still
        // names it.
        Release();
        window_ = window;
    }
}

// The source is left empty, so its destructor deletes nothing that this one now owns.
OffscreenBitmap::OffscreenBitmap(OffscreenBitmap&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)),
      width_(std::exchange(other.width_, int16_t(0))),
      height_(std::exchange(other.height_, int16_t(0))),
      dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      previous_(std::exchange(other.previous_, nullptr)) {}

OffscreenBitmap& OffscreenBitmap::operator=(OffscreenBitmap&& other) noexcept {
    if (this != &other) {
        // The handles held so far are given back before the other's are taken.
        Release();
        window_ = std::exchange(other.window_, nullptr);
        width_ = std::exchange(other.width_, int16_t(0));
        height_ = std::exchange(other.height_, int16_t(0));
        dc_ = std::exchange(other.dc_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
    }
    return *this;
}

void OffscreenBitmap::Release() {
    // Nothing may be deleted while selected.
    if (previous_ != nullptr) SelectObject(dc_, previous_);
    DeleteCountedDC(dc_);
    DeleteCountedObject(bitmap_);
    window_ = nullptr;
    width_ = height_ = 0;
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
}

bool OffscreenBitmap::CopyTo(HDC target) const {
    if (!*this || target == nullptr) return false;
    return BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY) != FALSE;
}

bool OffscreenBitmap::StretchTo(HDC target, int x, int y, int width, int height) const {
    if (!*this || target == nullptr) return false;
    // Colour bitmaps shrink by dropping rows and columns, not by AND-ing them.
    const int oldMode = SetStretchBltMode(target, COLORONCOLOR);
    const bool ok = StretchBlt(target, x, y, width, height, dc_, 0, 0, width_, height_, SRCCOPY) != FALSE;
    // SetStretchBltMode returns 0 when it fails; then there is no earlier mode to restore.
    if (oldMode != 0) SetStretchBltMode(target, oldMode);
    return ok;
}

bool OffscreenBitmap::Show() const {
    if (!*this) return false;
    // The window DC is fetched just for this copy.
    WindowDC target(window_);
    return CopyTo(target.get());
}
