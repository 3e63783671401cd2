// Raster: a view of pixel rows in one DIB format (a section, a window
// surface or a caller's DIB), addressed top-down whatever the storage order.
// Private to platform/gdi.
#pragma once

#include "platform/gdi/GdiTypes.h"

struct Raster {
    BYTE* bits = NULL;
    int width = 0;
    int height = 0;
    int64_t stride = 0;
    bool bottomUp = true;
    int bitCount = 0;
    const RGBQUAD* colors = NULL; // paletted formats: the colour table
    int nColors = 0;

    // Row y counted from the top.
    BYTE* Row(int y) const {
        return bits + (bottomUp ? int64_t(height - 1 - y) : int64_t(y)) * stride;
    }
    bool Paletted() const { return bitCount <= 8; }
};
