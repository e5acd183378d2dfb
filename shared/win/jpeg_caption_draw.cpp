/*
 * Draws a caption box and its lines into an offscreen bitmap's memory DC, then shows the bitmap.
 */
#include "jpeg_caption_draw.h"

#include <cstring>

#include "gdi_objects.h"

bool DrawJpgCaptionBox(OffscreenBitmap* bitmap, const JpgCaptionBox& box, const JpgCaptionLine* lines, int count,
                       COLORREF chartBackground) {
    if (bitmap == nullptr || !*bitmap) return false;
    GdiPen pen(CreateCountedPen(PS_SOLID, 1, box.border));
    GdiBrush brush(CreateCountedBrush(box.background));
    HDC dc = bitmap->dc();
    {
        SelectedObject selectedPen(dc, pen.get());
        SelectedObject selectedBrush(dc, brush.get());
        SelectedObject selectedFont(dc, box.font);
        Rectangle(dc, box.box.left, box.box.top, box.box.right, box.box.bottom);
        const COLORREF oldText = GetTextColor(dc);
        // Text cells take the box's colour as their background.
        SetBkColor(dc, box.background);
        for (int i = 0; i < count; ++i) {
            SetTextColor(dc, lines[i].colour);
            TextOutA(dc, box.textX, lines[i].y, lines[i].text, int(std::strlen(lines[i].text)));
        }
        SetTextColor(dc, oldText);
    }
    bitmap->Show();
    // Left at the chart's colour for later drawing into the same DC.
    SetBkColor(dc, chartBackground);
    return true;
}
