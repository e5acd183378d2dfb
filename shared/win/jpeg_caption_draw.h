// The caption box of a JPEG snapshot, drawn into the top-left corner of a
// chart's back buffer and shown: a bordered box and lines of text, each
// program giving its own box, colours and lines.
#pragma once

#include <windows.h>

#include "offscreen_bitmap.h"

// Caption colours of both programs.
constexpr COLORREF kJpgCaptionText = RGB(255, 255, 255);
constexpr COLORREF kJpgCaptionBackground = RGB(64, 64, 64);
constexpr COLORREF kJpgCaptionBorder = RGB(255, 255, 255);

struct JpgCaptionLine {
    const char* text;
    int y;
    COLORREF colour;
};

struct JpgCaptionBox {
    RECT box;  // Rectangle() bounds
    int textX;
    COLORREF border = kJpgCaptionBorder;
    COLORREF background = kJpgCaptionBackground;
    HFONT font = nullptr;  // null: the DC's current font
};

// Draws the box and the lines into the bitmap, copies the bitmap to its
// window and leaves the memory DC's background colour at chartBackground.
// False when the bitmap holds nothing.
bool DrawJpgCaptionBox(OffscreenBitmap* bitmap, const JpgCaptionBox& box, const JpgCaptionLine* lines, int count,
                       COLORREF chartBackground);
