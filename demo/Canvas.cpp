/*
 * Draws shapes and text into an 8-bit indexed pixel buffer, writing palette indices and never
 * colours. Rectangles are half-open, so x1 and y1 are the first column and row left out, and
 * shapes reaching past the canvas are clipped rather than rejected. Bevels and letters are built
 * from Fill, while discs and glows place single pixels through Set. Both gradient shapes share one
 * 4x4 threshold table indexed by canvas position, so their dither pattern stays fixed to the
 * canvas wherever the shape moves.
 */
#include "demo/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// 5x7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char ch;
    uint8_t rows[7];
};

// The blank glyph must stay last, because Rows falls back to the final entry. A row of 0x11 is
// binary 10001, which lights the two outer columns.
const Glyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {'\'', {0x04, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

// Linear search by exact character. Lowercase letters have no entry, so they come out blank.
const uint8_t* Rows(char ch) {
    for (const Glyph& g : kFont)
        if (g.ch == ch)
            return g.rows;
    return kFont[sizeof kFont / sizeof kFont[0] - 1].rows; // unknown: blank
}

// Holds each of 0 to 15 once, so a level of n out of 16 passes the test "n > threshold" in exactly
// n cells of every 4x4 block.
const int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

void Canvas::Fill(int x0, int y0, int x1, int y1, uint8_t c) {
    // Clipping can leave x1 <= x0 or y1 <= y0, and then the loops simply do nothing.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width), y1 = std::min(y1, m_height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            m_px[static_cast<size_t>(y) * m_width + x] = c;
}

void Canvas::VerticalRamp(int x0, int y0, int x1, int y1, int first, int count) {
    // Only the loop bounds are clipped; the position is still measured from the unclipped y0, so a
    // ramp partly off the canvas keeps its colours in place.
    for (int y = std::max(y0, 0); y < std::min(y1, m_height); ++y) {
        // Position in sixteenths of a palette step.
        int pos = (y - y0) * (count - 1) * 16 / std::max(1, y1 - y0 - 1);
        for (int x = std::max(x0, 0); x < std::min(x1, m_width); ++x) {
            // The fraction decides how many pixels take the next entry. With 96 entries over rows
            // 0 to 299, row 150 gives pos 762, which is step 47 and fraction 10; that row's
            // thresholds are 3, 11, 1 and 9, so three pixels of four take 48.
            int step = pos / 16 + ((pos % 16) > kBayer4[y & 3][x & 3] ? 1 : 0);
            m_px[static_cast<size_t>(y) * m_width + x] =
                static_cast<uint8_t>(first + std::min(step, count - 1));
        }
    }
}

// Spans 2r + 1 pixels across, centre included. Set drops whatever falls off the canvas.
void Canvas::Disc(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                Set(cx + x, cy + y, c);
}

void Canvas::Glow(int cx, int cy, int r0, int r1, int first, int count) {
    for (int y = -r1; y <= r1; ++y)
        for (int x = -r1; x <= r1; ++x) {
            int px = cx + x, py = cy + y;
            if (px < 0 || py < 0 || px >= m_width || py >= m_height)
                continue;
            double d = std::sqrt(static_cast<double>(x * x + y * y));
            // The hole inside r0 is left untouched, so a caller can put a disc there or let the
            // background show.
            if (d < r0 || d > r1)
                continue;
            // Fades out by thinning: fewer pixels painted towards the outer
            // edge, so the halo melts into whatever lies beneath.
            double t = (d - r0) / std::max(1, r1 - r0);
            // Squaring makes the fade fall quickly at first. Halfway between r0 and r1 strength is
            // 0.25, so only thresholds 0 to 3 pass and 4 cells in 16 are painted; at r1 it is 0
            // and none are.
            double strength = (1.0 - t) * (1.0 - t);
            if (strength * 16 <= kBayer4[py & 3][px & 3])
                continue;
            // The same strength picks the colour: entry first + count - 1 at the inner edge, lower
            // entries further out.
            int step = static_cast<int>(strength * (count - 1) + 0.5);
            Set(px, py, static_cast<uint8_t>(first + step));
        }
}

void Canvas::Bevel(int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark,
                   bool pressed) {
    Fill(x0, y0, x1, y1, face);
    uint8_t top = pressed ? dark : light, bottom = pressed ? light : dark;
    // Three nested one-pixel outlines. The bottom and right edges are drawn after the top and left
    // ones, so they own the two corners they share.
    for (int i = 0; i < 3; ++i) {
        Fill(x0 + i, y0 + i, x1 - i, y0 + i + 1, top);
        Fill(x0 + i, y0 + i, x0 + i + 1, y1 - i, top);
        Fill(x0 + i, y1 - i - 1, x1 - i, y1 - i, bottom);
        Fill(x1 - i - 1, y0 + i, x1 - i, y1 - i, bottom);
    }
}

void Canvas::Text(int x, int y, const std::string& text, int scale, uint8_t c) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* rows = Rows(text[i]);
        // Five columns plus one blank make a 6-pixel advance, matching TextWidth, which leaves out
        // the gap after the last letter. Unknown characters still take up their cell.
        int gx = x + static_cast<int>(i) * 6 * scale;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row] & (0x10 >> col))
                    Fill(gx + col * scale, y + row * scale, gx + (col + 1) * scale,
                         y + (row + 1) * scale, c);
    }
}
