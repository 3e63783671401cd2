// Device contexts of the in-memory GDI: CDC and the context calls.
//
// Where to start (window layer):
//   CDC dc; dc.AttachSurface(pixels, cx, cy);  // top-down 0x00RRGGBB pixels
//   dc.SelectPalette(pDib->GetPalette(), FALSE); dc.RealizePalette();  // harmless
//   CDC mem; mem.CreateCompatibleDC(&dc);
//   CBitmap* pOld = mem.SelectObject(CBitmap::FromHandle(hSection));
//   dc.BitBlt(0, 0, cx, cy, &mem, 0, 0, SRCCOPY);  // through the colour table
//   mem.SelectObject(pOld);
// GdiSetScreenSize() sets what GetDeviceCaps(HORZRES/VERTRES) reports for
// contexts compatible with the screen (default 1024 x 768).
//
// Two kinds of context:
// - A memory context draws into the bitmap selected into it; it starts with
//   a stock 1 x 1 monochrome bitmap, so selecting a section always hands
//   back a former bitmap. A section can be selected into one context at a
//   time: selecting it into a second one fails with NULL.
// - A surface context draws into caller-owned 32-bit pixels (a window's
//   client area). Bitmaps cannot be selected into it; palettes can, and
//   change nothing, since a surface is true colour.
// Both report the size of the device they stand for: a surface its own
// size, a memory context the device it was made compatible with.
//
// Drawing converts colours between formats: a paletted source goes through a
// 256-entry lookup built once per call; between paletted bitmaps of the same
// depth an index whose colour is the same in both tables is kept as it is,
// any other colour goes to the nearest entry (squared RGB distance, lowest
// index on ties). Drawing is clipped to both bitmaps; a call clipped to
// nothing still succeeds.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Palette.h"

// What GetDeviceCaps reports for contexts compatible with the screen.
void GdiSetScreenSize(int cx, int cy);
int GdiScreenWidth();
int GdiScreenHeight();

// hdc NULL: compatible with the screen. NULL on failure.
HDC CreateCompatibleDC(HDC hdc);
// A context drawing into cx * cy top-down pixels 0x00RRGGBB, rows `pitch`
// pixels apart (0: cx), so that it can stand for a rectangle of a larger
// surface; NULL on failure.
HDC CreateSurfaceDC(DWORD* pPixels, int cx, int cy, int pitch = 0);
// Points a surface context at other pixels (a resized window).
BOOL SetSurface(HDC hdc, DWORD* pPixels, int cx, int cy, int pitch = 0);
// Releases the context; what was selected into it stays alive.
BOOL DeleteDC(HDC hdc);
// Bitmaps only (into memory contexts); the former bitmap, NULL on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL bForceBkgd);
// Number of entries mapped into the system palette: always 0 (true colour).
UINT RealizePalette(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
// The former mode, 0 for an unknown mode. Every mode stretches as
// COLORONCOLOR does: nearest pixel.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// SRCCOPY, WHITENESS and BLACKNESS; FALSE for other operations or a missing
// context. WHITENESS sets every bit of every pixel of a bitmap (the index
// whose bits are all 1 when paletted) and makes surface pixels white.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

class CDC {
public:
    CDC() : m_hDC(NULL), m_hAttribDC(NULL) {}
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }

    // pDC NULL: compatible with the screen.
    BOOL CreateCompatibleDC(CDC* pDC);
    // The DC now draws into a top-down surface of cx * cy pixels 0x00RRGGBB
    // whose rows lie nPitch pixels apart (0: cx). Calling it again on a
    // surface DC moves it to the new pixels; a DC that is already a memory
    // DC is refused.
    BOOL AttachSurface(DWORD* pPixels, int cx, int cy, int nPitch = 0);
    BOOL DeleteDC();

    CBitmap* SelectObject(CBitmap* pBitmap);
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    int GetDeviceCaps(int nIndex) const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;

    HDC m_hDC;       // output context
    HDC m_hAttribDC; // attribute context: the same context here
};
