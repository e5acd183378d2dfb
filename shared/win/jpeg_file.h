// Saving a chart's back buffer as a JPEG picture, and the save-file dialog for
// one picture. The encoder is libjpeg-turbo (linked statically): a baseline
// JFIF file at the given quality with every component sampled 1x1 (no chroma
// subsampling, so one-pixel coloured chart lines keep their colour).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "offscreen_bitmap.h"

// Where the save reports a failure: a message box in the programs, a recorder
// in tests.
class JpegErrorReport {
public:
    virtual ~JpegErrorReport() = default;
    virtual void Show(const char* text, const char* caption) = 0;
};
// Message box with the exclamation icon and no owner.
class JpegMessageBox : public JpegErrorReport {
public:
    void Show(const char* text, const char* caption) override;
};

struct JpegSaveOptions {
    int quality = 75;
    // Caption of the "Error Writing JPG File!" box; null: the file path.
    const char* writeErrorCaption = nullptr;
    JpegErrorReport* errors = nullptr;  // null: JpegMessageBox
};

// Encodes w x h pixels of 3 bytes (red, green, blue, top row first, rows of
// exactly 3 * w bytes) and replaces the file at path with the picture. False
// when the encoder fails or the file cannot be written (a missing folder is
// not created); nothing is left behind then. A picture that would take more
// than maxBytes is not written either.
bool WriteJpegFile(const char* path, const uint8_t* rgb, int width, int height, int quality,
                   size_t maxBytes = SIZE_MAX);

// Reads the bitmap's pixels (8, 16, 24 or 32 bits a pixel; an 8-bit one in
// the system palette of dc), converts them to red, green, blue and writes the
// picture. 1 when the file was written; 0 after reporting "Error Writing JPG
// File!" (also for any other depth, when nothing is written).
int SaveBitmapAsJpeg(const char* path, HBITMAP bitmap, HDC dc, const JpegSaveOptions& options);
// The same for a back buffer's bitmap (null or empty: the report).
int SaveBitmapAsJpeg(const char* path, const OffscreenBitmap* bitmap, const JpegSaveOptions& options);

// Save-file dialog "JPeg File (*.jpg)" with path (size bytes) as the proposed
// name, the initial folder when path is empty, default extension "jpg". True,
// with the full path in path, when a file was chosen; else path is empty.
bool ChooseJpegFile(HWND owner, char* path, size_t size, const char* initialFolder);
