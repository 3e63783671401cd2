// CBitmap and the DIB section calls: CreateDIBSection, SetDIBColorTable and
// GetDIBColorTable.
//
// Decisions:
// - A DIB section holds its pixels in the DIB row layout: rows bottom-up,
//   each padded to a multiple of 4 bytes; the caller reads and writes them
//   through the pointer CreateDIBSection returns. The memory starts zeroed.
// - Bit counts 1, 4, 8, 16, 24 and 32 with BI_RGB, one plane, positive width
//   and height (bottom-up only). An image of more than 2^31 - 1 bytes is
//   refused: its size could not be stated in a DIB header.
// - A paletted section keeps a colour table of 2^bitcount entries; the
//   header's colour count fills the first of them, the rest start black.
//   DIB_PAL_COLORS reads the header's table as 16-bit indices into the
//   palette selected into hdc.
// - SetDIBColorTable and GetDIBColorTable work on the section selected into
//   the memory context hdc; they report the number of entries handled.
#pragma once

#include "platform/gdi/GdiObject.h"

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset);
UINT SetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, const RGBQUAD* prgbq);
UINT GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq);

// Stride of a DIB row in bytes: ((width * bitCount + 31) / 32) * 4.
inline int64_t DibStride(int64_t width, int64_t bitCount) {
    return ((width * bitCount + 31) / 32) * 4;
}

// 1, 4, 8, 16, 24 or 32 bits per pixel.
bool DibBitCountSupported(int64_t bitCount);
// A DIB header the GDI reads: biSize at least 40, positive width and height
// (bottom-up only), one plane, a supported bit count, and BI_RGB, BI_RLE8
// at 8 bits or BI_RLE4 at 4 bits. The one check of the header shape for DIB
// sections, DIB transfers and the picture object's packed DIBs.
bool DibHeaderSupported(const BITMAPINFOHEADER& bih);

class CBitmap : public CGdiObject {
public:
    // The wrapper of hBitmap, owned by the bitmap itself; NULL for NULL.
    static CBitmap* FromHandle(HBITMAP hBitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};
