/*
 * Adapts the program's caption and JPEG save to the drawing and encoder code both programs share,
 * filling their box, line and option structures from this program's caption type and constants.
 */
#include "breadth_jpeg.h"

#include "jpeg_caption_draw.h"

bool DrawJpgCaption(OffscreenBitmap* bitmap, HFONT font, COLORREF chartBackground, const BreadthCaption& caption) {
    JpgCaptionLine lines[kBreadthCaptionLines];
    // A caption count above kBreadthCaptionLines is cut to it, so lines[] is never overrun;
    // highlighted lines take the value colour, the rest the shared caption text colour.
    const int count = caption.count < kBreadthCaptionLines ? caption.count : kBreadthCaptionLines;
    for (int i = 0; i < count; ++i) {
        const BreadthCaptionLine& l = caption.lines[i];
        lines[i] = {l.text, l.y, l.highlight ? kBreadthCaptionValue : kJpgCaptionText};
    }
    JpgCaptionBox box;
    box.box = {caption.left, caption.top, caption.right, caption.bottom};
    box.textX = caption.textX;
    box.font = font;
    return DrawJpgCaptionBox(bitmap, box, lines, count, chartBackground);
}

int SaveBitmapAsJpeg(const char* path, const OffscreenBitmap* bitmap, int quality, JpegErrorReport* errors) {
    JpegSaveOptions options;
    options.quality = quality;
    options.writeErrorCaption = kBreadthJpegErrorCaption;
    options.errors = errors;
    return ::SaveBitmapAsJpeg(path, bitmap, options);
}
