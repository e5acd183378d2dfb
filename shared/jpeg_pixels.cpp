/*
 * Turns a device bitmap's bits into unpadded 3-byte pixels in blue, green, red order, and
 * SwapRedBlue then reorders them in place. The padded depths find each source row with
 * JpegSourceRowBytes. Each function returns at once for a width or height below 1. The output must
 * hold 3 * w * h bytes.
 */
#include "jpeg_pixels.h"

#include <cstring>

size_t JpegSourceRowBytes(int bitsPerPixel, int width) {
    if (width < 1) return 0;
    size_t bytesPerPixel = 0;
    switch (bitsPerPixel) {
    case 8:
    case 16:
    case 24:
    case 32:
        bytesPerPixel = size_t(bitsPerPixel / 8);
        break;
    default:
        return 0;
    }
    const size_t row = bytesPerPixel * size_t(width);
    // Rounds up to even: 24 bits at width 5 gives 15 bytes, padded to 16.
    return row + (row & 1u);
}

namespace {

// Truncates: 16 of 31 gives 131.
uint8_t Scale(unsigned value, double maxValue) { return uint8_t(double(value) * 255.0 / maxValue); }

}  // namespace

void Convert16BitTo24(const uint8_t* source, uint8_t* rgb, int width, int height) {
    if (width < 1 || height < 1) return;
    const size_t rowBytes = JpegSourceRowBytes(16, width);
    // Reading the first two bytes is possible only because width and height were checked above.
    const unsigned first = unsigned(source[0]) | (unsigned(source[1]) << 8);
    const bool layout555 = (first & 0x07C0u) != 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = source + size_t(y) * rowBytes;
        // Output rows have no padding: row y starts at 3 * w * y.
        uint8_t* d = rgb + size_t(y) * 3u * size_t(width);
        for (int x = 0; x < width; ++x, s += 2, d += 3) {
            const unsigned p = unsigned(s[0]) | (unsigned(s[1]) << 8);
            // Byte 0 takes the low five bits in both layouts, so only bytes 1 and 2 depend on the
            // layout test.
            d[0] = Scale(p & 0x1Fu, 31.0);
            if (layout555) {
                d[1] = Scale((p >> 5) & 0x1Fu, 31.0);
                d[2] = Scale((p >> 10) & 0x1Fu, 31.0);
            } else {
                d[1] = Scale((p >> 5) & 0x3Fu, 63.0);
                d[2] = Scale((p >> 11) & 0x1Fu, 31.0);
            }
        }
    }
    rgb[0] = rgb[1] = rgb[2] = 0;
}

void StripRowPadding24(const uint8_t* source, uint8_t* rgb, int width, int height) {
    if (width < 1 || height < 1) return;
    const size_t rowBytes = JpegSourceRowBytes(24, width);
    const size_t outRow = 3u * size_t(width);
    // Width 5 reads 16-byte source rows and writes 15-byte rows.
    for (int y = 0; y < height; ++y) std::memcpy(rgb + size_t(y) * outRow, source + size_t(y) * rowBytes, outRow);
}

void Convert32BitTo24(const uint8_t* source, uint8_t* rgb, int width, int height) {
    if (width < 1 || height < 1) return;
    const size_t pixels = size_t(width) * size_t(height);
    // A 32-bit row is 4 * w bytes and always even, so it has no padding and all the pixels are
    // read as one unbroken run.
    for (size_t i = 0; i < pixels; ++i) {
        rgb[3 * i] = source[4 * i];
        rgb[3 * i + 1] = source[4 * i + 1];
        rgb[3 * i + 2] = source[4 * i + 2];
    }
}

void ConvertPalettedTo24(const uint8_t* palette, int entryCount, const uint8_t* source, uint8_t* rgb, int width,
                         int height) {
    if (width < 1 || height < 1) return;
    const size_t rowBytes = JpegSourceRowBytes(8, width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* s = source + size_t(y) * rowBytes;
        uint8_t* d = rgb + size_t(y) * 3u * size_t(width);
        for (int x = 0; x < width; ++x, d += 3) {
            const int index = s[x];
            // An 8-bit index can still pass a palette of fewer than 256 entries; those pixels, and
            // every pixel when there is no palette, become black.
            if (palette == nullptr || index >= entryCount) {
                d[0] = d[1] = d[2] = 0;
                continue;
            }
            const uint8_t* e = palette + 4 * index;
            d[0] = e[2];  // blue
            d[1] = e[1];  // green
            d[2] = e[0];  // red
        }
    }
}

void SwapRedBlue(uint8_t* rgb, int width, int height) {
    if (width < 1 || height < 1) return;
    const size_t pixels = size_t(width) * size_t(height);
    // Running it twice gives back the original order.
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t t = rgb[3 * i];
        rgb[3 * i] = rgb[3 * i + 2];
        rgb[3 * i + 2] = t;
    }
}
