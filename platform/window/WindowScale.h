// How a top-level window's surface is shown on a screen of any density: the
// scale the window is asked for, the sums that choose it, and the mapping of
// screen pixels back to surface pixels.
//
// The window layer and everything above it draw and hit-test in surface
// pixels (the picture's own); only the desktop sees the enlarged client
// area. So a 640x480 picture at scale 2 is still 640x480 to the launcher,
// and a click at (301, 201) of the client area reaches it as (150, 100).
//
// Decisions:
// - Scales are whole numbers from 1 to kMaxWindowScale: a pixel becomes an
//   n x n square and the picture stays sharp.
// - The automatic scale is the display's scale factor rounded down (a
//   factor of 1.5 gives 1, never a blurred 1.5), then lowered until the
//   whole window, decorations included, fits the work area; never below 1.
//   A display that reports no factor (0) gives 1.
// - A surface smaller than the scaled client area (full screen) is centred;
//   the rest is black, and clicks there reach nobody. Odd remainders put
//   the extra pixel on the right and bottom.
#pragma once

#include "platform/WinTypes.h"

const int kMaxWindowScale = 8;

// What a top-level window asks for before it is created.
struct WindowScale {
    int nScale = 1;           // surface pixels shown as nScale x nScale squares
    int cxSurface = 0;        // the surface, when smaller than the client area
    int cySurface = 0;        //   divided by nScale; 0: the whole client area
    bool bFullScreen = false; // the desktop's full screen: no panels over it
};

// The largest scale from 1 to kMaxWindowScale not above `dDisplayFactor` at
// which a window of cxPicture x cyPicture client pixels times the scale,
// plus cxDecor x cyDecor of decorations, fits `rcWork`; 1 when none fits or
// the factor is unknown (0 or less).
int ChooseAutoScale(double dDisplayFactor, int cxPicture, int cyPicture, int cxDecor, int cyDecor,
                    const RECT& rcWork);

// The largest scale from 1 to nMaxScale at which the picture fits the
// screen; 1 when even that does not fit.
int ChooseFullScreenScale(int cxPicture, int cyPicture, const RECT& rcScreen, int nMaxScale);

// Where the surface lies in a client area of cxClient x cyClient, and the
// way back from client pixels to surface pixels.
class SurfaceGeometry {
public:
    // The surface is `scale`'s size, or the client area divided by the
    // scale when the scale names none.
    void Set(const WindowScale& scale, int cxClient, int cyClient);

    int Scale() const { return m_nScale; }
    int SurfaceWidth() const { return m_cxSurface; }
    int SurfaceHeight() const { return m_cySurface; }
    int ClientWidth() const { return m_cxClient; }
    int ClientHeight() const { return m_cyClient; }
    // The enlarged surface in client pixels; may reach outside the client.
    RECT ScaledRect() const;
    // True when the client area shows the surface pixel for pixel.
    bool IsIdentity() const;
    // The surface pixel under client pixel (x, y): (x - left) / n, rounded
    // down; false when the point lies outside the enlarged surface.
    bool ToSurface(int x, int y, int* px, int* py) const;

private:
    int m_nScale = 1;
    int m_cxSurface = 0;
    int m_cySurface = 0;
    int m_cxClient = 0;
    int m_cyClient = 0;
    int m_xOrigin = 0;
    int m_yOrigin = 0;
};
