// The object records, the registry of live contexts, the stock objects
// (made before main and never freed) and the screen size setting.
#include "platform/gdi/GdiObjects.h"

#include "platform/gdi/SectionMemory.h"

#include <cstring>

namespace {
long g_liveObjects = 0;
GdiDeviceContext* g_firstContext = NULL;
int g_screenWidth = 1024;
int g_screenHeight = 768;

// The 20 static colours of the default palette.
const PALETTEENTRY kStaticColors[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
} // namespace

GdiBitmap::GdiBitmap() {
    wrapper.m_hObject = this;
}

GdiBitmap::~GdiBitmap() {
    wrapper.m_hObject = NULL; // the wrapper dies with us; it must not delete us again
    gdi::FreeSectionBits(bits, size_t(stride * height));
}

Raster GdiBitmap::AsRaster() {
    Raster r;
    r.bits = bits;
    r.width = width;
    r.height = height;
    r.stride = stride;
    r.bottomUp = true;
    r.bitCount = bitCount;
    r.colors = colors;
    r.nColors = nColors;
    return r;
}

GdiPalette::GdiPalette() {
    wrapper.m_hObject = this;
}

GdiPalette::~GdiPalette() {
    wrapper.m_hObject = NULL;
    delete[] entries;
}

GdiDeviceContext::GdiDeviceContext(Kind k) : kind(k) {
    bitmap = k == kMemory ? gdi::StockBitmap() : NULL;
    palette = gdi::StockPalette();
    next = g_firstContext;
    if (next)
        next->prev = this;
    g_firstContext = this;
}

namespace {
// Context records live in a few fixed slots while they last, so that a
// paint, which makes and deletes two contexts, allocates nothing. Sanitizer
// builds take every record from the heap, so that a context used after its
// deletion is caught.
#if defined(__SANITIZE_ADDRESS__)
const int kContextSlots = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const int kContextSlots = 0;
#else
const int kContextSlots = 8;
#endif
#else
const int kContextSlots = 8;
#endif
const int kSlotArray = kContextSlots > 0 ? kContextSlots : 1;
alignas(GdiDeviceContext) unsigned char g_contextSlots[kSlotArray][sizeof(GdiDeviceContext)];
bool g_contextSlotUsed[kSlotArray];
} // namespace

void* GdiDeviceContext::operator new(size_t n, const std::nothrow_t&) noexcept {
    for (int i = 0; i < kContextSlots && n == sizeof(GdiDeviceContext); ++i) {
        if (!g_contextSlotUsed[i]) {
            g_contextSlotUsed[i] = true;
            return g_contextSlots[i];
        }
    }
    return ::operator new(n, std::nothrow);
}

void GdiDeviceContext::operator delete(void* p) noexcept {
    for (int i = 0; i < kContextSlots; ++i) {
        if (p == g_contextSlots[i]) {
            g_contextSlotUsed[i] = false;
            return;
        }
    }
    ::operator delete(p);
}

GdiDeviceContext::~GdiDeviceContext() {
    if (bitmap && !bitmap->stock)
        bitmap->selectedIn = NULL;
    if (prev)
        prev->next = next;
    else
        g_firstContext = next;
    if (next)
        next->prev = prev;
}

Raster GdiDeviceContext::Target() {
    if (kind == kMemory)
        return bitmap->AsRaster();
    Raster r;
    r.bits = reinterpret_cast<BYTE*>(surface);
    r.width = surfaceWidth;
    r.height = surfaceHeight;
    r.stride = int64_t(surfacePitch) * 4;
    r.bottomUp = false;
    r.bitCount = 32;
    return r;
}

void GdiSetScreenSize(int cx, int cy) {
    if (cx > 0)
        g_screenWidth = cx;
    if (cy > 0)
        g_screenHeight = cy;
}
int GdiScreenWidth() {
    return g_screenWidth;
}
int GdiScreenHeight() {
    return g_screenHeight;
}

long GdiObjectCount() {
    return g_liveObjects;
}

namespace gdi {

GdiBitmap* StockBitmap() {
    // Stock objects live for the whole process (never freed), so contexts
    // that outlive static destruction still point at valid objects.
    static GdiBitmap* stock = [] {
        GdiBitmap* bitmap = new GdiBitmap;
        bitmap->width = 1;
        bitmap->height = 1;
        bitmap->bitCount = 1;
        bitmap->stride = 4;
        bitmap->nColors = 2;
        bitmap->colors[1] = RGBQUAD{255, 255, 255, 0};
        bitmap->stock = true;
        bitmap->bits = static_cast<BYTE*>(gdi::AllocSectionBits(4));
        return bitmap;
    }();
    return stock;
}

GdiPalette* StockPalette() {
    static GdiPalette* stock = [] {
        GdiPalette* palette = new GdiPalette;
        palette->count = 20;
        palette->entries = new PALETTEENTRY[20];
        std::memcpy(palette->entries, kStaticColors, sizeof kStaticColors);
        palette->stock = true;
        return palette;
    }();
    return stock;
}

GdiDeviceContext* FirstContext() {
    return g_firstContext;
}

void CountObject(int delta) {
    g_liveObjects += delta;
}

void SetOwner(HGDIOBJ h, CGdiObject* owner) {
    if (h->m_kind == GdiObject::kBitmap)
        static_cast<GdiBitmap*>(static_cast<GdiBitmapObject*>(h))->owner = owner;
    else
        static_cast<GdiPalette*>(static_cast<GdiPaletteObject*>(h))->owner = owner;
}

int DibColorEntries(const BITMAPINFOHEADER& bih) {
    if (bih.biBitCount > 8)
        return 0;
    const DWORD most = DWORD(1) << bih.biBitCount;
    return int(bih.biClrUsed != 0 && bih.biClrUsed < most ? bih.biClrUsed : most);
}

RGBQUAD DibColor(const BITMAPINFO* pbmi, UINT usage, int nEntries, int i, HDC hdc) {
    if (i < 0 || i >= nEntries)
        return RGBQUAD{0, 0, 0, 0};
    const BYTE* table = reinterpret_cast<const BYTE*>(pbmi) + pbmi->bmiHeader.biSize;
    if (usage == DIB_PAL_COLORS) {
        WORD index;
        std::memcpy(&index, table + 2 * i, 2);
        const GdiPalette* pal = hdc ? hdc->palette : StockPalette();
        if (index >= pal->count)
            return RGBQUAD{0, 0, 0, 0};
        const PALETTEENTRY& e = pal->entries[index];
        return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    RGBQUAD c;
    std::memcpy(&c, table + 4 * i, 4);
    return c;
}

} // namespace gdi

namespace {
// Makes the stock objects before main, so no later call has to allocate them.
struct StockObjects {
    StockObjects() {
        gdi::StockBitmap();
        gdi::StockPalette();
    }
} g_stockObjects;
} // namespace
