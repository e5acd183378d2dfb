/*
 * Counts GDI objects over the whole process. Every creator passes its handle through Counted,
 * which counts only non-null results. Each deleter counts an attempted deletion and, separately,
 * one the platform refused, so live() stays created minus deleted.
 */
#include "gdi_objects.h"

#include <atomic>

namespace {

std::atomic<long> g_created{0};
std::atomic<long> g_deleted{0};
std::atomic<long> g_failed{0};

template <typename H>
H Counted(H h) {
    // A failed creation returns null and is not counted, so it needs no deletion.
    if (h != nullptr) g_created.fetch_add(1);
    return h;
}

}  // namespace

GdiCounts GdiObjectCounts() {
    GdiCounts c;
    c.created = g_created.load();
    c.deleted = g_deleted.load();
    c.failedDeletes = g_failed.load();
    return c;
}

HPEN CreateCountedPen(int style, int width, COLORREF colour) { return Counted(CreatePen(style, width, colour)); }

HBRUSH CreateCountedBrush(COLORREF colour) { return Counted(CreateSolidBrush(colour)); }

HFONT CreateCountedFont(int height, int weight, const char* face) {
    return Counted(CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               face != nullptr ? face : "Arial"));
}

HBITMAP CreateCountedBitmap(HDC compatibleWith, int width, int height) {
    return Counted(CreateCompatibleBitmap(compatibleWith, width, height));
}

HDC CreateCountedDC(HDC compatibleWith) { return Counted(CreateCompatibleDC(compatibleWith)); }

HGDIOBJ CountGdiObject(HGDIOBJ object) { return Counted(object); }

bool DeleteCountedObject(HGDIOBJ object) {
    // Null counts nothing and reports success, so an owner holding no object can call this
    // unconditionally.
    if (object == nullptr) return true;
    // Counted before DeleteObject, so a refused deletion still lowers live() and shows up in
    // failedDeletes instead.
    g_deleted.fetch_add(1);
    if (DeleteObject(object)) return true;
    g_failed.fetch_add(1);
    return false;
}

bool DeleteCountedDC(HDC dc) {
    if (dc == nullptr) return true;
    g_deleted.fetch_add(1);
    if (DeleteDC(dc)) return true;
    g_failed.fetch_add(1);
    return false;
}
