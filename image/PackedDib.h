// The packed DIB as the picture object takes it from outside: a
// BITMAPINFOHEADER, its colour table and the pixel data in one block.
// ReadPackedDibLayout checks a block against the limits of the picture
// model before anything else reads it, and says where each part lies.
//
// Decisions (what is refused, with the reason):
// - A block shorter than 40 bytes, or than its own biSize.
// - biSize below 40; larger headers are accepted and their extra fields
//   ignored, the colour table starting biSize bytes in.
// - Width or height not positive (top-down DIBs are outside the model),
//   biPlanes other than 1, bit counts other than 1, 4, 8, 16, 24, 32,
//   compressions other than BI_RGB, BI_RLE8 at 8 bits, BI_RLE4 at 4 bits.
// - More colours than the bit count can index; biClrUsed not 0 above 8 bits.
// - A block too short for the colour table, or, uncompressed, for the rows.
// - A picture whose rows would take more than kMaxPictureBytes (256 MiB): a
//   compressed block of a few bytes may announce any size, and such sizes
//   are far beyond what a launcher screen shows.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstddef>

// Largest uncompressed image (stride x height) of a picture, in bytes.
const int64_t kMaxPictureBytes = int64_t(256) << 20;

struct PackedDibLayout {
    BITMAPINFOHEADER header; // as found in the block
    DWORD colorCount;        // entries in the colour table
    size_t pixelOffset;      // biSize + 4 x colorCount
    size_t pixelBytes;       // bytes after the colour table
    int64_t stride;          // bytes per uncompressed row
    int64_t imageSize;       // stride x height
};

// True when the block of `size` bytes lies within the model; fills *layout.
bool ReadPackedDibLayout(const BYTE* block, size_t size, PackedDibLayout* layout);

// Width, height, planes and bit count within the model, and the image no
// larger than kMaxPictureBytes.
bool PictureWithinModel(int64_t width, int64_t height, int planes, int bitCount);
