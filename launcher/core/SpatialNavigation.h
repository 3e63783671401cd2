// Moving a focus through the launcher's buttons without a pointer: Tab and
// Shift+Tab in file order, the arrows to the nearest button in their
// direction, judged on the buttons' click areas. Pure geometry: no window,
// no drawing; the view keeps the focus and asks for the next one.
//
// Decisions:
// - An area counts when it is not all zero (the value of an area the file
//   leaves unset), not inverted, and some of it lies on the picture; it is
//   used clipped to the picture. Edges are inclusive, as for clicks.
// - A button's place, where the focus is shown and where arrows start, is
//   its first area that counts (area 1, else area 2). Arrows judge a
//   candidate by the nearer of its areas that count.
// - Tab and Shift+Tab reach every button, with or without areas (a digit
//   key chooses those too), and wrap around. Arrows reach only buttons
//   with an area; from a button without one they start as from no focus.
// - With no focus yet, Tab gives the first button, Shift+Tab the last, and
//   an arrow starts from the picture's edge it points away from (Down from
//   the top edge, Left from the right edge, and so on) and gives the first
//   button, in file order, of the nearest row or column.
// - A candidate for an arrow lies in that direction: for Right, its right
//   edge lies beyond the start's and its left edge not before the start's
//   (so overlapping neighbours count; a button that wholly encloses the
//   focused one does not: Tab reaches it). Among candidates the one with
//   the smallest gap along the direction plus twice the gap across it wins
//   (gaps are 0 where the two overlap); ties go to the one whose centre is
//   nearest across the direction, then to file order.
// - No candidate: the focus stays where it is.
#pragma once

#include "platform/WinTypes.h"

#include <vector>

enum class FocusMove { kNext, kPrevious, kLeft, kRight, kUp, kDown };

// One button's click areas, in picture pixels with inclusive edges.
struct FocusAreas {
    RECT rcArea1;
    RECT rcArea2;
};

// The area as it counts for focus, clipped to a picture of cx x cy
// (inclusive edges); false when it does not count.
bool CountingArea(const RECT& rc, int cxPicture, int cyPicture, RECT* pClipped);

// The button's place for focus (see above); false when it has none.
bool FocusPlace(const FocusAreas& areas, int cxPicture, int cyPicture, RECT* pPlace);

// The button the move gives from `nFocus` (-1: none yet), or nFocus when
// the move finds none; -1 when there are no buttons.
int NextFocus(const std::vector<FocusAreas>& buttons, int nFocus, FocusMove move, int cxPicture,
              int cyPicture);
