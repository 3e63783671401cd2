// Packed DIBs and BMP files: CreateFromPackedDIB, CopyToPackedDIB, LoadBMP
// and SaveBMP, with the inputs the picture model refuses.
#include "tests/image/ImageTestSupport.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// 256 colours with two pairs of duplicates, so that index-for-index
// transfer is told apart from a transfer by colour.
std::vector<RGBQUAD> Colors256() {
    // The arguments are red, green, blue. Blue is i * 7 cut to a byte, so it wraps from i = 37 on
    // (259 becomes 3), but red alone keeps the entries apart until the two copies below.
    std::vector<RGBQUAD> c(256);
    for (int i = 0; i < 256; ++i)
        c[i] = Quad(BYTE(i), BYTE(255 - i), BYTE(i * 7));
    // EightBit() starts its bottom row with indices 200 and 201. A transfer that looked colours up
    // would be free to store 3 and 4 there, and the pixel checks would catch it.
    c[200] = c[3];
    c[201] = c[4];
    return c;
}

// A 5 x 3 8-bit picture; pixel (x, row from the bottom) = 200 + x + 10 * row (mod 256).
PackedDib EightBit(DWORD clrUsed = 0) {
    // A clrUsed of 0 stands for the full table of the depth, here 256 entries, so the table is
    // sized from the depth in that case and from clrUsed otherwise.
    PackedDib dib(5, 3, 8, BI_RGB, clrUsed);
    dib.colors = Colors256();
    dib.colors.resize(clrUsed ? clrUsed : 256);
    // Rows are stored from the bottom and padded to a multiple of four bytes: five indices and
    // three zero bytes give 8, so the picture takes 24 bytes. The largest index is 200 + 4 + 20 =
    // 224, so nothing wraps here.
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 8; ++x)
            dib.pixels.push_back(x < 5 ? BYTE(200 + x + 10 * row) : 0);
    return dib;
}

// The block is 40 + 1024 + 24 = 1088 bytes. The test reads the result from the three places that
// hold colours, the header's table, the section and the palette, because a change to one does not
// show in the others.
TEST(CreateFromPackedDIB, EightBitsKeepsColoursIndicesAndTheBlock) {
    const std::vector<BYTE> bytes = EightBit().Bytes();
    Block block(bytes);
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    // The source block must come back byte for byte and with no lock left on it, since the caller
    // goes on using it.
    EXPECT_EQ(block.Bytes(), bytes);
    EXPECT_EQ(GlobalLockCount(block.h), 0u);
    const std::vector<RGBQUAD> colors = Colors256();
    std::vector<RGBQUAD> section = SectionColors(dib);
    ASSERT_EQ(section.size(), 256u);
    std::vector<PALETTEENTRY> palette = PaletteEntries(dib.GetPalette());
    ASSERT_EQ(palette.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(SameQuad(dib.GetBitmapInfo()->bmiColors[i], colors[i])) << i;
        EXPECT_TRUE(SameQuad(section[i], colors[i])) << i;
        EXPECT_EQ(palette[i].peRed, colors[i].rgbRed) << i;
        EXPECT_EQ(palette[i].peBlue, colors[i].rgbBlue) << i;
    }
    // PixelAt counts y from the top while EightBit() counts rows from the bottom, hence 2 - y: the
    // pixel at (0, 0) is 200 + 0 + 20 = 220.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(dib, x, y), DWORD(BYTE(200 + x + 10 * (2 - y)))) << x << "," << y;
    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(dib.m_nWidth, 5);
    EXPECT_EQ(dib.m_nHeight, 3);
}

// With a short table the pixel data starts earlier, and the object still has a full 256-entry
// section. The entries the block does not give must hold the default ramp, while the palette gets
// just the 16 given colours.
TEST(CreateFromPackedDIB, SixteenOfEightBitColoursLeaveTheRestOfTheRamp) {
    // The indices are masked to 0..15 so that each one has a colour in the short table.
    PackedDib packed = EightBit(16);
    for (BYTE& p : packed.pixels)
        p &= 15;
    // The bottom left pixel would be 200 & 15 = 8; 15 makes it use the last colour given. It is
    // also the first byte of the pixel data, so a wrong table length would show at (0, 2).
    packed.pixels[0] = 15;
    const std::vector<BYTE> bytes = packed.Bytes();
    ASSERT_EQ(bytes.size(), 104u + 24u); // pixel data at 40 + 4 x 16
    Block block(bytes);
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biClrUsed, 16u);
    std::vector<RGBQUAD> section = SectionColors(dib);
    ASSERT_EQ(section.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD want = i < 16 ? Colors256()[i] : CNewDib::DefaultRampEntry(i);
        EXPECT_TRUE(SameQuad(section[i], want)) << i;
        EXPECT_TRUE(SameQuad(dib.GetBitmapInfo()->bmiColors[i], want)) << i;
    }
    EXPECT_EQ(PaletteEntries(dib.GetPalette()).size(), 16u);
    EXPECT_EQ(PixelAt(dib, 0, 2), 15u);
    EXPECT_EQ(PixelAt(dib, 4, 0), DWORD((200 + 4 + 20) & 15));
}

TEST(CreateFromPackedDIB, TwentyFourBitsHasNoTableAndMakesNoPalette) {
    // Three pixels take 9 bytes, padded to 12, so the two rows make 24 bytes. The pattern fills
    // the padding too, and the final memcmp expects it to be carried over with the pixels.
    PackedDib packed(3, 2, 24);
    for (int i = 0; i < 2 * 12; ++i)
        packed.pixels.push_back(BYTE(i * 11 + 1));
    Block block(packed.Bytes());
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    EXPECT_EQ(dib.GetPalette(), nullptr);
    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(0, std::memcmp(dib.GetBits(), packed.pixels.data(), 24));
}

// The object ends up holding plain decoded rows, while the caller's block stays run-length coded
// and has its header changed. The two headers are therefore checked separately.
TEST(CreateFromPackedDIB, RunLengthEightDecodesAndRewritesTheBlockHeader) {
    // 6 x 4 picture, rows from the bottom.
    PackedDib packed(6, 4, 8, BI_RLE8);
    packed.colors = Colors256();
    packed.pixels = {
        3, 200,             // row 0: 200 200 200
        0, 3,   7, 8, 9, 0, // absolute run of 3 and its pad byte: 7 8 9
        0, 0,               // end of line
        0, 2,   2, 1,       // delta: right 2, up 1 -> row 2, column 2
        9, 5,               // run past the row end: columns 2..5 get 5, the rest is dropped
        0, 0,               // end of line -> row 3
        2, 201,             // 201 201
        0, 1,               // end of bitmap
    };
    // A copy from before the call is needed because this path writes to the block; the bytes after
    // the header are compared with it below.
    const std::vector<BYTE> bytes = packed.Bytes();
    const size_t B = bytes.size();
    Block block(bytes);
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    const std::vector<BYTE> after = block.Bytes();
    BITMAPINFOHEADER h;
    std::memcpy(&h, after.data(), 40);
    // 1064 is the header and the 256-entry table, so biSizeImage becomes the length of the coded
    // stream, 22 bytes here, and not the 32 bytes of the decoded rows.
    EXPECT_EQ(h.biSizeImage, B - 1064);
    EXPECT_EQ(h.biXPelsPerMeter, 3790);
    EXPECT_EQ(h.biYPelsPerMeter, 3800);
    EXPECT_EQ(h.biCompression, DWORD(BI_RLE8));
    EXPECT_EQ(0, std::memcmp(after.data() + 40, bytes.data() + 40, B - 40));
    EXPECT_EQ(dib.GetBitmapInfo()->bmiHeader.biCompression, DWORD(BI_RGB));
    // Row 1 stays zero: the end of line moves to its column 0, and the delta then leaves it for
    // row 2. The first two columns of row 2 are skipped by the same delta and are zero too.
    const BYTE want[4][6] = {// top row first
                             {201, 201, 0, 0, 0, 0},
                             {0, 0, 5, 5, 5, 5},
                             {0, 0, 0, 0, 0, 0},
                             {200, 200, 200, 7, 8, 9}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelAt(dib, x, y), want[y][x]) << x << "," << y;
}

// In 4-bit streams the count is in pixels, not bytes, and an absolute run is padded to an even
// number of bytes. Both lengths matter for finding the next code: 3 nibbles take 2 bytes, 5
// nibbles take 3 and a pad byte.
TEST(CreateFromPackedDIB, RunLengthFourDecodesNibblesAndOddAbsoluteRuns) {
    PackedDib packed(7, 2, 4, BI_RLE4);
    for (int i = 0; i < 16; ++i)
        packed.colors.push_back(Quad(BYTE(16 * i), 0, 0));
    packed.pixels = {
        5,    0x12,             // 1 2 1 2 1
        0,    0,                // end of line
        0,    3,    0xAB, 0xC0, // absolute run of 3 nibbles in 2 bytes: A B C (already word-sized)
        0,    5,    0x34, 0x56,
        0x70, 0, // 5 nibbles: 3 bytes + pad: 3 4 5 6 7 (stops at the row end: 7 wide)
        0,    1,
    };
    const size_t B = packed.Bytes().size();
    Block block(packed.Bytes());
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    BITMAPINFOHEADER h;
    std::memcpy(&h, block.Bytes().data(), 40);
    // 40 + 64 is the header and the 16-entry table; the rest is the 16-byte stream.
    EXPECT_EQ(h.biSizeImage, B - 40 - 64);
    // The second absolute run starts at column 3 of a row 7 wide, so 3 4 5 6 fit and its fifth
    // pixel, 7, is dropped. The bottom row ends in two zeros because its run covers five columns
    // only.
    const BYTE want[2][7] = {{10, 11, 12, 3, 4, 5, 6}, {1, 2, 1, 2, 1, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(PixelAt(dib, x, y), want[y][x]) << x << "," << y;
}

TEST(CreateFromPackedDIB, RunLengthStreamCutShortKeepsWhatArrived) {
    // Cut inside an absolute run: the pixels present are written; no end of
    // bitmap follows. A stream with no data at all draws nothing and fails.
    PackedDib packed(4, 2, 8, BI_RLE8);
    packed.colors = Colors256();
    // After two 9s and an end of line, the code 0, 4 announces four indices but only 1 and 2
    // follow. The call still succeeds, and the two columns that never arrived read as zero.
    packed.pixels = {2, 9, 0, 0, 0, 4, 1, 2};
    Block block(packed.Bytes());
    CNewDib dib;
    ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
    EXPECT_EQ(PixelAt(dib, 0, 1), 9u);
    EXPECT_EQ(PixelAt(dib, 0, 0), 1u);
    EXPECT_EQ(PixelAt(dib, 1, 0), 2u);
    EXPECT_EQ(PixelAt(dib, 2, 0), 0u);

    packed.pixels.clear();
    Block empty(packed.Bytes());
    EXPECT_FALSE(dib.CreateFromPackedDIB(empty.h, DIB_RGB_COLORS));
}

// Each case starts from a good 8-bit picture and spoils one thing. A refusal must leave the
// caller's block, the object's picture and the resource counts as they were, so the object has to
// be replaced only once the input has been accepted.
TEST(CreateFromPackedDIB, RefusesInputOutsideTheModelAndKeepsTheObject) {
    // mutate gets a fresh picture and an empty byte vector, and must fill the vector itself. Cases
    // that change the header do so before calling Bytes(); cases that cut or patch raw bytes do so
    // after it.
    struct Case {
        const char* what;
        void (*mutate)(PackedDib&, std::vector<BYTE>&);
    } cases[] = {
        {"header of 39 bytes",
         [](PackedDib& d, std::vector<BYTE>& b) { d.headerSize = 39, b = d.Bytes(); }},
        {"block shorter than the header", [](PackedDib&, std::vector<BYTE>& b) { b.resize(30); }},
        {"biSize past the block",
         [](PackedDib& d, std::vector<BYTE>& b) { b = d.Bytes(), b[1] = 0x10; }},
        {"width 0",
         [](PackedDib& d, std::vector<BYTE>& b) { d.header.biWidth = 0, b = d.Bytes(); }},
        {"negative height",
         [](PackedDib& d, std::vector<BYTE>& b) { d.header.biHeight = -3, b = d.Bytes(); }},
        {"two planes",
         [](PackedDib& d, std::vector<BYTE>& b) { d.header.biPlanes = 2, b = d.Bytes(); }},
        {"bit count 2",
         [](PackedDib& d, std::vector<BYTE>& b) { d.header.biBitCount = 2, b = d.Bytes(); }},
        {"bitfields",
         [](PackedDib& d, std::vector<BYTE>& b) {
             d.header.biCompression = BI_BITFIELDS, b = d.Bytes();
         }},
        {"RLE4 at 8 bits",
         [](PackedDib& d, std::vector<BYTE>& b) {
             d.header.biCompression = BI_RLE4, b = d.Bytes();
         }},
        {"257 colours",
         [](PackedDib& d, std::vector<BYTE>& b) { d.header.biClrUsed = 257, b = d.Bytes(); }},
        {"colour table cut",
         [](PackedDib& d, std::vector<BYTE>& b) { b = d.Bytes(), b.resize(40 + 1000); }},
        {"last row cut", [](PackedDib& d, std::vector<BYTE>& b) { b = d.Bytes(), b.pop_back(); }},
        {"huge RLE picture",
         [](PackedDib& d, std::vector<BYTE>& b) {
             // The decoded rows would need 30000 x 30000 = 900,000,000 bytes although the block
             // holds a stream of only 24. The size has to be judged from the header, as a short
             // stream is no sign of a small picture.
             d.header.biCompression = BI_RLE8, d.header.biWidth = 30000, d.header.biHeight = 30000;
             b = d.Bytes();
         }},
        {"colours above 8 bits",
         [](PackedDib& d, std::vector<BYTE>& b) {
             // The picture is replaced whole so that its sizes agree: two rows of 6 bytes padded
             // to 8 make 16, behind a real two-entry table. That leaves the colour count at 24
             // bits as the reason for the refusal.
             d = PackedDib(2, 2, 24, BI_RGB, 2);
             d.colors.resize(2);
             d.pixels.resize(16);
             b = d.Bytes();
         }},
    };
    CNewDib dib;
    // The object holds a picture beforehand. Comparing the header and bits pointers later shows
    // that it was kept, not freed and built again with equal contents.
    ASSERT_TRUE(dib.Create(3, 3, 1, 4, DIB_RGB_COLORS));
    const BITMAPINFO* header = dib.GetBitmapInfo();
    void* bits = dib.GetBits();
    ResourceCounts before;
    for (const Case& c : cases) {
        PackedDib packed = EightBit();
        std::vector<BYTE> bytes;
        c.mutate(packed, bytes);
        Block block(bytes);
        EXPECT_FALSE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS)) << c.what;
        EXPECT_EQ(block.Bytes(), bytes) << c.what;
        EXPECT_EQ(GlobalLockCount(block.h), 0u) << c.what;
        EXPECT_EQ(dib.GetBitmapInfo(), header) << c.what;
        EXPECT_EQ(dib.GetBits(), bits) << c.what;
    }
    EXPECT_TRUE(ResourceCounts() == before);
    EXPECT_FALSE(dib.CreateFromPackedDIB(NULL, DIB_RGB_COLORS));
    // A block that is otherwise acceptable is used here, so that the refusal comes from
    // DIB_PAL_COLORS.
    Block good(EightBit().Bytes());
    EXPECT_FALSE(dib.CreateFromPackedDIB(good.h, DIB_PAL_COLORS));
    EXPECT_EQ(dib.GetBits(), bits);
}

// The bytes handed out are compared with the source first and the picture read back from them
// second. Equal mistakes in writing and reading could otherwise cancel out.
TEST(CopyToPackedDIB, RoundTripsEveryDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CNewDib source;
        ASSERT_TRUE(source.Create(13, 5, 1, bits, DIB_RGB_COLORS));
        BYTE* p = static_cast<BYTE*>(source.GetBits());
        // A width of 13 leaves unused bits or bytes at the row end at each depth but 32: 13
        // one-bit pixels take 4 bytes, 13 three-byte pixels take 39 and are padded to 40. The
        // whole image is filled and compared, padding included.
        const int image = Stride(13, bits) * 5;
        for (int i = 0; i < image; ++i)
            p[i] = BYTE(i * 37 + 5);
        // One entry is changed from what Create() set, so that a copy which merely rebuilt the
        // default table would fail the comparison.
        if (bits <= 8) {
            RGBQUAD c = Quad(1, 2, 3);
            source.SetColorTable(1, 1, &c);
        }
        Block packed(source.CopyToPackedDIB());
        ASSERT_NE(packed.h, nullptr);
        EXPECT_EQ(GlobalLockCount(packed.h), 0u);
        const int n = CNewDib::GetColorCount(bits, 0);
        const std::vector<BYTE> bytes = packed.Bytes();
        ASSERT_EQ(bytes.size(), size_t(40 + 4 * n + image));
        EXPECT_EQ(0, std::memcmp(bytes.data(), source.GetBitmapInfo(), 40 + 4 * n));

        CNewDib copy;
        ASSERT_TRUE(copy.CreateFromPackedDIB(packed.h, DIB_RGB_COLORS));
        EXPECT_EQ(copy.GetBitmapInfo()->bmiHeader.biSize, 40u);
        EXPECT_EQ(0, std::memcmp(copy.GetBitmapInfo(), source.GetBitmapInfo(), 40 + 4 * n));
        EXPECT_EQ(0, std::memcmp(copy.GetBits(), source.GetBits(), image));
    }
    CNewDib empty;
    EXPECT_EQ(empty.CopyToPackedDIB(), nullptr);
}

TEST(SaveBMP, WritesTheFileHeaderSizesAndTheObjectAsHeld) {
    // bfOffBits is 14 + 40 + 4 * n and bfSize adds stride * h. For 10 x 3 at 8 bits that is 54 +
    // 1024 = 1078, and 1078 + 12 * 3 = 1114.
    struct Case {
        int w, h, bits;
        int stride, n;
        DWORD bfSize, bfOffBits;
    } cases[] = {{10, 3, 8, 12, 256, 1114, 1078},
                 {9, 2, 4, 8, 16, 134, 118},
                 {33, 1, 1, 8, 2, 54 + 8 + 8, 54 + 8},
                 {3, 1, 24, 12, 0, 54 + 12, 54}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        CNewDib dib;
        ASSERT_TRUE(dib.Create(c.w, c.h, 1, c.bits, DIB_RGB_COLORS));
        ASSERT_EQ(Stride(c.w, c.bits), c.stride);
        std::memset(dib.GetBits(), 0x5A, size_t(c.stride * c.h));
        // Each pass saves under the same name. The first file, at 1114 bytes, is longer than those
        // after it, so the size check also shows that an old file is cut and not just written
        // over.
        const std::string path = dir / "out.bmp";
        ASSERT_TRUE(dib.SaveBMP(path.c_str()));
        const std::string file = ReadFileBytes(path);
        ASSERT_EQ(file.size(), c.bfSize);
        BITMAPFILEHEADER fh;
        std::memcpy(&fh, file.data(), 14);
        // Packed fields are read by value, never bound to references.
        EXPECT_EQ(WORD(fh.bfType), 0x4D42);
        EXPECT_EQ(DWORD(fh.bfSize), c.bfSize);
        EXPECT_EQ(WORD(fh.bfReserved1), 0);
        EXPECT_EQ(WORD(fh.bfReserved2), 0);
        EXPECT_EQ(DWORD(fh.bfOffBits), c.bfOffBits);
        EXPECT_EQ(0, std::memcmp(file.data() + 14, dib.GetBitmapInfo(), 40 + 4 * c.n));
        EXPECT_EQ(0, std::memcmp(file.data() + c.bfOffBits, dib.GetBits(), size_t(c.stride * c.h)));
    }
    EXPECT_EQ(CFile::OpenCount(), 0);
}

TEST(SaveBMP, FailsQuietlyOnAMissingDirectoryOrAnEmptyObject) {
    TempDir dir;
    CNewDib dib;
    // An object without a picture must fail before the file is created, which is why the missing
    // file is checked as well as the result.
    EXPECT_FALSE(dib.SaveBMP((dir / "empty.bmp").c_str()));
    EXPECT_FALSE(FileExists(dir / "empty.bmp"));
    ASSERT_TRUE(dib.Create(2, 2, 1, 8, DIB_RGB_COLORS));
    EXPECT_FALSE(dib.SaveBMP((dir / "no/such/dir/x.bmp").c_str()));
    EXPECT_EQ(CFile::OpenCount(), 0);
}

// A BMP file: the 14-byte file header in front of a packed DIB.
std::vector<BYTE> BmpFile(const std::vector<BYTE>& packed, const char* signature = "BM",
                          DWORD offBits = 0) {
    BITMAPFILEHEADER fh{};
    // Two characters are copied without a terminator, so signature must have at least two. bfSize
    // counts the file header too: 14 + 1088 = 1102 for EightBit().
    std::memcpy(&fh.bfType, signature, 2);
    fh.bfSize = DWORD(14 + packed.size());
    fh.bfOffBits = offBits;
    std::vector<BYTE> out(14);
    std::memcpy(out.data(), &fh, 14);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

TEST(LoadBMP, TakesPixelsRightAfterTheColourTableWhateverTheFileHeaderSays) {
    // bfOffBits names a place 8 bytes past the table and the signature is
    // not "BM": both are ignored, so the 8 bytes are the picture's first row.
    PackedDib packed(8, 2, 8);
    packed.colors = Colors256();
    packed.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    TempDir dir;
    WriteFileBytes(dir / "p.bmp", BmpFile(packed.Bytes(), "XY", 14 + 1064 + 8));
    CNewDib dib;
    ASSERT_TRUE(dib.LoadBMP((dir / "p.bmp").c_str(), DIB_RGB_COLORS));
    // The first stored row is the bottom one, so 1 appears at y = 1. A loader that followed
    // bfOffBits would start at the 11 and find only one row left.
    EXPECT_EQ(PixelAt(dib, 0, 1), 1u);
    EXPECT_EQ(PixelAt(dib, 7, 0), 18u);
    EXPECT_EQ(CFile::OpenCount(), 0);
}

TEST(LoadBMP, FailsWithoutLeavingABlockOrAFile) {
    TempDir dir;
    std::vector<BYTE> file = BmpFile(EightBit().Bytes());
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"truncated", std::vector<BYTE>(file.begin(), file.end() - 1)},
        {"no file header", std::vector<BYTE>(file.begin(), file.begin() + 10)},
        {"bfSize 14",
         [&] {
             // bfSize is at offset 2 with its low byte first. At 14 it leaves no bytes for the
             // DIB; the next case, with all four bytes 0xFF, claims far more than the file has.
             auto b = file;
             b[2] = 14, b[3] = b[4] = b[5] = 0;
             return b;
         }()},
        {"bfSize 4 GiB",
         [&] {
             auto b = file;
             b[2] = b[3] = b[4] = b[5] = 0xFF;
             return b;
         }()},
        {"refused header",
         [&] {
             auto b = file;
             // Offset 14 inside the info header is biBitCount, which comes after the 14-byte file
             // header. A depth of 3 makes CreateFromPackedDIB refuse a file that was otherwise
             // read in full.
             b[14 + 14] = 3;
             return b;
         }()},
    };
    ResourceCounts before;
    for (const Case& c : cases) {
        WriteFileBytes(dir / "bad.bmp", c.bytes);
        CNewDib dib;
        EXPECT_FALSE(dib.LoadBMP((dir / "bad.bmp").c_str(), DIB_RGB_COLORS)) << c.what;
        // dib is still alive here, so equal counts mean that the failed load left nothing inside
        // the object either.
        EXPECT_TRUE(ResourceCounts() == before) << c.what;
    }
    CNewDib dib;
    ASSERT_TRUE(dib.Create(2, 2, 1, 8, DIB_RGB_COLORS));
    EXPECT_FALSE(dib.LoadBMP((dir / "missing.bmp").c_str(), DIB_RGB_COLORS));
    // This differs from CreateFromPackedDIB, which keeps the old picture when it refuses: after a
    // failed LoadBMP the caller has no picture at all.
    EXPECT_EQ(dib.GetBitmapInfo(), nullptr); // emptied first
}

TEST(LoadBMP, ReadsBackWhatSaveBMPWrote) {
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        CNewDib source;
        ASSERT_TRUE(source.Create(11, 7, 1, bits, DIB_RGB_COLORS));
        BYTE* p = static_cast<BYTE*>(source.GetBits());
        for (int i = 0; i < Stride(11, bits) * 7; ++i)
            p[i] = BYTE(i * 13);
        TempDir dir;
        const std::string path = dir / "r.bmp";
        ASSERT_TRUE(source.SaveBMP(path.c_str()));
        CNewDib copy;
        ASSERT_TRUE(copy.LoadBMP(path.c_str(), DIB_RGB_COLORS));
        const int n = CNewDib::GetColorCount(bits, 0);
        EXPECT_EQ(0, std::memcmp(copy.GetBitmapInfo(), source.GetBitmapInfo(), 40 + 4 * n));
        // Pixels are compared one by one, so unlike the packed DIB round trip this says nothing
        // about the row padding.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 11; ++x)
                EXPECT_EQ(PixelAt(copy, x, y), PixelAt(source, x, y)) << x << "," << y;
    }
}

} // namespace
