// PixelConverter: turns pixels of one DIB format into another, row by row.
// Private to platform/gdi; every drawing call goes through it.
//
// Decisions:
// - A paletted source is mapped through a lookup of 2^bitcount destination
//   values built once in Prepare, so a row costs one table read per pixel;
//   8 to 32 bits and identical formats have their own tight loops (the
//   identical case is a plain memmove).
// - Between paletted formats of the same depth an index whose colour is the
//   same in both tables maps to itself (so duplicate colours keep their
//   indices); other colours go to the nearest destination entry (squared RGB
//   distance, lowest index on ties). An index beyond the source table counts
//   as black, or as itself when the depths match and the destination has it.
// - 16-bit pixels are 5-5-5 (bit 15 unused), 24-bit B,G,R bytes, 32-bit the
//   little-endian value 0x00RRGGBB.
// - No allocation: true-colour to paletted conversions keep a small
//   direct-mapped cache of nearest matches inside the object.
#pragma once

#include "platform/gdi/Raster.h"

class PixelConverter {
public:
    // srcColors/srcCount describe a paletted source's colour table.
    void Prepare(int srcBits, const RGBQUAD* srcColors, int srcCount, const Raster& dst);

    // n pixels from column sx of srcRow to column dx of dstRow.
    void ConvertRow(const BYTE* srcRow, int sx, BYTE* dstRow, int dx, int n);
    // n pixels whose source columns are cols[0..n-1], to dstRow from column dx.
    void ConvertRowMapped(const BYTE* srcRow, const int* cols, BYTE* dstRow, int dx, int n);

    // Destination value of source colour index i (paletted sources).
    DWORD FromIndex(int i) const { return m_lut[i & 0xFF]; }
    bool Identity() const { return m_identity; }
    int DestBits() const { return m_dstBits; }

    // Raw pixel value: an index, or the packed value of the format.
    static DWORD Get(const BYTE* row, int x, int bitCount);
    static void Put(BYTE* row, int x, int bitCount, DWORD value);

private:
    DWORD Convert(DWORD raw);
    DWORD MapColor(BYTE r, BYTE g, BYTE b);
    BYTE Nearest(BYTE r, BYTE g, BYTE b) const;

    int m_srcBits = 8;
    int m_dstBits = 8;
    const RGBQUAD* m_dstColors = NULL;
    int m_dstCount = 0;
    bool m_identity = false;
    DWORD m_lut[256];
    static const int kCacheSize = 1024;
    DWORD m_cacheKey[kCacheSize];
    BYTE m_cacheValue[kCacheSize];
};
