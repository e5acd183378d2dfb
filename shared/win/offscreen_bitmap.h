// The back buffer of a chart window: the whole chart is drawn into a bitmap of
// the window's client size in a memory DC and then copied to the window in
// one block transfer, so the window never shows a half-drawn chart.
//
// Order of one repaint: BeginOffscreenDraw, drawing into memoryDc,
// EndOffscreenDraw, BlitOffscreen. The bitmap is selected into the memory DC
// only inside a pass or a copy; outside them the DC holds its previous object
// again, so the bitmap can be read by its handle. A size change releases the
// record and creates it again.
#pragma once

#include <windows.h>

#include <cstdint>

struct OffscreenBitmap {
    int16_t width = 0;       // client width at creation, pixels
    int16_t height = 0;      // client height at creation, pixels
    HDC memoryDc = nullptr;  // owned
    HDC windowDc = nullptr;  // borrowed from the window inside a pass or a copy
    HWND window = nullptr;
    HBITMAP bitmap = nullptr;    // owned; in the window DC's pixel format
    HGDIOBJ previous = nullptr;  // what the memory DC held before the bitmap; null while not selected
};

// Makes the memory DC and a bitmap of the window's client size (widths and
// heights beyond 32767 are held to it; an empty client area still gets a
// bitmap of at least one pixel). A record that still holds objects is
// released first, so re-creating never leaks. True when both were made.
bool CreateOffscreen(HWND window, OffscreenBitmap* r);

// Borrows the window's DC and selects the bitmap into the memory DC; returns
// the object it displaced (null when the record holds no bitmap). A second
// call before EndOffscreenDraw changes nothing.
HGDIOBJ BeginOffscreenDraw(OffscreenBitmap* r);
// Puts the previous object back into the memory DC and gives the window DC back.
void EndOffscreenDraw(OffscreenBitmap* r);

// Copies width x height pixels to the window at (0, 0); true when the copy
// succeeded. Inside a pass it leaves the pass as it was.
bool BlitOffscreen(OffscreenBitmap* r);
// Stretches the whole bitmap into the rectangle x, y, width, height of the window.
bool StretchOffscreen(OffscreenBitmap* r, int x, int y, int width, int height);

// Deletes the memory DC, then the bitmap (each after its selection was undone)
// and clears the record; harmless on a record that holds nothing, also when
// called twice.
void ReleaseOffscreen(OffscreenBitmap* r);
