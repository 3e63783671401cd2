// brino-check --overlay: the picture the launcher rests on while it waits for
// a click (the last introduction frame), with each button's two click areas
// outlined and numbered, so an author sees whether the areas sit on the
// buttons. Works in the data directory that is the current directory.
//
// Decisions: outlines run along the areas' edge pixels, which the launcher's
// hit test counts as inside; the first area is drawn in magenta, the second
// in cyan; each carries its button's number (1 to 10, as the keys count
// them) in a 5 x 7 font, scaled with the picture, in a small black box at
// its top-left corner, under the outline. The strip the window's sunken
// edge hides (kHiddenStrip) is darkened and hatched under the outlines.
// Outlines are clipped to the picture; an area no click can hit (off the
// picture, like [-1, -1, -1, -1], or inverted) is not drawn.
// The picture is written as an RGB PNG. Builds without libspng have a
// stand-in that says so (OverlayUnavailable.cpp).
#pragma once

#include "tools/brino-check/DataCheck.h"

#include <string>

bool WriteOverlay(const DataCheckReport& report, const std::string& pngPath, std::string* pError);
