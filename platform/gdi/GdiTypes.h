// The records, constants and handle types of the in-memory GDI, laid out
// byte for byte as the DIB and BMP formats store them (little-endian hosts).
//
// Decisions:
// - Handles are typed pointers to opaque objects. HBITMAP and HPALETTE
//   convert to HGDIOBJ implicitly, so DeleteObject and SelectObject take any
//   of them; a handle is valid from its creation to its DeleteObject.
// - BITMAPFILEHEADER is packed to its 14 file bytes; the other records have
//   no padding by nature (40, 4 and 4 bytes).
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

// Opaque bases of the GDI objects; only platform/gdi sees what lies behind.
struct GdiObject {
    enum Kind { kBitmap = 1, kPalette = 2 };
    const Kind m_kind;

protected:
    explicit GdiObject(Kind kind) : m_kind(kind) {}
    ~GdiObject() = default;
};
struct GdiBitmapObject : GdiObject {
protected:
    GdiBitmapObject() : GdiObject(kBitmap) {}
    ~GdiBitmapObject() = default;
};
struct GdiPaletteObject : GdiObject {
protected:
    GdiPaletteObject() : GdiObject(kPalette) {}
    ~GdiPaletteObject() = default;
};
struct GdiDeviceContext;

typedef GdiObject* HGDIOBJ;
typedef GdiBitmapObject* HBITMAP;
typedef GdiPaletteObject* HPALETTE;
typedef GdiDeviceContext* HDC;
typedef void* HANDLE;
typedef DWORD COLORREF;

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
typedef BITMAPINFO* LPBITMAPINFO;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
typedef PALETTEENTRY* LPPALETTEENTRY;

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
typedef LOGPALETTE* LPLOGPALETTE;

static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");
static_assert(sizeof(PALETTEENTRY) == 4, "PALETTEENTRY is 4 bytes");
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE header plus one entry");

// biCompression
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L

// Colour table usage
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

// Raster operations
#define SRCCOPY 0x00CC0020u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Stretch modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_DELETESCANS COLORONCOLOR

// GetDeviceCaps indices
#define PLANES 14
#define BITSPIXEL 12
#define HORZRES 8
#define VERTRES 10
#define NUMCOLORS 24
#define RASTERCAPS 38
#define SIZEPALETTE 104
#define RC_PALETTE 0x0100

#define GDI_ERROR 0xFFFFFFFFu

#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
