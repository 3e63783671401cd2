// Logical palettes: creation within 1 to 256 entries, entry reads, the
// stock default palette and the CPalette wrapper.
#include "platform/gdi/Palette.h"

#include "platform/FaultInjection.h"
#include "platform/gdi/GdiObjects.h"

#include <new>

HPALETTE CreatePalette(const LOGPALETTE* plpal) {
    // The fault hook comes last in the chain, so it is consulted only for arguments that would
    // otherwise succeed.
    if (plpal == NULL || plpal->palVersion != 0x300 || plpal->palNumEntries == 0 ||
        plpal->palNumEntries > 256 || fault::ShouldFail())
        return NULL;
    GdiPalette* palette = new (std::nothrow) GdiPalette;
    if (palette == NULL)
        return NULL;
    palette->entries = new (std::nothrow) PALETTEENTRY[plpal->palNumEntries];
    if (palette->entries == NULL) {
        // A plain delete, because DeleteObject would also lower the live count, which has not been
        // raised yet.
        delete palette;
        return NULL;
    }
    palette->count = plpal->palNumEntries;
    for (int i = 0; i < palette->count; ++i)
        palette->entries[i] = plpal->palPalEntry[i];
    gdi::CountObject(+1);
    return palette;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pEntries) {
    if (hpal == NULL)
        return 0;
    const GdiPalette* palette = static_cast<const GdiPalette*>(hpal);
    const UINT count = UINT(palette->count);
    if (pEntries == NULL)
        return count;
    // Must precede the subtraction below, which would wrap around for a start beyond the end.
    if (iStart >= count)
        return 0;
    // Comparing with the entries left avoids adding iStart and cEntries, which could overflow.
    // With 20 entries and iStart 18, a request for 5 or for 0xFFFFFFFF copies 2.
    const UINT n = cEntries < count - iStart ? cEntries : count - iStart;
    for (UINT i = 0; i < n; ++i)
        pEntries[i] = palette->entries[iStart + i];
    return n;
}

HGDIOBJ GetStockObject(int i) {
    return i == DEFAULT_PALETTE ? gdi::StockPalette() : NULL;
}

CPalette* CPalette::FromHandle(HPALETTE hPalette) {
    if (hPalette == NULL)
        return NULL;
    GdiPalette* record = static_cast<GdiPalette*>(hPalette);
    // The cast yields NULL both when there is no owner and when the owner is not a CPalette;
    // either way the embedded wrapper is returned.
    if (CPalette* owner = dynamic_cast<CPalette*>(record->owner))
        return owner;
    return &record->wrapper;
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    // Checked before creating, since Attach would refuse a second handle and the new palette would
    // be left without an owner.
    if (m_hObject != NULL)
        return FALSE;
    return Attach(::CreatePalette(lpLogPalette));
}

int CPalette::GetEntryCount() {
    // With no handle held the count is 0.
    return int(::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), 0, 0, NULL));
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                                 LPPALETTEENTRY lpPaletteColors) const {
    // Stopped here because the global function answers a NULL buffer with the palette's size
    // rather than a number copied.
    if (lpPaletteColors == NULL)
        return 0;
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries,
                               lpPaletteColors);
}
