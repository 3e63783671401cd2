// CPalette and the logical palette calls: CreatePalette, GetPaletteEntries
// and the stock default palette.
//
// Decisions:
// - A logical palette holds 1 to 256 entries (every palette of a picture of
//   8 bits per pixel or fewer fits); palVersion must be 0x300.
// - Flags are kept as given and handed back by GetPaletteEntries.
// - The default palette that every new device context starts with is the
//   stock palette of the 20 static colours; it is never freed.
#pragma once

#include "platform/gdi/GdiObject.h"

HPALETTE CreatePalette(const LOGPALETTE* plpal);
// Copies entries iStart.. into pEntries; with pEntries NULL returns the
// number of entries in the palette. Returns the number copied.
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pEntries);

#define DEFAULT_PALETTE 15
HGDIOBJ GetStockObject(int i);

class CPalette : public CGdiObject {
public:
    // The wrapper of hPalette, owned by the palette itself; NULL for NULL.
    static CPalette* FromHandle(HPALETTE hPalette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }

    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    int GetEntryCount();
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                           LPPALETTEENTRY lpPaletteColors) const;
};
