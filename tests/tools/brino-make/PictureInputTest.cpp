// The pictures a project may name: palette PNGs of every bit depth, grey and
// true-colour PNGs, and BMP files as the launcher's loader reads them; each
// built frame shows what the file shows (exactly, where it has 256 colours
// or fewer).
#include "tests/support/TestFiles.h"
#include "tests/tools/brino-make/MakeFixtures.h"
#include "tools/DibPicture.h"
#include "tools/PngFile.h"
#include "tools/brino-make/Build.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <spng.h>

namespace {

// Encodes rows as given (already packed at `depth` bits) with libspng.
void WritePng(const std::string& path, int w, int h, int depth, int colorType,
              const std::vector<uint8_t>& rows, const spng_plte* plte) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = depth;
    ihdr.color_type = colorType;
    ASSERT_EQ(spng_set_ihdr(ctx, &ihdr), 0);
    if (plte != nullptr) {
        spng_plte copy = *plte;
        ASSERT_EQ(spng_set_plte(ctx, &copy), 0);
    }
    ASSERT_EQ(spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
              0);
    size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx, &size, &error);
    ASSERT_NE(png, nullptr);
    WriteFileBytes(path, std::string(static_cast<char*>(png), size));
    std::free(png);
    spng_ctx_free(ctx);
}

void TrueColourBmp(const std::string& path, int w, int h) {
    CNewDib dib;
    EXPECT_TRUE(dib.Create(w, h, 1, 24, DIB_RGB_COLORS));
    BYTE* bits = static_cast<BYTE*>(dib.GetBits());
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            bits[y * stride + x] = BYTE((x * 40 + y * 90) % 256);
    EXPECT_TRUE(dib.SaveBMP(path.c_str()));
}

} // namespace

TEST(PictureInput, PaletteDepthsAreUnpackedExactly) {
    TempDir tmp;
    spng_plte plte{};
    plte.n_entries = 16;
    for (int i = 0; i < 16; ++i)
        plte.entries[i] = {uint8_t(i * 16), uint8_t(255 - i), uint8_t(i * 3), 255};
    for (int depth : {1, 2, 4, 8}) {
        SCOPED_TRACE(depth);
        const int w = 11, h = 3; // rows that end inside a byte
        const size_t rowBytes = (size_t(w) * depth + 7) / 8;
        std::vector<uint8_t> rows(rowBytes * h, 0);
        std::vector<uint8_t> expected;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int v = (x + 2 * y) % (1 << std::min(depth, 4));
                expected.push_back(uint8_t(v));
                rows[y * rowBytes + x * depth / 8] |= uint8_t(v << (8 - depth - x * depth % 8));
            }
        spng_plte fitting = plte; // no more entries than the depth indexes
        fitting.n_entries = std::min(16u, 1u << depth);
        WritePng(tmp / "p.png", w, h, depth, SPNG_COLOR_TYPE_INDEXED, rows, &fitting);
        SourcePicture read;
        std::string error;
        ASSERT_TRUE(ReadPngFile(tmp / "p.png", &read, &error)) << error;
        ASSERT_TRUE(read.indexed);
        EXPECT_EQ(read.palettized.pixels, expected);
        EXPECT_EQ(read.palettized.palette.size(), fitting.n_entries);
        EXPECT_TRUE(read.palettized.palette[1] == (PaletteColor{16, 254, 3}));
    }
}

TEST(PictureInput, BmpGreyAndTrueColourFramesBuild) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    // Frame 0: an 8-bit BMP; frame 1: a grey PNG of 48 levels; the button: a
    // 24-bit BMP of a few colours.
    const IndexedPicture bmp8 = TestPicture(8, 6, 9, 40);
    const std::vector<uint8_t> image = BmpFileImage(bmp8);
    WriteFileBytes(tmp / "project/art/intro_0.png", image); // named .png, read by content
    std::vector<uint8_t> grey;
    for (int i = 0; i < 48; ++i)
        grey.push_back(uint8_t(i * 5));
    WritePng(tmp / "project/art/intro_1.png", 8, 6, 8, SPNG_COLOR_TYPE_GRAYSCALE, grey, nullptr);
    TrueColourBmp(tmp / "project/art/go_0.bmp", 8, 6);
    std::string toml = ReadFileBytes(tmp / "project/brino.toml");
    toml.replace(toml.find("art/go_*.png"), 12, "art/go_0.bmp");
    WriteFileBytes(tmp / "project/brino.toml", toml);

    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r))
        << (r.problems.empty() ? "" : r.problems[0]);
    const std::vector<SourcePicture> frames = DecodeFrames(tmp / "out");
    ASSERT_EQ(frames.size(), 3u);
    SourcePicture expected;
    expected.indexed = true;
    expected.palettized = bmp8;
    EXPECT_TRUE(SamePicture(frames[0], expected));
    const RgbaPicture greyRead = ToRgba(frames[1]);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(greyRead.rgba[4 * i], grey[i]) << i;
    SourcePicture bmp24;
    std::string error;
    ASSERT_TRUE(ReadBmpFile(tmp / "project/art/go_0.bmp", &bmp24, &error)) << error;
    EXPECT_TRUE(SamePicture(frames[2], bmp24));
}

// A top-down BMP, as many programs write, which the launcher's loader
// refuses: brino-make reads it and the frame comes out the right way up.
TEST(PictureInput, ATopDownBmpBuildsTheRightWayUp) {
    TempDir tmp;
    WriteSmallProject(tmp / "project");
    const IndexedPicture picture = TestPicture(8, 6, 3, 16);
    std::vector<uint8_t> image = BmpFileImage(picture); // bottom-up, 8 bits
    const size_t rows = image.size() - 6 * 8;
    std::vector<uint8_t> flipped(image.begin(), image.begin() + rows);
    for (int y = 5; y >= 0; --y) // stored rows reversed: the top row first
        flipped.insert(flipped.end(), image.begin() + rows + 8 * y,
                       image.begin() + rows + 8 * y + 8);
    const int32_t negative = -6;
    std::memcpy(&flipped[22], &negative, 4); // biHeight
    WriteFileBytes(tmp / "project/art/intro_0.png", flipped);

    BuildResult r;
    ASSERT_TRUE(BuildDataDir(tmp / "project/brino.toml", tmp / "out", BuildOptions(), &r))
        << (r.problems.empty() ? "" : r.problems[0]);
    SourcePicture expected;
    expected.indexed = true;
    expected.palettized = picture;
    EXPECT_TRUE(SamePicture(DecodeFrames(tmp / "out")[0], expected));
}
