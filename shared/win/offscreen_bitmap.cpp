#include "offscreen_bitmap.h"

#include "gdi_objects.h"

namespace {

int16_t ClientExtent(LONG v) {
    if (v < 0) return 0;
    if (v > INT16_MAX) return INT16_MAX;
    return int16_t(v);
}

// Selection and window DC for one copy, undone at the end only when this copy
// made them, so that a copy inside a drawing pass leaves the pass intact.
class CopyScope {
public:
    explicit CopyScope(OffscreenBitmap* r) : r_(r) {
        if (r_->windowDc == nullptr) {
            r_->windowDc = GetDC(r_->window);
            ownDc_ = true;
        }
        if (r_->previous == nullptr) {
            r_->previous = SelectObject(r_->memoryDc, r_->bitmap);
            ownSelection_ = true;
        }
    }
    ~CopyScope() {
        if (ownSelection_) {
            if (r_->previous != nullptr && r_->previous != HGDI_ERROR) {
                SelectObject(r_->memoryDc, r_->previous);
            }
            r_->previous = nullptr;
        }
        if (ownDc_) {
            if (r_->windowDc != nullptr) ReleaseDC(r_->window, r_->windowDc);
            r_->windowDc = nullptr;
        }
    }
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;

private:
    OffscreenBitmap* r_;
    bool ownDc_ = false;
    bool ownSelection_ = false;
};

bool Usable(const OffscreenBitmap* r) { return r != nullptr && r->memoryDc != nullptr && r->bitmap != nullptr; }

}  // namespace

bool CreateOffscreen(HWND window, OffscreenBitmap* r) {
    if (r == nullptr) return false;
    ReleaseOffscreen(r);
    r->window = window;
    HDC dc = GetDC(window);
    if (dc == nullptr) return false;
    r->memoryDc = CreateCountedDC(dc);
    RECT rc{};
    GetClientRect(window, &rc);
    r->width = ClientExtent(rc.right - rc.left);
    r->height = ClientExtent(rc.bottom - rc.top);
    // A bitmap of zero size would be a shared 1 x 1 monochrome stock object.
    r->bitmap = CreateCountedBitmap(dc, r->width > 0 ? r->width : 1, r->height > 0 ? r->height : 1);
    ReleaseDC(window, dc);
    if (r->memoryDc == nullptr || r->bitmap == nullptr) {
        ReleaseOffscreen(r);
        r->window = window;
        return false;
    }
    return true;
}

HGDIOBJ BeginOffscreenDraw(OffscreenBitmap* r) {
    if (!Usable(r)) return nullptr;
    if (r->previous != nullptr) return r->previous;  // already in a pass
    if (r->windowDc == nullptr) r->windowDc = GetDC(r->window);
    HGDIOBJ previous = SelectObject(r->memoryDc, r->bitmap);
    r->previous = previous == HGDI_ERROR ? nullptr : previous;
    return r->previous;
}

void EndOffscreenDraw(OffscreenBitmap* r) {
    if (r == nullptr) return;
    if (r->previous != nullptr && r->memoryDc != nullptr) SelectObject(r->memoryDc, r->previous);
    r->previous = nullptr;
    if (r->windowDc != nullptr) ReleaseDC(r->window, r->windowDc);
    r->windowDc = nullptr;
}

bool BlitOffscreen(OffscreenBitmap* r) {
    if (!Usable(r)) return false;
    CopyScope scope(r);
    if (r->windowDc == nullptr) return false;
    return BitBlt(r->windowDc, 0, 0, r->width, r->height, r->memoryDc, 0, 0, SRCCOPY) != FALSE;
}

bool StretchOffscreen(OffscreenBitmap* r, int x, int y, int width, int height) {
    if (!Usable(r)) return false;
    CopyScope scope(r);
    if (r->windowDc == nullptr) return false;
    // Colour bitmaps shrink by dropping rows and columns, not by AND-ing them.
    const int oldMode = SetStretchBltMode(r->windowDc, COLORONCOLOR);
    const bool ok =
        StretchBlt(r->windowDc, x, y, width, height, r->memoryDc, 0, 0, r->width, r->height, SRCCOPY) != FALSE;
    if (oldMode != 0) SetStretchBltMode(r->windowDc, oldMode);
    return ok;
}

void ReleaseOffscreen(OffscreenBitmap* r) {
    if (r == nullptr) return;
    EndOffscreenDraw(r);  // nothing may be deleted while selected
    DeleteCountedDC(r->memoryDc);
    DeleteCountedObject(r->bitmap);
    *r = OffscreenBitmap();
}
