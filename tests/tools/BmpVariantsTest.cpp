// The BMP forms beyond the launcher's loader: each read to the pixels it
// holds, and each refused form named; cut files fail without reading past
// their end.
#include "tools/BmpVariants.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<uint8_t>;

// n bytes of v, little-endian; bytes past its fourth are zero.
void Put(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(i < 4 ? static_cast<uint8_t>(v >> (8 * i)) : 0);
}

// A BMP file: file header, `info` (the header after the file header, masks
// and palette included) and the rows as stored.
Bytes Bmp(const Bytes& info, const Bytes& rows) {
    Bytes b = {'B', 'M'};
    Put(b, uint32_t(14 + info.size() + rows.size()), 4);
    Put(b, 0, 4);
    Put(b, uint32_t(14 + info.size()), 4);
    b.insert(b.end(), info.begin(), info.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

Bytes InfoHeader(int32_t w, int32_t h, int bits, uint32_t compression, uint32_t colors = 0) {
    Bytes i;
    Put(i, 40, 4);
    Put(i, uint32_t(w), 4);
    Put(i, uint32_t(h), 4);
    Put(i, 1, 2);
    Put(i, uint32_t(bits), 2);
    Put(i, compression, 4);
    Put(i, 0, 4 * 3);
    Put(i, colors, 4);
    Put(i, 0, 4);
    return i;
}

const uint8_t* Rgba(const SourcePicture& p, int x, int y) {
    return &p.trueColor.rgba[(size_t(y) * p.trueColor.width + x) * 4];
}

} // namespace

TEST(BmpVariants, TopDownPaletteRowsComeOutTopFirst) {
    Bytes info = InfoHeader(3, -2, 8, 0, 2);
    Put(info, 0x000000FF, 4); // index 0: blue (B, G, R, 0)
    Put(info, 0x0000FF00, 4); // index 1: green
    const Bytes rows = {0, 1, 1, 0, /* row 2 */ 1, 0, 0, 0};
    SourcePicture p;
    std::string error;
    ASSERT_TRUE(ReadBmpVariant(Bmp(info, rows), &p, &error)) << error;
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 1, 1, 0, 0}), p.palettized.pixels);
    EXPECT_EQ((PaletteColor{0, 0, 255}), p.palettized.palette[0]);
    EXPECT_EQ((PaletteColor{0, 255, 0}), p.palettized.palette[1]);
    EXPECT_EQ("a top-down BMP (negative height)", BmpRefusalReason(Bmp(info, rows)));
}

TEST(BmpVariants, ColourMasksAreReadAtTheirWidth) {
    // 32 bits, BITFIELDS after the 40-byte header, red in the low byte.
    Bytes info = InfoHeader(2, 1, 32, 3);
    Put(info, 0x000000FF, 4);
    Put(info, 0x0000FF00, 4);
    Put(info, 0x00FF0000, 4);
    Bytes rows;
    Put(rows, 0x00302010, 4); // r 0x10, g 0x20, b 0x30
    Put(rows, 0x000000FF, 4);
    SourcePicture p;
    std::string error;
    ASSERT_TRUE(ReadBmpVariant(Bmp(info, rows), &p, &error)) << error;
    ASSERT_FALSE(p.indexed);
    EXPECT_EQ(0, std::memcmp(Rgba(p, 0, 0), "\x10\x20\x30\xFF", 4));
    EXPECT_EQ(0, std::memcmp(Rgba(p, 1, 0), "\xFF\x00\x00\xFF", 4));
    EXPECT_EQ("a 32-bit BMP with BITFIELDS colour masks", BmpRefusalReason(Bmp(info, rows)));

    // 16 bits, 5-6-5: full green is 63 of 63.
    Bytes info16 = InfoHeader(1, 1, 16, 3);
    Put(info16, 0xF800, 4);
    Put(info16, 0x07E0, 4);
    Put(info16, 0x001F, 4);
    Bytes rows16;
    Put(rows16, 0x07E0, 2);
    Put(rows16, 0, 2); // padding
    ASSERT_TRUE(ReadBmpVariant(Bmp(info16, rows16), &p, &error)) << error;
    EXPECT_EQ(0, std::memcmp(Rgba(p, 0, 0), "\x00\xFF\x00\xFF", 4));
}

TEST(BmpVariants, Os2HeadersHaveThreeBytePaletteEntries) {
    Bytes info;
    Put(info, 12, 4);
    Put(info, 4, 2); // width
    Put(info, 1, 2); // height
    Put(info, 1, 2); // planes
    Put(info, 1, 2); // bits
    info.insert(info.end(), {0, 0, 0, /* white */ 255, 255, 255});
    const Bytes rows = {0x50, 0, 0, 0}; // 0101 then padding
    SourcePicture p;
    std::string error;
    ASSERT_TRUE(ReadBmpVariant(Bmp(info, rows), &p, &error)) << error;
    ASSERT_TRUE(p.indexed);
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 1}), p.palettized.pixels);
    EXPECT_EQ((PaletteColor{255, 255, 255}), p.palettized.palette[1]);
    EXPECT_EQ("an OS/2 BMP (12-byte header)", BmpRefusalReason(Bmp(info, rows)));
}

TEST(BmpVariants, WhatCannotBeReadIsNamedAndCutFilesFail) {
    const Bytes good = Bmp(InfoHeader(2, 2, 24, 0), Bytes(16, 0x80));
    Bytes cut(good.begin(), good.end() - 5);
    Bytes jpeg = Bmp(InfoHeader(2, 2, 24, 4), Bytes(16, 0));
    Bytes bits7 = Bmp(InfoHeader(2, 2, 7, 0), Bytes(16, 0));
    const struct {
        const Bytes* file;
        const char* reason;
    } cases[] = {
        {&jpeg, "a BMP holding a JPEG picture"},
        {&bits7, "7 bits per pixel"},
        {&cut, "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        SourcePicture p;
        std::string error;
        EXPECT_FALSE(ReadBmpVariant(*c.file, &p, &error));
        EXPECT_EQ(0u, error.rfind(c.reason, 0)) << error;
    }
    EXPECT_EQ("", BmpRefusalReason(good));
    EXPECT_EQ("not a BMP file", BmpRefusalReason(Bytes{'G', 'I', 'F'}));
    for (size_t n = 0; n < good.size(); ++n) { // no length reads past the end
        SourcePicture p;
        std::string error;
        EXPECT_FALSE(ReadBmpVariant(Bytes(good.begin(), good.begin() + n), &p, &error)) << n;
    }
}
