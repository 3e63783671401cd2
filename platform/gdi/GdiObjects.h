// What lies behind the GDI handles (private to platform/gdi): the bitmap,
// palette and device-context records and the registry that ties them.
//
// Decisions:
// - A context knows what is selected into it; a bitmap knows the one context
//   holding it (stock objects excepted); a palette may be selected into many
//   contexts, so deleting one walks the list of live contexts (a handful).
// - FromHandle hands out the framework object that holds the handle, or else
//   the wrapper embedded in the record.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Raster.h"

#include <new>

struct GdiBitmap : GdiBitmapObject {
    GdiBitmap();
    ~GdiBitmap();

    Raster AsRaster();

    int width = 0;
    int height = 0; // positive: rows stored bottom-up
    int bitCount = 0;
    int64_t stride = 0;
    BYTE* bits = NULL;
    int nColors = 0; // 2^bitCount for paletted sections, else 0
    RGBQUAD colors[256] = {};
    GdiDeviceContext* selectedIn = NULL;
    bool stock = false;
    CGdiObject* owner = NULL; // the framework object holding the handle, if any
    CBitmap wrapper;
};

struct GdiPalette : GdiPaletteObject {
    GdiPalette();
    ~GdiPalette();

    int count = 0;
    PALETTEENTRY* entries = NULL;
    bool stock = false;
    CGdiObject* owner = NULL;
    CPalette wrapper;
};

struct GdiDeviceContext {
    enum Kind { kMemory, kSurface };

    explicit GdiDeviceContext(Kind k);
    ~GdiDeviceContext();

    // A paint makes and deletes two contexts: their records come from a few
    // fixed slots while free ones last, so a tick allocates nothing.
    static void* operator new(size_t n, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;

    // The pixels drawn into: the selected bitmap or the surface.
    Raster Target();

    Kind kind;
    GdiBitmap* bitmap = NULL;   // memory context: never NULL while alive
    GdiPalette* palette = NULL; // never NULL while alive
    DWORD* surface = NULL;
    int surfaceWidth = 0;
    int surfacePitch = 0; // pixels from one row to the next
    int surfaceHeight = 0;
    bool screenCompatible = true; // device size from the screen metrics
    int deviceWidth = 0;          // otherwise these
    int deviceHeight = 0;
    int stretchMode = BLACKONWHITE;
    GdiDeviceContext* prev = NULL; // registry of live contexts
    GdiDeviceContext* next = NULL;
};

namespace gdi {
GdiBitmap* StockBitmap();
GdiPalette* StockPalette();
GdiDeviceContext* FirstContext();
void CountObject(int delta);
// Records which framework object holds a handle (NULL: none).
void SetOwner(HGDIOBJ h, CGdiObject* owner);
// Colour i of a DIB colour table read as usage says (RGB entries or 16-bit
// indices into the context's palette); black beyond the table.
RGBQUAD DibColor(const BITMAPINFO* pbmi, UINT usage, int nEntries, int i, HDC hdc);
// Number of colour-table entries a DIB header announces, capped at what its
// bit count can index; 0 above 8 bits per pixel.
int DibColorEntries(const BITMAPINFOHEADER& bih);
} // namespace gdi
