// The limits of the picture model checked on a packed DIB before anything
// reads beyond its header.
#include "image/PackedDib.h"

#include "platform/gdi/Bitmap.h"

#include <cstring>

// Validation runs from the outside in. ReadPackedDibLayout copies the header out of the block, has
// PictureWithinModel bound the dimensions, and only then places the colour table and the pixels
// behind it. Callers may rely on *layout only after a true return.
bool PictureWithinModel(int64_t width, int64_t height, int planes, int bitCount) {
    if (!DibBitCountSupported(bitCount) || planes != 1 || width <= 0 || height <= 0)
        return false;
    // Each factor is below 2^31 and the stride below 2^34: no overflow.
    const int64_t stride = DibStride(width, bitCount);
    return stride <= kMaxPictureBytes && stride * height <= kMaxPictureBytes;
}

bool ReadPackedDibLayout(const BYTE* block, size_t size, PackedDibLayout* layout) {
    if (block == NULL || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER h;
    std::memcpy(&h, block, sizeof h);
    if (h.biSize > size || !DibHeaderSupported(h))
        return false;
    if (!PictureWithinModel(h.biWidth, h.biHeight, h.biPlanes, h.biBitCount))
        return false;
    DWORD colors = 0;
    if (h.biBitCount <= 8) {
        const DWORD most = DWORD(1) << h.biBitCount;
        if (h.biClrUsed > most)
            return false;
        colors = h.biClrUsed ? h.biClrUsed : most;
    } else if (h.biClrUsed != 0) {
        return false;
    }
    const size_t tableBytes = size_t(4) * colors;
    // biSize was already found to be at most size, so this subtraction cannot wrap. An 8-bit
    // picture with biClrUsed 0 needs 256 x 4 = 1024 bytes here; after a 40-byte header its pixels
    // start at 1064.
    if (size - h.biSize < tableBytes)
        return false;
    layout->header = h;
    layout->colorCount = colors;
    layout->pixelOffset = h.biSize + tableBytes;
    layout->pixelBytes = size - layout->pixelOffset;
    layout->stride = DibStride(h.biWidth, h.biBitCount);
    layout->imageSize = layout->stride * h.biHeight;
    // Run-length data has no length that follows from the dimensions, so only BI_RGB is held to
    // imageSize.
    if (h.biCompression == BI_RGB && layout->pixelBytes < uint64_t(layout->imageSize))
        return false;
    return true;
}
