// A chart palette made from its table (palette_spec.h): one array of pens and
// one of brushes, indexed by the program's own enums, built, rebuilt and
// deleted by loops over the table. Every object goes through the counted
// wrappers, and nothing is deleted while a watched DC holds it.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "gdi_objects.h"
#include "palette_spec.h"
#include "watched_dcs.h"

template <typename Settings>
class TablePalette {
public:
    explicit TablePalette(const PaletteTable<Settings>& table)
        : table_(table), pens_(size_t(table.penCount)), brushes_(size_t(table.brushCount)) {}
    ~TablePalette() { DeleteGdiObjects(); }
    TablePalette(const TablePalette&) = delete;
    TablePalette& operator=(const TablePalette&) = delete;

    // Every pen and brush from the settings; objects that exist are deleted
    // first, so a second call is a rebuild and leaks nothing.
    void CreatePensAndBrushes(const Settings& s, int32_t penStyle, const PenWidths& widths) {
        ForEachPaletteObject(
            table_, s, penStyle, widths, [this](int i, const PenMake& m) { SetPen(i, m); },
            [this](int i, uint32_t colour) { SetBrush(i, colour); });
    }
    // The dash-style pens (and those made with them) with a new pen style.
    void RecreateDashPens(const Settings& s, int32_t penStyle, const PenWidths& widths) {
        ForEachDashRebuildPen(table_, s, penStyle, widths, [this](int i, const PenMake& m) { SetPen(i, m); });
    }
    // One colour's objects after its setting changed.
    void RecreateColourObjects(const PaletteColour<Settings>& colour, const Settings& s, int32_t penStyle,
                               const PenWidths& widths) {
        ForEachObjectOfColour(
            colour, s, penStyle, widths, [this](int i, const PenMake& m) { SetPen(i, m); },
            [this](int i, uint32_t c) { SetBrush(i, c); });
    }
    // One pen made anew (the widths of the price-bar and volume pens).
    void SetPen(int index, const PenMake& m) {
        if (index < 0 || size_t(index) >= pens_.size()) return;
        watched_.Drop(pens_[size_t(index)]);
        pens_[size_t(index)].reset(CreateCountedPen(m.style, m.width, COLORREF(m.colour)));
    }
    void SetBrush(int index, uint32_t colour) {
        if (index < 0 || size_t(index) >= brushes_.size()) return;
        watched_.Drop(brushes_[size_t(index)]);
        brushes_[size_t(index)].reset(CreateCountedBrush(COLORREF(colour & 0xFFFFFF)));
    }
    void DeleteGdiObjects() {
        for (GdiPen& p : pens_) watched_.Drop(p);
        for (GdiBrush& b : brushes_) watched_.Drop(b);
    }
    // Pens and brushes held now.
    int ObjectCount() const {
        int n = 0;
        for (const GdiPen& p : pens_) n += p ? 1 : 0;
        for (const GdiBrush& b : brushes_) n += b ? 1 : 0;
        return n;
    }

    HPEN pen(int index) const {
        return index >= 0 && size_t(index) < pens_.size() ? pens_[size_t(index)].get() : nullptr;
    }
    HBRUSH brush(int index) const {
        return index >= 0 && size_t(index) < brushes_.size() ? brushes_[size_t(index)].get() : nullptr;
    }
    const PaletteTable<Settings>& table() const { return table_; }
    // DCs that keep objects selected between passes; fonts the program deletes
    // go through Drop as well.
    WatchedDCs& watched() { return watched_; }

private:
    const PaletteTable<Settings>& table_;
    std::vector<GdiPen> pens_;
    std::vector<GdiBrush> brushes_;
    WatchedDCs watched_;
};
