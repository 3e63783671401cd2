/*
 * Converts between DIB rows, which run bottom-up and are padded, and the top-down unpadded
 * pictures the tools work on. ReadBmpFile lets the picture object load the file and passes the
 * result to PictureFromDib; when that load is refused, ReadBmpVariant fills the same SourcePicture
 * instead. In the other direction BmpFileImage lays out a complete 8-bit BMP in memory, field by
 * field. Stride serves both directions, so reading and writing agree on the row padding.
 */
#include "tools/DibPicture.h"

#include "tools/BmpVariants.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Low byte first on any host: 0x4D42 becomes 42 4D. The casts drop the higher bits, so Put32 can
// pass its halves on directly.
void Put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rounds the bits of a row up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31)
// / 32 = 4 words, 16 bytes. Widening the width first keeps the product from being computed in int.
size_t Stride(int width, int bitCount) {
    return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

} // namespace

bool PictureFromDib(CNewDib& dib, SourcePicture* pPicture, std::string* pError) {
    const BITMAPINFO* bmi = dib.GetBitmapInfo();
    const BYTE* bits = static_cast<const BYTE*>(dib.GetBits());
    if (bmi == nullptr || bits == nullptr) {
        *pError = "no picture";
        return false;
    }
    const int w = dib.m_nWidth, h = dib.m_nHeight, bpp = dib.m_nBitCount;
    const size_t stride = Stride(w, bpp);
    if (bpp <= 8) {
        IndexedPicture& pic = pPicture->palettized;
        pic.width = w;
        pic.height = h;
        const int n = CNewDib::GetColorCount(bpp, bmi->bmiHeader.biClrUsed);
        pic.palette.clear();
        for (int i = 0; i < n && i < 256; ++i)
            pic.palette.push_back(
                {bmi->bmiColors[i].rgbRed, bmi->bmiColors[i].rgbGreen, bmi->bmiColors[i].rgbBlue});
        pic.pixels.resize(static_cast<size_t>(w) * h);
        // Starting at -1 means a picture without pixels asks for no extra palette entries below.
        int highest = -1;
        for (int y = 0; y < h; ++y) {
            // The last stored row is the top one: with h = 3, y = 0 reads stored row 2.
            const BYTE* row = bits + stride * (h - 1 - y);
            uint8_t* out = pic.pixels.data() + static_cast<size_t>(w) * y;
            for (int x = 0; x < w; ++x) {
                const int bit = x * bpp;
                // The leftmost pixel sits in the high bits of its byte. At 4 bits, x = 2 gives bit
                // 8, so byte 1 shifted by 4; x = 3 gives bit 12, so byte 1 shifted by 0. At 8 bits
                // the shift is always 0.
                out[x] =
                    static_cast<uint8_t>((row[bit / 8] >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1));
                if (out[x] > highest)
                    highest = out[x];
            }
        }
        // With 2 entries and a highest index of 5, four black entries are added, so that each
        // pixel has an entry and ToRgba can look it up unchecked.
        while (static_cast<int>(pic.palette.size()) <= highest)
            pic.palette.push_back({0, 0, 0});
        // Still empty only when there were neither colours nor pixels; IndexedPicture promises at
        // least one entry.
        if (pic.palette.empty())
            pic.palette.push_back({0, 0, 0});
        pPicture->indexed = true;
        return true;
    }
    RgbaPicture& pic = pPicture->trueColor;
    pic.width = w;
    pic.height = h;
    pic.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + stride * (h - 1 - y);
        uint8_t* out = pic.rgba.data() + static_cast<size_t>(w) * 4 * y;
        for (int x = 0; x < w; ++x, out += 4) {
            if (bpp == 16) {
                const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                // Repeating the top three bits below the five spreads 0..31 over the full 0..255:
                // 31 becomes 255, 16 becomes 132. A plain shift would make white stop at 248.
                out[0] = static_cast<uint8_t>(r << 3 | r >> 2);
                out[1] = static_cast<uint8_t>(g << 3 | g >> 2);
                out[2] = static_cast<uint8_t>(b << 3 | b >> 2);
            } else {
                // Stored as blue, green, red. At 32 bits the step is 4 and the fourth byte is
                // passed over, as alpha is set to 255 below.
                const BYTE* p = row + static_cast<size_t>(x) * (bpp / 8);
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            }
            out[3] = 255;
        }
    }
    pPicture->indexed = false;
    return true;
}

bool ReadBmpFile(const std::string& path, SourcePicture* pPicture, std::string* pError) {
    CNewDib dib;
    if (dib.LoadBMP(path.c_str(), DIB_RGB_COLORS))
        return PictureFromDib(dib, pPicture, pError);
    // Forms other programs write (top-down, colour masks, OS/2 headers).
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields no bytes here and goes on as an empty vector, without a
    // message of its own.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    std::string why;
    if (ReadBmpVariant(bytes, pPicture, &why))
        return true;
    *pError = "not a BMP picture brino-make can read" + (why.empty() ? "" : ": " + why);
    return false;
}

// The pixels must hold width x height bytes, as the row copy takes its lengths from the two sides
// and not from the vector.
std::vector<uint8_t> BmpFileImage(const IndexedPicture& picture) {
    const uint32_t colors = static_cast<uint32_t>(picture.palette.size());
    const size_t stride = Stride(picture.width, 8);
    const uint32_t imageSize = static_cast<uint32_t>(stride * picture.height);
    // The two headers and four bytes per colour: a palette of 2 puts the first row at 62.
    const uint32_t offBits = 14 + 40 + 4 * colors;
    std::vector<uint8_t> out;
    out.reserve(offBits + imageSize);
    // BITMAPFILEHEADER
    Put16(out, 0x4D42); // "BM"
    Put32(out, offBits + imageSize);
    Put32(out, 0);
    Put32(out, offBits);
    // BITMAPINFOHEADER
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(picture.width));
    Put32(out, static_cast<uint32_t>(picture.height));
    Put16(out, 1); // planes
    Put16(out, 8); // bits per pixel
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    // Zero would mean a full table of 256 at this depth, so a shorter palette has to state its
    // size.
    Put32(out, colors);
    Put32(out, 0);
    for (const PaletteColor& c : picture.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    const size_t rowsStart = out.size();
    // The zero fill supplies the padding, since the copy below writes only the width bytes of each
    // row.
    out.resize(rowsStart + imageSize, 0);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(out.data() + rowsStart + stride * (picture.height - 1 - y),
                    picture.pixels.data() + static_cast<size_t>(picture.width) * y,
                    static_cast<size_t>(picture.width));
    return out;
}

RgbaPicture ToRgba(const SourcePicture& picture) {
    if (!picture.indexed)
        return picture.trueColor;
    const IndexedPicture& in = picture.palettized;
    RgbaPicture out;
    out.width = in.width;
    out.height = in.height;
    out.rgba.resize(in.pixels.size() * 4);
    for (size_t i = 0; i < in.pixels.size(); ++i) {
        // Each index must lie inside the palette. PictureFromDib ensures this by lengthening the
        // palette, ReadPngFile by refusing the picture.
        const PaletteColor& c = in.palette[in.pixels[i]];
        out.rgba[4 * i] = c.r;
        out.rgba[4 * i + 1] = c.g;
        out.rgba[4 * i + 2] = c.b;
        out.rgba[4 * i + 3] = 255;
    }
    return out;
}
