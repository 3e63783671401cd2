// CNewDib: one picture held as a DIB section with its header block (header
// and colour table) and, at 8 bits per pixel or fewer, a logical palette
// that mirrors the colour table. Made from packed DIBs and BMP files,
// written back to both, drawn at a device's full width, copied by
// rectangle, and recoloured from a palette or another picture.
//
// Decisions a reader would otherwise have to rediscover:
// - The fields are public and in the documented order; the accessors return
//   them as they stand. The object owns the header block, the section and
//   the palette; it cannot be copied.
// - Input outside the model (see image/PackedDib.h) is refused with FALSE
//   before Create runs, so a refused CreateFromPackedDIB leaves the object as
//   it was; LoadBMP has already emptied it. Create itself refuses sizes,
//   planes and bit counts outside the model without allocating anything.
// - DIB_PAL_COLORS is refused by CreateFromPackedDIB and LoadBMP: a packed
//   DIB always carries RGBQUAD colours here, and reading them as palette
//   indices would give colours unrelated to the picture. Create accepts it
//   (the colour table is overwritten by the default ramp anyway).
// - SetColorTable outside its requirement (colour count above 256 or the
//   room in the header block, nFirst negative, nCount negative, nFirst +
//   nCount above the colour count) changes nothing and returns FALSE.
// - CopyArea of a rectangle without positive width and height, or of an
//   empty object, returns NULL.
// - SetColorTable builds the new palette before deleting the old one, so an
//   out-of-memory exception leaves the object with a palette that still
//   mirrors its colour table.
// - DrawFullWidth computes the height in 64 bits and draws nothing (0) when
//   it does not fit an int.
// - Out of memory (std::bad_alloc) passes to the caller as the framework's
//   memory exception did; every path releases what it took first.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/gdi/CString.h"
#include "platform/gdi/DC.h"

class CNewDib {
public:
    CNewDib();
    ~CNewDib();
    CNewDib(const CNewDib&) = delete;
    CNewDib& operator=(const CNewDib&) = delete;

    BOOL Create(int nWidth, int nHeight, int nPlanes, int nBitCount, UINT nUsage);
    BOOL Destroy();

    BITMAPINFO* GetBitmapInfo() { return m_pBMI; }
    void* GetBits() { return m_pBits; }
    HBITMAP GetHBitmap() { return m_hBitmap; }
    CPalette* GetPalette() { return m_pPalette; }

    // dwClrUsed when not 0, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
    static int GetColorCount(int nBitCount, DWORD dwClrUsed);
    BOOL SetColorTable(int nFirst, int nCount, const RGBQUAD* pColors);

    BOOL CreateFromPackedDIB(HGLOBAL hDIB, UINT nUsage);
    HGLOBAL CopyToPackedDIB();
    BOOL LoadBMP(CString strPath, UINT nUsage);
    BOOL SaveBMP(CString strPath);

    int DrawFullWidth(CDC* pDC);
    CNewDib* CopyArea(CRect* pRect);
    BOOL SetColorTableFromPalette(CPalette* pPalette);
    BOOL CopyColorsFrom(CNewDib* pSource);

    // Entry i of the default 3-3-2 colour ramp.
    static RGBQUAD DefaultRampEntry(int i);

    int m_nWidth;
    int m_nHeight;
    int m_nPlanes;
    int m_nBitCount;
    BITMAPINFO* m_pBMI;
    HBITMAP m_hBitmap;
    CPalette* m_pPalette;
    void* m_pBits;

private:
    void RebuildPalette(int nColors);
    // Colour-table room in the header block, in entries.
    int TableRoom() const;
};

// The pixel memory of a built picture: its rows, each padded to 4 bytes; 0
// for a picture that was not built. What the memory budget counts while the
// frames are built.
uint64_t PictureBytes(const CNewDib& dib);
