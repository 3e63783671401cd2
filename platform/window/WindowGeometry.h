// Rectangle arithmetic and the colours the window manager's files share:
// the window tree measures client areas with them, the message queue hit-tests
// clicks, painting clips and fills the surface.
#pragma once

#include "platform/WinTypes.h"

#include <algorithm>

namespace window_geometry {

// The width of the sunken client edge (WS_EX_CLIENTEDGE).
const int kEdge = 2;
// What fresh client pixels and surfaces hold before anything paints.
const DWORD kBackground = 0x00FFFFFF;

// The common part of two rectangles; empty (not inverted) when they miss.
inline RECT Intersect(const RECT& a, const RECT& b) {
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// `r` shrunk by `d` on every side, never inverted.
inline RECT Deflate(const RECT& r, int d) {
    RECT o = {r.left + d, r.top + d, r.right - d, r.bottom - d};
    if (o.right < o.left)
        o.right = o.left;
    if (o.bottom < o.top)
        o.bottom = o.top;
    return o;
}

inline bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace window_geometry
