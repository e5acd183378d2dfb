/*
 * Keeps a duplicate-free list of device contexts and, before a pen, brush or font is deleted,
 * selects a stock object of the same kind into each listed DC that currently holds it.
 */
#include "watched_dcs.h"

#include <algorithm>

void WatchedDCs::Watch(HDC dc) {
    if (dc == nullptr) return;
    if (std::find(dcs_.begin(), dcs_.end(), dc) == dcs_.end()) dcs_.push_back(dc);
}

void WatchedDCs::Unwatch(HDC dc) { dcs_.erase(std::remove(dcs_.begin(), dcs_.end(), dc), dcs_.end()); }

void WatchedDCs::Deselect(HGDIOBJ object) const {
    if (object == nullptr) return;
    const DWORD type = GetObjectType(object);
    int stock = 0;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        stock = BLACK_PEN;
        break;
    case OBJ_BRUSH:
        stock = WHITE_BRUSH;
        break;
    case OBJ_FONT:
        stock = SYSTEM_FONT;
        break;
    // Any other object kind, bitmaps among them, is left selected as it is.
    default:
        return;
    }
    for (HDC dc : dcs_) {
        if (GetCurrentObject(dc, type) == object) SelectObject(dc, GetStockObject(stock));
    }
}
