// The picture object itself: colour count, Create, Destroy and the colour
// table with its palette.
#include "tests/image/ImageTestSupport.h"

#include "platform/FaultInjection.h"

#include <gtest/gtest.h>

namespace {

// Checks that a picture's colours stay consistent across the places that hold them: the header's
// table, the palette built from it and the GDI section's own table. Tests create a picture, change
// or destroy it, then compare these copies, mostly through this helper, which takes the header as
// the reference. Failure paths are reached by arming a counted fault just before Create, with
// resource counts taken beforehand to show that nothing leaked. Palettes follow a different
// lifetime from the other parts: they outlive Destroy and a later Create at a higher depth.
void ExpectPaletteMirrorsHeader(CNewDib& dib, int n) {
    std::vector<PALETTEENTRY> pal = PaletteEntries(dib.GetPalette());
    // The loop indexes pal up to n, so a short palette must stop here. The assertion returns from
    // this helper only; the calling test goes on.
    ASSERT_EQ(int(pal.size()), n);
    for (int i = 0; i < n; ++i) {
        const RGBQUAD& c = dib.GetBitmapInfo()->bmiColors[i];
        EXPECT_EQ(pal[i].peRed, c.rgbRed) << i;
        EXPECT_EQ(pal[i].peGreen, c.rgbGreen) << i;
        EXPECT_EQ(pal[i].peBlue, c.rgbBlue) << i;
        EXPECT_EQ(pal[i].peFlags, 0) << i;
    }
}

TEST(NewdibColorCount, FollowsClrUsedThenBitCount) {
    struct Case {
        int bits;
        // A nonzero used count wins at any depth, so 24 bits with 5 used gives 5. With zero, up to
        // 8 bits gives 2 to the power of bits, and deeper pictures have no table.
        DWORD used;
        int expected;
    } cases[] = {{1, 0, 2},  {4, 0, 16}, {8, 0, 256},   {16, 0, 0},
                 {24, 0, 0}, {32, 0, 0}, {8, 100, 100}, {24, 5, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(CNewDib::GetColorCount(c.bits, c.used), c.expected) << c.bits << "/" << c.used;
}

TEST(NewdibCreate, EightBitsGetsTheDefaultRampAndAMatchingPalette) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(5, 3, 1, 8, DIB_RGB_COLORS));
    const BITMAPINFOHEADER& h = dib.GetBitmapInfo()->bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 8);
    EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(h.biClrImportant, 0u);
    // The ramp packs an index as three bits red, three green, two blue. 0xB6 is 101 101 10: 5 *
    // 255 / 7 gives 182 for red and green, 2 * 85 gives 170 for blue.
    const RGBQUAD* t = dib.GetBitmapInfo()->bmiColors;
    EXPECT_TRUE(SameQuad(t[0], Quad(0, 0, 0)));
    EXPECT_TRUE(SameQuad(t[1], Quad(0, 0, 85)));
    EXPECT_TRUE(SameQuad(t[4], Quad(0, 36, 0)));
    EXPECT_TRUE(SameQuad(t[32], Quad(36, 0, 0)));
    EXPECT_TRUE(SameQuad(t[255], Quad(255, 255, 255)));
    EXPECT_TRUE(SameQuad(t[0xB6], Quad(182, 182, 170))); // red 5, green 5, blue 2
    ExpectPaletteMirrorsHeader(dib, 256);
    // Read back through a device context, because the GDI keeps its own copy that could differ
    // from the header's.
    std::vector<RGBQUAD> section = SectionColors(dib);
    ASSERT_EQ(section.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(SameQuad(section[i], t[i])) << i;
    EXPECT_NE(dib.GetBits(), nullptr);
    EXPECT_NE(dib.GetHBitmap(), nullptr);
}

TEST(NewdibCreate, FourBitsUsesTheFirstSixteenRampEntries) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(3, 3, 1, 4, DIB_RGB_COLORS));
    // Red needs index 32 or more, so it stays 0 here. Index 6 is green step 1 and blue step 2: (0,
    // 36, 170).
    const BYTE greens[4] = {0, 36, 72, 109};
    const BYTE blues[4] = {0, 85, 170, 255};
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(
            SameQuad(dib.GetBitmapInfo()->bmiColors[i], Quad(0, greens[i / 4], blues[i % 4])))
            << i;
    ExpectPaletteMirrorsHeader(dib, 16);
}

TEST(NewdibCreate, AboveEightBitsHasNoTableAndKeepsTheFormerPalette) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 1, 8, DIB_RGB_COLORS));
    // The pointer itself is compared later, so a rebuilt palette with equal colours would not
    // pass.
    CPalette* former = dib.GetPalette();
    ASSERT_NE(former, nullptr);
    for (int bits : {16, 24, 32}) {
        ASSERT_TRUE(dib.Create(4, 4, 1, bits, DIB_RGB_COLORS));
        EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biClrUsed, 0u);
        EXPECT_EQ(dib.GetPalette(), former);
    }
}

TEST(NewdibCreate, RefusesSizesOutsideTheModelWithoutAllocating) {
    // 65544 is 65536 + 8 and would pass for 8 bits if cut to a WORD before the check. The last
    // size is 2^34 bytes, which becomes 0 in 32-bit arithmetic.
    struct Case {
        int w, h, planes, bits;
    } cases[] = {{0, 5, 1, 8}, {5, 0, 1, 8},     {-3, 5, 1, 8}, {5, -3, 1, 8},        {5, 5, 2, 8},
                 {5, 5, 1, 2}, {5, 5, 1, 65544}, {5, 5, 1, 0},  {65536, 65536, 1, 32} /* 16 GiB */};
    ResourceCounts before;
    for (const Case& c : cases) {
        CNewDib dib;
        EXPECT_FALSE(dib.Create(c.w, c.h, c.planes, c.bits, DIB_RGB_COLORS)) << c.w << "x" << c.h;
        EXPECT_EQ(dib.GetBitmapInfo(), nullptr);
        EXPECT_EQ(dib.GetHBitmap(), nullptr);
    }
    EXPECT_TRUE(ResourceCounts() == before);
}

TEST(NewdibCreate, FailedSectionKeepsTheHeaderUntilDestroyOrDelete) {
    // The inner scope makes the destructor run before the counts are compared; until then the
    // header block is still held.
    ResourceCounts before;
    {
        CNewDib dib;
        fault::FailNth(2); // 1: the memory context, 2: the section
        EXPECT_FALSE(dib.Create(8, 8, 1, 8, DIB_RGB_COLORS));
        ASSERT_TRUE(fault::Triggered());
        EXPECT_NE(dib.GetBitmapInfo(), nullptr);
        EXPECT_EQ(dib.GetHBitmap(), nullptr);
        EXPECT_EQ(dib.GetBits(), nullptr);
        EXPECT_EQ(dib.GetPalette(), nullptr);
    } // the destructor releases the header block
    EXPECT_TRUE(ResourceCounts() == before);

    CNewDib dib;
    fault::FailNth(1);
    EXPECT_FALSE(dib.Create(8, 8, 1, 8, DIB_RGB_COLORS)); // no context: nothing allocated
    EXPECT_EQ(dib.GetBitmapInfo(), nullptr);
}

TEST(NewdibDestroy, ZeroesSizesAndKeepsThePalette) {
    CNewDib dib;
    EXPECT_TRUE(dib.Destroy()); // empty object
    ASSERT_TRUE(dib.Create(7, 2, 1, 8, DIB_RGB_COLORS));
    CPalette* palette = dib.GetPalette();
    EXPECT_TRUE(dib.Destroy());
    EXPECT_EQ(dib.m_nWidth, 0);
    EXPECT_EQ(dib.m_nHeight, 0);
    EXPECT_EQ(dib.m_nPlanes, 0);
    EXPECT_EQ(dib.m_nBitCount, 0);
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_EQ(dib.GetHBitmap(), nullptr);
    EXPECT_EQ(dib.GetBitmapInfo(), nullptr);
    EXPECT_EQ(dib.GetPalette(), palette);
}

TEST(NewdibSetColorTable, NullColoursTakeTheRampAtTheirAbsoluteEntries) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 1, 8, DIB_RGB_COLORS));
    // Grey entries differ from the ramp at 10 to 14, so the loop can tell which entries the NULL
    // call replaced. Entry 10 must become ramp colour 10, (0, 72, 170), not the ramp's first
    // colour.
    std::vector<RGBQUAD> grey(256);
    for (int i = 0; i < 256; ++i)
        grey[i] = Quad(BYTE(i), BYTE(i), BYTE(i));
    ASSERT_TRUE(dib.SetColorTable(0, 256, grey.data()));
    ASSERT_TRUE(dib.SetColorTable(10, 5, NULL));
    const RGBQUAD* t = dib.GetBitmapInfo()->bmiColors;
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD want = (i >= 10 && i < 15) ? CNewDib::DefaultRampEntry(i) : grey[i];
        EXPECT_TRUE(SameQuad(t[i], want)) << i;
    }
    ExpectPaletteMirrorsHeader(dib, 256);
    std::vector<RGBQUAD> section = SectionColors(dib);
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(SameQuad(section[i], t[i])) << i;
}

TEST(NewdibSetColorTable, NothingToSetAboveEightBits) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 1, 24, DIB_RGB_COLORS));
    RGBQUAD red = Quad(255, 0, 0);
    // Having no table counts as success, both for a deep picture and for one never created.
    EXPECT_TRUE(dib.SetColorTable(0, 1, &red));
    EXPECT_EQ(dib.GetPalette(), nullptr);
    CNewDib empty;
    EXPECT_TRUE(empty.SetColorTable(0, 1, &red));
}

TEST(NewdibSetColorTable, CallsOutsideTheTableChangeNothing) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 1, 4, DIB_RGB_COLORS));
    // More colours than any count below, so a call is refused for its range in the 16-entry table,
    // not for a short source.
    std::vector<RGBQUAD> colors(300, Quad(1, 2, 3));
    struct Case {
        int first, count;
    } cases[] = {{-1, 2}, {0, 17}, {15, 2}, {17, 0}, {0, -1}, {2147483647, 2}};
    const std::vector<PALETTEENTRY> palette = PaletteEntries(dib.GetPalette());
    // A byte copy of the 16 entries, 4 bytes each, since the pointer would show any change on both
    // sides.
    std::vector<BYTE> table(reinterpret_cast<BYTE*>(dib.GetBitmapInfo()->bmiColors),
                            reinterpret_cast<BYTE*>(dib.GetBitmapInfo()->bmiColors) + 64);
    for (const Case& c : cases) {
        EXPECT_FALSE(dib.SetColorTable(c.first, c.count, colors.data()))
            << c.first << "+" << c.count;
        EXPECT_EQ(0, std::memcmp(table.data(), dib.GetBitmapInfo()->bmiColors, 64));
        std::vector<PALETTEENTRY> now = PaletteEntries(dib.GetPalette());
        ASSERT_EQ(now.size(), palette.size());
        EXPECT_EQ(0, std::memcmp(now.data(), palette.data(), 4 * now.size()));
    }
    EXPECT_TRUE(dib.SetColorTable(15, 1, colors.data())); // the last entry is in reach
    EXPECT_TRUE(SameQuad(dib.GetBitmapInfo()->bmiColors[15], Quad(1, 2, 3)));
}

TEST(NewdibSetColorTable, BusySectionLeavesTheTableAndRebuildsThePalette) {
    // A section selected elsewhere cannot be selected again: the header keeps
    // its colours and the palette still mirrors them.
    CNewDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 1, 8, DIB_RGB_COLORS));
    CDC holder;
    ASSERT_TRUE(holder.CreateCompatibleDC(NULL));
    // A bitmap can be selected into only one device context at a time, so holding it here blocks
    // the selection that SetColorTable needs.
    CBitmap* old = holder.SelectObject(CBitmap::FromHandle(dib.GetHBitmap()));
    ASSERT_NE(old, nullptr);
    RGBQUAD red = Quad(255, 0, 0);
    // The call still reports success though red was not stored; entry 0 stays black.
    EXPECT_TRUE(dib.SetColorTable(0, 1, &red));
    EXPECT_TRUE(SameQuad(dib.GetBitmapInfo()->bmiColors[0], Quad(0, 0, 0)));
    ExpectPaletteMirrorsHeader(dib, 256);
    // Releases the section before holder and dib are destroyed, as a bitmap should not be deleted
    // while selected.
    holder.SelectObject(old);
}

} // namespace
