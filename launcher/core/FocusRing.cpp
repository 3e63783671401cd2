/*
 * Computes the two nested frames around a focused button and splits a frame into rectangles to
 * fill. The dark frame is placed first and moved inside the picture, then the light one is fitted
 * into what the dark one encloses, so that order must stay.
 */
#include "launcher/core/FocusRing.h"

#include <algorithm>

namespace {

// `rc` (exclusive right and bottom) moved inside 0..cx x 0..cy side by side.
RECT Inside(RECT rc, int cx, int cy) {
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, cx);
    rc.bottom = std::min<LONG>(rc.bottom, cy);
    return rc;
}

} // namespace

FocusRing FocusRingFor(const FocusAreas& areas, int cxPicture, int cyPicture) {
    FocusRing ring;
    RECT place;
    if (cxPicture <= 2 * kRingWidth || cyPicture <= 2 * kRingWidth ||
        !FocusPlace(areas, cxPicture, cyPicture, &place))
        return ring;
    // Inclusive edges to a frame's exclusive ones.
    RECT light = {place.left - kRingWidth, place.top - kRingWidth, place.right + 1 + kRingWidth,
                  place.bottom + 1 + kRingWidth};
    // With a width of 2, a place from 10 to 19 gives a light frame from 8 to 22 and a dark one
    // from 6 to 24.
    RECT dark = {light.left - kRingWidth, light.top - kRingWidth, light.right + kRingWidth,
                 light.bottom + kRingWidth};
    dark = Inside(dark, cxPicture, cyPicture);
    // The light outline stays inside the dark one wherever the dark one was
    // pushed in.
    RECT innerOfDark = {dark.left + kRingWidth, dark.top + kRingWidth, dark.right - kRingWidth,
                        dark.bottom - kRingWidth};
    // For a place covering a picture 100 wide, dark becomes 0 to 100 and light 2 to 98.
    light.left = std::max(light.left, innerOfDark.left);
    light.top = std::max(light.top, innerOfDark.top);
    light.right = std::min(light.right, innerOfDark.right);
    light.bottom = std::min(light.bottom, innerOfDark.bottom);
    // Fitting can leave the light frame without width or height; it then fills the dark one's
    // interior.
    if (light.right <= light.left || light.bottom <= light.top)
        light = innerOfDark;
    ring.nOutlines = 2;
    ring.outlines[0] = RingOutline{light, true};
    ring.outlines[1] = RingOutline{dark, false};
    return ring;
}

void OutlineStrips(const RingOutline& outline, RECT strips[4]) {
    const RECT& r = outline.rc;
    // A rectangle with its edges reversed is treated as empty.
    const LONG right = std::max(r.left, r.right);
    const LONG bottom = std::max(r.top, r.bottom);
    const LONG topEnd = std::min<LONG>(r.top + kRingWidth, bottom);
    // Starting no higher than topEnd prevents overlap: at height 3 the top strip takes rows 0 and
    // 1, the bottom one row 2, and the sides are empty.
    const LONG bottomStart = std::max<LONG>(bottom - kRingWidth, topEnd);
    const LONG leftEnd = std::min<LONG>(r.left + kRingWidth, right);
    const LONG rightStart = std::max<LONG>(right - kRingWidth, leftEnd);
    strips[0] = RECT{r.left, r.top, right, topEnd};
    strips[1] = RECT{r.left, bottomStart, right, bottom};
    strips[2] = RECT{r.left, topEnd, leftEnd, bottomStart};
    strips[3] = RECT{rightStart, topEnd, right, bottomStart};
}
