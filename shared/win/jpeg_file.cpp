#include "jpeg_file.h"

#include <commdlg.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "atomic_file.h"
#include "jpeg_pixels.h"

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Returns to the caller instead of ending the program.
void ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void QuietMessage(j_common_ptr) {}

// The encoded bytes, in memory that this file owns: the destination below
// grows it and its owner frees it once, whatever the library did before an
// error. (The library's own memory destination frees its first buffer when it
// grows one, so after an error its owner cannot tell what is left to free.)
struct EncodedBuffer {
    unsigned char* data = nullptr;
    size_t capacity = 0;
    size_t size = 0;
    size_t limit = 0;  // a larger picture is refused
    ~EncodedBuffer() { std::free(data); }
};

struct GrowingDestination {
    jpeg_destination_mgr base;
    EncodedBuffer* out;
};

constexpr size_t kFirstOutputBytes = 64 * 1024;

EncodedBuffer* Buffer(j_compress_ptr info) { return reinterpret_cast<GrowingDestination*>(info->dest)->out; }

// Grows the buffer to at least want bytes (doubling); an error of the library
// (it returns to EncodeJpeg) when memory or the limit runs out.
void GrowTo(j_compress_ptr info, size_t want) {
    EncodedBuffer* b = Buffer(info);
    size_t next = b->capacity == 0 ? kFirstOutputBytes : b->capacity * 2;
    if (next < want) next = want;
    if (next > b->limit) next = b->limit;
    void* grown = next >= want ? std::realloc(b->data, next) : nullptr;
    if (grown == nullptr) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    b->data = static_cast<unsigned char*>(grown);
    b->capacity = next;
}

void InitDestination(j_compress_ptr info) {
    EncodedBuffer* b = Buffer(info);
    if (b->capacity == 0) GrowTo(info, 1);
    info->dest->next_output_byte = b->data;
    info->dest->free_in_buffer = b->capacity;
}

// Called when the buffer is full.
boolean EmptyOutputBuffer(j_compress_ptr info) {
    EncodedBuffer* b = Buffer(info);
    const size_t used = b->capacity;
    GrowTo(info, used + 1);
    info->dest->next_output_byte = b->data + used;
    info->dest->free_in_buffer = b->capacity - used;
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    EncodedBuffer* b = Buffer(info);
    b->size = b->capacity - info->dest->free_in_buffer;
}

// Encodes into out; only plain data lives in this frame, so the jump out of
// the library skips no destructor.
bool EncodeJpeg(const uint8_t* rgb, int width, int height, int quality, EncodedBuffer* out) {
    jpeg_compress_struct info;
    ErrorManager errors;
    GrowingDestination destination;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = QuietMessage;
    out->size = 0;
    if (setjmp(errors.jump) != 0) {
        jpeg_destroy_compress(&info);
        out->size = 0;
        return false;
    }
    jpeg_create_compress(&info);
    destination.base.init_destination = InitDestination;
    destination.base.empty_output_buffer = EmptyOutputBuffer;
    destination.base.term_destination = TermDestination;
    destination.out = out;
    info.dest = &destination.base;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // No chroma subsampling: every component 1x1.
    for (int i = 0; i < info.num_components; ++i) {
        info.comp_info[i].h_samp_factor = 1;
        info.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t(width) * 3u;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The system palette of an 8-bit display, as red, green, blue, flags.
std::vector<uint8_t> SystemPalette(HDC dc, int* entries) {
    int n = GetDeviceCaps(dc, SIZEPALETTE);
    if (n < 0 || n > 256) n = 0;
    std::vector<uint8_t> table(size_t(n) * 4u + 4u, 0);
    if (n > 0) n = int(GetSystemPaletteEntries(dc, 0, UINT(n), reinterpret_cast<PALETTEENTRY*>(table.data())));
    *entries = n;
    return table;
}

}  // namespace

void JpegMessageBox::Show(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

bool WriteJpegFile(const char* path, const uint8_t* rgb, int width, int height, int quality, size_t maxBytes) {
    if (rgb == nullptr || width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    EncodedBuffer encoded;
    encoded.limit = maxBytes;
    if (!EncodeJpeg(rgb, width, height, quality, &encoded)) return false;
    return WriteFileAtomic(path, encoded.data, encoded.size);
}

int SaveBitmapAsJpeg(const char* path, const OffscreenBitmap* bitmap, const JpegSaveOptions& options) {
    const bool usable = bitmap != nullptr && *bitmap;
    return SaveBitmapAsJpeg(path, usable ? bitmap->bitmap() : nullptr, usable ? bitmap->dc() : nullptr, options);
}

int SaveBitmapAsJpeg(const char* path, HBITMAP bitmap, HDC dc, const JpegSaveOptions& options) {
    JpegMessageBox boxes;
    JpegErrorReport* errors = options.errors != nullptr ? options.errors : &boxes;
    const char* writeCaption = options.writeErrorCaption != nullptr ? options.writeErrorCaption : path;
    auto fail = [&] {
        errors->Show("Error Writing JPG File!", writeCaption);
        return 0;
    };
    if (bitmap == nullptr) return fail();
    BITMAP info = {};
    if (GetObjectA(bitmap, sizeof info, &info) == 0) return fail();
    // The bits come in the bitmap's own format, the display's for a bitmap
    // made compatible with the window.
    const int bits = info.bmBitsPixel;
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    const size_t rowBytes = JpegSourceRowBytes(bits, w);
    if (rowBytes == 0 || h < 1) return fail();
    std::vector<uint8_t> source(rowBytes * size_t(h));
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3u);
    const LONG want = LONG(source.size());
    if (GetBitmapBits(bitmap, want, source.data()) != want) return fail();
    switch (bits) {
    case 8: {
        int entries = 0;
        const std::vector<uint8_t> palette = SystemPalette(dc, &entries);
        ConvertPalettedTo24(palette.data(), entries, source.data(), rgb.data(), w, h);
        break;
    }
    case 16:
        Convert16BitTo24(source.data(), rgb.data(), w, h);
        break;
    case 24:
        StripRowPadding24(source.data(), rgb.data(), w, h);
        break;
    default:
        Convert32BitTo24(source.data(), rgb.data(), w, h);
        break;
    }
    SwapRedBlue(rgb.data(), w, h);
    if (!WriteJpegFile(path, rgb.data(), w, h, options.quality)) return fail();
    return 1;
}

bool ChooseJpegFile(HWND owner, char* path, size_t size, const char* initialFolder) {
    if (size == 0) return false;
    char file[2056];
    std::snprintf(file, sizeof file, "%s", path);
    path[0] = '\0';
    char title[256] = "";
    static const char kFilter[] = "JPeg File (*.jpg)\0*.jpg\0\0";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = file[0] == '\0' ? initialFolder : nullptr;
    ofn.lpstrDefExt = "jpg";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!GetSaveFileNameA(&ofn)) return false;
    if (std::strlen(file) >= size) return false;  // a cut path is never used
    std::snprintf(path, size, "%s", file);
    return true;
}
