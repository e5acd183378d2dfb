// Drawing the trend lines of both programs with GDI. Every function puts the
// DC's pen and drawing mode back as it found them.
#pragma once

#include <windows.h>

#include "trendline.h"

// Draws entries 0 .. last index into dc (the back buffer) with the trend-line
// pen; clientRect's right edge bounds the lines that run past the data.
void DrawTrendlines(HDC dc, const TrendlineEntry* table, const TrendlineGeometry& g, int barCount,
                    const RECT& clientRect, HPEN trendlinePen);

// Drops the line being drawn (the right button let go while drawing). A
// rubber band drawn by DragTrendlineEnd is taken off the window by drawing it
// once more with R2_XORPEN; the caller's repaint removes the rest.
void EraseLastTrendline(HDC windowDC, TrendlineEntry* table, TrendlineDrag* drag, HPEN trendlinePen);

// Rubber band from the press point to the mouse, drawn on the window with
// R2_XORPEN: the band drawn before is XORed away first, so the window is left
// as it was when the band is erased.
void DragTrendlineEnd(HDC windowDC, TrendlineEntry* table, int x, int y, HPEN trendlinePen);
