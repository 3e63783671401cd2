// Reading pictures back for the picture fuzz targets: pixel values in the
// DIB row layout, and the comparison of an object's pixels with rows held
// elsewhere. Padding bits at the end of a row are not part of the picture
// and are never compared.
#pragma once

#include "image/Newdib.h"

#include <cstdint>

namespace fuzz {

inline int64_t RowStride(int64_t width, int bits) {
    return ((width * bits + 31) / 32) * 4;
}

// The pixel value (colour index or packed colour bytes) at column x of a row.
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

// True when the object's pixels equal the bottom-up rows at `rows`, which
// have the object's width, height and bit count.
inline bool SamePixels(CNewDib& dib, const BYTE* rows) {
    const BYTE* bits = static_cast<const BYTE*>(dib.GetBits());
    if (bits == nullptr)
        return false;
    const int64_t stride = RowStride(dib.m_nWidth, dib.m_nBitCount);
    for (int y = 0; y < dib.m_nHeight; ++y)
        for (int x = 0; x < dib.m_nWidth; ++x)
            if (PixelOfRow(bits + y * stride, x, dib.m_nBitCount) !=
                PixelOfRow(rows + y * stride, x, dib.m_nBitCount))
                return false;
    return true;
}

} // namespace fuzz
