// DecodeRle: the run-length codes of BI_RLE8 and BI_RLE4 DIBs, decoded into
// a caller's pixel sink. Private to platform/gdi.
//
// The codes, byte pairs (a, b):
//   a > 0          a pixels of colour b (RLE4: b's high nibble, then its low
//                  nibble, alternating);
//   0, 0           end of line: next row, column 0;
//   0, 1           end of bitmap;
//   0, 2, dx, dy   delta: move right dx and up dy (rows count from the bottom);
//   0, n (n >= 3)  absolute run: n literal pixels (RLE4: two per byte, high
//                  nibble first), padded to a whole 16-bit word.
//
// Policy at the corners; nothing is ever read past `size` bytes:
// - A run or absolute run past the row's end: the pixels beyond it are
//   dropped; the row does not wrap.
// - A delta to the right of the row's end: later pixels of that row are
//   dropped. A delta or end of line past the last row ends the picture.
// - Data that ends early (no end-of-bitmap, a pair, delta or absolute run cut
//   short): decoding stops there; the pixels of a cut absolute run that are
//   present are written, and rows not reached are left as they were.
// - Pixels skipped by a delta or an early end of line are not written.
// The result counts the rows reached, so a stream that stops early reports
// how far it got and a stream with no data reports 0.
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstddef>

struct RleResult {
    int rowsReached; // rows from the bottom that the stream reached (all when complete)
    bool complete;   // end of bitmap, or the picture filled
};

// put(x, row, index) is called only for 0 <= x < width and 0 <= row < height;
// rows count from the bottom as the DIB stores them.
template <class Sink>
RleResult DecodeRle(const BYTE* data, size_t size, int width, int height, bool rle4, Sink&& put) {
    size_t p = 0;
    int x = 0;
    int y = 0;
    for (;;) {
        if (y >= height)
            return RleResult{height, true};
        if (size - p < 2)
            break;
        const int count = data[p];
        const int value = data[p + 1];
        p += 2;
        if (count > 0) {
            const int n = x < width ? (count < width - x ? count : width - x) : 0;
            if (rle4) {
                const BYTE hi = BYTE(value >> 4), lo = BYTE(value & 0x0F);
                for (int k = 0; k < n; ++k)
                    put(x + k, y, (k & 1) ? lo : hi);
            } else {
                for (int k = 0; k < n; ++k)
                    put(x + k, y, BYTE(value));
            }
            x = x + count < width ? x + count : width; // no use counting past the row
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
            continue;
        }
        if (value == 1) // end of bitmap
            return RleResult{height, true};
        if (value == 2) { // delta
            if (size - p < 2)
                break;
            x = x + data[p] < width ? x + data[p] : width;
            y += data[p + 1];
            p += 2;
            continue;
        }
        // Absolute run of `value` pixels.
        const size_t bytes = rle4 ? size_t(value + 1) / 2 : size_t(value);
        const size_t present = bytes < size - p ? bytes : size - p;
        const int pixels =
            int(rle4 ? (present * 2 < size_t(value) ? present * 2 : size_t(value)) : present);
        for (int k = 0; k < pixels; ++k) {
            if (x + k >= width)
                break;
            const BYTE b = data[p + (rle4 ? size_t(k / 2) : size_t(k))];
            put(x + k, y, rle4 ? ((k & 1) ? BYTE(b & 0x0F) : BYTE(b >> 4)) : b);
        }
        if (present < bytes) { // cut short: stop after what is there
            x = x + pixels < width ? x + pixels : width;
            p = size;
            break;
        }
        x = x + value < width ? x + value : width;
        const size_t padded = (bytes + 1) & ~size_t(1);
        p += padded < size - p ? padded : size - p;
    }
    const int reached = y + (x > 0 ? 1 : 0);
    return RleResult{reached < height ? reached : height, false};
}
