// DIB sections: creation within the representable sizes, and the colour
// table calls on the section selected into a memory context.
#include "platform/gdi/Bitmap.h"

#include "platform/FaultInjection.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SectionMemory.h"

#include <new>

namespace {
// Builds a bitmap record with pixel memory and a colour table from a DIB header, and lets callers
// read or replace that table later. Creation passes the shared header check, narrows it to
// uncompressed images, then works out the row layout and takes the memory. The colour table calls
// find the record through a memory context, so the section must be selected into one first.
const int64_t kMaxImageBytes = 0x7FFFFFFF;

// The kind is tested before the bitmap is read, and the stock bitmap counts as no section, so its
// colours cannot be changed from here.
GdiBitmap* SelectedSection(HDC hdc) {
    if (hdc == NULL || hdc->kind != GdiDeviceContext::kMemory || hdc->bitmap->stock)
        return NULL;
    return hdc->bitmap;
}
} // namespace

bool DibBitCountSupported(int64_t bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

bool DibHeaderSupported(const BITMAPINFOHEADER& bih) {
    if (bih.biSize < sizeof(BITMAPINFOHEADER) || bih.biWidth <= 0 || bih.biHeight <= 0 ||
        bih.biPlanes != 1 || !DibBitCountSupported(bih.biBitCount))
        return false;
    // Run-length coding is tied to its depth: BI_RLE8 with 4 bits is refused. CreateDIBSection
    // narrows this further to BI_RGB.
    return bih.biCompression == BI_RGB || (bih.biCompression == BI_RLE8 && bih.biBitCount == 8) ||
           (bih.biCompression == BI_RLE4 && bih.biBitCount == 4);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset) {
    (void)offset;
    // Cleared before the first check, so every refusal below leaves the caller with NULL and not a
    // stale pointer.
    if (ppvBits)
        *ppvBits = NULL;
    if (pbmi == NULL || hSection != NULL || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return NULL;
    const BITMAPINFOHEADER& bih = pbmi->bmiHeader;
    if (!DibHeaderSupported(bih) || bih.biCompression != BI_RGB)
        return NULL;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so
    // 16 bytes.
    const int64_t stride = DibStride(bih.biWidth, bih.biBitCount);
    const int64_t imageBytes = stride * bih.biHeight;
    if (imageBytes > kMaxImageBytes || fault::ShouldFail())
        return NULL;

    GdiBitmap* bitmap = new (std::nothrow) GdiBitmap;
    if (bitmap == NULL)
        return NULL;
    bitmap->bits = static_cast<BYTE*>(gdi::AllocSectionBits(size_t(imageBytes)));
    if (bitmap->bits == NULL) {
        delete bitmap;
        return NULL;
    }
    bitmap->width = bih.biWidth;
    bitmap->height = bih.biHeight;
    bitmap->bitCount = bih.biBitCount;
    bitmap->stride = stride;
    if (bih.biBitCount <= 8) {
        bitmap->nColors = 1 << bih.biBitCount;
        const int given = gdi::DibColorEntries(bih);
        for (int i = 0; i < given; ++i)
            bitmap->colors[i] = gdi::DibColor(pbmi, usage, given, i, hdc);
    }
    // Counted only once nothing more can fail, so the early returns have no count to undo.
    gdi::CountObject(+1);
    if (ppvBits)
        *ppvBits = bitmap->bits;
    return bitmap;
}

UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq) {
    GdiBitmap* bitmap = SelectedSection(hdc);
    if (bitmap == NULL || prgbq == NULL || iStart >= UINT(bitmap->nColors))
        return 0;
    // Subtracting, not adding, keeps a huge cEntries from wrapping: with 256 colours, iStart 250
    // and cEntries 20, n is 6.
    const UINT n = cEntries < bitmap->nColors - iStart ? cEntries : bitmap->nColors - iStart;
    for (UINT i = 0; i < n; ++i)
        bitmap->colors[iStart + i] = prgbq[i];
    return n;
}

UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
    GdiBitmap* bitmap = SelectedSection(hdc);
    if (bitmap == NULL || prgbq == NULL || iStart >= UINT(bitmap->nColors))
        return 0;
    const UINT n = cEntries < bitmap->nColors - iStart ? cEntries : bitmap->nColors - iStart;
    for (UINT i = 0; i < n; ++i)
        prgbq[i] = bitmap->colors[iStart + i];
    return n;
}

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) {
    if (hBitmap == NULL)
        return NULL;
    GdiBitmap* record = static_cast<GdiBitmap*>(hBitmap);
    // A bitmap whose owner is a CBitmap gives back that same object; otherwise the wrapper inside
    // the record serves, and lasts no longer than the record.
    if (CBitmap* owner = dynamic_cast<CBitmap*>(record->owner))
        return owner;
    return &record->wrapper;
}
