/*
 * Composes the demo's frames by painting back to front on a Canvas, using palette indices whose
 * colours Palette supplies. Each frame depends only on its arguments, since the apparent
 * randomness comes from a fixed hash, so frames can be drawn in any order. DrawScene lays down
 * sky, sun, sea and title in that order, and the later layers hide parts of the earlier ones.
 * DrawIntro adds the sliding buttons to it, while DrawButtonFrame starts from the last intro scene
 * and adds a light ring, the buttons and a message.
 */
#include "demo/DemoScenes.h"

#include <algorithm>
#include <cmath>

namespace demo {
namespace {

// Palette layout.
const int kSky = 0, kSkyCount = 96;     // night blue to pale gold at the horizon
// The bands must not overlap: Palette fills each one separately, and the drawing code reaches
// shades by adding offsets to a band's start.
const int kSea = 96, kSeaCount = 32;    // deep to light teal
const int kSun = 128, kSunCount = 32;   // deep orange to white gold
const int kGrey = 160, kGreyCount = 32; // button faces and bevels
const int kBlue = 192, kBlueCount = 32; // button faces
const int kGlow = 224, kGlowCount = 16; // pressed-button glow
const uint8_t kBlack = 240, kWhite = 241, kShadow = 242, kStar = 243;
const uint8_t kMarker = 255; // scratch colour while recolouring, never left on a frame

const int kHorizon = 300;

Rgb Mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Piecewise ramp through `stops` into `count` entries.
void Ramp(std::vector<Rgb>& pal, int first, int count, const std::vector<Rgb>& stops) {
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / (count - 1) * (stops.size() - 1);
        // The last entry gives t equal to the last stop's index, so s is held one lower and the
        // mix runs to 1.0. With six stops over 96 entries, entry 19 lands on the second stop and
        // entry 95 on the sixth.
        size_t s = std::min(static_cast<size_t>(t), stops.size() - 2);
        pal[first + i] = Mix(stops[s], stops[s + 1], t - s);
    }
}

// Scrambles the bits with wrapping unsigned arithmetic, so nearby inputs such as successive star
// numbers give scattered but repeatable values.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    return x ^ (x >> 16);
}

// Smooth step from 0 to 1, flat at both ends and clamped outside them, so callers may pass frame
// ratios beyond 1.
double Ease(double t) {
    return t <= 0 ? 0 : t >= 1 ? 1 : t * t * (3 - 2 * t);
}

void DrawSky(Canvas& c, int i) {
    c.VerticalRamp(0, 0, kWidth, kHorizon, kSky, kSkyCount);
    // Stars fade as the sun comes up.
    int visible = std::max(0, 90 - i * 12);
    for (int s = 0; s < visible; ++s) {
        // The hash takes the star number but not the frame, so stars keep their places and vanish
        // from the highest number down: 90 at frame 0, 6 at frame 7, none from frame 8.
        uint32_t h = Hash(static_cast<uint32_t>(s) * 2654435761u + 17);
        int x = static_cast<int>(h % kWidth), y = static_cast<int>((h >> 12) % 170);
        c.Set(x, y, kStar);
        if ((h >> 24) % 5 == 0 && (i + s) % 3 != 0) { // a few twinkle as crosses
            c.Set(x - 1, y, kStar), c.Set(x + 1, y, kStar);
            c.Set(x, y - 1, kStar), c.Set(x, y + 1, kStar);
        }
    }
}

void DrawSun(Canvas& c, int i) {
    double t = Ease(i / 9.0);
    // The centre rises from row 350 to row 240 at frame 9. At first the disc's top is at row 308,
    // below the horizon, and the sea painted afterwards covers it.
    int cy = static_cast<int>(std::lround(kHorizon + 50 - t * 110));
    // The glow starts at radius 40, just inside the 42-pixel disc, so no gap shows between them.
    c.Glow(320, cy, 40, 96, kSun + 4, 20);
    c.Disc(320, cy, 42, static_cast<uint8_t>(kSun + kSunCount - 6));
    c.Disc(320, cy, 36, static_cast<uint8_t>(kSun + kSunCount - 1));
}

void DrawSea(Canvas& c, int i) {
    c.VerticalRamp(0, kHorizon, kWidth, kHeight, kSea, kSeaCount);
    // The sun's reflection: gold streaks that shimmer from frame to frame.
    double t = Ease(i / 8.0);
    for (int y = kHorizon + 2; y < kHeight; y += 3) {
        // Streaks widen towards the viewer and as the sun rises: at full height the half-width is
        // 10 at row 302 and 90 at row 479, before the hash trims up to about a third.
        int half = static_cast<int>((10 + (y - kHorizon) * 0.45) * (0.3 + 0.7 * t));
        uint32_t h = Hash(static_cast<uint32_t>(y * 31 + i * 7));
        int shift = static_cast<int>(h % 9) - 4;
        int len = half - static_cast<int>(h >> 8) % std::max(1, half / 3);
        int level = kSun + 8 + static_cast<int>(t * 16) - (y - kHorizon) / 20;
        c.Fill(320 - len + shift, y, 320 + len + shift, y + 1,
               static_cast<uint8_t>(std::clamp(level, kSun, kSun + kSunCount - 1)));
    }
}

void DrawTitle(Canvas& c, int letters) {
    const std::string title = "BRINO";
    const int scale = 12, top = 56;
    int x = (kWidth - Canvas::TextWidth(title, scale)) / 2;
    // Negative counts from early frames become 0. The position uses the full title's width, so
    // letters already shown do not move as others appear.
    std::string shown = title.substr(0, static_cast<size_t>(std::clamp(letters, 0, 5)));
    c.Text(x + 6, top + 6, shown, scale, kShadow);
    // Text paints one colour only, so the letters go down in the marker index and are then
    // recoloured row by row, from entry 159 at the top to 146 at the foot. Nothing beneath may use
    // that index, and the scanned box must lie on the canvas because Get does not check bounds.
    c.Text(x, top, shown, scale, kMarker);
    // Metallic gold: bright at the top of the letters, deeper towards the foot.
    for (int y = top; y < top + 7 * scale; ++y)
        for (int px = x; px < x + Canvas::TextWidth(title, scale); ++px)
            if (c.Get(px, y) == kMarker)
                c.Set(px, y,
                      static_cast<uint8_t>(kSun + kSunCount - 1 - (y - top) * 14 / (7 * scale)));
}

void DrawButton(Canvas& c, const DemoButton& b, int dy, bool pressed) {
    int off = pressed ? 2 : 0;
    // The shadow ignores the pressed offset, so only the label shifts while the face darkens and
    // the bevel flips.
    c.Fill(b.x0 + 5, b.y0 + 5 + dy, b.x1 + 5, b.y1 + 5 + dy, kShadow);
    c.Bevel(b.x0, b.y0 + dy, b.x1, b.y1 + dy, static_cast<uint8_t>(kBlue + (pressed ? 10 : 16)),
            static_cast<uint8_t>(kBlue + kBlueCount - 1), static_cast<uint8_t>(kBlue + 3), pressed);
    int tw = Canvas::TextWidth(b.label, 3);
    int tx = (b.x0 + b.x1 - tw) / 2 + off, ty = (b.y0 + b.y1) / 2 - 10 + dy + off;
    c.Text(tx + 2, ty + 2, b.label, 3, static_cast<uint8_t>(kBlue + 2));
    c.Text(tx, ty, b.label, 3, kWhite);
}

void DrawScene(Canvas& c, int i) {
    DrawSky(c, i);
    DrawSun(c, i);
    DrawSea(c, i);
    // The first letter appears at frame 5 and the whole title stands from frame 9.
    DrawTitle(c, i - 4);
    if (i >= 10) {
        const std::string sub = "CHOOSE WHERE TO GO";
        c.Text((kWidth - Canvas::TextWidth(sub, 3)) / 2, 170, sub, 3,
               static_cast<uint8_t>(i >= 12 ? kWhite : kGrey + 20));
    }
}

} // namespace

const std::vector<DemoButton>& Buttons() {
    // The order matters: DrawButtonFrame picks a button by its index here.
    static const std::vector<DemoButton> buttons = {{40, 380, 200, 430, "HELLO"},
                                                    {240, 380, 400, 430, "ABOUT"},
                                                    {440, 380, 600, 430, "CREDITS"}};
    return buttons;
}

std::vector<Rgb> Palette() {
    // Entries outside the ramps and the named singles stay black.
    std::vector<Rgb> pal(256, Rgb{0, 0, 0});
    Ramp(pal, kSky, kSkyCount,
         {{8, 10, 36},
          {40, 24, 90},
          {120, 50, 120},
          {220, 90, 90},
          {252, 170, 80},
          {255, 225, 150}});
    Ramp(pal, kSea, kSeaCount, {{70, 60, 90}, {20, 70, 100}, {6, 30, 50}});
    Ramp(pal, kSun, kSunCount, {{200, 70, 30}, {250, 150, 50}, {255, 220, 120}, {255, 250, 225}});
    Ramp(pal, kGrey, kGreyCount, {{20, 20, 24}, {235, 235, 240}});
    Ramp(pal, kBlue, kBlueCount, {{10, 20, 60}, {40, 90, 170}, {150, 200, 255}});
    Ramp(pal, kGlow, kGlowCount, {{120, 160, 255}, {255, 255, 255}});
    pal[kBlack] = {0, 0, 0};
    pal[kWhite] = {255, 255, 255};
    pal[kShadow] = {12, 10, 28};
    pal[kStar] = {225, 235, 255};
    return pal;
}

void DrawIntro(Canvas& c, int i) {
    DrawScene(c, i);
    // Buttons slide up into place over the last six frames.
    if (i >= 10) {
        // Frame 10 gives an offset of 111, which puts the button tops at row 491, below the
        // picture; frame 12 gives 60 and frame 15 gives 0.
        int dy = static_cast<int>(std::lround((1.0 - Ease((i - 9) / 6.0)) * 120));
        for (const DemoButton& b : Buttons())
            DrawButton(c, b, dy, false);
    }
}

// k must be a valid index into Buttons, as it is not checked. The ring grows 24 pixels per step of
// j, and the chosen button stays pressed for j 0 to 5.
void DrawButtonFrame(Canvas& c, int k, int j) {
    DrawScene(c, kIntroFrames - 1);
    const std::vector<DemoButton>& buttons = Buttons();
    const DemoButton& chosen = buttons[k];
    int cx = (chosen.x0 + chosen.x1) / 2, cy = (chosen.y0 + chosen.y1) / 2;
    // An expanding ring of light behind the buttons.
    int r = 30 + j * 24;
    // Drawn after the scene but before the buttons, so the buttons cover it.
    c.Glow(cx, cy, r, r + 30, kGlow, kGlowCount);
    for (int b = 0; b < static_cast<int>(buttons.size()); ++b)
        DrawButton(c, buttons[b], 0, b == k && j < 6);
    if (j >= 3) {
        std::string msg = std::string("STARTING ") + chosen.label;
        c.Text((kWidth - Canvas::TextWidth(msg, 2)) / 2, 452, msg, 2, kWhite);
    }
}

} // namespace demo
