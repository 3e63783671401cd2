// Fixtures for the picture tests: packed DIBs built from fields, global
// blocks owned by a scope, pixel readers in the DIB row layout, and a
// snapshot of everything that can leak.
#pragma once

#include "image/Newdib.h"
#include "platform/File.h"
#include "platform/gdi/Bitmap.h"
#include "tests/support/DibPixels.h"

#include <cstring>
#include <string>
#include <vector>

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b) {
    return RGBQUAD{b, g, r, 0};
}
inline bool SameQuad(const RGBQUAD& a, const RGBQUAD& b) {
    return std::memcmp(&a, &b, 4) == 0;
}

inline int Stride(int width, int bits) {
    return static_cast<int>(DibStride(width, bits));
}

// A packed DIB: a 40-byte header (or headerSize), the colours and the pixel bytes as given.
struct PackedDib {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::vector<BYTE> pixels;
    DWORD headerSize = 40;

    PackedDib(int width, int height, int bits, DWORD compression = BI_RGB, DWORD clrUsed = 0) {
        header.biSize = 40;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = WORD(bits);
        header.biCompression = compression;
        header.biClrUsed = clrUsed;
    }
    std::vector<BYTE> Bytes() const {
        BITMAPINFOHEADER h = header;
        h.biSize = headerSize;
        std::vector<BYTE> out(headerSize, 0);
        std::memcpy(out.data(), &h, headerSize < sizeof h ? headerSize : sizeof h);
        const BYTE* c = reinterpret_cast<const BYTE*>(colors.data());
        out.insert(out.end(), c, c + 4 * colors.size());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// A global block owned by the test.
struct Block {
    HGLOBAL h = NULL;
    Block() = default;
    explicit Block(const std::vector<BYTE>& bytes) {
        h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    explicit Block(HGLOBAL handle) : h(handle) {}
    ~Block() { GlobalFree(h); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    std::vector<BYTE> Bytes() const {
        std::vector<BYTE> out(GlobalSize(h));
        std::memcpy(out.data(), GlobalLock(h), out.size());
        GlobalUnlock(h);
        return out;
    }
};

// Pixel value (index or packed colour) at column x, row y counted from the top.
inline DWORD PixelAt(CNewDib& dib, int x, int y) {
    const int bits = dib.m_nBitCount;
    const BYTE* row = static_cast<const BYTE*>(dib.GetBits()) +
                      (dib.m_nHeight - 1 - y) * Stride(dib.m_nWidth, bits);
    // 32-bit pixels read as their colour bytes: the fourth byte is unused.
    const uint32_t value = PixelOfRow(row, x, bits);
    return bits == 32 ? value & 0x00FFFFFF : value;
}

// The section's colour table as the GDI holds it (not the header's copy).
inline std::vector<RGBQUAD> SectionColors(CNewDib& dib) {
    std::vector<RGBQUAD> out(256);
    CDC dc;
    dc.CreateCompatibleDC(NULL);
    CBitmap* old = dc.SelectObject(CBitmap::FromHandle(dib.GetHBitmap()));
    out.resize(GetDIBColorTable(dc.GetSafeHdc(), 0, 256, out.data()));
    if (old)
        dc.SelectObject(old);
    return out;
}

inline std::vector<PALETTEENTRY> PaletteEntries(CPalette* palette) {
    std::vector<PALETTEENTRY> out(palette ? palette->GetEntryCount() : 0);
    if (!out.empty())
        palette->GetPaletteEntries(0, UINT(out.size()), out.data());
    return out;
}

// What must be back where it was when an operation is over.
struct ResourceCounts {
    long blocks = GlobalBlockCount();
    long gdiObjects = GdiObjectCount();
    long files = CFile::OpenCount();
    bool operator==(const ResourceCounts& o) const {
        return blocks == o.blocks && gdiObjects == o.gdiObjects && files == o.files;
    }
};
