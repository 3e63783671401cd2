// Reducing true colour to 256 colours: a smooth gradient of far more than
// 256 colours comes out within a stated error, with and without dithering;
// a picture of few colours comes out exactly.
#include "tools/brino-make/Quantizer.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// 256 x 128: red across, green down, blue against both: 32768 colours.
RgbaPicture Gradient() {
    RgbaPicture p;
    p.width = 256;
    p.height = 128;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            p.rgba.push_back(uint8_t(x));
            p.rgba.push_back(uint8_t(y * 2));
            p.rgba.push_back(uint8_t(255 - (x + y * 2) / 2));
            p.rgba.push_back(255);
        }
    return p;
}

// The mean absolute difference per channel between the picture and its
// reduction.
double MeanError(const RgbaPicture& in, const IndexedPicture& out) {
    double sum = 0;
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const PaletteColor& c = out.palette.at(out.pixels[i]);
        sum += std::abs(c.r - in.rgba[4 * i]) + std::abs(c.g - in.rgba[4 * i + 1]) +
               std::abs(c.b - in.rgba[4 * i + 2]);
    }
    return sum / (3.0 * out.pixels.size());
}

// The same over the means of 4 x 4 blocks: what the eye sees of dithering.
double BlockError(const RgbaPicture& in, const IndexedPicture& out) {
    double sum = 0;
    int n = 0;
    for (int by = 0; by + 4 <= in.height; by += 4)
        for (int bx = 0; bx + 4 <= in.width; bx += 4)
            for (int c = 0; c < 3; ++c) {
                double a = 0, b = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        const size_t i = size_t(y) * in.width + x;
                        a += in.rgba[4 * i + c];
                        const PaletteColor& p = out.palette.at(out.pixels[i]);
                        b += c == 0 ? p.r : c == 1 ? p.g : p.b;
                    }
                sum += std::abs(a - b) / 16;
                ++n;
            }
    return sum / n;
}

} // namespace

// The stated bound: 256 colours for 32768 leave a mean error per channel
// below 4.5 of 255 levels; dithering trades that for block means within 1.5
// levels, closer than the plain reduction's.
TEST(Quantizer, SmoothGradientWithinStatedError) {
    const RgbaPicture in = Gradient();
    IndexedPicture plain, dithered;
    std::string error;
    ASSERT_TRUE(QuantizePicture(in, false, &plain, &error)) << error;
    ASSERT_TRUE(QuantizePicture(in, true, &dithered, &error)) << error;
    for (const IndexedPicture* out : {&plain, &dithered}) {
        EXPECT_EQ(out->width, in.width);
        EXPECT_EQ(out->height, in.height);
        EXPECT_LE(out->palette.size(), 256u);
        EXPECT_GT(out->palette.size(), 200u); // the colours are used, not wasted
    }
    EXPECT_LT(MeanError(in, plain), 4.5);
    EXPECT_LT(BlockError(in, dithered), 1.5);
    EXPECT_LT(BlockError(in, dithered), BlockError(in, plain));
}

TEST(Quantizer, FewColoursKeptExactlyAndTransparencyOverBlack) {
    RgbaPicture in = Gradient();
    for (size_t i = 0; i < in.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            in.rgba[i + c] &= 0xE0; // 8 levels a channel: 512 colours ...
    for (size_t i = 0; i < in.rgba.size(); i += 4)
        in.rgba[i + 2] &= 0x80; // ... and 2 of blue: 128
    in.rgba[3] = 0;             // the first pixel fully transparent
    IndexedPicture out;
    std::string error;
    ASSERT_TRUE(QuantizePicture(in, true, &out, &error)) << error;
    in.rgba[0] = in.rgba[1] = in.rgba[2] = 0;
    EXPECT_EQ(MeanError(in, out), 0.0);
}

// 256 colours, each on its own stretch of pixels, are all kept exactly;
// one colour more and the palette is reduced to at most 256, every pixel's
// index within it.
TEST(Quantizer, TwoHundredFiftySixColoursKeptExactlyTwoHundredFiftySevenReduced) {
    for (int colours : {256, 257}) {
        SCOPED_TRACE(colours);
        RgbaPicture in;
        in.width = 64;
        in.height = 64;
        for (int i = 0; i < in.width * in.height; ++i) {
            // Distinct colours (red and the top of blue tell them apart),
            // neighbours close in red, so that a reducer would merge some.
            const int c = i * colours / (in.width * in.height);
            in.rgba.push_back(uint8_t(c));
            in.rgba.push_back(uint8_t(c * 53));
            in.rgba.push_back(uint8_t((c >> 8) * 128 + (c * 7 & 127)));
            in.rgba.push_back(255);
        }
        IndexedPicture out;
        std::string error;
        ASSERT_TRUE(QuantizePicture(in, false, &out, &error)) << error;
        ASSERT_LE(out.palette.size(), 256u);
        ASSERT_EQ(out.pixels.size(), size_t(in.width) * in.height);
        for (uint8_t index : out.pixels)
            ASSERT_LT(index, out.palette.size());
        if (colours == 256) {
            EXPECT_EQ(out.palette.size(), 256u);
            EXPECT_EQ(MeanError(in, out), 0.0);
        } else {
            EXPECT_LT(MeanError(in, out), 4.5);
        }
    }
}
