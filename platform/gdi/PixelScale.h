// Whole-number enlargement of a window's pixels for dense screens: each
// source pixel becomes an n x n square of the same colour (nearest
// neighbour, never blended), so a picture drawn for 96 dots per inch stays
// sharp at two or three times its size.
//
// Decisions:
// - The enlarged picture may lie partly outside the destination (a picture
//   larger than the screen, centred): whatever falls outside is cut, and
//   nothing outside the destination is ever written.
// - One source row is widened once, then copied for the n - 1 rows below
//   it: the cost is one pass of writes over the enlarged area.
#pragma once

#include "platform/WinTypes.h"

// Enlarges cxSrc x cySrc pixels (rows nSrcPitch pixels apart) by nScale into
// the destination of cxDst x cyDst pixels (rows nDstPitch apart), with the
// enlarged picture's top-left corner at (xDst, yDst), which may be negative.
// Pixels of the destination outside the enlarged picture are left alone.
void ScalePixelsNearest(const DWORD* pSrc, int cxSrc, int cySrc, int nSrcPitch, int nScale,
                        DWORD* pDst, int cxDst, int cyDst, int nDstPitch, int xDst, int yDst);

// Fills every pixel of the destination outside `rcKeep` with `colour`.
void FillOutside(DWORD* pDst, int cxDst, int cyDst, int nDstPitch, const RECT& rcKeep,
                 DWORD colour);
