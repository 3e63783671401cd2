// Reading pictures back for the picture fuzz targets: the comparison of an
// object's pixels with rows held elsewhere. Padding bits at the end of a row are not part of the
// picture and are never compared.
#pragma once

#include "image/Newdib.h"
#include "platform/gdi/Bitmap.h"
#include "tests/support/DibPixels.h"

#include <cstdint>

namespace fuzz {

// True when the object's pixels equal the bottom-up rows at `rows`, which
// have the object's width, height and bit count.
inline bool SamePixels(CNewDib& dib, const BYTE* rows) {
    const BYTE* bits = static_cast<const BYTE*>(dib.GetBits());
    if (bits == nullptr)
        return false;
    const int64_t stride = DibStride(dib.m_nWidth, dib.m_nBitCount);
    for (int y = 0; y < dib.m_nHeight; ++y)
        for (int x = 0; x < dib.m_nWidth; ++x)
            if (PixelOfRow(bits + y * stride, x, dib.m_nBitCount) !=
                PixelOfRow(rows + y * stride, x, dib.m_nBitCount))
                return false;
    return true;
}

} // namespace fuzz
