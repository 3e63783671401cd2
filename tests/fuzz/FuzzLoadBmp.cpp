// Fuzzes CNewDib::LoadBMP: the input is written to a scratch file and
// loaded.
//
// Properties beyond "no crash":
// - LoadBMP succeeds exactly when the file holds the bfSize - 14 bytes its
//   header announces and CreateFromPackedDIB accepts them, and it then
//   gives the same picture as CreateFromPackedDIB of those bytes;
// - a loaded picture saved with SaveBMP makes a file of the announced size
//   that loads back to the same size, bit count and pixels;
// - afterwards no file is open, and when the objects are gone no block and
//   no GDI object is left.
// Pictures announcing more than kLargestPixels pixels are skipped (see the
// packed DIB target).
#include "tests/fuzz/FuzzPicture.h"
#include "tests/fuzz/FuzzSupport.h"

#include "image/Newdib.h"
#include "pak/PakEntryHeader.h"
#include "platform/File.h"
#include "platform/gdi/GdiObject.h"

#include <cstring>
#include <sys/stat.h>

namespace {

const int64_t kLargestPixels = int64_t(1) << 16;
const size_t kFileHeader = 14;

// CreateFromPackedDIB over the bytes LoadBMP should take, or FALSE when
// the file is too short for them.
BOOL LoadAsPacked(CNewDib& dib, const uint8_t* data, size_t size) {
    if (size < kFileHeader)
        return FALSE;
    const DWORD bfSize = PakReadLe32(data + 2);
    if (bfSize <= kFileHeader || bfSize - kFileHeader > size - kFileHeader)
        return FALSE;
    const size_t n = bfSize - kFileHeader;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n);
    FUZZ_CHECK(h != NULL);
    std::memcpy(GlobalLock(h), data + kFileHeader, n);
    GlobalUnlock(h);
    const BOOL ok = dib.CreateFromPackedDIB(h, DIB_RGB_COLORS);
    GlobalFree(h);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= kFileHeader + 12) {
        const int64_t width = int32_t(PakReadLe32(data + kFileHeader + 4));
        const int64_t height = int32_t(PakReadLe32(data + kFileHeader + 8));
        if (width * height > kLargestPixels)
            return 0;
    }
    static const std::string path = fuzz::ScratchDir() + "/IN.BMP";
    static const std::string saved = fuzz::ScratchDir() + "/OUT.BMP";
    fuzz::WriteScratchFile(path, data, size);
    const long nBlocks = GlobalBlockCount();
    const long nGdiObjects = GdiObjectCount();
    {
        CNewDib dib;
        const BOOL ok = dib.LoadBMP(path.c_str(), DIB_RGB_COLORS);
        FUZZ_CHECK(CFile::OpenCount() == 0);
        CNewDib model;
        FUZZ_CHECK(ok == LoadAsPacked(model, data, size));
        if (ok) {
            FUZZ_CHECK(dib.m_nWidth == model.m_nWidth && dib.m_nHeight == model.m_nHeight &&
                       dib.m_nBitCount == model.m_nBitCount);
            FUZZ_CHECK(fuzz::SamePixels(dib, static_cast<const BYTE*>(model.GetBits())));

            FUZZ_CHECK(dib.SaveBMP(saved.c_str()));
            FUZZ_CHECK(CFile::OpenCount() == 0);
            const BITMAPINFOHEADER& h = dib.GetBitmapInfo()->bmiHeader;
            const int64_t colors = CNewDib::GetColorCount(h.biBitCount, h.biClrUsed);
            const int64_t image = DibStride(dib.m_nWidth, dib.m_nBitCount) * dib.m_nHeight;
            struct stat st;
            FUZZ_CHECK(::stat(saved.c_str(), &st) == 0 && st.st_size == 54 + 4 * colors + image);
            CNewDib back;
            FUZZ_CHECK(back.LoadBMP(saved.c_str(), DIB_RGB_COLORS));
            FUZZ_CHECK(back.m_nWidth == dib.m_nWidth && back.m_nHeight == dib.m_nHeight &&
                       back.m_nBitCount == dib.m_nBitCount);
            FUZZ_CHECK(fuzz::SamePixels(back, static_cast<const BYTE*>(dib.GetBits())));
        }
    }
    FUZZ_CHECK(GlobalBlockCount() == nBlocks);
    FUZZ_CHECK(GdiObjectCount() == nGdiObjects);
    return 0;
}
