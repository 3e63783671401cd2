// SetDIBitsToDevice and StretchDIBits onto a window surface: bands,
// offsets, clipping, colour tables, run-length streams and their corners.
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/gdi/DibTransfer.h"

#include <gtest/gtest.h>

namespace {

// Can't collide with a drawn pixel: the ramp's colours have green and blue at 0, while this has
// 0xEE in both.
const DWORD kUntouched = 0xEEEEEE;

// Colour i of these DIBs is (i, 0, 0), so a surface pixel reads i << 16.
DibHeader RedRamp(int width, int height, int bits, DWORD compression = BI_RGB) {
    // Callers that pass a run-length compression must still set biSizeImage to the length of their
    // stream.
    DibHeader h(width, height, bits);
    h.bmiHeader.biCompression = compression;
    // Fills 2, 16 or 256 entries for 1, 4 or 8 bits, and none for deeper pixels, which have no
    // colour table.
    for (int i = 0; i < (bits <= 8 ? 1 << bits : 0); ++i)
        h.bmiColors[i] = Quad(BYTE(i), 0, 0);
    return h;
}

// A window surface whose pixels can be read back as colour indices. The context draws straight
// into the vector, so the vector must not be resized, and it is declared before dc so that it
// outlives it.
struct Surface {
    int cx, cy;
    std::vector<DWORD> pixels;
    CDC dc;
    Surface(int w, int h) : cx(w), cy(h), pixels(size_t(w) * h, kUntouched) {
        dc.AttachSurface(pixels.data(), w, h);
    }
    // Index drawn at (x, y), or -1 where nothing was drawn.
    int At(int x, int y) const {
        // Shifting out green and blue turns a ramp colour back into its index: 0x050000 gives 5.
        const DWORD v = pixels[size_t(y) * cx + x];
        return v == kUntouched ? -1 : int(v >> 16);
    }
};

// Streams are decoded from the bottom row up. Whatever falls outside the picture is dropped, and a
// position above the last row ends the drawing. In the delta case {0, 2, 9, 0} moves to column 9,
// the run of two 5s is lost, and the end of line brings the 4 to column 0 of the next row.
TEST(SetDIBitsToDevice, RunLengthCornersFollowTheDecodingPolicy) {
    // A 4 x 3 RLE8 picture drawn onto a 4 x 3 surface; rows listed from the top.
    struct Case {
        const char* what;
        std::vector<BYTE> stream;
        // The expected return value. A picture that ends by its mark, or by leaving the top,
        // counts all 3 scan lines; one whose data runs out counts the rows reached. {2, 8, 0, 0,
        // 1, 3} stops in its second row, giving 2, and a lone byte gives 0.
        int lines;
        // The first decoded row is rows[2], at the bottom; -1 stands for a pixel the stream never
        // set, which keeps the surface's old colour.
        int rows[3][4];
    } cases[] = {
        {"run past the row end is dropped",
         {6, 5, 0, 1},
         3,
         {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {5, 5, 5, 5}}},
        {"odd literal run, its pad, then a run",
         {0, 3, 1, 2, 3, 0, 1, 6, 0, 1},
         3,
         {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {1, 2, 3, 6}}},
        {"delta past the last row ends the picture",
         {1, 7, 0, 2, 0, 5, 1, 9},
         3,
         {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {7, -1, -1, -1}}},
        {"end of line past the last row ends the picture",
         {0, 0, 0, 0, 1, 4, 0, 0, 2, 8},
         3,
         {{4, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
        {"delta beyond the row end drops that row's pixels",
         {0, 2, 9, 0, 2, 5, 0, 0, 1, 4, 0, 1},
         3,
         {{-1, -1, -1, -1}, {4, -1, -1, -1}, {-1, -1, -1, -1}}},
        {"no end of bitmap: stops with the data",
         {2, 8, 0, 0, 1, 3},
         2,
         {{-1, -1, -1, -1}, {3, -1, -1, -1}, {8, 8, -1, -1}}},
        {"delta cut short",
         {1, 3, 0, 2, 1},
         1,
         {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {3, -1, -1, -1}}},
        {"literal run cut short keeps what is there",
         {0, 5, 1, 2},
         1,
         {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {1, 2, -1, -1}}},
        {"a lone byte", {4}, 0, {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DibHeader h = RedRamp(4, 3, 8, BI_RLE8);
        // The call has no length parameter, so this field is what tells the decoder where the
        // stream stops.
        h.bmiHeader.biSizeImage = DWORD(c.stream.size());
        // Data that ends early must not be read past: give the exact bytes only.
        std::vector<BYTE> data(c.stream);
        Surface s(4, 3);
        EXPECT_EQ(SetDIBitsToDevice(s.dc.GetSafeHdc(), 0, 0, 4, 3, 0, 0, 0, 3,
                                    data.empty() ? reinterpret_cast<const BYTE*>("") : data.data(),
                                    h.Info(), DIB_RGB_COLORS),
                  c.lines);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(s.At(x, y), c.rows[y][x]) << x << "," << y;
    }
}

TEST(SetDIBitsToDevice, RunLengthFourOnAnOffsetClippedDestination) {
    // 5 x 2 RLE4 picture: bottom row 1 2 1 2 1, top row A B C (odd literal run).
    DibHeader h = RedRamp(5, 2, 4, BI_RLE4);
    // {5, 0x12} alternates the two halves of the byte for five pixels. The literal run of three
    // takes two bytes, 0xAB and 0xC0, with the last half unused; as two bytes are already an even
    // number, no pad byte follows.
    const std::vector<BYTE> data = {5, 0x12, 0, 0, 0, 3, 0xAB, 0xC0, 0, 1};
    h.bmiHeader.biSizeImage = DWORD(data.size());
    Surface s(4, 3);
    // Destination (-1, 1): the first source column falls off the left edge.
    EXPECT_EQ(SetDIBitsToDevice(s.dc.GetSafeHdc(), -1, 1, 5, 2, 0, 0, 0, 2, data.data(), h.Info(),
                                DIB_RGB_COLORS),
              2);
    // Surface column x shows picture column x + 1. The top row loses its A and keeps 11 and 12,
    // and its last two columns were never set by the stream.
    const int want[3][4] = {{-1, -1, -1, -1}, {11, 12, -1, -1}, {2, 1, 2, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, y), want[y][x]) << x << "," << y;
}

TEST(SetDIBitsToDevice, DrawsOnlyTheBandGivenAtItsOffsets) {
    // 3 x 4 8-bit DIB; pixel (x, DIB row r) = 10 r + x. The buffer holds rows 1 and 2 only.
    DibHeader h = RedRamp(3, 4, 8);
    std::vector<BYTE> band;
    // The fourth byte of each row is padding: three one-byte pixels fill a stride of 4.
    for (int r = 1; r <= 2; ++r)
        for (int x = 0; x < 4; ++x)
            band.push_back(x < 3 ? BYTE(10 * r + x) : 0);
    Surface s(3, 4);
    // The start scan is 1 and the count 2, so the buffer's first row is taken as DIB row 1. The
    // result is the number of lines given, not the picture's height.
    EXPECT_EQ(SetDIBitsToDevice(s.dc.GetSafeHdc(), 0, 0, 3, 4, 0, 0, 1, 2, band.data(), h.Info(),
                                DIB_RGB_COLORS),
              2);
    // DIB row r appears at surface row 3 - r, which puts row 2 at y = 1 and row 1 at y = 2.
    const int want[4][3] = {{-1, -1, -1}, {20, 21, 22}, {10, 11, 12}, {-1, -1, -1}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(s.At(x, y), want[y][x]) << x << "," << y;

    // A source rectangle inside a whole picture: columns 1-2 of DIB rows 1-2, to (-1, 1).
    std::vector<BYTE> whole;
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 4; ++x)
            whole.push_back(x < 3 ? BYTE(10 * r + x) : 0);
    Surface t(3, 4);
    // The source y counts from the bottom of the DIB. The result is 4, the scan lines supplied,
    // although two rows are drawn.
    EXPECT_EQ(SetDIBitsToDevice(t.dc.GetSafeHdc(), -1, 1, 2, 2, 1, 1, 0, 4, whole.data(), h.Info(),
                                DIB_RGB_COLORS),
              4);
    // Column 1 of the source lands at x = -1 and is clipped, so just column 2 is seen, at x = 0.
    const int want2[4][3] = {{-1, -1, -1}, {22, -1, -1}, {12, -1, -1}, {-1, -1, -1}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(t.At(x, y), want2[y][x]) << x << "," << y;
}

TEST(SetDIBitsToDevice, PaletteIndexColoursReadTheSelectedPalette) {
    // LOGPALETTE declares one entry of four bytes after a four-byte head. Two of them make 16
    // bytes, exactly the head and three entries.
    LOGPALETTE lp3[2] = {};
    LOGPALETTE* lp = lp3;
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    const PALETTEENTRY entries[3] = {{10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}};
    std::memcpy(lp->palPalEntry, entries, sizeof entries);
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(lp));
    DibHeader h = RedRamp(3, 1, 4);
    h.bmiHeader.biClrUsed = 3;
    // With DIB_PAL_COLORS these words take the place of the RGB colours. A pixel goes through two
    // lookups: pixel 1 gives word 0, and palette entry 0 is red 10.
    const WORD indices[3] = {2, 0, 1}; // the table is 16-bit palette indices
    std::memcpy(h.bmiColors, indices, sizeof indices);
    const BYTE row[4] = {0x01, 0x20, 0, 0}; // indices 0 1 2
    Surface s(3, 1);
    s.dc.SelectPalette(&palette, FALSE);
    EXPECT_EQ(
        SetDIBitsToDevice(s.dc.GetSafeHdc(), 0, 0, 3, 1, 0, 0, 0, 1, row, h.Info(), DIB_PAL_COLORS),
        1);
    EXPECT_EQ(s.At(0, 0), 30); // index 0 -> palette entry 2
    EXPECT_EQ(s.At(1, 0), 10);
    EXPECT_EQ(s.At(2, 0), 20);
}

TEST(SetDIBitsToDevice, RefusesWhatItCannotDraw) {
    // The pixels are all index 0, which would read 0 on the surface if drawn, so the -1 expected
    // below proves that nothing was.
    const BYTE bits[64] = {};
    struct Case {
        const char* what;
        // Spoils one field of an otherwise valid 2 x 2 header. The lambdas capture nothing, so
        // they convert to plain function pointers.
        void (*mutate)(DibHeader&);
        UINT usage;
        UINT startScan;
    } cases[] = {
        {"top-down", [](DibHeader& h) { h.bmiHeader.biHeight = -2; }, DIB_RGB_COLORS, 0},
        {"two planes", [](DibHeader& h) { h.bmiHeader.biPlanes = 2; }, DIB_RGB_COLORS, 0},
        {"2 bits", [](DibHeader& h) { h.bmiHeader.biBitCount = 2; }, DIB_RGB_COLORS, 0},
        {"bitfields", [](DibHeader& h) { h.bmiHeader.biCompression = BI_BITFIELDS; },
         DIB_RGB_COLORS, 0},
        {"RLE4 at 8 bits", [](DibHeader& h) { h.bmiHeader.biCompression = BI_RLE4; },
         DIB_RGB_COLORS, 0},
        {"short header", [](DibHeader& h) { h.bmiHeader.biSize = 12; }, DIB_RGB_COLORS, 0},
        {"unknown usage", [](DibHeader&) {}, 2, 0},
        {"band past the picture", [](DibHeader&) {}, DIB_RGB_COLORS, 2},
    };
    for (const Case& c : cases) {
        DibHeader h = RedRamp(2, 2, 8);
        c.mutate(h);
        Surface s(2, 2);
        EXPECT_EQ(SetDIBitsToDevice(s.dc.GetSafeHdc(), 0, 0, 2, 2, 0, 0, c.startScan, 2, bits,
                                    h.Info(), c.usage),
                  0)
            << c.what;
        EXPECT_EQ(s.At(0, 0), -1) << c.what;
    }
    DibHeader h = RedRamp(2, 2, 8);
    EXPECT_EQ(SetDIBitsToDevice(NULL, 0, 0, 2, 2, 0, 0, 0, 2, bits, h.Info(), DIB_RGB_COLORS), 0);
}

TEST(StretchDIBits, PicksTheNearestSourcePixel) {
    // 2 x 2 picture (top row 0 1, bottom row 2 3) stretched to 5 x 3 at (1, 1).
    DibHeader h = RedRamp(2, 2, 8);
    // The bottom row comes first, each row padded to four bytes: 2 3, then 0 1.
    const BYTE bits[8] = {2, 3, 0, 0, 0, 1, 0, 0};
    Surface s(7, 5);
    // Returns the 2 source lines, not the 3 destination rows they are stretched over.
    EXPECT_EQ(StretchDIBits(s.dc.GetSafeHdc(), 1, 1, 5, 3, 0, 0, 2, 2, bits, h.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    // Each destination pixel samples at its centre. Across, (d + 0.5) * 2 / 5 gives 0.2, 0.6, 1.0,
    // 1.4 and 1.8, so columns 0 0 1 1 1; down, (d + 0.5) * 2 / 3 gives rows 0 1 1.
    const int want[5][7] = {{-1, -1, -1, -1, -1, -1, -1},
                            {-1, 0, 0, 1, 1, 1, -1},
                            {-1, 2, 2, 3, 3, 3, -1},
                            {-1, 2, 2, 3, 3, 3, -1},
                            {-1, -1, -1, -1, -1, -1, -1}};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(s.At(x, y), want[y][x]) << x << "," << y;

    // Shrinking 4 -> 2 takes the pixel at each destination pixel's centre: columns 1 and 3.
    DibHeader row = RedRamp(4, 1, 8);
    const BYTE four[4] = {10, 11, 12, 13};
    Surface t(2, 1);
    EXPECT_EQ(StretchDIBits(t.dc.GetSafeHdc(), 0, 0, 2, 1, 0, 0, 4, 1, four, row.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    EXPECT_EQ(t.At(0, 0), 11);
    EXPECT_EQ(t.At(1, 0), 13);
}

TEST(StretchDIBits, RunLengthSourcesAndRefusals) {
    DibHeader h = RedRamp(3, 1, 8, BI_RLE8);
    // A literal run of three with its pad byte, then the end of the bitmap.
    const BYTE data[] = {0, 3, 4, 5, 6, 0, 0, 1};
    h.bmiHeader.biSizeImage = sizeof data;
    Surface s(6, 1);
    EXPECT_EQ(StretchDIBits(s.dc.GetSafeHdc(), 0, 0, 6, 1, 0, 0, 3, 1, data, h.Info(),
                            DIB_RGB_COLORS, SRCCOPY),
              1);
    // Twice the width shows each decoded pixel two times: 4 4 5 5 6 6.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(s.At(x, 0), 4 + x / 2) << x;

    DibHeader plain = RedRamp(3, 1, 8);
    const BYTE bits[4] = {1, 2, 3, 0};
    Surface t(3, 1);
    // A zero width, a negative width, which would ask for a mirrored picture, and a zero height
    // are each refused with 0.
    for (auto extents : {std::make_pair(0, 1), std::make_pair(-3, 1), std::make_pair(3, 0)})
        EXPECT_EQ(StretchDIBits(t.dc.GetSafeHdc(), 0, 0, extents.first, extents.second, 0, 0, 3, 1,
                                bits, plain.Info(), DIB_RGB_COLORS, SRCCOPY),
                  0);
    // Only the raster operation differs from a valid call. WHITENESS is refused here although
    // BitBlt accepts it.
    EXPECT_EQ(StretchDIBits(t.dc.GetSafeHdc(), 0, 0, 3, 1, 0, 0, 3, 1, bits, plain.Info(),
                            DIB_RGB_COLORS, WHITENESS),
              0);
    // Checked once for all the refusals above, since they share this surface: had one of them
    // drawn, index 1 or white would show.
    EXPECT_EQ(t.At(0, 0), -1);
}

} // namespace
