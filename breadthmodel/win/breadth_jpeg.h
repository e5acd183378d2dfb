// The breadth-model client's JPEG picture: its caption box drawn on the
// chart's back buffer and the save through the encoder both programs share,
// reporting a failed write in a box titled "Veltr Error".
#pragma once

#include <windows.h>

#include "breadth_jpeg_caption.h"
#include "jpeg_file.h"
#include "offscreen_bitmap.h"

constexpr COLORREF kBreadthCaptionValue = RGB(255, 255, 0);
constexpr const char* kBreadthJpegErrorCaption = "Veltr Error";

// Draws the caption into the bitmap with font (null: the DC's font), shows
// the bitmap in its window and leaves the memory DC's background colour at
// chartBackground. False when the bitmap cannot be drawn into.
bool DrawJpgCaption(OffscreenBitmap* bitmap, HFONT font, COLORREF chartBackground, const BreadthCaption& caption);

// 1 when the picture was written; 0 after "Error Writing JPG File!" titled
// "Veltr Error" through errors (null: a message box).
int SaveBitmapAsJpeg(const char* path, const OffscreenBitmap* bitmap, int quality, JpegErrorReport* errors = nullptr);
