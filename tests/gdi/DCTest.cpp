// Device contexts: surfaces, selection rules, blits and their conversions.
#include "tests/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// 8-bit section: pixel (x, y from top) = (x + 3 * y) & 0xFF; colour i = (i, 255 - i, i / 2).
struct PalettedPicture {
    DibHeader header{7, 5, 8};
    // Members are initialised in declaration order, so header exists by now, and the comma
    // expression runs Fill() before the section is created. Without it CreateDIBSection would read
    // a colour table of zeros.
    Section section{(Fill(), header)};
    void Fill() {
        for (int i = 0; i < 256; ++i)
            header.bmiColors[i] = Quad(BYTE(i), BYTE(255 - i), BYTE(i / 2));
    }
    PalettedPicture() {
        // Seven one-byte pixels are padded to the next multiple of four.
        const int stride = 8;
        // A positive height makes the section bottom-up: the top row, y = 0, is stored last, at
        // offset 32.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                section.bits[(4 - y) * stride + x] = BYTE(x + 3 * y);
    }
    // The surface holds 0x00RRGGBB values, so index 5, colour (5, 250, 2), gives 0x05FA02.
    static DWORD Colour(int index) {
        index &= 0xFF;
        return (DWORD(index) << 16) | (DWORD(255 - index) << 8) | DWORD(index / 2);
    }
};

TEST(SurfaceDC, BlitsPalettedSectionThroughItsColourTableClippedToBoth) {
    PalettedPicture pic;
    std::vector<DWORD> pixels(6 * 4, 0xABCDEF);
    CDC screen;
    ASSERT_TRUE(screen.AttachSurface(pixels.data(), 6, 4));
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 6);
    EXPECT_EQ(screen.GetDeviceCaps(VERTRES), 4);

    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    // The memory context reports the size of the surface it was made from, not that of its own
    // bitmap.
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 6);
    CBitmap* old = mem.SelectObject(CBitmap::FromHandle(pic.section.h));
    ASSERT_NE(old, nullptr);
    // Destination starts at (2, 1), source at (1, 0): 4 x 3 pixels fit the surface.
    ASSERT_TRUE(screen.BitBlt(2, 1, 100, 100, &mem, 1, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The fill value must survive wherever the blit does not reach.
            DWORD expected = 0xABCDEF;
            // Source x is (x - 2) + 1 and source y is y - 1. Pixel (2, 1) therefore shows index 1,
            // and the last one, (5, 3), shows 4 + 3 * 2 = 10.
            if (x >= 2 && y >= 1)
                expected = PalettedPicture::Colour((x - 1) + 3 * (y - 1));
            EXPECT_EQ(pixels[y * 6 + x], expected) << x << "," << y;
        }
    EXPECT_NE(mem.SelectObject(old), nullptr);
}

TEST(SurfaceDC, BlitsEveryDepthIntoTheSameColours) {
    // One 3 x 2 picture (red, green, blue / white, black, grey) in each depth.
    const DWORD expected[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        DibHeader header(3, 2, bits);
        const RGBQUAD table[6] = {Quad(255, 0, 0),     Quad(0, 255, 0), Quad(0, 0, 255),
                                  Quad(255, 255, 255), Quad(0, 0, 0),   Quad(128, 128, 128)};
        // Entries past the sixth stay zero. The 16, 24 and 32-bit pixels carry their own colours.
        std::memcpy(header.bmiColors, table, sizeof table);
        Section section(header);
        ASSERT_NE(section.h, nullptr);
        const int stride = int(DibStride(3, bits));
        for (int i = 0; i < 6; ++i) {
            const int x = i % 3, yTop = i / 3;
            // Rows are stored bottom-up, so the top row of the two is the second in memory.
            BYTE* row = section.bits + (1 - yTop) * stride;
            const RGBQUAD c = table[i];
            switch (bits) {
            case 1: // only black and white exist: use indices 3 (white) and 4 (black)
                break;
            case 4:
                // The left pixel of each pair sits in the high nibble. OR keeps its neighbour,
                // which relies on the bits starting at zero.
                row[x / 2] |= BYTE((x & 1) ? i : i << 4);
                break;
            case 8:
                row[x] = BYTE(i);
                break;
            case 16: {
                WORD v =
                    WORD(((c.rgbRed >> 3) << 10) | ((c.rgbGreen >> 3) << 5) | (c.rgbBlue >> 3));
                std::memcpy(row + 2 * x, &v, 2);
                break;
            }
            default: {
                const int bpp = bits / 8;
                // Bytes run blue, green, red; at 32 bits the fourth byte is left alone.
                row[bpp * x] = c.rgbBlue;
                row[bpp * x + 1] = c.rgbGreen;
                row[bpp * x + 2] = c.rgbRed;
            }
            }
        }
        if (bits == 1) {
            // Colour table of a 1-bit section: entry 0 red, entry 1 green; pattern 1,0,1 / 0,0,1.
            section.bits[4] = 0x80 | 0x20;
            // Rows are four bytes wide here, so offset 4 is the top row and offset 0 the bottom
            // one.
            section.bits[0] = 0x20;
        }
        std::vector<DWORD> pixels(6, 0);
        CDC screen, mem;
        ASSERT_TRUE(screen.AttachSurface(pixels.data(), 3, 2));
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        CBitmap* old = mem.SelectObject(CBitmap::FromHandle(section.h));
        ASSERT_TRUE(screen.BitBlt(0, 0, 3, 2, &mem, 0, 0, SRCCOPY));
        mem.SelectObject(old);
        for (int i = 0; i < 6; ++i) {
            DWORD want = expected[i];
            if (bits == 1)
                want = ((i == 0 || i == 2 || i == 5) ? 0x00FF00 : 0xFF0000);
            // Grey 128 becomes 128 >> 3 = 16 of 31, which widens to about 132, or 0x84. Channels
            // of 0 and 255 come back exactly, so only grey differs.
            if (bits == 16) // five bits per channel, widened again
                want = want == 0x808080 ? 0x848484 : want;
            EXPECT_EQ(pixels[i], want) << "pixel " << i;
        }
    }
}

TEST(MemoryDC, SectionSelectsIntoOneContextAtATime) {
    // Counted before the inner scope, whose end destroys both contexts and the section ahead of
    // the final comparison.
    long before = GdiObjectCount();
    {
        DibHeader header(4, 4, 8);
        Section section(header);
        CDC a, b;
        ASSERT_TRUE(a.CreateCompatibleDC(NULL));
        ASSERT_TRUE(b.CreateCompatibleDC(NULL));
        CBitmap* bmp = CBitmap::FromHandle(section.h);
        CBitmap* oldA = a.SelectObject(bmp);
        ASSERT_NE(oldA, nullptr);
        // The refused selection must leave b usable, since the same call has to succeed once a
        // gives the section up.
        EXPECT_EQ(b.SelectObject(bmp), nullptr);
        EXPECT_EQ(a.SelectObject(oldA), bmp);
        CBitmap* oldB = b.SelectObject(bmp);
        EXPECT_NE(oldB, nullptr);
        // A context deleted with the section still selected lets the section go.
        b.DeleteDC();
        // This would return null if b still held the section.
        EXPECT_NE(a.SelectObject(bmp), nullptr);
        a.SelectObject(oldA);
    }
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(MemoryDC, ScreenWidthIsAPlatformSetting) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 1024);
    // The context already exists when the size changes, so its capabilities must be looked up at
    // each call, not kept from creation.
    GdiSetScreenSize(1920, 1080);
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(mem.GetDeviceCaps(VERTRES), 1080);
    // The size outlives this test, so the initial one is put back for those that follow. The
    // EXPECT checks above do not return early, so this line runs even when they fail.
    GdiSetScreenSize(1024, 768);
}

TEST(SurfaceDC, PaletteSelectionIsHarmless) {
    LOGPALETTE lp = {0x300, 1, {{1, 2, 3, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&lp));
    std::vector<DWORD> pixels(4, 7);
    CDC screen;
    ASSERT_TRUE(screen.AttachSurface(pixels.data(), 2, 2));
    CPalette* old = screen.SelectPalette(&palette, FALSE);
    ASSERT_NE(old, nullptr);
    // Zero means that no palette entries were remapped.
    EXPECT_EQ(screen.RealizePalette(), 0u);
    // Getting &palette back proves it was really selected, and frees it from the context before
    // either is destroyed.
    EXPECT_EQ(screen.SelectPalette(old, FALSE), &palette);
    EXPECT_EQ(pixels, std::vector<DWORD>(4, 7));
}

} // namespace
