// BMP forms beyond the launcher's loader: the reasons it refuses them, and
// a bounded reader for the common ones.

#include "tools/BmpVariants.h"

#include <algorithm>

namespace {

// Says in words why a BMP is refused, and decodes uncompressed and colour-mask BMPs into a
// palettized or an RGBA picture. Both entry points first have ReadHeader turn the two header
// families into one BmpHeader, using little-endian reads that give 0 past the end of the file.
// ReadBmpVariant checks compression, depth, planes, sides and file length before it allocates or
// writes to the picture, and takes most of its error texts from BmpRefusalReason. Depths up to 8
// bits keep their indices and palette; deeper ones are expanded pixel by pixel, through Channel
// unless they have 24 bits.
const int kMaxSide = 16384;
const uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

uint32_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return at + 2 <= b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 : 0;
}

// All four bytes must be present, or the result is 0 and not a partial value. The bytes 28 00 00
// 00 give 40.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size() ? Le16(b, at) | Le16(b, at + 2) << 16 : 0;
}

struct BmpHeader {
    uint32_t headerSize = 0;
    // Signed, since a negative height marks rows stored from the top down. With 64 bits even the
    // lowest 32-bit height, -2147483648, can be negated.
    int64_t width = 0, height = 0;
    uint32_t planes = 0, bitCount = 0, compression = kRgb, colorsUsed = 0;
    // The palette's offset from the start of the file, and the bytes per colour: 4, or 3 after a
    // 12-byte header.
    size_t paletteAt = 0, paletteEntry = 4;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

// The headers, or false when there are none to read.
bool ReadHeader(const std::vector<uint8_t>& f, BmpHeader* h) {
    // 14 bytes of file header and 12 of the smallest picture header, so the size field at 14 can
    // be read.
    if (f.size() < 14 + 12 || f[0] != 'B' || f[1] != 'M')
        return false;
    h->headerSize = Le32(f, 14);
    // This form has 16-bit sizes and no compression or colour count, so those fields keep their
    // defaults: uncompressed, with a full palette.
    if (h->headerSize == 12) {
        h->width = Le16(f, 18);
        h->height = static_cast<int16_t>(Le16(f, 20));
        h->planes = Le16(f, 22);
        h->bitCount = Le16(f, 24);
        h->paletteEntry = 3;
        h->paletteAt = 14 + 12;
        return true;
    }
    // Added in 64 bits: a header size of 0xFFFFFFF8 plus 14 would wrap to 6 in 32 bits and pass.
    if (h->headerSize < 40 || 14 + uint64_t(h->headerSize) > f.size())
        return false;
    h->width = static_cast<int32_t>(Le32(f, 18));
    h->height = static_cast<int32_t>(Le32(f, 22));
    h->planes = Le16(f, 26);
    h->bitCount = Le16(f, 28);
    h->compression = Le32(f, 30);
    h->colorsUsed = Le32(f, 46);
    h->paletteAt = 14 + h->headerSize;
    if (h->compression == kBitfields || h->compression == kAlphaBitfields) {
        // In the longer headers the masks are part of them; after the
        // 40-byte one they follow it.
        const int n = h->compression == kAlphaBitfields ? 4 : 3;
        const size_t at = 14 + 40;
        for (int i = 0; i < n; ++i)
            h->masks[i] = Le32(f, at + 4 * i);
        // The palette moves past the masks: three of them put it at 54 + 12 = 66.
        if (h->headerSize == 40)
            h->paletteAt += 4 * n;
    }
    // Headers of 56 bytes or more have an alpha mask at 66 that the three-mask loop did not reach.
    // With kAlphaBitfields the loop has already read it from there.
    if (h->headerSize >= 56 && h->compression == kBitfields)
        h->masks[3] = Le32(f, 14 + 52);
    return true;
}

// One channel of a pixel under its mask, scaled to 0..255.
uint8_t Channel(uint32_t v, uint32_t mask) {
    // Without this the search below would find no set bit and shift past the width of the mask.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const uint32_t max = mask >> shift;
    // Under mask 0x7C00 the shift is 10 and the maximum 31, so a channel value of 16 becomes 16 *
    // 255 / 31 = 131. The 64-bit product leaves room for masks of up to 32 bits.
    return static_cast<uint8_t>(((v & mask) >> shift) * 255ull / max);
}

} // namespace

// Returns the first reason that applies, or an empty string when none does. The order matters, as
// later tests rely on earlier ones having returned.
std::string BmpRefusalReason(const std::vector<uint8_t>& f) {
    BmpHeader h;
    if (f.size() < 2 || f[0] != 'B' || f[1] != 'M')
        return "not a BMP file";
    if (!ReadHeader(f, &h))
        return "its header is cut short or of an unknown size";
    if (h.headerSize == 12)
        return "an OS/2 BMP (12-byte header)";
    if (h.height < 0)
        return "a top-down BMP (negative height)";
    if (h.compression == kBitfields || h.compression == kAlphaBitfields)
        return "a " + std::to_string(h.bitCount) + "-bit BMP with BITFIELDS colour masks";
    if (h.compression == 4 || h.compression == 5)
        return std::string("a BMP holding a ") + (h.compression == 4 ? "JPEG" : "PNG") + " picture";
    // Values 3 to 6 have been answered above, so this is reached with 7 or more.
    if (h.compression > kRle4)
        return "compression " + std::to_string(h.compression);
    if ((h.compression == kRle8 && h.bitCount != 8) || (h.compression == kRle4 && h.bitCount != 4))
        return "RLE compression at " + std::to_string(h.bitCount) + " bits per pixel";
    const uint32_t bits = h.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::to_string(bits) + " bits per pixel";
    if (h.planes != 1)
        return std::to_string(h.planes) + " planes";
    if (h.width <= 0 || h.height == 0)
        return "a size of " + std::to_string(h.width) + "x" + std::to_string(h.height);
    // Only a declared size larger than the file counts as cut short; a smaller one, 0 included,
    // passes.
    const uint32_t declared = Le32(f, 2);
    if (declared > f.size())
        return "cut short: it declares " + std::to_string(declared) + " bytes and holds " +
               std::to_string(f.size());
    return std::string();
}

// On success p->indexed tells which of the two pictures was filled. On failure *pError holds the
// reason and *p is unchanged, because every check comes before the first write to it.
bool ReadBmpVariant(const std::vector<uint8_t>& f, SourcePicture* p, std::string* pError) {
    BmpHeader h;
    if (!ReadHeader(f, &h)) {
        *pError = BmpRefusalReason(f);
        return false;
    }
    const uint32_t bits = h.bitCount;
    const bool bMasks = h.compression == kBitfields || h.compression == kAlphaBitfields;
    if (!(h.compression == kRgb || (bMasks && (bits == 16 || bits == 32)))) {
        *pError = BmpRefusalReason(f);
        // RLE at its proper depth can have no refusal reason, yet it is not decoded here. RLE8
        // then reports "compression 1".
        if (pError->empty())
            *pError = "compression " + std::to_string(h.compression);
        return false;
    }
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) ||
        h.planes != 1) {
        *pError = BmpRefusalReason(f);
        return false;
    }
    const int64_t w = h.width;
    const int64_t rows = h.height < 0 ? -h.height : h.height;
    // The limit also bounds the memory: 16384 x 16384 pixels of 4 bytes are 1 GiB, which a 32-bit
    // size can still express.
    if (w < 1 || rows < 1 || w > kMaxSide || rows > kMaxSide) {
        *pError = "a size of " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                  " (each side 1 to " + std::to_string(kMaxSide) + ")";
        return false;
    }
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, and 271 / 32 *
    // 4 gives 32 bytes.
    const uint64_t stride = (uint64_t(w) * bits + 31) / 32 * 4;
    const uint64_t pixelsAt = Le32(f, 10);
    // The row pointers below are not checked again, so all the pixel data must be present here.
    if (pixelsAt + stride * rows > f.size()) {
        *pError = "cut short: its pixels need " + std::to_string(pixelsAt + stride * rows) +
                  " bytes and it holds " + std::to_string(f.size());
        return false;
    }
    auto row = [&](int64_t y) { // y counted from the top
        // Bottom-up files store the last row first: with 3 rows, row 0 from the top is stored row
        // 2.
        const int64_t stored = h.height < 0 ? y : rows - 1 - y;
        return &f[pixelsAt + stride * uint64_t(stored)];
    };

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A count of 0 means a full table, and a larger count is cut to what the depth can index:
        // 300 colours at 4 bits become 16.
        const uint32_t count = h.colorsUsed != 0 ? std::min(h.colorsUsed, most) : most;
        IndexedPicture& out = p->palettized;
        out = IndexedPicture();
        out.width = int(w);
        out.height = int(rows);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = h.paletteAt + h.paletteEntry * i;
            // The table ends early where the pixels or the end of the file begin, so pixel bytes
            // are not read as colours.
            if (at + 3 > pixelsAt || at + 3 > f.size())
                break;
            out.palette.push_back(PaletteColor{f[at + 2], f[at + 1], f[at]});
        }
        out.pixels.resize(size_t(w) * rows);
        uint8_t highest = 0;
        for (int64_t y = 0; y < rows; ++y) {
            const uint8_t* src = row(y);
            for (int64_t x = 0; x < w; ++x) {
                const uint64_t bit = uint64_t(x) * bits;
                // The leftmost pixel is in the highest bits. At 4 bits, x = 3 starts at bit 12, so
                // byte 1 is shifted by 0 and its low half is taken.
                const uint8_t v =
                    static_cast<uint8_t>((src[bit / 8] >> (8 - bits - bit % 8)) & (most - 1));
                out.pixels[size_t(y) * w + x] = v;
                highest = std::max(highest, v);
            }
        }
        // Afterwards every index in the picture has a colour: with 2 colours and a highest index
        // of 5, four black ones are added.
        while (out.palette.size() <= highest) // past the table: black, as shown
            out.palette.push_back(PaletteColor{0, 0, 0});
        p->indexed = true;
        return true;
    }

    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Uncompressed pixels have fixed layouts, five bits per channel at 16 bits. At 24 bits the
    // masks stay 0, since those pixels are copied by byte. The alpha mask is 0 in all of them,
    // which makes the picture opaque.
    if (!bMasks) {
        if (bits == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else if (bits == 32) {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    RgbaPicture& out = p->trueColor;
    out = RgbaPicture();
    out.width = int(w);
    out.height = int(rows);
    out.rgba.resize(size_t(w) * rows * 4);
    bool bAnyAlpha = false;
    for (int64_t y = 0; y < rows; ++y) {
        const uint8_t* src = row(y);
        for (int64_t x = 0; x < w; ++x) {
            uint8_t* px = &out.rgba[(size_t(y) * w + x) * 4];
            if (bits == 24) {
                px[0] = src[x * 3 + 2];
                px[1] = src[x * 3 + 1];
                px[2] = src[x * 3];
                px[3] = 255;
                continue;
            }
            const uint32_t v = bits == 16 ? uint32_t(src[x * 2]) | uint32_t(src[x * 2 + 1]) << 8
                                          : uint32_t(src[x * 4]) | uint32_t(src[x * 4 + 1]) << 8 |
                                                uint32_t(src[x * 4 + 2]) << 16 |
                                                uint32_t(src[x * 4 + 3]) << 24;
            for (int c = 0; c < 3; ++c)
                px[c] = Channel(v, masks[c]);
            px[3] = masks[3] != 0 ? Channel(v, masks[3]) : 255;
            bAnyAlpha = bAnyAlpha || (masks[3] != 0 && px[3] != 0);
        }
    }
    // A single pixel with nonzero alpha is enough to keep the alpha values as stored.
    if (masks[3] != 0 && !bAnyAlpha) // alpha written as all zero: opaque
        for (size_t i = 3; i < out.rgba.size(); i += 4)
            out.rgba[i] = 255;
    p->indexed = false;
    return true;
}
