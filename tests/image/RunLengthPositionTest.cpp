// Where run-length codes put their pixels, pinned without any outside tool:
// deltas taken from a column other than the first (they move right of the
// current column, not to an absolute one), runs that start at an odd column
// of a 4-bit picture (their first pixel is the high nibble), and deltas that
// reach the row's end. The first two streams are those the ImageMagick
// cross-check decodes, with their pixels written out here.
#include "tests/image/ImageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RunLengthPosition, DeltasMoveFromTheCurrentColumnAndRunsKeepTheirNibbleOrder) {
    struct Case {
        const char* what;
        int width, bits;
        std::vector<BYTE> stream;
        std::vector<std::vector<int>> rows; // colour indices, top row first
    } cases[] = {
        {"RLE8: delta right 3 up 1 from column 2",
         9,
         8,
         {4, 1, 0, 5,  2,  3, 4, 5, 6, 0, // row 0: 1 1 1 1, absolute 2..6 and its pad
          0, 0,                           // end of line
          2, 7, 0, 2,  3,  1,             // row 1: 7 7, then delta right 3, up 1
          0, 3, 8, 9,  10, 0,             // row 2 from column 5: 8 9 10
          0, 0, 9, 11, 0,  1},            // row 3: nine 11s, end of bitmap
         {{11, 11, 11, 11, 11, 11, 11, 11, 11},
          {0, 0, 0, 0, 0, 8, 9, 10, 0},
          {7, 7, 0, 0, 0, 0, 0, 0, 0},
          {1, 1, 1, 1, 2, 3, 4, 5, 6}}},
        {"RLE4: absolute runs after a delta to column 1",
         11,
         4,
         {5,  0x12, 0,    3,    0x34, 0x50, 0, 0, // row 0: 1 2 1 2 1, absolute 3 4 5
          0,  2,    1,    0,                      // delta right 1
          0,  7,    0x67, 0x89, 0xAB, 0xC0, 0, 0, // row 1 from column 1: 6..12
          11, 0xDE, 0,    1},                     // row 2: 13 14 13 ..., end of bitmap
         {{13, 14, 13, 14, 13, 14, 13, 14, 13, 14, 13},
          {0, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0},
          {1, 2, 1, 2, 1, 3, 4, 5, 0, 0, 0}}},
        {"RLE4: delta from column 3 to column 5 of the next row, then a run",
         8,
         4,
         {3, 0x12,    // row 0: 1 2 1
          0, 2, 2, 1, // delta right 2, up 1
          3, 0x34,    // row 1 from column 5: 3 4 3 (high nibble first)
          0, 1},
         {{0, 0, 0, 0, 0, 3, 4, 3}, {1, 2, 1, 0, 0, 0, 0, 0}}},
        {"RLE8: delta from column 3 to the row's end drops the rest of the row",
         6,
         8,
         {3, 1,       // row 0: 1 1 1
          0, 2, 3, 0, // delta right 3: the row's end
          2, 5,       // dropped
          0, 0, 1, 6, // row 1: 6
          0, 1},
         {{6, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}}},
        {"RLE8: two deltas in one row add up",
         8,
         8,
         {1, 1, 0, 2, 2, 0, 1, 2, 0, 2, 2, 0, 1, 3, 0, 1},
         {{1, 0, 0, 2, 0, 0, 3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int height = int(c.rows.size());
        PackedDib packed(c.width, height, c.bits, c.bits == 8 ? BI_RLE8 : BI_RLE4);
        for (int i = 0; i < (1 << c.bits); ++i)
            packed.colors.push_back(Quad(BYTE(i), BYTE(255 - i), 0));
        packed.pixels = c.stream;
        Block block(packed.Bytes());
        CNewDib dib;
        ASSERT_TRUE(dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS));
        ASSERT_EQ(dib.m_nBitCount, c.bits);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(PixelAt(dib, x, y), DWORD(c.rows[y][x])) << x << "," << y;
    }
}
