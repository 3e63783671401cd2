// Helpers for the GDI tests: DIB headers and sections made in one line.
#pragma once

#include "platform/gdi/DC.h"

#include <cstring>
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

// Writes pixel x of a DIB row: an index, or 0x00RRGGBB (5-5-5 at 16 bits).
inline void PutPixel(BYTE* row, int x, int bits, DWORD value) {
    switch (bits) {
    case 1:
        row[x / 8] = BYTE((row[x / 8] & ~(0x80 >> x % 8)) | ((value & 1) << (7 - x % 8)));
        break;
    case 4:
        row[x / 2] = BYTE(x % 2 ? (row[x / 2] & 0xF0) | value : (row[x / 2] & 0x0F) | value << 4);
        break;
    case 8:
        row[x] = BYTE(value);
        break;
    case 16: {
        const DWORD v = ((value >> 19 & 31) << 10) | ((value >> 11 & 31) << 5) | (value >> 3 & 31);
        row[2 * x] = BYTE(v);
        row[2 * x + 1] = BYTE(v >> 8);
        break;
    }
    default:
        for (int k = 0; k < 3; ++k)
            row[(bits / 8) * x + k] = BYTE(value >> (8 * k));
    }
}

// Pixel x of a DIB row, as PutPixel writes it (16 bits: the raw 5-5-5 value).
inline DWORD GetPixel(const BYTE* row, int x, int bits) {
    switch (bits) {
    case 1:
        return row[x / 8] >> (7 - x % 8) & 1;
    case 4:
        return x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | row[2 * x + 1] << 8;
    default:
        return row[(bits / 8) * x] | row[(bits / 8) * x + 1] << 8 | row[(bits / 8) * x + 2] << 16;
    }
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
