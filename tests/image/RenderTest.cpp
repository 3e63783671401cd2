// Drawing at a device's full width, copying rectangles, and colours taken
// from palettes or from another picture.
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An 8-bit picture whose pixel (x, y from the top) is (x + 2y) mod 256, with
// colour i = (i, 255 - i, 0): every colour distinct.
void FillGradient(CNewDib& dib) {
    std::vector<RGBQUAD> colors(256);
    for (int i = 0; i < 256; ++i)
        colors[i] = Quad(BYTE(i), BYTE(255 - i), 0);
    // The range is first entry and count, so this sets the whole table; the picture must be 8 bits
    // deep, as the pixel loop writes one byte per pixel.
    dib.SetColorTable(0, 256, colors.data());
    BYTE* bits = static_cast<BYTE*>(dib.GetBits());
    const int stride = Stride(dib.m_nWidth, 8);
    // y runs from the top but rows are stored from the bottom, so the top row goes to row
    // m_nHeight - 1. The stride, not the width, separates rows: at width 3 it is 4.
    for (int y = 0; y < dib.m_nHeight; ++y)
        for (int x = 0; x < dib.m_nWidth; ++x)
            bits[(dib.m_nHeight - 1 - y) * stride + x] = BYTE(x + 2 * y);
}

DWORD GradientColour(int index) {
    // This wraps the index just as the BYTE cast in FillGradient does. An index of 300 becomes 44,
    // giving red 44 and green 211, or 0x2CD300 in a device pixel.
    index &= 0xFF;
    return (DWORD(index) << 16) | (DWORD(255 - index) << 8);
}

TEST(DrawFullWidth, FillsTheDeviceWidthKeepingProportions) {
    // The drawn height is h * 1000 / w rounded down: 300 * 1000 / 500 = 600, and 2 * 1000 / 3 =
    // 666. The cases cover enlarging, equal size and shrinking, and each ends above row 700 so
    // that untouched rows remain to be checked.
    struct Case {
        int w, h;
        int drawnHeight;
    } cases[] = {{500, 300, 600}, {1000, 300, 300}, {3000, 300, 100}, {3, 2, 666}};
    const int W = 1000, Hdev = 700;
    std::vector<DWORD> pixels(size_t(W) * Hdev);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        CNewDib dib;
        ASSERT_TRUE(dib.Create(c.w, c.h, 1, 8, DIB_RGB_COLORS));
        FillGradient(dib);
        // The fill colour has a blue part of 0x56 while the gradient's colours have none, so an
        // untouched pixel cannot pass for a drawn one.
        std::fill(pixels.begin(), pixels.end(), 0x123456);
        CDC device;
        ASSERT_TRUE(device.AttachSurface(pixels.data(), W, Hdev));
        // The return value is the picture's own height, not the height drawn on the device.
        EXPECT_EQ(dib.DrawFullWidth(&device), c.h);
        EXPECT_EQ(device.GetStretchBltMode(), COLORONCOLOR);
        // Every drawn pixel shows the nearest source pixel; below it, nothing changed.
        for (int y = 0; y < Hdev; y += 7)
            for (int x = 0; x < W; x += 3) {
                const DWORD got = pixels[size_t(y) * W + x];
                if (y >= c.drawnHeight) {
                    ASSERT_EQ(got, 0x123456u) << x << "," << y;
                    continue;
                }
                // This takes the source pixel under the centre of the device pixel, (x + 0.5) * w
                // / W, in whole numbers. At w = 3000 and x = 0 it gives 3000 / 2000 = 1, the
                // middle one of the three source pixels that share that column.
                const int sx = int((2 * int64_t(x) + 1) * c.w / (2 * W));
                const int sy = int((2 * int64_t(y) + 1) * c.h / (2 * c.drawnHeight));
                ASSERT_EQ(got, GradientColour(sx + 2 * sy)) << x << "," << y;
            }
    }
}

TEST(DrawFullWidth, DrawsNothingWithoutPixels) {
    std::vector<DWORD> pixels(100, 1);
    CDC device;
    ASSERT_TRUE(device.AttachSurface(pixels.data(), 10, 10));
    CNewDib empty;
    EXPECT_EQ(empty.DrawFullWidth(&device), 0);
    EXPECT_EQ(pixels, std::vector<DWORD>(100, 1));
}

TEST(CopyArea, CopiesARectangleWithTheSameDepthAndColours) {
    CNewDib source;
    ASSERT_TRUE(source.Create(640, 480, 1, 8, DIB_RGB_COLORS));
    FillGradient(source);
    CRect rect(10, 20, 110, 70);
    // The caller owns the picture returned. Right and bottom are exclusive, so this rectangle
    // gives 110 - 10 = 100 by 70 - 20 = 50 pixels.
    std::unique_ptr<CNewDib> copy(source.CopyArea(&rect));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nWidth, 100);
    EXPECT_EQ(copy->m_nHeight, 50);
    EXPECT_EQ(copy->m_nBitCount, 8);
    EXPECT_EQ(
        0, std::memcmp(copy->GetBitmapInfo()->bmiColors, source.GetBitmapInfo()->bmiColors, 1024));
    EXPECT_EQ(PaletteEntries(copy->GetPalette()).size(), 256u);
    EXPECT_EQ(PixelAt(*copy, 0, 0), PixelAt(source, 10, 20));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelAt(*copy, x, y), PixelAt(source, 10 + x, 20 + y)) << x << "," << y;
}

TEST(CopyArea, PartOutsideThePictureKeepsAllBitsSet) {
    CNewDib source;
    ASSERT_TRUE(source.Create(640, 480, 1, 8, DIB_RGB_COLORS));
    FillGradient(source);
    CRect rect(600, 0, 700, 10);
    std::unique_ptr<CNewDib> copy(source.CopyArea(&rect));
    ASSERT_NE(copy, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x) {
            // The source ends at column 640, so 40 of the 100 columns exist. Their indices run
            // from 600 mod 256 = 88 to 657 mod 256 = 145, so 255 can only come from the part
            // outside.
            const DWORD want = x < 40 ? PixelAt(source, 600 + x, y) : 255u;
            ASSERT_EQ(PixelAt(*copy, x, y), want) << x << "," << y;
        }
}

TEST(CopyArea, TwentyFourBitsCopiesPixelsUnchanged) {
    CNewDib source;
    ASSERT_TRUE(source.Create(9, 6, 1, 24, DIB_RGB_COLORS));
    BYTE* bits = static_cast<BYTE*>(source.GetBits());
    for (int i = 0; i < Stride(9, 24) * 6; ++i)
        bits[i] = BYTE(i * 29 + 3);
    // Starting at column 2 puts the first copied pixel at byte 6 of its row, and the 5-pixel copy
    // has a stride of 16 against the source's 28. Copying whole rows would not work.
    CRect rect(2, 1, 7, 5);
    std::unique_ptr<CNewDib> copy(source.CopyArea(&rect));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nBitCount, 24);
    EXPECT_EQ(copy->GetBitmapInfo()->bmiHeader.biClrUsed, 0u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(*copy, x, y), PixelAt(source, 2 + x, 1 + y)) << x << "," << y;
}

TEST(CopyArea, ReturnsNullForEmptyRectanglesAndEmptyPictures) {
    ResourceCounts before;
    CNewDib source;
    ASSERT_TRUE(source.Create(20, 20, 1, 4, DIB_RGB_COLORS));
    // Taken once the source exists, so the comparisons below count only what a failed copy leaves
    // behind.
    const ResourceCounts made;
    // These are no width, no height, left and right swapped, and a width of 4294967295, which does
    // not fit an int. Each must be turned down before anything is created.
    for (CRect rect : {CRect(5, 5, 5, 9), CRect(5, 5, 9, 5), CRect(9, 5, 5, 9),
                       CRect(-2147483647 - 1, 0, 2147483647, 1)}) {
        EXPECT_EQ(source.CopyArea(&rect), nullptr) << rect.left << "," << rect.right;
        EXPECT_TRUE(ResourceCounts() == made);
    }
    EXPECT_EQ(source.CopyArea(NULL), nullptr);
    CNewDib empty;
    CRect rect(0, 0, 2, 2);
    EXPECT_EQ(empty.CopyArea(&rect), nullptr);

    // A source section that another context holds cannot be read: NULL, nothing left over.
    CDC holder;
    ASSERT_TRUE(holder.CreateCompatibleDC(NULL));
    CBitmap* old = holder.SelectObject(CBitmap::FromHandle(source.GetHBitmap()));
    ASSERT_NE(old, nullptr);
    // The rectangle lies inside the source, so the failure comes from the selected bitmap alone.
    // The counts are taken after the holder is set up because they include it.
    const ResourceCounts held;
    EXPECT_EQ(source.CopyArea(&rect), nullptr);
    EXPECT_TRUE(ResourceCounts() == held);
    // The source bitmap must be out of the context before the two objects are destroyed, as GDI
    // does not delete a bitmap that is still selected.
    holder.SelectObject(old);
}

TEST(SetColorTableFromPalette, TakesPaletteColoursInTableOrder) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 1, 8, DIB_RGB_COLORS));
    // LOGPALETTE already contains one entry, so 255 more make room for 256.
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    LOGPALETTE* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        log->palPalEntry[i] =
            PALETTEENTRY{BYTE(i), BYTE(i / 2), BYTE(255 - i), 4 /* flags dropped */};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(log));
    EXPECT_TRUE(dib.SetColorTableFromPalette(&palette));
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(
            SameQuad(dib.GetBitmapInfo()->bmiColors[i], Quad(BYTE(i), BYTE(i / 2), BYTE(255 - i))))
            << i;
    std::vector<PALETTEENTRY> rebuilt = PaletteEntries(dib.GetPalette());
    ASSERT_EQ(rebuilt.size(), 256u);
    EXPECT_EQ(rebuilt[7].peRed, 7);
    EXPECT_EQ(rebuilt[7].peFlags, 0);
    // The picture builds a palette of its own from the new table, which is why the entry flags are
    // gone and the caller's palette object is not adopted.
    EXPECT_NE(dib.GetPalette(), &palette);
}

TEST(SetColorTableFromPalette, NullOrOversizedPaletteChangesNothing) {
    CNewDib dib;
    ASSERT_TRUE(dib.Create(4, 4, 1, 4, DIB_RGB_COLORS));
    std::vector<BYTE> before(reinterpret_cast<BYTE*>(dib.GetBitmapInfo()),
                             reinterpret_cast<BYTE*>(dib.GetBitmapInfo()) + 40 + 64);
    // The same pointer afterwards shows that the palette was not even rebuilt with equal colours.
    // Both calls report TRUE, so the result does not tell a caller whether anything was taken.
    CPalette* palette = dib.GetPalette();
    EXPECT_TRUE(dib.SetColorTableFromPalette(NULL));
    CNewDib big;
    ASSERT_TRUE(big.Create(1, 1, 1, 8, DIB_RGB_COLORS));
    EXPECT_TRUE(dib.SetColorTableFromPalette(big.GetPalette())); // 256 entries into 16
    EXPECT_EQ(0, std::memcmp(before.data(), dib.GetBitmapInfo(), before.size()));
    EXPECT_EQ(dib.GetPalette(), palette);
}

TEST(CopyColorsFrom, TakesAnEightBitSourcesPaletteAndIgnoresTrueColour) {
    CNewDib target;
    ASSERT_TRUE(target.Create(4, 4, 1, 8, DIB_RGB_COLORS));
    CNewDib trueColour;
    ASSERT_TRUE(trueColour.Create(4, 4, 1, 24, DIB_RGB_COLORS));
    std::vector<BYTE> before(reinterpret_cast<BYTE*>(target.GetBitmapInfo()),
                             reinterpret_cast<BYTE*>(target.GetBitmapInfo()) + 40 + 1024);
    // A 24-bit source has no palette to give. That counts as success, and the target's header and
    // all 256 entries must stay as they were.
    EXPECT_TRUE(target.CopyColorsFrom(&trueColour));
    EXPECT_EQ(0, std::memcmp(before.data(), target.GetBitmapInfo(), before.size()));

    CNewDib source;
    ASSERT_TRUE(source.Create(4, 4, 1, 8, DIB_RGB_COLORS));
    FillGradient(source);
    EXPECT_TRUE(target.CopyColorsFrom(&source));
    EXPECT_EQ(
        0, std::memcmp(target.GetBitmapInfo()->bmiColors, source.GetBitmapInfo()->bmiColors, 1024));
}

} // namespace
