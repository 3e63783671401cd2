// A new DIB section's pixels are zero. Large sections are carved from memory
// regions that are kept when their sections are freed and carved again for
// the next ones, so this must hold where earlier sections' pixels were
// written: a launcher's frames, a tool's pictures one after the other, and
// run-length pictures whose skipped pixels are never written all rely on it.
#include "tests/platform/gdi/GdiTestSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Section {
    HBITMAP h = NULL;
    BYTE* bits = NULL;
    size_t size = 0;
    Section(int width, int height) {
        DibHeader header(width, height, 8);
        void* p = NULL;
        h = CreateDIBSection(NULL, header.Info(), DIB_RGB_COLORS, &p, NULL, 0);
        bits = static_cast<BYTE*>(p);
        size = size_t((width + 3) & ~3) * height;
    }
    ~Section() { DeleteObject(h); }
    bool AllZero() const {
        for (size_t i = 0; i < size; ++i)
            if (bits[i] != 0)
                return false;
        return true;
    }
};

TEST(DibSectionMemory, NewSectionsAreZeroWhereFreedSectionsWereWritten) {
    const long before = GdiObjectCount();
    // Frame-sized sections, written all over and freed, in three rounds of
    // different sizes, so that each round's sections lie where the former
    // round's were (and beyond).
    const int sizes[3][2] = {{640, 480}, {320, 240}, {800, 600}};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Section a(sizes[round][0], sizes[round][1]);
        Section b(sizes[(round + 1) % 3][0], sizes[(round + 1) % 3][1]);
        ASSERT_NE(a.h, nullptr);
        ASSERT_NE(b.h, nullptr);
        EXPECT_TRUE(a.AllZero());
        EXPECT_TRUE(b.AllZero());
        std::memset(a.bits, 0xA5, a.size);
        std::memset(b.bits, 0x5A, b.size);
    }
    EXPECT_EQ(GdiObjectCount(), before);
}

} // namespace
