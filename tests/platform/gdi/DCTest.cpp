// Device contexts: surfaces, selection rules, blits and their conversions.
#include "tests/platform/gdi/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// 8-bit section: pixel (x, y from top) = (x + 3 * y) & 0xFF; colour i = (i, 255 - i, i / 2).
struct PalettedPicture {
    // Declared before section on purpose: members are built in declaration order, and section is
    // made from this header.
    DibHeader header{7, 5, 8};
    // The comma expression runs Fill() first and then yields header, so the colour table is
    // complete when the section is created from it. Without that order the section would start
    // with a table Fill() had not written yet.
    Section section{(Fill(), header)};
    void Fill() {
        for (int i = 0; i < 256; ++i)
            header.bmiColors[i] = Quad(BYTE(i), BYTE(255 - i), BYTE(i / 2));
    }
    // Stores the rows bottom-up, as a positive-height DIB has them: the row y from the top lies at
    // memory row 4 - y. Seven one-byte pixels are padded to a stride of 8, since DIB rows end on a
    // multiple of four bytes.
    PalettedPicture() {
        const int stride = 8;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                section.bits[(4 - y) * stride + x] = BYTE(x + 3 * y);
    }
    // Gives the surface's form of a table entry, 0x00RRGGBB. Index 4 is (4, 251, 2), so it reads
    // 0x04FB02.
    static DWORD Colour(int index) {
        index &= 0xFF;
        return (DWORD(index) << 16) | (DWORD(255 - index) << 8) | DWORD(index / 2);
    }
};

TEST(SurfaceDC, BlitsPalettedSectionThroughItsColourTableClippedToBoth) {
    PalettedPicture pic;
    // The fill value marks pixels the blit must leave alone. It can't be mistaken for a picture
    // colour: red 0xAB would need green 84, not 0xCD.
    std::vector<DWORD> pixels(6 * 4, 0xABCDEF);
    CDC screen;
    ASSERT_TRUE(screen.AttachSurface(pixels.data(), 6, 4));
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 6);
    EXPECT_EQ(screen.GetDeviceCaps(VERTRES), 4);

    CDC mem;
    // The memory context takes its reported size from the surface context it is made compatible
    // with, 6 pixels wide here, not from the platform's screen setting.
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 6);
    CBitmap* old = mem.SelectObject(CBitmap::FromHandle(pic.section.h));
    ASSERT_NE(old, nullptr);
    // Destination starts at (2, 1), source at (1, 0): 4 x 3 pixels fit the surface.
    ASSERT_TRUE(screen.BitBlt(2, 1, 100, 100, &mem, 1, 0, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // Destination (x, y) shows source (x - 2 + 1, y - 1 + 0). The last pixel, (5, 3),
            // therefore reads source (4, 2), index 4 + 3 * 2 = 10, which is 0x0AF505.
            DWORD expected = 0xABCDEF;
            if (x >= 2 && y >= 1)
                expected = PalettedPicture::Colour((x - 1) + 3 * (y - 1));
            EXPECT_EQ(pixels[y * 6 + x], expected) << x << "," << y;
        }
    EXPECT_NE(mem.SelectObject(old), nullptr);
}

// A surface DC standing for a 3 x 2 rectangle at (1, 1) of a 5 x 4 surface:
// drawing and clipping stay inside the rectangle, rows a pitch apart.
TEST(SurfaceDC, WithAPitchDrawsOnlyIntoItsRectangleOfALargerSurface) {
    PalettedPicture pic;
    std::vector<DWORD> pixels(5 * 4, 0xABCDEF);
    CDC screen;
    // The pitch counts pixels, not bytes. The rectangle starts at element 6 and its second row at
    // 6 + 5 = 11, so each row skips the two surface pixels outside the rectangle.
    ASSERT_TRUE(screen.AttachSurface(&pixels[1 * 5 + 1], 3, 2, 5));
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 3);
    EXPECT_FALSE(CDC().AttachSurface(pixels.data(), 3, 2, 2)) << "a pitch below the width";
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap* old = mem.SelectObject(CBitmap::FromHandle(pic.section.h));
    ASSERT_TRUE(screen.BitBlt(0, 0, 100, 100, &mem, 0, 0, SRCCOPY));
    // WHITENESS needs no source, hence NULL. The 5 x 5 request at (2, 1) is cut to the one pixel
    // left in the 3 x 2 rectangle, which is (3, 2) on the whole surface.
    ASSERT_TRUE(screen.BitBlt(2, 1, 5, 5, NULL, 0, 0, WHITENESS));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // The white pixel is tested first because it also lies inside the blitted rectangle,
            // and the later fill must win there.
            DWORD expected = 0xABCDEF;
            if (x == 3 && y == 2)
                expected = 0xFFFFFF;
            else if (x >= 1 && x <= 3 && y >= 1 && y <= 2)
                expected = PalettedPicture::Colour((x - 1) + 3 * (y - 1));
            EXPECT_EQ(pixels[y * 5 + x], expected) << x << "," << y;
        }
    mem.SelectObject(old);
}

TEST(SurfaceDC, BlitsEveryDepthIntoTheSameColours) {
    // A 3 x 2 picture in each depth: pixel i (row-major from the top) shows
    // colour table[i], or table[i % 2] in the 1-bit picture.
    const RGBQUAD table[6] = {Quad(255, 0, 0),     Quad(0, 255, 0), Quad(0, 0, 255),
                              Quad(255, 255, 255), Quad(0, 0, 0),   Quad(128, 128, 128)};
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        DibHeader header(3, 2, bits);
        // Copied whole at every depth, though 1-bit pixels refer to entries 0 and 1 alone and
        // pixels above 8 bits hold their colour themselves.
        std::memcpy(header.bmiColors, table, sizeof table);
        Section section(header);
        ASSERT_NE(section.h, nullptr);
        const int stride = int(DibStride(3, bits));
        DWORD expected[6];
        for (int i = 0; i < 6; ++i) {
            // Rows are stored bottom-up: pixel 4 is in the lower row (4 / 3 = 1), so it goes to
            // memory row 0, column 1.
            BYTE* row = section.bits + (1 - i / 3) * stride;
            const int index = bits == 1 ? i % 2 : i;
            const RGBQUAD c = table[index];
            expected[i] = (DWORD(c.rgbRed) << 16) | (DWORD(c.rgbGreen) << 8) | c.rgbBlue;
            // Up to 8 bits the pixel holds an index into the table; above that it holds the
            // colour, passed as 0xRRGGBB.
            PutPixel(row, i % 3, bits, bits <= 8 ? DWORD(index) : expected[i]);
            // The grey is the one colour here that five bits can't carry exactly: 128 becomes 16
            // of 31, which comes back as 132 of 255, or 0x84. Channels of 0 and 255 survive the
            // round trip unchanged.
            if (bits == 16) // five bits per channel, widened again
                expected[i] = expected[i] == 0x808080 ? 0x848484 : expected[i];
        }
        std::vector<DWORD> pixels(6, 0);
        CDC screen, mem;
        ASSERT_TRUE(screen.AttachSurface(pixels.data(), 3, 2));
        ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
        CBitmap* old = mem.SelectObject(CBitmap::FromHandle(section.h));
        ASSERT_TRUE(screen.BitBlt(0, 0, 3, 2, &mem, 0, 0, SRCCOPY));
        mem.SelectObject(old);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(pixels[i], expected[i]) << "pixel " << i;
    }
}

TEST(MemoryDC, SectionSelectsIntoOneContextAtATime) {
    // Taken before the inner block, whose end destroys both contexts and the section, so that the
    // last check catches an object left behind.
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
        // While a holds the section, b refuses it with a null result. Callers must therefore check
        // what SelectObject returns before keeping it as the bitmap to restore.
        EXPECT_EQ(b.SelectObject(bmp), nullptr);
        // Selecting the old bitmap back returns the section's own CBitmap and frees the section
        // for b.
        EXPECT_EQ(a.SelectObject(oldA), bmp);
        CBitmap* oldB = b.SelectObject(bmp);
        EXPECT_NE(oldB, nullptr);
        // A context deleted with the section still selected lets the section go.
        b.DeleteDC();
        // Succeeds only because deleting b ended its hold on the section.
        EXPECT_NE(a.SelectObject(bmp), nullptr);
        a.SelectObject(oldA);
    }
    EXPECT_EQ(GdiObjectCount(), before);
}

// A context made from NULL reports the platform's screen size. It is looked up at each call rather
// than copied at creation, so a context that already exists sees the new size.
TEST(MemoryDC, ScreenWidthIsAPlatformSetting) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 1024);
    GdiSetScreenSize(1920, 1080);
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(mem.GetDeviceCaps(VERTRES), 1080);
    // The size is shared by the whole process, so later tests depend on this reset. The checks
    // above are EXPECTs, which don't end the test, so a failure there still gets here.
    GdiSetScreenSize(1024, 768);
}

// Selecting works as a swap that returns the previous palette, while realizing maps no entries and
// leaves the surface's pixels as they were.
TEST(SurfaceDC, PaletteSelectionIsHarmless) {
    LOGPALETTE lp = {0x300, 1, {{1, 2, 3, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&lp));
    std::vector<DWORD> pixels(4, 7);
    CDC screen;
    ASSERT_TRUE(screen.AttachSurface(pixels.data(), 2, 2));
    CPalette* old = screen.SelectPalette(&palette, FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(screen.RealizePalette(), 0u);
    EXPECT_EQ(screen.SelectPalette(old, FALSE), &palette);
    EXPECT_EQ(pixels, std::vector<DWORD>(4, 7));
}

TEST(MemoryDC, WhitenessSetsEveryBitAndBlacknessClearsThem) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        DibHeader header(5, 3, bits);
        Section section(header);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
        CBitmap* old = mem.SelectObject(CBitmap::FromHandle(section.h));
        // Fill from (1, 1) past the edges: clipped to 4 x 2 pixels.
        ASSERT_TRUE(mem.BitBlt(1, 1, 50, 50, NULL, 0, 0, WHITENESS));
        // The pixel value with all its bits set: 1, 15 and 255 for the indexed depths. At 16 bits
        // this includes the top bit, which lies outside the three five-bit channels, so the fill
        // has to set raw bits rather than store a converted white.
        const DWORD all = bits == 16 ? 0xFFFF : bits >= 24 ? 0xFFFFFF : (DWORD(1) << bits) - 1;
        const int stride = int(DibStride(5, bits));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(GetPixel(section.bits + (2 - y) * stride, x, bits),
                          (x >= 1 && y >= 1) ? all : 0u)
                    << x << "," << y;
        if (bits == 32) { // the fourth byte too
            // The expected value for 32 bits covers just three bytes, so the fourth is read
            // directly. Memory row 0 is the bottom row, and 4 * 4 + 3 is the last byte of its
            // pixel 4.
            EXPECT_EQ(section.bits[4 * 4 + 3], 0xFF);
        }
        ASSERT_TRUE(mem.BitBlt(0, 0, 5, 3, NULL, 0, 0, BLACKNESS));
        // Goes through raw bytes, so row padding must be zero too: at 24 bits a row has 15 bytes
        // of pixels in a stride of 16.
        for (int i = 0; i < stride * 3; ++i)
            ASSERT_EQ(section.bits[i], 0) << i;
        EXPECT_FALSE(mem.BitBlt(0, 0, 5, 3, NULL, 0, 0, SRCCOPY));    // a copy needs a source
        EXPECT_FALSE(mem.BitBlt(0, 0, 5, 3, NULL, 0, 0, 0x00660046)); // SRCINVERT: unsupported
        mem.SelectObject(old);
    }
    std::vector<DWORD> pixels(4, 0);
    CDC screen;
    ASSERT_TRUE(screen.AttachSurface(pixels.data(), 2, 2));
    ASSERT_TRUE(screen.BitBlt(0, 0, 2, 2, NULL, 0, 0, WHITENESS));
    // On a window surface white is 0xFFFFFF with the top byte clear, unlike the 32-bit section
    // above, where the fill sets that byte as well.
    EXPECT_EQ(pixels, std::vector<DWORD>(4, 0xFFFFFF));
}

TEST(MemoryDC, BlitBetweenColourTablesKeepsEqualColoursAndMatchesTheRest) {
    // Source table: 0 red, 1 red again, 2 dark grey, 3 blue.
    DibHeader from(4, 1, 8);
    // Two entries share one colour so that the blit must treat equal pixels differently by index:
    // source 0 has to move to entry 1, while source 1 can stay.
    from.bmiColors[0] = from.bmiColors[1] = Quad(255, 0, 0);
    from.bmiColors[2] = Quad(40, 40, 40);
    from.bmiColors[3] = Quad(0, 0, 255);
    // Destination table: 0 black, 1 red, 2 blue, 3 white, the rest black.
    DibHeader to(4, 1, 8);
    to.bmiColors[1] = Quad(255, 0, 0);
    to.bmiColors[2] = Quad(0, 0, 255);
    to.bmiColors[3] = Quad(255, 255, 255);
    Section src(from), dst(to);
    for (int i = 0; i < 4; ++i)
        src.bits[i] = BYTE(i);
    CDC a, b;
    ASSERT_TRUE(a.CreateCompatibleDC(NULL));
    ASSERT_TRUE(b.CreateCompatibleDC(NULL));
    CBitmap* oldA = a.SelectObject(CBitmap::FromHandle(src.h));
    CBitmap* oldB = b.SelectObject(CBitmap::FromHandle(dst.h));
    ASSERT_TRUE(b.BitBlt(0, 0, 4, 1, &a, 0, 0, SRCCOPY));
    // 0: red is not entry 0's colour -> nearest is 1; 1: same colour, kept;
    // 2: dark grey -> black (0); 3: blue -> 2.
    EXPECT_EQ(dst.bits[0], 1);
    EXPECT_EQ(dst.bits[1], 1);
    // Entries 4 to 255 of the destination are black as well, so this also fixes the tie: the
    // lowest matching index is taken.
    EXPECT_EQ(dst.bits[2], 0);
    // Blue exists in both tables under different indices, so copying the index 3 unchanged would
    // show white.
    EXPECT_EQ(dst.bits[3], 2);
    a.SelectObject(oldA);
    b.SelectObject(oldB);

    // True colour into a 4-bit section goes to the nearest entry too.
    DibHeader rgb(2, 1, 24);
    Section deep(rgb);
    // Red differs from entry 5 by 15 and blue by 16, while black, which fills the unset entries,
    // is 240 away in red. Entry 5 is clearly the nearest.
    PutPixel(deep.bits, 0, 24, 0xF00010); // nearly red
    PutPixel(deep.bits, 1, 24, 0xF0F0F0); // nearly white
    DibHeader nibble(2, 1, 4);
    nibble.bmiColors[5] = Quad(255, 0, 0);
    nibble.bmiColors[9] = Quad(255, 255, 255);
    Section low(nibble);
    // Both contexts had their default bitmaps put back above, so these calls return those again
    // and the variables can be reused.
    oldA = a.SelectObject(CBitmap::FromHandle(deep.h));
    oldB = b.SelectObject(CBitmap::FromHandle(low.h));
    ASSERT_TRUE(b.BitBlt(0, 0, 2, 1, &a, 0, 0, SRCCOPY));
    // Two 4-bit pixels share one byte, the left one in the high half, so the row's first byte ends
    // up as 0x59.
    EXPECT_EQ(GetPixel(low.bits, 0, 4), 5u);
    EXPECT_EQ(GetPixel(low.bits, 1, 4), 9u);
    a.SelectObject(oldA);
    b.SelectObject(oldB);
}

// Source and destination are the same section. Copying in place from the top would overwrite row 1
// before it is read for row 2, so the blit has to keep the source pixels intact until they are
// used. At 4 bits the shift by one column also moves each pixel to the other half of a byte.
TEST(MemoryDC, OverlappingBlitWithinOneSectionMovesPixelsIntact) {
    for (int bits : {4, 8}) {
        SCOPED_TRACE(bits);
        DibHeader header(6, 3, bits);
        Section section(header);
        const int stride = int(DibStride(6, bits));
        // Values are taken modulo 16 to fit a 4-bit pixel, so the last two of the 18 pixels wrap
        // from 16 and 17 to 0 and 1.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                PutPixel(section.bits + (2 - y) * stride, x, bits, DWORD(y * 6 + x) % 16);
        CDC mem;
        ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
        CBitmap* old = mem.SelectObject(CBitmap::FromHandle(section.h));
        // Move the top-left 5 x 2 block one right and one down.
        ASSERT_TRUE(mem.BitBlt(1, 1, 5, 2, &mem, 0, 0, SRCCOPY));
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 6; ++x)
                EXPECT_EQ(GetPixel(section.bits + (2 - y) * stride, x, bits),
                          DWORD((y - 1) * 6 + x - 1) % 16)
                    << x << "," << y;
        mem.SelectObject(old);
    }
}

TEST(GdiObjects, DeletingSelectedObjectsLeavesContextsOnDefaults) {
    // Counted before the contexts exist, so the final count has to account for everything created
    // below.
    const long before = GdiObjectCount();
    CDC a, b;
    ASSERT_TRUE(a.CreateCompatibleDC(NULL));
    ASSERT_TRUE(b.CreateCompatibleDC(NULL));
    DibHeader header(2, 2, 8);
    // The caller doesn't want the pixel address here, and a null output pointer is accepted.
    HBITMAP section = CreateDIBSection(NULL, header.Info(), DIB_RGB_COLORS, NULL, NULL, 0);
    ASSERT_NE(section, nullptr);
    CBitmap* stock = a.SelectObject(CBitmap::FromHandle(section));
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(DeleteObject(section));
    // The context holds its default bitmap again and can take another section.
    DibHeader other(1, 1, 8);
    Section next(other);
    // Getting stock back from this call proves that deleting the first section had already put the
    // default bitmap back into the context.
    EXPECT_EQ(a.SelectObject(CBitmap::FromHandle(next.h)), stock);
    a.SelectObject(stock);

    LOGPALETTE lp = {0x300, 1, {{1, 2, 3, 0}}};
    HPALETTE palette = CreatePalette(&lp);
    ASSERT_NE(palette, nullptr);
    HPALETTE defaultPalette = SelectPalette(a.GetSafeHdc(), palette, FALSE);
    EXPECT_EQ(defaultPalette, GetStockObject(DEFAULT_PALETTE));
    // The same palette goes into a second context, so a single DeleteObject has to reset every
    // context that holds it, not just the first.
    SelectPalette(b.GetSafeHdc(), palette, TRUE);
    EXPECT_TRUE(DeleteObject(palette));
    // The returned value is the palette selected until now: the default, not the deleted handle.
    EXPECT_EQ(SelectPalette(a.GetSafeHdc(), defaultPalette, FALSE), defaultPalette);
    EXPECT_EQ(SelectPalette(b.GetSafeHdc(), defaultPalette, FALSE), defaultPalette);
    EXPECT_TRUE(DeleteObject(defaultPalette)); // stock: stays
    // With a count of 0 and no buffer the call reports the size of the palette, and the 20 entries
    // show that the stock palette outlived DeleteObject.
    EXPECT_EQ(GetPaletteEntries(defaultPalette, 0, 0, NULL), 20u);
    a.DeleteDC();
    b.DeleteDC();
    // The one extra object is next, which lives until the test ends; both contexts, the first
    // section and the palette are gone.
    EXPECT_EQ(GdiObjectCount(), before + 1); // the Section still alive
}

TEST(GdiObjects, CreationRefusesWhatCannotBeRepresented) {
    // Each row has one property that rules it out. The last is a matter of size: 65536 * 32768
    // one-byte pixels are 2^31 bytes, one more than a signed 32-bit integer can hold.
    struct Case {
        const char* what;
        int w, h, planes, bits;
        DWORD compression;
    } sections[] = {
        {"zero width", 0, 1, 1, 8, BI_RGB},  {"top-down", 1, -1, 1, 8, BI_RGB},
        {"two planes", 1, 1, 2, 8, BI_RGB},  {"2 bits", 1, 1, 1, 2, BI_RGB},
        {"compressed", 4, 4, 1, 8, BI_RLE8}, {"2 GiB of pixels", 65536, 32768, 1, 8, BI_RGB}};
    const long before = GdiObjectCount();
    for (const Case& c : sections) {
        DibHeader header(c.w, c.h, c.bits);
        header.bmiHeader.biPlanes = WORD(c.planes);
        header.bmiHeader.biCompression = c.compression;
        // Starts non-null so that the check below can tell that a refused call clears the caller's
        // pointer.
        void* bits = &header;
        EXPECT_EQ(CreateDIBSection(NULL, header.Info(), DIB_RGB_COLORS, &bits, NULL, 0), nullptr)
            << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
    }
    LOGPALETTE lp = {0x300, 0, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&lp), nullptr); // no entries
    // LOGPALETTE has room for a single entry here, so the count must be refused before any entries
    // are read.
    lp.palNumEntries = 257;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    // Back to a valid count, so that the version is the only reason left for the next refusal.
    lp.palNumEntries = 1;
    lp.palVersion = 0x200;
    EXPECT_EQ(CreatePalette(&lp), nullptr);
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(GdiObjects, ColourTableCallsStopAtTheSectionsTable) {
    DibHeader header(2, 2, 8, 3); // three colours given, 256 entries in the section
    header.bmiColors[2] = Quad(9, 8, 7);
    Section section(header);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
    RGBQUAD table[256];
    // The context still holds its default bitmap, which has no colour table to read, so nothing is
    // copied.
    EXPECT_EQ(GetDIBColorTable(mem.GetSafeHdc(), 0, 256, table), 0u); // no section selected
    CBitmap* old = mem.SelectObject(CBitmap::FromHandle(section.h));
    ASSERT_EQ(GetDIBColorTable(mem.GetSafeHdc(), 0, 256, table), 256u);
    EXPECT_EQ(table[2].rgbRed, 9);
    EXPECT_EQ(table[3].rgbRed, 0); // beyond the given colours: black
    std::vector<RGBQUAD> grey(10, Quad(5, 5, 5));
    // Only entries 250 to 255 exist from this start, so 6 of the 10 colours are stored and the
    // count says so.
    EXPECT_EQ(SetDIBColorTable(mem.GetSafeHdc(), 250, 10, grey.data()), 6u);
    EXPECT_EQ(SetDIBColorTable(mem.GetSafeHdc(), 256, 1, grey.data()), 0u);
    // One entry is left from 255 on. It is written to the start of the buffer, table[0], and holds
    // the grey stored just above.
    ASSERT_EQ(GetDIBColorTable(mem.GetSafeHdc(), 255, 5, table), 1u);
    EXPECT_EQ(table[0].rgbGreen, 5);
    mem.SelectObject(old);
}

} // namespace
