// Focus moves on tables of layouts: a grid, an offset row, overlapping
// buttons, second areas, buttons without areas, and no focus yet.
#include "launcher/core/SpatialNavigation.h"

#include <gtest/gtest.h>

namespace {

// Checks which button gets the focus after a key press, given the rectangles of the buttons on a
// 640 by 480 picture. Layouts are built once, put into a table with a starting button, a move and
// the expected button, and one parameterised test runs each row. A separate test covers which
// rectangles count as areas and how they are clipped. Rectangles here include their right and
// bottom edges, so 0 to 99 is 100 pixels wide.
const RECT kNone = {0, 0, 0, 0};
const int kCx = 640;
const int kCy = 480;

// A button with a first area only; the all-zero second one counts as absent.
FocusAreas Box(LONG l, LONG t, LONG r, LONG b) {
    return FocusAreas{RECT{l, t, r, b}, kNone};
}

// 0 1 2
// 3 4 5   (100 x 50 each, 20 apart)
std::vector<FocusAreas> Grid() {
    // Filled row by row, so the index is row * 3 + col. Button 4 is row 1, column 1: left 140, top
    // 90, right 239, bottom 139.
    std::vector<FocusAreas> v;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            v.push_back(Box(20 + col * 120, 20 + row * 70, 119 + col * 120, 69 + row * 70));
    return v;
}

// A from of -1 means that no button has the focus. Where expected equals from, the move finds no
// target and the focus stays.
struct Case {
    const char* what;
    std::vector<FocusAreas> layout;
    int from;
    FocusMove move;
    int expected;
};

// GoogleTest finds this through the namespace of its argument, so it must stay in the same
// namespace as Case. Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// Empty, as all data comes from the parameter; the rows are attached by the instantiation below,
// which must use the same suite name.
class NextFocusTest : public ::testing::TestWithParam<Case> {};

TEST_P(NextFocusTest, PicksTheExpectedButton) {
    const Case& c = GetParam();
    EXPECT_EQ(NextFocus(c.layout, c.from, c.move, kCx, kCy), c.expected) << c.what;
}

// Moving up from button 3 has two overlapping candidates. Its columns 150 to 249 share 70 with
// button 1 and 50 with button 0, so button 1 is expected.
const std::vector<FocusAreas> kOverlap = {
    Box(100, 100, 199, 199), // 0
    Box(180, 120, 279, 219), // 1: overlaps 0 on its right
    Box(0, 0, 639, 479),     // 2: encloses both
    Box(150, 190, 249, 289), // 3: overlaps 0 from below
};

// Button 1's first area lies far right, its second just right of button 0;
// button 2 sits between them. Button 3 has only a second area.
const std::vector<FocusAreas> kSecondAreas = {
    Box(0, 0, 99, 49),
    FocusAreas{RECT{500, 0, 599, 49}, RECT{150, 0, 199, 49}},
    Box(300, 0, 399, 49),
    FocusAreas{kNone, RECT{0, 300, 99, 349}},
};

// The positions matter as much as the shapes, since the rows below name buttons by index. Going
// right from 0 has to pass over 1, 2 and 3, none of which has a usable area, and land on 4, whose
// visible part is rows 0 to 10.
const std::vector<FocusAreas> kOdd = {
    Box(0, 0, 99, 49),       FocusAreas{kNone, kNone}, // 1: no area at all
    Box(200, 0, 100, 49),                              // 2: inverted: no area
    Box(700, 0, 799, 49),                              // 3: off the picture: no area
    Box(400, -50, 499, 10),                            // 4: partly above the picture
    Box(300, 300, 399, 349),                           // 5: below, offset
};

// Tab moves follow the index, wrap at both ends and reach buttons without an area; arrow moves
// follow the geometry and stop at the edge. In the "aligned beats nearer" row, button 1 lies 301
// pixels to the right in the same row and button 2 only 51 to the right but far below, and button
// 1 wins. The last rows keep -1 where there is nothing to focus.
INSTANTIATE_TEST_SUITE_P(
    Layouts, NextFocusTest,
    ::testing::Values(
        Case{"grid: right", Grid(), 0, FocusMove::kRight, 1},
        Case{"grid: right again", Grid(), 1, FocusMove::kRight, 2},
        Case{"grid: nothing right of the row's end", Grid(), 2, FocusMove::kRight, 2},
        Case{"grid: down keeps the column", Grid(), 1, FocusMove::kDown, 4},
        Case{"grid: up keeps the column", Grid(), 5, FocusMove::kUp, 2},
        Case{"grid: left", Grid(), 4, FocusMove::kLeft, 3},
        Case{"grid: nothing above the top row", Grid(), 0, FocusMove::kUp, 0},
        Case{"grid: tab", Grid(), 2, FocusMove::kNext, 3},
        Case{"grid: tab wraps", Grid(), 5, FocusMove::kNext, 0},
        Case{"grid: shift+tab wraps", Grid(), 0, FocusMove::kPrevious, 5},
        Case{"no focus: tab gives the first", Grid(), -1, FocusMove::kNext, 0},
        Case{"no focus: shift+tab gives the last", Grid(), -1, FocusMove::kPrevious, 5},
        Case{"no focus: down starts at the top edge", Grid(), -1, FocusMove::kDown, 0},
        Case{"no focus: left starts at the right edge", Grid(), -1, FocusMove::kLeft, 2},
        Case{"no focus: up starts at the bottom edge", Grid(), -1, FocusMove::kUp, 3},
        Case{"aligned beats nearer but off the row",
             {Box(0, 0, 99, 49), Box(400, 0, 499, 49), Box(150, 200, 249, 249)},
             0,
             FocusMove::kRight,
             1},
        Case{"overlap: right to the overlapping neighbour", kOverlap, 0, FocusMove::kRight, 1},
        Case{"overlap: and back left", kOverlap, 1, FocusMove::kLeft, 0},
        Case{"overlap: down to the one overlapping below", kOverlap, 0, FocusMove::kDown, 3},
        Case{"overlap: the enclosing button is no arrow's target", kOverlap, 0, FocusMove::kUp, 0},
        Case{"overlap: both overlapping, the better aligned", kOverlap, 3, FocusMove::kUp, 1},
        Case{"overlap: nothing beyond the enclosing button", kOverlap, 2, FocusMove::kRight, 2},
        Case{"second area: nearer than the first", kSecondAreas, 0, FocusMove::kRight, 1},
        Case{"second area: arrows start from the first area", kSecondAreas, 1, FocusMove::kLeft, 2},
        Case{"second area only: reached and left", kSecondAreas, 0, FocusMove::kDown, 3},
        Case{"second area only: starts from it", kSecondAreas, 3, FocusMove::kUp, 0},
        Case{"no area: tab still reaches it", kOdd, 0, FocusMove::kNext, 1},
        Case{"no area: arrows start as from no focus", kOdd, 1, FocusMove::kRight, 0},
        Case{"inverted and off-picture areas skipped", kOdd, 0, FocusMove::kRight, 4},
        Case{"partly off the picture counts clipped", kOdd, 5, FocusMove::kUp, 4},
        Case{"no buttons", {}, -1, FocusMove::kNext, -1},
        Case{"no buttons, arrow", {}, -1, FocusMove::kDown, -1},
        Case{"no arrow target at all", {FocusAreas{kNone, kNone}}, -1, FocusMove::kDown, -1}));

TEST(CountingAreaTest, ZeroInvertedAndOffPictureAreasDoNotCount) {
    // Left unset on purpose of the checks that follow: its values are read only after a call that
    // returned true.
    RECT clipped;
    EXPECT_FALSE(CountingArea(kNone, kCx, kCy, &clipped));
    // Inverted by a single pixel, the smallest case that must be refused.
    EXPECT_FALSE(CountingArea(RECT{10, 10, 9, 20}, kCx, kCy, &clipped));
    // Column 639 is the last one of the picture, so an area starting at 640 is just outside.
    EXPECT_FALSE(CountingArea(RECT{640, 0, 700, 10}, kCx, kCy, &clipped));
    // A single pixel at the origin is an area, unlike the all-zero one.
    ASSERT_TRUE(CountingArea(RECT{0, 0, 1, 0}, kCx, kCy, &clipped));
    // Only the edges beyond the picture move: left from -5 to 0 and bottom from 900 to 479, the
    // last row. Top and right are inside and stay as they are.
    ASSERT_TRUE(CountingArea(RECT{-5, 470, 10, 900}, kCx, kCy, &clipped));
    EXPECT_EQ(clipped.left, 0);
    EXPECT_EQ(clipped.top, 470);
    EXPECT_EQ(clipped.right, 10);
    EXPECT_EQ(clipped.bottom, 479);
}

} // namespace
