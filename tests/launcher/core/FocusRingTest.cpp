// The focus ring's two outlines: around the area, pushed inside at the
// picture's edges, and none where there is nothing to ring.
#include "launcher/core/FocusRing.h"

#include <gtest/gtest.h>

namespace {

const RECT kNone = {0, 0, 0, 0};

void ExpectRect(const RECT& rc, LONG l, LONG t, LONG r, LONG b) {
    EXPECT_EQ(rc.left, l);
    EXPECT_EQ(rc.top, t);
    EXPECT_EQ(rc.right, r);
    EXPECT_EQ(rc.bottom, b);
}

TEST(FocusRingTest, TwoContrastingOutlinesJustOutsideTheArea) {
    FocusRing ring = FocusRingFor(FocusAreas{RECT{100, 50, 199, 99}, kNone}, 640, 480);
    ASSERT_EQ(ring.nOutlines, 2);
    EXPECT_TRUE(ring.outlines[0].bLight);
    EXPECT_FALSE(ring.outlines[1].bLight);
    ExpectRect(ring.outlines[0].rc, 98, 48, 202, 102);
    ExpectRect(ring.outlines[1].rc, 96, 46, 204, 104);
}

TEST(FocusRingTest, PushedInsideThePictureAtItsEdges) {
    // The whole picture: both outlines inside it, the light one within the dark.
    FocusRing whole = FocusRingFor(FocusAreas{RECT{0, 0, 639, 479}, kNone}, 640, 480);
    ASSERT_EQ(whole.nOutlines, 2);
    ExpectRect(whole.outlines[1].rc, 0, 0, 640, 480);
    ExpectRect(whole.outlines[0].rc, 2, 2, 638, 478);
    // Reaching past the right edge: clipped there, untouched on the left.
    FocusRing right = FocusRingFor(FocusAreas{RECT{600, 100, 900, 150}, kNone}, 640, 480);
    ASSERT_EQ(right.nOutlines, 2);
    ExpectRect(right.outlines[1].rc, 596, 96, 640, 155);
    ExpectRect(right.outlines[0].rc, 598, 98, 638, 153);
}

TEST(FocusRingTest, SecondAreaWhenTheFirstIsUnset) {
    FocusRing ring = FocusRingFor(FocusAreas{kNone, RECT{10, 10, 19, 19}}, 640, 480);
    ASSERT_EQ(ring.nOutlines, 2);
    ExpectRect(ring.outlines[0].rc, 8, 8, 22, 22);
}

TEST(FocusRingTest, NoRingWithoutAPlaceOrRoom) {
    EXPECT_EQ(FocusRingFor(FocusAreas{kNone, kNone}, 640, 480).nOutlines, 0);
    EXPECT_EQ(FocusRingFor(FocusAreas{RECT{0, 0, 3, 3}, kNone}, 4, 4).nOutlines, 0);
    // The smallest picture that holds one: the light outline fits inside.
    FocusRing tight = FocusRingFor(FocusAreas{RECT{0, 0, 4, 4}, kNone}, 5, 5);
    ASSERT_EQ(tight.nOutlines, 2);
    ExpectRect(tight.outlines[1].rc, 0, 0, 5, 5);
    ExpectRect(tight.outlines[0].rc, 2, 2, 3, 3);
}

TEST(FocusRingTest, OutlinesBecomeFourStripsThatNeverOverlap) {
    RECT strips[4];
    OutlineStrips(RingOutline{RECT{10, 20, 30, 40}, true}, strips);
    ExpectRect(strips[0], 10, 20, 30, 22); // top
    ExpectRect(strips[1], 10, 38, 30, 40); // bottom
    ExpectRect(strips[2], 10, 22, 12, 38); // left
    ExpectRect(strips[3], 28, 22, 30, 38); // right
    // Lower than two strips: top and bottom share it, the sides are empty.
    OutlineStrips(RingOutline{RECT{0, 0, 3, 3}, false}, strips);
    ExpectRect(strips[0], 0, 0, 3, 2);
    ExpectRect(strips[1], 0, 2, 3, 3);
    ExpectRect(strips[2], 0, 2, 2, 2);
    ExpectRect(strips[3], 2, 2, 3, 2);
}

} // namespace
