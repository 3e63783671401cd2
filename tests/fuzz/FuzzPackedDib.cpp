// Fuzzes CNewDib::CreateFromPackedDIB: the input is the packed DIB, held in
// a global block of exactly its size, so AddressSanitizer sees any read past
// it (colour table, rows, run-length codes of RLE8 and RLE4 data).
//
// Properties beyond "no crash":
// - the block is unlocked afterwards, and nothing in it changes except the
//   three header fields that a compressed picture has rewritten;
// - an accepted picture has the header's size and bit count and never more
//   colours than its bit count can index; an uncompressed one arrives with
//   the block's pixels unchanged;
// - CopyToPackedDIB and a second CreateFromPackedDIB give the same pixels;
// - when the objects are gone, no block and no GDI object is left.
// Pictures announcing more than kLargestPixels pixels are skipped: their
// path is the same, and they would only slow every run.
#include "tests/fuzz/FuzzPicture.h"
#include "tests/fuzz/FuzzSupport.h"

#include "image/Newdib.h"
#include "pak/PakEntryHeader.h"
#include "platform/gdi/GdiObject.h"

#include <cstring>
#include <vector>

namespace {

const int64_t kLargestPixels = int64_t(1) << 16;
// biSizeImage, biXPelsPerMeter, biYPelsPerMeter.
const size_t kRewrittenFrom = 20;
const size_t kRewrittenTo = 32;

void CheckPicture(CNewDib& dib, const uint8_t* data, size_t size) {
    const int32_t width = int32_t(PakReadLe32(data + 4));
    const int32_t height = int32_t(PakReadLe32(data + 8));
    const int bits = PakReadLe16(data + 14);
    const DWORD compression = PakReadLe32(data + 16);
    FUZZ_CHECK(dib.m_nWidth == width && dib.m_nHeight == height && dib.m_nBitCount == bits);
    BITMAPINFO* bmi = dib.GetBitmapInfo();
    FUZZ_CHECK(bmi != nullptr && dib.GetBits() != nullptr && dib.GetHBitmap() != NULL);
    const int colors = CNewDib::GetColorCount(bits, bmi->bmiHeader.biClrUsed);
    FUZZ_CHECK(bits > 8 ? colors == 0 : colors <= (1 << bits));
    FUZZ_CHECK((dib.GetPalette() != nullptr) == (bits <= 8));
    if (compression == BI_RGB) {
        const size_t pixelOffset = PakReadLe32(data) + 4 * size_t(colors);
        const int64_t image = DibStride(width, bits) * height;
        FUZZ_CHECK(pixelOffset + image <= size);
        FUZZ_CHECK(fuzz::SamePixels(dib, data + pixelOffset));
    }

    HGLOBAL hCopy = dib.CopyToPackedDIB();
    FUZZ_CHECK(hCopy != NULL && GlobalLockCount(hCopy) == 0);
    CNewDib again;
    FUZZ_CHECK(again.CreateFromPackedDIB(hCopy, DIB_RGB_COLORS));
    FUZZ_CHECK(again.m_nWidth == width && again.m_nHeight == height && again.m_nBitCount == bits);
    FUZZ_CHECK(fuzz::SamePixels(again, static_cast<const BYTE*>(dib.GetBits())));
    GlobalFree(hCopy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    if (size >= 12) {
        const int64_t width = int32_t(PakReadLe32(data + 4));
        const int64_t height = int32_t(PakReadLe32(data + 8));
        if (width * height > kLargestPixels)
            return 0;
    }
    const long nBlocks = GlobalBlockCount();
    const long nGdiObjects = GdiObjectCount();

    HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    FUZZ_CHECK(hDib != NULL);
    std::memcpy(GlobalLock(hDib), data, size);
    GlobalUnlock(hDib);
    {
        CNewDib dib;
        const BOOL ok = dib.CreateFromPackedDIB(hDib, DIB_RGB_COLORS);
        FUZZ_CHECK(GlobalLockCount(hDib) == 0);
        const BYTE* after = static_cast<const BYTE*>(GlobalLock(hDib));
        const bool compressed = size >= 20 && PakReadLe32(data + 16) != BI_RGB;
        for (size_t i = 0; i < size; ++i)
            if (!compressed || i < kRewrittenFrom || i >= kRewrittenTo)
                FUZZ_CHECK(after[i] == data[i]);
        GlobalUnlock(hDib);
        if (ok)
            CheckPicture(dib, data, size);
    }
    GlobalFree(hDib);
    FUZZ_CHECK(GlobalBlockCount() == nBlocks);
    FUZZ_CHECK(GdiObjectCount() == nGdiObjects);
    return 0;
}
