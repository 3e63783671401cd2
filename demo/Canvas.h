// An 8-bit indexed drawing surface for the demo frames, top-down rows, with
// the few primitives the demo scenes need: rectangles, dithered gradients,
// discs, bevels and a built-in 5x7 bitmap font drawn at any scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
public:
    Canvas(int width, int height) : m_width(width), m_height(height), m_px(width * height, 0) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const uint8_t* Row(int y) const { return &m_px[static_cast<size_t>(y) * m_width]; }

    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_px[static_cast<size_t>(y) * m_width + x] = c;
    }
    uint8_t Get(int x, int y) const { return m_px[static_cast<size_t>(y) * m_width + x]; }

    void Fill(int x0, int y0, int x1, int y1, uint8_t c);
    // Vertical ramp over palette entries [first, first + count) from y0 to y1,
    // with a 4x4 ordered dither between neighbouring entries.
    void VerticalRamp(int x0, int y0, int x1, int y1, int first, int count);
    void Disc(int cx, int cy, int r, uint8_t c);
    // A ring of palette entries [first, first + count) fading outwards.
    void Glow(int cx, int cy, int r0, int r1, int first, int count);
    // A raised (or, when pressed, sunken) button face with a bevel.
    void Bevel(int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark,
               bool pressed);
    // Text in the built-in font; each font pixel is `scale` x `scale`.
    void Text(int x, int y, const std::string& text, int scale, uint8_t c);
    static int TextWidth(const std::string& text, int scale) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
    }

private:
    int m_width, m_height;
    std::vector<uint8_t> m_px;
};
