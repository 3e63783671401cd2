// Helpers for the GDI tests: DIB headers and sections made in one line.
#pragma once

#include "platform/gdi/DC.h"

#include <vector>

// A BITMAPINFO with room for a full colour table.
struct DibHeader {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];

    DibHeader(int width, int height, int bitCount, DWORD clrUsed = 0) : bmiHeader(), bmiColors() {
        bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmiHeader.biWidth = width;
        bmiHeader.biHeight = height;
        bmiHeader.biPlanes = 1;
        bmiHeader.biBitCount = WORD(bitCount);
        bmiHeader.biClrUsed = clrUsed;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

inline RGBQUAD Quad(BYTE r, BYTE g, BYTE b) {
    return RGBQUAD{b, g, r, 0};
}

// A section owned for the test's length.
struct Section {
    HBITMAP h = NULL;
    BYTE* bits = NULL;
    explicit Section(const DibHeader& header) {
        void* p = NULL;
        h = CreateDIBSection(NULL, header.Info(), DIB_RGB_COLORS, &p, NULL, 0);
        bits = static_cast<BYTE*>(p);
    }
    ~Section() { DeleteObject(h); }
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
};
