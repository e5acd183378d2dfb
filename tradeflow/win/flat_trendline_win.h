// Flat trend lines on Win32: their dotted pens, the drawing over the price
// pane, and TRENDLINE2DIALOG "Flat Trendline Settings".
#pragma once

#include <windows.h>

#include "flat_trendline.h"
#include "gdi_objects.h"

// A level's pen, owned through the counted GDI wrapper.
class GdiFlatPen : public FlatPen {
public:
    explicit GdiFlatPen(HPEN pen) : pen_(pen) {}
    uintptr_t handle() const override { return reinterpret_cast<uintptr_t>(pen_.get()); }
    HPEN get() const { return pen_.get(); }

private:
    GdiPen pen_;
};

// Makes the levels' pens (PS_DOT, width 1).
class GdiFlatPenMaker : public FlatPenMaker {
public:
    std::unique_ptr<FlatPen> CreateDotPen(uint32_t color) override;
};

// Every place whose use byte is set, dotted across the price pane from the
// client rectangle's left edge to the last visible bar. The chart window calls
// it only while the count is nonzero. The DC gets its pen back.
void DrawFlatTrendlines(HDC dc, const FlatTrendlines& flat, const TrendlineGeometry& g, const RECT& clientRect);

// The dialog's fields: the ten price edits into places 0 .. 9 (a text that is
// no number within 0.01 .. 300000 leaves the price), and places 0 .. 9 into the
// edits ("%0.2f") and "Use" boxes.
void ReadFlatTrendlinePrices(HWND dialog, FlatTrendlineTable* t);
void FillFlatTrendlineDlg(HWND dialog, const FlatTrendlineTable& t);

// What "Save for Symbol" reaches: the current symbol's settings file.
class FlatDialogHost {
public:
    virtual ~FlatDialogHost() = default;
    virtual bool HasSymbol() = 0;
    virtual void SaveSymbolSettings() = 0;
};

// TRENDLINE2DIALOG from the program's resources, modal to owner (menu 40086),
// on the table given.
INT_PTR ShowFlatTrendlineSettings(HWND owner, FlatTrendlines& flat, FlatDialogHost& host);
