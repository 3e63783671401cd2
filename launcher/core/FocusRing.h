// Where the focus ring goes: two outlines around the focused button's place
// (SpatialNavigation.h), a light one hugging the area and a dark one around
// that, so that the ring shows on any picture, light or dark. The view
// paints each outline as a hollow rectangle; nothing here draws.
//
// Decisions:
// - Each outline is kRingWidth pixels wide and lies just outside the area
//   (the area's own pixels stay as the picture shows them), unless the
//   picture ends there: an outline is pushed inside the picture rather than
//   cut off, so every side of the ring stays visible, even for an area that
//   covers the whole picture.
// - A picture no more than two outlines wide or high, or a button without
//   a place, gives no ring. Where the picture is too tight for both, the
//   light outline takes what the dark one leaves, and may be narrower.
#pragma once

#include "launcher/core/SpatialNavigation.h"

const int kRingWidth = 2;

struct RingOutline {
    RECT rc;     // outer edge; right and bottom exclusive, as a frame is drawn
    bool bLight; // white when true, black otherwise
};

struct FocusRing {
    int nOutlines = 0; // 0 (no ring) or 2; drawn in order, dark last
    RingOutline outlines[2];
};

// The ring for the button with these areas on a picture of cx x cy.
FocusRing FocusRingFor(const FocusAreas& areas, int cxPicture, int cyPicture);

// The four filled strips (top, bottom, left, right; right and bottom
// exclusive, none overlapping) that draw the outline, each at most
// kRingWidth thick; a strip may be empty where the outline is too narrow.
// A surface context paints each with BitBlt(WHITENESS) or BitBlt(BLACKNESS).
void OutlineStrips(const RingOutline& outline, RECT strips[4]);
