// GDI objects made and deleted through one place, so that tests can count the
// live ones (Wine cannot show a GDI leak), with owners that delete them and a
// guard that puts a DC's previous object back before anything is deleted.
#pragma once

#include <windows.h>

#include <utility>

// Objects created and deleted through the functions below, over the whole
// process. live() is what has not been deleted yet.
struct GdiCounts {
    long created = 0;
    long deleted = 0;
    long failedDeletes = 0;  // deletions the platform refused
    long live() const { return created - deleted; }
};
GdiCounts GdiObjectCounts();

HPEN CreateCountedPen(int style, int width, COLORREF colour);
HBRUSH CreateCountedBrush(COLORREF colour);
// Face "Arial" unless given; width 0, no italic, underline or strike-out,
// default character set and quality.
HFONT CreateCountedFont(int height, int weight, const char* face = "Arial");
HBITMAP CreateCountedBitmap(HDC compatibleWith, int width, int height);
HDC CreateCountedDC(HDC compatibleWith);
// Counts an object made by another call (null is ignored); returns it.
HGDIOBJ CountGdiObject(HGDIOBJ object);

// Delete what the functions above made; null is harmless. The object must not
// be selected into a DC any more (see SelectedObject).
bool DeleteCountedObject(HGDIOBJ object);
bool DeleteCountedDC(HDC dc);

// Sole owner of a pen, brush, font or bitmap; deletes it when it goes.
template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle h) : handle_(h) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Deletes the object held and takes h.
    void reset(Handle h = nullptr) {
        if (handle_ != nullptr && handle_ != h) DeleteCountedObject(handle_);
        handle_ = h;
    }
    Handle release() { return std::exchange(handle_, nullptr); }

private:
    Handle handle_ = nullptr;
};
using GdiPen = GdiObject<HPEN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiFont = GdiObject<HFONT>;
using GdiBitmap = GdiObject<HBITMAP>;

// A window's own DC for one scope (an incremental drawing pass, a measure).
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Sole owner of a DC made by CreateCountedDC; deletes it when it goes.
class OwnedDc {
public:
    explicit OwnedDc(HDC dc) : dc_(dc) {}
    ~OwnedDc() { DeleteCountedDC(dc_); }
    OwnedDc(const OwnedDc&) = delete;
    OwnedDc& operator=(const OwnedDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// Selects objects into a DC one after another for one scope (a drawing loop
// that changes pens and brushes as it goes), and puts back, when it ends,
// what the DC held before the first selection of each kind.
class SelectionScope {
public:
    explicit SelectionScope(HDC dc) : dc_(dc) {}
    ~SelectionScope() {
        for (int k = count_ - 1; k >= 0; --k) SelectObject(dc_, before_[k].object);
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

    void Select(HGDIOBJ object) {
        if (dc_ == nullptr || object == nullptr) return;
        const HGDIOBJ previous = SelectObject(dc_, object);
        if (previous == nullptr || previous == HGDI_ERROR) return;
        const DWORD kind = GetObjectType(object);
        for (int k = 0; k < count_; ++k) {
            if (before_[k].kind == kind) return;
        }
        if (count_ < kKinds) before_[count_++] = {kind, previous};
    }

private:
    static constexpr int kKinds = 4;  // pen, brush, font, bitmap
    struct Before {
        DWORD kind;
        HGDIOBJ object;
    };
    HDC dc_;
    Before before_[kKinds] = {};
    int count_ = 0;
};

// Selects an object into a DC for one scope and puts the previous one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    HGDIOBJ previous() const { return previous_; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};
