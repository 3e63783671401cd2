// Photograph-like 640x480 8-bit frames for benchmarks, the kind launchers
// ship: a dark background under a dithered title band, a rendered scene in
// a window (sky with soft clouds, hills with a noise texture and film
// grain, a shaded ball that moves from frame to frame), a scanned paper
// panel with grain and small text, and bevelled buttons, all reduced to 256
// colours by Floyd-Steinberg error diffusion, as converted artwork is.
// Drawn in code so that every benchmark makes the same pictures;
// header-only.
//
// The palette is shared out as a converter with a good palette would: ramps
// of close shades for the background, the paper and the buttons (dithered
// along the ramp), and the scene's 160 most used colours (the popularity
// method) for the scene, dithered in full colour; the scene carries film
// grain. Unlike the flat drawings of BenchFrames.h (about 6%, 4200 tokens a
// frame, three in four straight after another token) these pack to about
// 21% with the LZ encoder, as real frames do: about 7800 tokens a frame,
// literal spans of about 8 bytes between them, and more than half of the
// tokens straight after a literal span.
#pragma once

#include "bench/pak/BenchFrames.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace photoframes {

const int kWidth = benchframes::kWidth;
const int kHeight = benchframes::kHeight;

inline uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise in 0..1 with cells of `cell` pixels.
inline double ValueNoise(double x, double y, double cell, uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    auto v = [&](int a, int b) {
        return (Hash(static_cast<uint32_t>(a), static_cast<uint32_t>(b), seed) >> 8) / 16777216.0;
    };
    const double top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * sx;
    const double bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Octaves of value noise, 0..1.
inline double Fractal(double x, double y, double cell, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(x, y, cell, seed + static_cast<uint32_t>(o));
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
    }
    return sum / total;
}

// Palette layout: three ramps, then the scene's colours.
const int kBackRamp = 0, kBackSize = 48;
const int kPaperRamp = 48, kPaperSize = 24;
const int kButtonRamp = 72, kButtonSize = 24;
const int kSceneBase = 96, kSceneSize = 160;

// Where the parts of the screen lie.
const int kPhotoX0 = 48, kPhotoY0 = 40, kPhotoX1 = 320, kPhotoY1 = 244;
const int kPaperX0 = 368, kPaperY0 = 24, kPaperX1 = 616, kPaperY1 = 264;
const int kButtonW = 288, kButtonH = 80;
const int kButtonX[4] = {24, 328, 24, 328}, kButtonY[4] = {280, 280, 376, 376};

// Film grain of the scanned scene, in 0..255 steps from darkest to lightest.
const float kFilmGrain = 20;

struct Rgb {
    float r, g, b;
};

// A pixel before dithering: a position on one of the ramps (0..1), or a
// full colour of the scene.
struct Shade {
    int ramp; // kBackRamp, kPaperRamp, kButtonRamp, or kSceneBase for a colour
    float level;
    Rgb color;
};

inline Rgb RampColor(int ramp, float t) {
    switch (ramp) {
    case kBackRamp: // deep blue to dusky violet
        return Rgb{10 + 80 * t, 15 + 35 * t, 50 + 90 * t};
    case kPaperRamp: // ink to warm paper
        return Rgb{40 + 205 * t, 38 + 201 * t, 60 + 165 * t};
    default: // ink to light steel
        return Rgb{40 + 200 * t, 38 + 212 * t, 60 + 195 * t};
    }
}

inline int RampSize(int ramp) {
    return ramp == kBackRamp ? kBackSize : ramp == kPaperRamp ? kPaperSize : kButtonSize;
}

// The scene window's content in full colour: sky with soft clouds above
// hills with a grass-like noise texture.
inline Rgb Scene(int x, int y) {
    const int h = kPhotoY1 - kPhotoY0;
    const double ridge = 130 + 20 * std::sin(x * 0.024) + 12 * std::sin(x * 0.062 + 1);
    if (y < ridge) {
        const double t = y / ridge;
        const double cloud = std::max(0.0, Fractal(x, y * 2.0, 48, 4, 7) - 0.45) * 2.2;
        return Rgb{static_cast<float>(70 + 110 * t + 150 * cloud),
                   static_cast<float>(120 + 90 * t + 120 * cloud),
                   static_cast<float>(220 + 25 * t + 40 * cloud)};
    }
    const double t = (y - ridge) / (h - ridge);
    const double n = Fractal(x, y, 32, 3, 21);
    const double fine = (Hash(x, y, 3) >> 24) / 255.0 - 0.5;
    return Rgb{static_cast<float>(60 + 70 * n - 30 * t + 4 * fine),
               static_cast<float>(110 + 80 * n - 50 * t + 4 * fine),
               static_cast<float>(40 + 30 * n - 10 * t + 3 * fine)};
}

// The still parts of the screen, made once: every frame starts from them.
inline const std::vector<Shade>& Backdrop() {
    static const std::vector<Shade> image = [] {
        std::vector<Shade> px(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Background: one dark shade below a title band that fades into it.
                const double v = y < 32 ? 0.5 - 0.3 * y / 32 : 10.0 / (kBackSize - 1);
                px[static_cast<size_t>(y) * kWidth + x] =
                    Shade{kBackRamp, static_cast<float>(v), {}};
            }
        // The scene, with the film grain of a scanned photograph.
        for (int y = kPhotoY0; y < kPhotoY1; ++y)
            for (int x = kPhotoX0; x < kPhotoX1; ++x) {
                Rgb c = Scene(x - kPhotoX0, y - kPhotoY0);
                const float grain = kFilmGrain * ((Hash(x, y, 13) >> 24) / 255.0f - 0.5f);
                c.r += grain;
                c.g += grain;
                c.b += grain;
                px[static_cast<size_t>(y) * kWidth + x] = Shade{kSceneBase, 0, c};
            }
        // The scanned paper: grain, fibres and a shadowed edge.
        for (int y = kPaperY0; y < kPaperY1; ++y)
            for (int x = kPaperX0; x < kPaperX1; ++x) {
                const double grain = (Hash(x, y, 11) >> 24) / 255.0 - 0.5;
                const double fibre = Fractal(x, y, 6, 2, 31) - 0.5;
                const int inset =
                    std::min({x - kPaperX0, kPaperX1 - 1 - x, y - kPaperY0, kPaperY1 - 1 - y});
                const double v = 21.0 / 23 + 0.012 * grain + 0.018 * fibre - (inset < 3 ? 0.15 : 0);
                px[static_cast<size_t>(y) * kWidth + x] =
                    Shade{kPaperRamp, static_cast<float>(v), {}};
            }
        // Buttons: a vertical gradient, light top and left edges, dark bottom and right.
        for (int b = 0; b < 4; ++b)
            for (int y = 0; y < kButtonH; ++y)
                for (int x = 0; x < kButtonW; ++x) {
                    // A highlight fading into a flat face.
                    double v = y < 16 ? 0.74 + 0.16 * (16 - y) / 16 : 17.0 / 23;
                    if (x < 2 || y < 2)
                        v = 1;
                    else if (x >= kButtonW - 2 || y >= kButtonH - 2)
                        v = 0.15;
                    px[static_cast<size_t>(y + kButtonY[b]) * kWidth + x + kButtonX[b]] =
                        Shade{kButtonRamp, static_cast<float>(v), {}};
                }
        return px;
    }();
    return image;
}

// Small text in ink on a ramp's area: the glyph cells of BenchFrames.h,
// their ink uneven as a scanner sees it.
inline void DrawInk(std::vector<Shade>& px, int x0, int y0, const char* text) {
    for (int i = 0; text[i] != 0; ++i)
        for (int gy = 0; gy < 12; ++gy)
            for (int gx = 0; gx < 8; ++gx) {
                const int x = x0 + i * 8 + gx, y = y0 + gy;
                if (text[i] == ' ' || x >= kWidth || y >= kHeight ||
                    !benchframes::GlyphPixel(static_cast<unsigned char>(text[i]), gx, gy))
                    continue;
                Shade& s = px[static_cast<size_t>(y) * kWidth + x];
                s.level *= 0.1f + 0.1f * ((Hash(x, y, 5) >> 28) / 15.0f);
            }
}

// The shaded ball in full colour, centred at (cx, cy) with radius r.
inline Rgb Ball(double dx, double dy) {
    const double dz = std::sqrt(std::max(0.0, 1 - dx * dx - dy * dy));
    const double light = std::max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * dz);
    const double highlight = std::pow(light, 24);
    return Rgb{static_cast<float>(30 + 190 * light + 60 * highlight),
               static_cast<float>(20 + 60 * light + 170 * highlight),
               static_cast<float>(25 + 50 * light + 160 * highlight)};
}

// The palette: the ramps' shades, then the most used colours of the scene
// and the ball at 5 bits a channel, each the mean of the shades it stands
// for. Nearest scene colours are looked up through a table over the same
// 5-bit cells.
struct Palette {
    uint8_t rgb[256][3];
    std::vector<uint8_t> nearest; // 32768 cells -> palette index
};

inline int Cell(const Rgb& c) {
    auto q = [](float v) { return std::min(31, std::max(0, static_cast<int>(v) >> 3)); };
    return q(c.r) << 10 | q(c.g) << 5 | q(c.b);
}

inline const Palette& ScenePalette() {
    static const Palette pal = [] {
        Palette p{};
        for (int ramp : {kBackRamp, kPaperRamp, kButtonRamp})
            for (int i = 0; i < RampSize(ramp); ++i) {
                const Rgb c = RampColor(ramp, static_cast<float>(i) / (RampSize(ramp) - 1));
                p.rgb[ramp + i][0] = static_cast<uint8_t>(c.r + 0.5f);
                p.rgb[ramp + i][1] = static_cast<uint8_t>(c.g + 0.5f);
                p.rgb[ramp + i][2] = static_cast<uint8_t>(c.b + 0.5f);
            }
        std::vector<double> sum(32768 * 4, 0);
        auto count = [&](const Rgb& c) {
            double* s = &sum[static_cast<size_t>(Cell(c)) * 4];
            s[0] += std::min(255.0f, std::max(0.0f, c.r));
            s[1] += std::min(255.0f, std::max(0.0f, c.g));
            s[2] += std::min(255.0f, std::max(0.0f, c.b));
            s[3] += 1;
        };
        for (int y = 0; y < kPhotoY1 - kPhotoY0; ++y)
            for (int x = 0; x < kPhotoX1 - kPhotoX0; ++x)
                count(Scene(x, y));
        for (int y = -40; y <= 40; ++y)
            for (int x = -40; x <= 40; ++x)
                if (x * x + y * y <= 1600)
                    count(Ball(x / 40.0, y / 40.0));
        std::vector<int> cells(32768);
        for (int i = 0; i < 32768; ++i)
            cells[i] = i;
        // Most used first; the cell number breaks ties, so every run agrees.
        std::stable_sort(cells.begin(), cells.end(),
                         [&](int a, int b) { return sum[a * 4 + 3] > sum[b * 4 + 3]; });
        for (int i = 0; i < kSceneSize; ++i) {
            const double* s = &sum[static_cast<size_t>(cells[i]) * 4];
            for (int k = 0; k < 3; ++k)
                p.rgb[kSceneBase + i][k] = static_cast<uint8_t>(s[3] > 0 ? s[k] / s[3] + 0.5 : 0);
        }
        p.nearest.resize(32768);
        for (int cell = 0; cell < 32768; ++cell) {
            const int r = (cell >> 10) * 8 + 4, g = (cell >> 5 & 31) * 8 + 4,
                      b = (cell & 31) * 8 + 4;
            int best = kSceneBase, bestDist = 1 << 30;
            for (int i = kSceneBase; i < 256; ++i) {
                const int dr = r - p.rgb[i][0], dg = g - p.rgb[i][1], db = b - p.rgb[i][2];
                const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (d < bestDist)
                    bestDist = d, best = i;
            }
            p.nearest[static_cast<size_t>(cell)] = static_cast<uint8_t>(best);
        }
        return p;
    }();
    return pal;
}

// Floyd-Steinberg error diffusion to the palette: ramp pixels along their
// ramp, scene pixels in full colour. Each kind spreads its error only to
// pixels of the same kind.
inline std::vector<uint8_t> Dither(const std::vector<Shade>& img) {
    const Palette& pal = ScenePalette();
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight);
    std::vector<Rgb> err(static_cast<size_t>(kWidth + 2) * 2, Rgb{0, 0, 0});
    std::vector<float> rampErr(static_cast<size_t>(kWidth + 2) * 2, 0);
    for (int y = 0; y < kHeight; ++y) {
        const size_t row = static_cast<size_t>(y & 1) * (kWidth + 2) + 1;
        const size_t nextRow = static_cast<size_t>((y + 1) & 1) * (kWidth + 2) + 1;
        Rgb* cur = &err[row];
        Rgb* next = &err[nextRow];
        float* rcur = &rampErr[row];
        float* rnext = &rampErr[nextRow];
        std::fill(next - 1, next + kWidth + 1, Rgb{0, 0, 0});
        std::fill(rnext - 1, rnext + kWidth + 1, 0.0f);
        for (int x = 0; x < kWidth; ++x) {
            const Shade& s = img[static_cast<size_t>(y) * kWidth + x];
            uint8_t index;
            if (s.ramp != kSceneBase) {
                const int n = RampSize(s.ramp);
                const float v = s.level * static_cast<float>(n - 1) + rcur[x];
                const int i = std::min(n - 1, std::max(0, static_cast<int>(v + 0.5f)));
                index = static_cast<uint8_t>(s.ramp + i);
                const float e = v - static_cast<float>(i);
                rcur[x + 1] += e * 7 / 16;
                rnext[x - 1] += e * 3 / 16;
                rnext[x] += e * 5 / 16;
                rnext[x + 1] += e / 16;
            } else {
                const Rgb v{s.color.r + cur[x].r, s.color.g + cur[x].g, s.color.b + cur[x].b};
                index = pal.nearest[static_cast<size_t>(Cell(v))];
                const Rgb e{v.r - pal.rgb[index][0], v.g - pal.rgb[index][1],
                            v.b - pal.rgb[index][2]};
                auto spread = [&](Rgb& to, float w) {
                    to.r += e.r * w;
                    to.g += e.g * w;
                    to.b += e.b * w;
                };
                spread(cur[x + 1], 7.0f / 16);
                spread(next[x - 1], 3.0f / 16);
                spread(next[x], 5.0f / 16);
                spread(next[x + 1], 1.0f / 16);
            }
            out[static_cast<size_t>(y) * kWidth + x] = index;
        }
    }
    return out;
}

// Frame `index` of the animation as kWidth * kHeight palette indices.
inline std::vector<uint8_t> DrawFrame(int index) {
    std::vector<Shade> img = Backdrop();
    static const char* const lines[] = {
        "Welcome. Choose a program", "below, or read the notes",
        "on this page first.",       "",
        "INSTALL  set up on disk",   "TOUR     what is new",
        "EXTRAS   pictures, sounds", "Version 1.0  README.TXT",
        "Needs 12 MB of disk space",
    };
    for (int i = 0; i < 9; ++i)
        DrawInk(img, kPaperX0 + 12, kPaperY0 + 14 + i * 20, lines[i]);
    char counter[16] = "FRAME 000";
    counter[6] = static_cast<char>('0' + index / 100 % 10);
    counter[7] = static_cast<char>('0' + index / 10 % 10);
    counter[8] = static_cast<char>('0' + index % 10);
    DrawInk(img, kPaperX0 + 12, kPaperY1 - 24, counter);
    static const char* const labels[] = {"INSTALL", "TOUR", "EXTRAS", "EXIT"};
    for (int b = 0; b < 4; ++b)
        DrawInk(img, kButtonX[b] + 24, kButtonY[b] + 34, labels[b]);
    // The ball rolls over the hills from frame to frame.
    const double cx = kPhotoX0 + 20 + index * 0.9,
                 cy = kPhotoY0 + 170 + 12 * std::sin(index * 0.07);
    const double r = 26;
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            const double dx = (x - cx) / r, dy = (y - cy) / r;
            if (x < kPhotoX0 || y < kPhotoY0 || x >= kPhotoX1 || y >= kPhotoY1 ||
                dx * dx + dy * dy > 1)
                continue;
            img[static_cast<size_t>(y) * kWidth + x] = Shade{kSceneBase, 0, Ball(dx, dy)};
        }
    return Dither(img);
}

// The frame as a whole BMP file image, as a pak entry stores it.
inline std::vector<uint8_t> FrameBmp(int index) {
    return benchframes::BmpFile(DrawFrame(index), ScenePalette().rgb);
}

} // namespace photoframes
