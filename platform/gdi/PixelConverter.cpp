// Pixel reads and writes in every DIB format, the lookup table of a
// paletted source and the nearest-colour match.
#include "platform/gdi/PixelConverter.h"

#include <cstring>

namespace {

// Packs 5-5-5 for 16 bits, dropping the low three bits of each channel: (255, 128, 8) becomes 31,
// 16, 1, or 0x7E01. Other depths get 0x00RRGGBB, whose bytes are blue, green, red in little-endian
// memory.
DWORD Encode(int bitCount, BYTE r, BYTE g, BYTE b) {
    if (bitCount == 16)
        return (DWORD(r >> 3) << 10) | (DWORD(g >> 3) << 5) | DWORD(b >> 3);
    return (DWORD(r) << 16) | (DWORD(g) << 8) | b;
}

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 + 7 = 255 and
// 16 becomes 128 + 4 = 132. Expects v to be at most 31.
BYTE Expand5(DWORD v) {
    return BYTE((v << 3) | (v >> 2));
}

// Splits a packed true-colour value into its channels.
void Decode(int bitCount, DWORD raw, BYTE& r, BYTE& g, BYTE& b) {
    if (bitCount == 16) {
        r = Expand5((raw >> 10) & 31);
        g = Expand5((raw >> 5) & 31);
        b = Expand5(raw & 31);
    } else {
        r = BYTE(raw >> 16);
        g = BYTE(raw >> 8);
        b = BYTE(raw);
    }
}

} // namespace

DWORD PixelConverter::Get(const BYTE* row, int x, int bitCount) {
    switch (bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8:
        return row[x];
    case 16:
        return DWORD(row[2 * x]) | (DWORD(row[2 * x + 1]) << 8);
    case 24: {
        const BYTE* p = row + 3 * int64_t(x);
        return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
    }
    default: {
        // The fourth byte is left out, so a raw value carries colour bits only.
        const BYTE* p = row + 4 * int64_t(x);
        return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
    }
    }
}

// Below 8 bits per pixel a byte is shared, so only the bits of pixel x change and its neighbours
// survive, as a clipped edge in the middle of a byte requires. Excess bits of value are masked
// off.
void PixelConverter::Put(BYTE* row, int x, int bitCount, DWORD value) {
    switch (bitCount) {
    case 1: {
        BYTE mask = BYTE(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | mask) : (row[x >> 3] & ~mask);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = BYTE((row[x >> 1] & 0xF0) | (value & 0x0F));
        else
            row[x >> 1] = BYTE((row[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
        break;
    case 8:
        row[x] = BYTE(value);
        break;
    case 16:
        row[2 * x] = BYTE(value);
        row[2 * x + 1] = BYTE(value >> 8);
        break;
    case 24: {
        BYTE* p = row + 3 * int64_t(x);
        p[0] = BYTE(value);
        p[1] = BYTE(value >> 8);
        p[2] = BYTE(value >> 16);
        break;
    }
    default:
        std::memcpy(row + 4 * int64_t(x), &value, 4);
        break;
    }
}

// Must run before any conversion, and again whenever the source colours or the destination change.
// The destination's colour table is kept by pointer, so it has to outlive the conversions.
void PixelConverter::Prepare(int srcBits, const RGBQUAD* srcColors, int srcCount,
                             const Raster& dst) {
    m_srcBits = srcBits;
    m_dstBits = dst.bitCount;
    m_dstColors = dst.colors;
    m_dstCount = dst.Paletted() ? dst.nColors : 0;
    // Cached matches are indices into the previous destination's table and would be wrong for a
    // new one.
    std::memset(m_cacheKey, 0xFF, sizeof m_cacheKey); // no valid key has a top byte
    m_identity = false;
    if (srcBits > 8) {
        m_identity = srcBits == m_dstBits;
        return;
    }
    // Every index the depth can express gets an entry, even those past srcCount, so a pixel value
    // needs no range check during conversion.
    const int entries = 1 << srcBits;
    const bool sameDepth = srcBits == m_dstBits;
    bool identity = sameDepth;
    for (int i = 0; i < entries; ++i) {
        const bool inTable = i < srcCount;
        const RGBQUAD c = inTable ? srcColors[i] : RGBQUAD{0, 0, 0, 0};
        DWORD value;
        if (dst.Paletted()) {
            // Keeps an index whose colour is the same on both sides. Without this, duplicates
            // would collapse: if both tables hold black at 0 and 5, Nearest would turn 5 into 0,
            // and the identity needed for plain copies would be lost.
            const bool keep = sameDepth && i < m_dstCount &&
                              (!inTable || (m_dstColors[i].rgbRed == c.rgbRed &&
                                            m_dstColors[i].rgbGreen == c.rgbGreen &&
                                            m_dstColors[i].rgbBlue == c.rgbBlue));
            value = keep ? DWORD(i) : Nearest(c.rgbRed, c.rgbGreen, c.rgbBlue);
        } else {
            value = Encode(m_dstBits, c.rgbRed, c.rgbGreen, c.rgbBlue);
        }
        m_lut[i] = value;
        identity = identity && value == DWORD(i);
    }
    m_identity = identity;
}

// Smallest squared RGB distance; on a tie the lowest index wins because the comparison is strict.
// An empty table gives 0. The largest distance, 3 * 255 * 255 = 195075, fits a long.
BYTE PixelConverter::Nearest(BYTE r, BYTE g, BYTE b) const {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < m_dstCount; ++i) {
        long dr = long(m_dstColors[i].rgbRed) - r;
        long dg = long(m_dstColors[i].rgbGreen) - g;
        long db = long(m_dstColors[i].rgbBlue) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return BYTE(best);
}

DWORD PixelConverter::MapColor(BYTE r, BYTE g, BYTE b) {
    if (m_dstBits > 8)
        return Encode(m_dstBits, r, g, b);
    const DWORD key = (DWORD(r) << 16) | (DWORD(g) << 8) | b;
    // Folds the upper bits into the slot number. The mask reaches every slot only if kCacheSize is
    // a power of two. Colours sharing a slot replace each other, and comparing the full key
    // prevents a wrong hit.
    const int slot = int((key ^ (key >> 10) ^ (key >> 20)) & (kCacheSize - 1));
    if (m_cacheKey[slot] != key) {
        m_cacheKey[slot] = key;
        m_cacheValue[slot] = Nearest(r, g, b);
    }
    return m_cacheValue[slot];
}

DWORD PixelConverter::Convert(DWORD raw) {
    // Paletted sources were fully resolved in Prepare; only true-colour pixels are decoded and
    // matched one at a time.
    if (m_srcBits <= 8)
        return m_lut[raw & 0xFF];
    if (m_identity)
        return raw;
    BYTE r, g, b;
    Decode(m_srcBits, raw, r, g, b);
    return MapColor(r, g, b);
}

void PixelConverter::ConvertRow(const BYTE* srcRow, int sx, BYTE* dstRow, int dx, int n) {
    if (n <= 0)
        return;
    // Below 8 bits sx and dx may fall inside a byte, even at different bit positions, so an
    // identical format still goes pixel by pixel there.
    if (m_identity && m_srcBits >= 8) {
        const int64_t bytes = m_srcBits / 8;
        std::memmove(dstRow + dx * bytes, srcRow + sx * bytes, size_t(n * bytes));
        return;
    }
    // The common depths avoid a Get, Convert and Put per pixel; the loop at the end gives the same
    // pixels for them and also handles the rest.
    if (m_srcBits == 8 && m_dstBits == 32) {
        const BYTE* s = srcRow + sx;
        BYTE* d = dstRow + 4 * int64_t(dx);
        for (int i = 0; i < n; ++i) {
            std::memcpy(d, &m_lut[s[i]], 4);
            d += 4;
        }
        return;
    }
    if (m_srcBits == 8 && m_dstBits == 8) {
        const BYTE* s = srcRow + sx;
        BYTE* d = dstRow + dx;
        for (int i = 0; i < n; ++i)
            d[i] = BYTE(m_lut[s[i]]);
        return;
    }
    for (int i = 0; i < n; ++i)
        Put(dstRow, dx + i, m_dstBits, Convert(Get(srcRow, sx + i, m_srcBits)));
}

// Entry i of cols is the source column for destination pixel dx + i. Nothing is checked here: the
// caller must pass columns inside the source row, as StretchDIBits does. Columns may repeat or
// skip, so there is no block copy even when the formats agree.
void PixelConverter::ConvertRowMapped(const BYTE* srcRow, const int* cols, BYTE* dstRow, int dx,
                                      int n) {
    if (m_srcBits == 8 && m_dstBits == 32) {
        BYTE* d = dstRow + 4 * int64_t(dx);
        for (int i = 0; i < n; ++i) {
            std::memcpy(d, &m_lut[srcRow[cols[i]]], 4);
            d += 4;
        }
        return;
    }
    for (int i = 0; i < n; ++i)
        Put(dstRow, dx + i, m_dstBits, Convert(Get(srcRow, cols[i], m_srcBits)));
}
