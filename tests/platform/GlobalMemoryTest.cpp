/*
 * Takes global memory blocks through allocation, locking, unlocking and freeing, then makes one
 * chosen operation fail. Tests that allocate compare GlobalBlockCount with its value at the start,
 * so blocks held elsewhere do not matter but a leak does. The fault hook is armed for one failure
 * and is spent once it has struck.
 */
#include "platform/GlobalMemory.h"
#include "platform/FaultInjection.h"

#include <gtest/gtest.h>

TEST(GlobalMemory, ZeroInitBlockIsZeroAndLockCounted) {
    long before = GlobalBlockCount();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1000);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalBlockCount(), before + 1);
    EXPECT_EQ(GlobalSize(h), 1000u);
    BYTE* p = static_cast<BYTE*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_NE(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalLockCount(h), 2u);
    EXPECT_TRUE(GlobalUnlock(h));  // still locked once
    EXPECT_FALSE(GlobalUnlock(h)); // now unlocked
    EXPECT_FALSE(GlobalUnlock(h)); // unlocking an unlocked block changes nothing
    EXPECT_EQ(GlobalLockCount(h), 0u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalBlockCount(), before);
}

TEST(GlobalMemory, ZeroByteRequestFails) {
    EXPECT_EQ(GlobalAlloc(GHND, 0), nullptr);
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
}

TEST(GlobalMemory, FaultHookFailsExactlyTheKthOperation) {
    long before = GlobalBlockCount();
    // Allocations and locks share one countdown, so the third operation is the lock of a.
    fault::FailNth(3);
    HGLOBAL a = GlobalAlloc(GHND, 16); // 1
    HGLOBAL b = GlobalAlloc(GHND, 16); // 2
    EXPECT_FALSE(fault::Triggered());
    EXPECT_EQ(GlobalLock(a), nullptr); // 3: fails
    EXPECT_TRUE(fault::Triggered());
    EXPECT_NE(GlobalLock(b), nullptr); // disarmed again
    HGLOBAL c = GlobalAlloc(GHND, 16);
    EXPECT_NE(c, nullptr);
    // Only b needs unlocking, as the lock of a failed.
    GlobalUnlock(b);
    for (HGLOBAL h : {a, b, c})
        GlobalFree(h);
    EXPECT_EQ(GlobalBlockCount(), before);
}
