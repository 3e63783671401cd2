// Reading pixels back in the DIB row layout, for the picture tests and the
// picture fuzz targets: the value at a column of a row, whatever the bit
// count. Row strides come from the GDI's own DibStride.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

// The pixel value (colour index or packed colour bytes, little-endian) at
// column x of a row of `bits` bits per pixel.
inline uint32_t PixelOfRow(const BYTE* row, int x, int bits) {
    switch (bits) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (x % 2) ? row[x / 2] & 15 : row[x / 2] >> 4;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | (row[2 * x + 1] << 8);
    case 24:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    default:
        return row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) |
               (uint32_t(row[4 * x + 3]) << 24);
    }
}
