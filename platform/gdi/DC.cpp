// Device contexts: creation, selection bookkeeping (one context per
// section), device sizes, and BitBlt with its clipping and conversions.
#include "platform/gdi/DC.h"

#include "platform/FaultInjection.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelConverter.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Keeps device contexts and copies pixels between them. A context targets either a selected bitmap
// or caller-owned surface pixels, and BitBlt sees both as a Raster, clips against it and hands
// each row to a PixelConverter. Selection is recorded on both sides, in the context and in the
// bitmap's selectedIn, and the two must change together. The CDC methods at the end wrap the
// global calls and own one context at a time.
bool ValidSurface(const DWORD* pPixels, int cx, int cy, int pitch) {
    return pPixels != NULL && cx > 0 && cy > 0 && pitch >= cx;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc) {
    if (fault::ShouldFail())
        return NULL;
    GdiDeviceContext* dc = new (std::nothrow) GdiDeviceContext(GdiDeviceContext::kMemory);
    if (dc == NULL)
        return NULL;
    // The size is copied now: a context made from a surface keeps the old size if that surface is
    // resized later. Screen-compatible contexts ask for the screen size on each query instead.
    if (hdc != NULL) {
        dc->screenCompatible = hdc->screenCompatible;
        dc->deviceWidth = GetDeviceCaps(hdc, HORZRES);
        dc->deviceHeight = GetDeviceCaps(hdc, VERTRES);
    }
    gdi::CountObject(+1);
    return dc;
}

HDC CreateSurfaceDC(DWORD* pPixels, int cx, int cy, int pitch) {
    if (pitch == 0)
        pitch = cx;
    if (!ValidSurface(pPixels, cx, cy, pitch) || fault::ShouldFail())
        return NULL;
    GdiDeviceContext* dc = new (std::nothrow) GdiDeviceContext(GdiDeviceContext::kSurface);
    if (dc == NULL)
        return NULL;
    dc->screenCompatible = false;
    // The result needs no check: the kind is right and the same surface test has just passed.
    SetSurface(dc, pPixels, cx, cy, pitch);
    gdi::CountObject(+1);
    return dc;
}

// Stores the caller's pointer without copying, so the pixels must outlive their use here. A
// refused call leaves the former surface in place. The pitch counts pixels, not bytes.
BOOL SetSurface(HDC hdc, DWORD* pPixels, int cx, int cy, int pitch) {
    if (pitch == 0)
        pitch = cx;
    if (hdc == NULL || hdc->kind != GdiDeviceContext::kSurface ||
        !ValidSurface(pPixels, cx, cy, pitch))
        return FALSE;
    hdc->surface = pPixels;
    hdc->surfaceWidth = cx;
    hdc->surfacePitch = pitch;
    hdc->surfaceHeight = cy;
    hdc->deviceWidth = cx;
    hdc->deviceHeight = cy;
    return TRUE;
}

BOOL DeleteDC(HDC hdc) {
    if (hdc == NULL)
        return FALSE;
    delete hdc;
    gdi::CountObject(-1);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    if (hdc == NULL || h == NULL || hdc->kind != GdiDeviceContext::kMemory ||
        h->m_kind != GdiObject::kBitmap)
        return NULL;
    // The kind test above is what makes these unchecked casts valid.
    GdiBitmap* bitmap = static_cast<GdiBitmap*>(static_cast<GdiBitmapObject*>(h));
    GdiBitmap* former = hdc->bitmap;
    // Must come before the selectedIn test, which would otherwise refuse a section that is already
    // selected in this very context.
    if (bitmap == former)
        return former;
    // Stock bitmaps carry no selectedIn mark, so any number of contexts can hold one at once.
    if (!bitmap->stock) {
        if (bitmap->selectedIn != NULL)
            return NULL; // one context at a time
        bitmap->selectedIn = hdc;
    }
    // Released only after the new bitmap is accepted, so a refused selection leaves the context
    // unchanged.
    if (!former->stock)
        former->selectedIn = NULL;
    hdc->bitmap = bitmap;
    return former;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL bForceBkgd) {
    (void)bForceBkgd; // a true-colour device has no foreground palette to claim
    if (hdc == NULL || hpal == NULL)
        return NULL;
    GdiPalette* former = hdc->palette;
    hdc->palette = static_cast<GdiPalette*>(hpal);
    return former;
}

UINT RealizePalette(HDC hdc) {
    return hdc == NULL ? GDI_ERROR : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (hdc == NULL)
        return 0;
    switch (index) {
    case HORZRES:
        // Read afresh each time, so a later GdiSetScreenSize shows in existing contexts.
        return hdc->screenCompatible ? GdiScreenWidth() : hdc->deviceWidth;
    case VERTRES:
        return hdc->screenCompatible ? GdiScreenHeight() : hdc->deviceHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    default:
        return 0; // RASTERCAPS without RC_PALETTE, SIZEPALETTE 0: true colour
    }
}

int SetStretchBltMode(HDC hdc, int mode) {
    // Modes run from 1 to 4, so a returned 0 cannot be mistaken for a former mode.
    if (hdc == NULL || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int former = hdc->stretchMode;
    hdc->stretchMode = mode;
    return former;
}

int GetStretchBltMode(HDC hdc) {
    return hdc ? hdc->stretchMode : 0;
}

// Works with offsets i and j from the rectangle's corner, so one clipped range serves both source
// and destination. The fills ignore hdcSrc; a copy needs it.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
    if (hdc == NULL)
        return FALSE;
    const bool copy = rop == SRCCOPY;
    if (!copy && rop != WHITENESS && rop != BLACKNESS)
        return FALSE;
    if (copy && hdcSrc == NULL)
        return FALSE;
    const Raster dst = hdc->Target();
    // Clip in 64 bits: the caller's coordinates may be anything.
    int64_t i0 = std::max<int64_t>({0, -int64_t(x)});
    int64_t j0 = std::max<int64_t>({0, -int64_t(y)});
    // With x = -3, cx = 10 and a destination 5 wide, i0 is 3 and i1 is min(10, 8) = 8, so offsets
    // 3 to 7 land in columns 0 to 4.
    int64_t i1 = std::min<int64_t>(cx, int64_t(dst.width) - x);
    int64_t j1 = std::min<int64_t>(cy, int64_t(dst.height) - y);
    if (!copy) {
        if (i0 >= i1 || j0 >= j1)
            return TRUE;
        DWORD value = 0;
        // At 4 bits the value is (1 << 4) - 1 = 15. Depth 32 has its own case because shifting a
        // DWORD by 32 is undefined.
        if (rop == WHITENESS)
            value = hdc->kind == GdiDeviceContext::kSurface ? 0x00FFFFFFu
                    : dst.bitCount == 32                    ? 0xFFFFFFFFu
                                                            : (DWORD(1) << dst.bitCount) - 1;
        for (int64_t j = j0; j < j1; ++j) {
            BYTE* row = dst.Row(int(y + j));
            // Whole-byte pixels are filled bytewise, since all their bytes are equal. Surface
            // white, 0x00FFFFFF, has a zero top byte and so goes pixel by pixel.
            if (dst.bitCount >= 8 && hdc->kind == GdiDeviceContext::kMemory) {
                std::memset(row + (x + i0) * (dst.bitCount / 8), rop == WHITENESS ? 0xFF : 0,
                            size_t((i1 - i0) * (dst.bitCount / 8)));
                continue;
            }
            for (int64_t i = i0; i < i1; ++i)
                PixelConverter::Put(row, int(x + i), dst.bitCount, value);
        }
        return TRUE;
    }

    const Raster src = hdcSrc->Target();
    // Narrows the same offsets by the source: if i0 = 3 and i1 = 8, then x1 = 2 and a source 8
    // wide make i1 = 6, leaving source columns 5 to 7.
    i0 = std::max<int64_t>(i0, -int64_t(x1));
    j0 = std::max<int64_t>(j0, -int64_t(y1));
    i1 = std::min<int64_t>(i1, int64_t(src.width) - x1);
    j1 = std::min<int64_t>(j1, int64_t(src.height) - y1);
    if (i0 >= i1 || j0 >= j1)
        return TRUE;

    PixelConverter converter;
    converter.Prepare(src.bitCount, src.colors, src.nColors, dst);
    const int n = int(i1 - i0);
    const bool sameBits = src.bits == dst.bits;
    if (sameBits && !(converter.Identity() && src.bitCount >= 8)) {
        // Overlapping copy within one sub-byte bitmap: stage each row.
        std::vector<BYTE> staged;
        try {
            // Taken before any row is written, so running out of memory leaves the destination
            // untouched.
            staged.resize(size_t(src.stride));
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        // Staging covers overlap within a row; the row order covers overlap between rows. Moving
        // rows 0 to 3 down by 2 must start with row 3, because writing row 0 first would overwrite
        // row 2 before it is read.
        const bool upward = y > y1;
        for (int64_t k = j0; k < j1; ++k) {
            const int64_t j = upward ? j1 - 1 - (k - j0) : k;
            std::memcpy(staged.data(), src.Row(int(y1 + j)), staged.size());
            converter.ConvertRow(staged.data(), int(x1 + i0), dst.Row(int(y + j)), int(x + i0), n);
        }
        return TRUE;
    }
    const bool upward = sameBits && y > y1; // rows moving down: copy from the bottom
    for (int64_t k = j0; k < j1; ++k) {
        const int64_t j = upward ? j1 - 1 - (k - j0) : k;
        converter.ConvertRow(src.Row(int(y1 + j)), int(x1 + i0), dst.Row(int(y + j)), int(x + i0),
                             n);
    }
    return TRUE;
}

CDC::~CDC() {
    // Does nothing if DeleteDC was already called, since that clears the handle.
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    // Replacing a held context would leak it, so DeleteDC must come first.
    if (m_hDC != NULL)
        return FALSE;
    // A wrapper that holds no context passes NULL on, which asks for a screen-compatible one.
    m_hDC = m_hAttribDC = ::CreateCompatibleDC(pDC ? pDC->m_hAttribDC : NULL);
    return m_hDC != NULL;
}

BOOL CDC::AttachSurface(DWORD* pPixels, int cx, int cy, int nPitch) {
    // SetSurface itself refuses a memory context, so the kind needs no test here.
    if (m_hDC != NULL)
        return ::SetSurface(m_hDC, pPixels, cx, cy, nPitch);
    m_hDC = m_hAttribDC = ::CreateSurfaceDC(pPixels, cx, cy, nPitch);
    return m_hDC != NULL;
}

BOOL CDC::DeleteDC() {
    if (m_hDC == NULL)
        return FALSE;
    HDC hdc = m_hDC;
    m_hDC = m_hAttribDC = NULL;
    return ::DeleteDC(hdc);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (pBitmap == NULL)
        return NULL;
    HGDIOBJ former = ::SelectObject(m_hDC, pBitmap->m_hObject);
    // A NULL former means the selection was refused; success always yields a bitmap, if only the
    // stock one.
    return former ? CBitmap::FromHandle(static_cast<HBITMAP>(former)) : NULL;
}

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    if (pPalette == NULL)
        return NULL;
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, static_cast<HPALETTE>(pPalette->m_hObject), bForceBackground));
}

UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
}

int CDC::GetDeviceCaps(int nIndex) const {
    // The one query that goes through m_hAttribDC, so both handles must be set and cleared
    // together.
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

int CDC::SetStretchBltMode(int nStretchMode) {
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}

int CDC::GetStretchBltMode() const {
    return ::GetStretchBltMode(m_hDC);
}
