// Pixel conversions for the JPEG export: the bits of a device bitmap as the
// display holds them (8, 16, 24 or 32 bits a pixel, rows padded to whole
// 16-bit words, top row first) become 3-byte pixels in rows of exactly 3 * w
// bytes. The conversions write blue, green, red, as the display orders them;
// SwapRedBlue then gives the red, green, blue order the encoder takes.
#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of one source row at this depth: w pixels rounded up to an even byte
// count. 0 for a depth other than 8, 16, 24 or 32 or a width below 1.
size_t JpegSourceRowBytes(int bitsPerPixel, int width);

// 16-bit pixels (little-endian words). The first pixel of the image decides
// the layout once: with any of its bits 6-10 set the image is 5-5-5, else
// 5-6-5. Channels scale as c * 255 / 31 (or / 63), truncated. The first
// pixel itself is written black.
void Convert16BitTo24(const uint8_t* source, uint8_t* rgb, int width, int height);
// 24-bit pixels: copies each row's 3 * w bytes and skips the padding byte.
void StripRowPadding24(const uint8_t* source, uint8_t* rgb, int width, int height);
// 32-bit pixels: bytes 0, 1, 2 of each pixel; byte 3 is dropped.
void Convert32BitTo24(const uint8_t* source, uint8_t* rgb, int width, int height);
// 8-bit palette indexes. palette holds entryCount entries of 4 bytes (red,
// green, blue, flags, as the system palette gives them); an index beyond the
// table gives black.
void ConvertPalettedTo24(const uint8_t* palette, int entryCount, const uint8_t* source, uint8_t* rgb, int width,
                         int height);
// Exchanges bytes 0 and 2 of every 3-byte pixel.
void SwapRedBlue(uint8_t* rgb, int width, int height);
