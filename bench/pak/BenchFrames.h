// Flat drawn 640x480 8-bit frames for benchmarks, drawn in code so that every
// benchmark can make the same pictures: a sky of horizontal bands, a
// horizontal gradient beside a flat panel, lines of text-like glyphs, an
// ordered-dither region, and a shaded ball that moves from frame to frame
// (with a frame counter), so an animation's frames differ a little.
// Header-only; pixels are palette indices, rows top first.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace benchframes {

const int kWidth = 640;
const int kHeight = 480;

// One glyph cell of the text-like area: 6 x 10 pixels out of 8 x 12.
inline bool GlyphPixel(unsigned glyph, int gx, int gy) {
    if (gx >= 6 || gy >= 10)
        return false;
    // Blocky strokes: 3 x 5 cells of 2 x 2 pixels, on or off by a hash.
    uint32_t h = glyph * 0x9E3779B1u ^ static_cast<uint32_t>((gy / 2) * 3 + gx / 2) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    h ^= h >> 13;
    return (h & 3) != 0;
}

inline void DrawText(std::vector<uint8_t>& px, int x0, int y0, const char* text, uint8_t color) {
    for (int i = 0; text[i] != 0; ++i)
        for (int gy = 0; gy < 12; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                const int x = x0 + i * 8 + gx, y = y0 + gy;
                if (x < kWidth && y < kHeight && text[i] != ' ' &&
                    GlyphPixel(static_cast<unsigned char>(text[i]), gx, gy))
                    px[static_cast<size_t>(y) * kWidth + x] = color;
            }
}

// Frame `index` of the animation as kWidth * kHeight palette indices.
inline std::vector<uint8_t> DrawFrame(int index) {
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight);
    static const uint8_t bayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint8_t c;
            if (y < 120) {
                c = static_cast<uint8_t>(16 + y / 4); // sky: bands of 4 rows
            } else if (y < 240) {
                const bool border = x == 360 || x == 639 || y == 120 || y == 239;
                c = x < 360 ? static_cast<uint8_t>(64 + x / 8) : border ? 201 : 200;
            } else if (y < 360) {
                c = 230; // page behind the text
            } else {
                const int value = (x + 2 * (y - 360)) * 255 / (kWidth + 240);
                c = static_cast<uint8_t>(150 + value / 16 +
                                         ((value & 15) > bayer[y & 3][x & 3] ? 1 : 0));
            }
            px[static_cast<size_t>(y) * kWidth + x] = c;
        }
    // Right of the ordered dither, a photograph-like patch: a smooth shaded
    // field reduced to 16 levels by error diffusion, as converted artwork is.
    std::vector<int> err(static_cast<size_t>(kWidth + 2) * 2, 0);
    for (int y = 360; y < kHeight; ++y) {
        int* cur = &err[static_cast<size_t>(y & 1) * (kWidth + 2) + 1];
        int* next = &err[static_cast<size_t>((y + 1) & 1) * (kWidth + 2) + 1];
        for (int x = 319; x <= kWidth; ++x)
            next[x] = 0;
        for (int x = 320; x < kWidth; ++x) {
            // In 1/256 of a level: a gently varying shade with faint grain.
            const double shade = 7.5 + 6.5 * std::sin(x * 0.031) * std::cos(y * 0.043 + x * 0.011);
            const int want = static_cast<int>(256 * shade) + ((x * 7 + y * 13) % 29) * 4 + cur[x];
            int level = want / 256;
            level = level < 0 ? 0 : level > 15 ? 15 : level;
            const int e = want - level * 256;
            cur[x + 1] += e * 7 / 16;
            next[x - 1] += e * 3 / 16;
            next[x] += e * 5 / 16;
            next[x + 1] += e / 16;
            px[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(170 + level);
        }
    }
    static const char* const lines[] = {
        "Welcome to the launcher. Choose a program below",
        "INSTALL   set up the programs on your hard disk",
        "TOUR      a short guided tour of what is new",
        "EXTRAS    pictures, sounds and the readme file",
        "Press a button to start, or close the window",
        "Version 1.0  Copyright notices in README.TXT",
        "Setup needs 12 MB of free disk space",
        "All programs run from their own directory",
    };
    for (int i = 0; i < 8; ++i)
        DrawText(px, 16, 248 + i * 14, lines[i], static_cast<uint8_t>(i == 0 ? 4 : 1));
    // The moving ball, shaded by distance from its highlight.
    const int cx = 60 + index * 23, cy = 300 - (index % 5) * 9, r = 34;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || dx * dx + dy * dy > r * r)
                continue;
            const int hx = dx + 12, hy = dy + 12;
            px[static_cast<size_t>(y) * kWidth + x] =
                static_cast<uint8_t>(100 + (hx * hx + hy * hy) / 80);
        }
    char counter[16] = "FRAME 000";
    counter[6] = static_cast<char>('0' + index / 100 % 10);
    counter[7] = static_cast<char>('0' + index / 10 % 10);
    counter[8] = static_cast<char>('0' + index % 10);
    DrawText(px, 540, 8, counter, 255);
    return px;
}

// Pixels as a whole BMP file image (file header, info header, 256-colour
// table, rows bottom-up), as a pak entry stores it.
inline std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& px, const uint8_t rgb[256][3]) {
    const uint32_t bitsOffset = 14 + 40 + 1024;
    const uint32_t fileSize = bitsOffset + static_cast<uint32_t>(px.size());
    std::vector<uint8_t> b(bitsOffset, 0);
    auto le = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le(2, fileSize, 4);
    le(10, bitsOffset, 4);
    le(14, 40, 4);
    le(18, kWidth, 4);
    le(22, kHeight, 4);
    le(26, 1, 2);
    le(28, 8, 2);
    le(34, static_cast<uint32_t>(px.size()), 4);
    le(38, 2835, 4);
    le(42, 2835, 4);
    le(46, 256, 4);
    for (int i = 0; i < 256; ++i) {
        b[54 + 4 * i] = rgb[i][2];
        b[54 + 4 * i + 1] = rgb[i][1];
        b[54 + 4 * i + 2] = rgb[i][0];
    }
    for (int y = kHeight - 1; y >= 0; --y)
        b.insert(b.end(), px.begin() + static_cast<long>(y) * kWidth,
                 px.begin() + static_cast<long>(y + 1) * kWidth);
    return b;
}

// The frame as a whole BMP file image.
inline std::vector<uint8_t> FrameBmp(int index) {
    // A smooth ramp from deep blue to warm white, so neighbouring indices
    // look alike as in a real picture's palette.
    uint8_t rgb[256][3];
    for (int i = 0; i < 256; ++i) {
        rgb[i][0] = static_cast<uint8_t>(i);
        rgb[i][1] = static_cast<uint8_t>(i * 3 / 4);
        rgb[i][2] = static_cast<uint8_t>(255 - i / 2);
    }
    return BmpFile(DrawFrame(index), rgb);
}

} // namespace benchframes
