// SetDIBitsToDevice and StretchDIBits: DIB pixels from a BITMAPINFO and a
// pixel pointer onto a device context.
//
// Decisions:
// - Bottom-up DIBs only (positive biHeight); source coordinates count rows
//   from the bottom as the DIB stores them. Bit counts 1 to 32 with BI_RGB,
//   BI_RLE8 with 8 bits and BI_RLE4 with 4 bits; anything else returns 0.
// - The colour table starts biSize bytes into the BITMAPINFO and holds
//   biClrUsed entries (2^bitcount when 0, never more than 2^bitcount are
//   read). DIB_PAL_COLORS reads 16-bit indices into the palette selected
//   into the context. An index beyond the table reads as black, except that
//   between tables of the same depth it is kept as it is.
// - RLE data is bounded by biSizeImage: the decoder stops where the data or
//   the picture ends (see RleDecoder.h). Pixels that the stream skips keep
//   what the destination held.
// - SetDIBitsToDevice returns the scan lines transferred: the lines of the
//   band asked for that exist in the DIB, or for RLE data the rows the
//   stream reached before its data ran out. StretchDIBits returns the source
//   rectangle's scan lines that exist in the DIB. 0 on failure.
// - StretchDIBits picks the nearest source pixel (pixel centres), whatever
//   the stretch mode; SRCCOPY only; extents must be positive (no mirroring).
//   RLE sources are decoded into a scratch picture first (skipped pixels
//   take index 0 there).
#pragma once

#include "platform/gdi/GdiTypes.h"

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT startScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi,
                      UINT colorUse);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* lpBits, const BITMAPINFO* lpbmi,
                  UINT iUsage, DWORD rop);
