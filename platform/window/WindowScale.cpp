// The choice of a window's scale and the mapping between client and
// surface pixels.

#include "platform/window/WindowScale.h"

#include <algorithm>
#include <cmath>

namespace {

bool Fits(long long cx, long long cy, const RECT& rc) {
    return cx <= static_cast<long long>(rc.right) - rc.left &&
           cy <= static_cast<long long>(rc.bottom) - rc.top;
}

// Floor division: client pixels left of the surface give negative results
// that must not round toward it.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

int ChooseAutoScale(double dDisplayFactor, int cxPicture, int cyPicture, int cxDecor, int cyDecor,
                    const RECT& rcWork) {
    if (!(dDisplayFactor >= 1.0)) // unknown, below 1, or not a number
        return 1;
    int n = static_cast<int>(std::min<double>(std::floor(dDisplayFactor), kMaxWindowScale));
    while (n > 1 && !Fits(static_cast<long long>(cxPicture) * n + cxDecor,
                          static_cast<long long>(cyPicture) * n + cyDecor, rcWork))
        --n;
    return n;
}

int ChooseFullScreenScale(int cxPicture, int cyPicture, const RECT& rcScreen, int nMaxScale) {
    int n = std::clamp(nMaxScale, 1, kMaxWindowScale);
    while (n > 1 && !Fits(static_cast<long long>(cxPicture) * n,
                          static_cast<long long>(cyPicture) * n, rcScreen))
        --n;
    return n;
}

void SurfaceGeometry::Set(const WindowScale& scale, int cxClient, int cyClient) {
    m_nScale = std::clamp(scale.nScale, 1, kMaxWindowScale);
    m_cxClient = std::max(0, cxClient);
    m_cyClient = std::max(0, cyClient);
    m_cxSurface = scale.cxSurface > 0 ? scale.cxSurface : m_cxClient / m_nScale;
    m_cySurface = scale.cySurface > 0 ? scale.cySurface : m_cyClient / m_nScale;
    // Centred; a surface larger than the client area hangs over both sides.
    m_xOrigin = FloorDiv(m_cxClient - m_cxSurface * m_nScale, 2);
    m_yOrigin = FloorDiv(m_cyClient - m_cySurface * m_nScale, 2);
}

RECT SurfaceGeometry::ScaledRect() const {
    return RECT{m_xOrigin, m_yOrigin, m_xOrigin + m_cxSurface * m_nScale,
                m_yOrigin + m_cySurface * m_nScale};
}

bool SurfaceGeometry::IsIdentity() const {
    return m_nScale == 1 && m_cxSurface == m_cxClient && m_cySurface == m_cyClient;
}

bool SurfaceGeometry::ToSurface(int x, int y, int* px, int* py) const {
    const int sx = FloorDiv(x - m_xOrigin, m_nScale);
    const int sy = FloorDiv(y - m_yOrigin, m_nScale);
    if (sx < 0 || sy < 0 || sx >= m_cxSurface || sy >= m_cySurface)
        return false;
    *px = sx;
    *py = sy;
    return true;
}
