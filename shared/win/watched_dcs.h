// Device contexts that keep palette objects or fonts selected between drawing
// passes (a window's own DC, the off-screen bitmap's memory DC). Before a
// palette object or font is deleted, every watched DC that holds it gets a
// stock object in its place, so nothing is deleted while selected.
#pragma once

#include <windows.h>

#include <vector>

#include "gdi_objects.h"

class WatchedDCs {
public:
    void Watch(HDC dc);
    void Unwatch(HDC dc);
    // Puts a stock object in place of `object` in every watched DC holding it.
    void Deselect(HGDIOBJ object) const;
    // Deselects the object everywhere, then deletes it.
    template <typename Handle>
    void Drop(GdiObject<Handle>& object) const {
        if (!object) return;
        Deselect(object.get());
        object.reset();
    }

private:
    std::vector<HDC> dcs_;
};
