// Nearest-neighbour enlargement by a whole factor, clipped to the
// destination, and the fill around the enlarged picture.

#include "platform/gdi/PixelScale.h"

#include <algorithm>
#include <cstring>

void ScalePixelsNearest(const DWORD* pSrc, int cxSrc, int cySrc, int nSrcPitch, int nScale,
                        DWORD* pDst, int cxDst, int cyDst, int nDstPitch, int xDst, int yDst) {
    if (pSrc == NULL || pDst == NULL || nScale < 1 || cxSrc <= 0 || cySrc <= 0)
        return;
    // The destination columns and rows the enlarged picture covers.
    const long long xEnd =
        std::min<long long>(cxDst, xDst + static_cast<long long>(cxSrc) * nScale);
    const long long yEnd =
        std::min<long long>(cyDst, yDst + static_cast<long long>(cySrc) * nScale);
    const int x0 = std::max(0, xDst);
    const int y0 = std::max(0, yDst);
    if (x0 >= xEnd || y0 >= yEnd)
        return;
    const int x1 = static_cast<int>(xEnd);
    const int y1 = static_cast<int>(yEnd);
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * sizeof(DWORD);

    int y = y0;
    while (y < y1) {
        const int sy = (y - yDst) / nScale;
        const DWORD* src = pSrc + static_cast<size_t>(sy) * nSrcPitch;
        DWORD* first = pDst + static_cast<size_t>(y) * nDstPitch;
        // Widen one row: a partial square at the left edge, whole squares,
        // then a partial one at the right edge.
        int x = x0;
        int sx = (x - xDst) / nScale;
        int run = nScale - (x - xDst) % nScale;
        while (x < x1) {
            const int n = std::min(run, x1 - x);
            std::fill_n(first + x, n, src[sx]);
            x += n;
            ++sx;
            run = nScale;
        }
        // The rows below that show the same source row.
        const int yLast = std::min(y1, yDst + (sy + 1) * nScale);
        for (int r = y + 1; r < yLast; ++r)
            std::memcpy(pDst + static_cast<size_t>(r) * nDstPitch + x0, first + x0, rowBytes);
        y = yLast;
    }
}

void FillOutside(DWORD* pDst, int cxDst, int cyDst, int nDstPitch, const RECT& rcKeep,
                 DWORD colour) {
    if (pDst == NULL)
        return;
    const int left = std::clamp<long>(rcKeep.left, 0, cxDst);
    const int right = std::clamp<long>(rcKeep.right, left, cxDst);
    const int top = std::clamp<long>(rcKeep.top, 0, cyDst);
    const int bottom = std::clamp<long>(rcKeep.bottom, top, cyDst);
    for (int y = 0; y < cyDst; ++y) {
        DWORD* row = pDst + static_cast<size_t>(y) * nDstPitch;
        if (y < top || y >= bottom || left == right) {
            std::fill_n(row, cxDst, colour);
        } else {
            std::fill(row, row + left, colour);
            std::fill(row + right, row + cxDst, colour);
        }
    }
}
