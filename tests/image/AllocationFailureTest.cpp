// Every allocation, lock, context, section and palette of the picture
// object's operations is made to fail in turn. Operations that report
// failure and operations that let std::bad_alloc through must both leave
// nothing behind: no block, lock, GDI object, open file or heap allocation.
#include "tests/image/ImageTestSupport.h"

#include "platform/FaultInjection.h"
#include "tests/support/FailingNew.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Runs op with the k-th fallible operation failing, for k = 1, 2, ... until
// a run completes without a failure. Returns the number of failing runs.
template <class Op> int WalkFailures(Op op) {
    for (int k = 1; k < 500; ++k) {
        const ResourceCounts before;
        const long live = failing_new::LiveAllocations();
        fault::FailNth(k);
        try {
            failing_new::Scope failing;
            op();
        } catch (const std::bad_alloc&) {
        }
        const bool triggered = fault::Triggered();
        fault::FailNth(0);
        EXPECT_TRUE(ResourceCounts() == before)
            << "failure " << k << ": blocks " << GlobalBlockCount() - before.blocks << ", gdi "
            << GdiObjectCount() - before.gdiObjects;
        EXPECT_EQ(failing_new::LiveAllocations(), live) << "failure " << k;
        if (!triggered)
            return k - 1;
    }
    ADD_FAILURE() << "the operation never ran through";
    return 0;
}

std::vector<BYTE> RunLengthEight() {
    PackedDib packed(6, 3, 8, BI_RLE8);
    for (int i = 0; i < 256; ++i)
        packed.colors.push_back(Quad(BYTE(i), 0, BYTE(255 - i)));
    packed.pixels = {4, 7, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1};
    return packed.Bytes();
}

TEST(AllocationFailure, CreateAndColourTableLeaveNothingBehind) {
    EXPECT_GT(WalkFailures([] {
                  CNewDib dib;
                  dib.Create(30, 20, 1, 8, DIB_RGB_COLORS);
                  dib.SetColorTable(3, 9, NULL);
              }),
              3);
}

TEST(AllocationFailure, CreateFromPackedDIBUnlocksAndReleases) {
    for (const std::vector<BYTE>& bytes : {RunLengthEight(), [] {
                                               PackedDib packed(5, 2, 4);
                                               packed.colors.resize(16);
                                               packed.pixels.resize(16, 0x12);
                                               return packed.Bytes();
                                           }()}) {
        Block block(bytes);
        int ok = 0;
        EXPECT_GT(WalkFailures([&] {
                      CNewDib dib;
                      ok = dib.CreateFromPackedDIB(block.h, DIB_RGB_COLORS);
                      EXPECT_EQ(GlobalLockCount(block.h), 0u);
                  }),
                  5);
        EXPECT_TRUE(ok); // the last run had no failure
    }
}

TEST(AllocationFailure, FileOperationsCloseAndFree) {
    TempDir dir;
    const std::string path = dir / "a.bmp";
    CNewDib source;
    ASSERT_TRUE(source.Create(9, 4, 1, 8, DIB_RGB_COLORS));
    ASSERT_TRUE(source.SaveBMP(path.c_str()));
    EXPECT_GT(WalkFailures([&] {
                  CNewDib dib;
                  dib.LoadBMP(path.c_str(), DIB_RGB_COLORS);
              }),
              5);
    EXPECT_GE(WalkFailures([&] { source.SaveBMP((dir / "b.bmp").c_str()); }), 1);
    EXPECT_GT(WalkFailures([&] { GlobalFree(source.CopyToPackedDIB()); }), 1);
}

TEST(AllocationFailure, DrawingAndCopyingLeaveNothingBehind) {
    CNewDib source;
    ASSERT_TRUE(source.Create(40, 30, 1, 8, DIB_RGB_COLORS));
    CNewDib other;
    ASSERT_TRUE(other.Create(4, 4, 1, 8, DIB_RGB_COLORS));
    std::vector<DWORD> pixels(64 * 64);
    CDC device;
    ASSERT_TRUE(device.AttachSurface(pixels.data(), 64, 64));
    CRect rect(5, 5, 25, 15);
    EXPECT_GT(WalkFailures([&] { delete source.CopyArea(&rect); }), 5);
    EXPECT_GE(WalkFailures([&] { source.DrawFullWidth(&device); }), 1);
    // Taking colours replaces the palette (a failed CreatePalette leaves
    // none), so each run works on a picture of its own.
    EXPECT_GT(WalkFailures([&] {
                  CNewDib target;
                  target.Create(2, 2, 1, 8, DIB_RGB_COLORS);
                  target.CopyColorsFrom(&other);
              }),
              8);
}

} // namespace
