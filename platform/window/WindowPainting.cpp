// The window manager's painting: invalid windows, begin and end of a paint,
// client pixels and painting straight into the top-level surface, composing
// a window into the surface around its visible children, the sunken edge,
// and presenting once no paint is pending (see WindowManager.h).

#include "platform/window/WindowManager.h"

#include "platform/gdi/PixelScale.h"
#include "platform/window/WindowGeometry.h"

#include <algorithm>
#include <new>

using namespace window_geometry;

namespace {

// The sunken edge: shadow and dark shadow on the top and left, highlight and
// light face on the bottom and right.
const DWORD kEdgeOuterTopLeft = 0x00808080;
const DWORD kEdgeInnerTopLeft = 0x00000000;
const DWORD kEdgeOuterBottomRight = 0x00FFFFFF;
const DWORD kEdgeInnerBottomRight = 0x00DFDFDF;
// Around a surface smaller than its client area (full screen).
const DWORD kOutsideSurface = 0x00000000;

} // namespace

// An erase request sticks until the paint begins: Invalidate with true and then with false still
// erases.
void WindowManager::Invalidate(HWND hWnd, bool bErase) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    rec->bPaint = true;
    if (bErase)
        rec->bErase = true;
}

void WindowManager::InvalidateTree(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    rec->bPaint = rec->bErase = true;
    // Assigned and not just set, so a window that has lost its edge style also loses a pending
    // edge.
    rec->bFrame = (rec->dwExStyle & WS_EX_CLIENTEDGE) != 0;
    for (HWND c : rec->children)
        InvalidateTree(c);
}

bool WindowManager::BeginPaint(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return false;
    bool bErase = rec->bErase;
    // Clearing bPaint is also how Dispatch can tell that the handler began painting.
    rec->bPaint = rec->bErase = false;
    rec->bPainting = true;
    return bErase;
}

void WindowManager::EndPaint(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    rec->bPainting = false;
    // EndPaint runs in CPaintDC's destructor, where an exception would end
    // the process. Without memory for the composition this paint is not
    // shown, as a desktop short of memory leaves a window undrawn; the next
    // paint composes again.
    if (!rec->bInSurface) {
        try {
            Compose(hWnd);
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    Present(hWnd);
}

// Decides afresh for each paint, as sizes, children and siblings can change between two of them.
bool WindowManager::MayPaintInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (rec == NULL || top == NULL || !rec->children.empty())
        return false;
    RECT client = ClientInSurface(hWnd);
    if (client.right <= client.left || client.bottom <= client.top)
        return false;
    RECT clip = Intersect(client, RECT{0, 0, top->cxSurface, top->cySurface});
    // Hidden siblings count as well. Each parent's client area narrows the clip on the way up.
    for (WindowRecord* p = Find(rec->hParent); p != NULL; p = Find(p->hParent)) {
        if (p->children.size() != 1)
            return false; // a sibling could overlap it
        clip = Intersect(clip, ClientInSurface(p->hWnd));
    }
    // Only an uncut client qualifies: if it spans 10 to 300 and a parent's client ends at 290, the
    // clip ends at 290 too and the window keeps its own buffer.
    return clip.left == client.left && clip.top == client.top && clip.right == client.right &&
           clip.bottom == client.bottom;
}

DWORD* WindowManager::PaintPixels(HWND hWnd, int* pcx, int* pcy, int* pPitch) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    if (!MayPaintInSurface(hWnd)) {
        // The window may have painted in the surface until now; its picture has to come back
        // before ClientPixels hands out the buffer, or the old content would be lost.
        TakeOutOfSurface(hWnd);
        *pPitch = 0;
        DWORD* p = ClientPixels(hWnd, pcx, pcy);
        *pPitch = *pcx;
        return p;
    }
    WindowRecord* top = Find(TopLevelOf(hWnd));
    RECT client = ClientInSurface(hWnd);
    const int cx = client.right - client.left;
    const int cy = client.bottom - client.top;
    // Rows are cxSurface pixels apart: in a surface 640 wide, a client at left 10, top 20 starts
    // at index 20 * 640 + 10 = 12810. The pointer holds only as long as the surface keeps its
    // size.
    DWORD* at = &top->surface[static_cast<size_t>(client.top) * top->cxSurface + client.left];
    if (!rec->bInSurface) {
        // The surface shows what the client pixels held, as the copy at the
        // end of a paint would; the client pixels are then let go.
        int cxOld = 0, cyOld = 0;
        // ClientPixels has sized the buffer to the current client area, so its rows are cx long;
        // after a size change this copies plain background.
        if (const DWORD* from = ClientPixels(hWnd, &cxOld, &cyOld))
            for (int y = 0; y < cy; ++y)
                std::copy(from + static_cast<size_t>(y) * cx,
                          from + static_cast<size_t>(y) * cx + cx,
                          at + static_cast<size_t>(y) * top->cxSurface);
        // Swapping with an empty vector gives the memory back, which clear() need not do. The zero
        // size then matches the empty buffer.
        std::vector<DWORD>().swap(rec->client);
        rec->cxClient = rec->cyClient = 0;
        rec->bInSurface = true;
        // Kept so that TakeOutOfSurface reads from where the pixels were put, whatever the
        // window's rectangle is by then.
        rec->rcInSurface = client;
    }
    *pcx = cx;
    *pcy = cy;
    *pPitch = top->cxSurface;
    return at;
}

void WindowManager::TakeOutOfSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    // Descendants come first and do so even when this window has its own buffer, since one of them
    // may still live in the surface.
    for (HWND c : rec->children)
        TakeOutOfSurface(c);
    if (!rec->bInSurface)
        return;
    rec->bInSurface = false;
    WindowRecord* top = Find(TopLevelOf(hWnd));
    const RECT r = rec->rcInSurface;
    const int cx = r.right - r.left;
    const int cy = r.bottom - r.top;
    try {
        rec->client.assign(static_cast<size_t>(cx) * cy, kBackground);
    } catch (const std::bad_alloc&) {
        // A zero size no longer matches a client area that has pixels, so the next ClientPixels
        // call tries to allocate again.
        rec->cxClient = rec->cyClient = 0; // the picture is lost; the next paint draws it again
        return;
    }
    rec->cxClient = cx;
    rec->cyClient = cy;
    // The recorded rectangle may reach beyond a surface that is now smaller; the copy would read
    // past its end, so the client stays background.
    if (top == NULL || r.right > top->cxSurface || r.bottom > top->cySurface)
        return;
    for (int y = 0; y < cy; ++y) {
        const DWORD* from = &top->surface[static_cast<size_t>(r.top + y) * top->cxSurface + r.left];
        std::copy(from, from + cx, &rec->client[static_cast<size_t>(y) * cx]);
    }
}

// The buffer is rebuilt as background whenever the client size changes, which drops the old
// picture and makes earlier pointers invalid. While bInSurface is set the buffer is empty, so
// calling this would give fresh background and not the picture in the surface; PaintPixels and
// EndPaint check for that first.
DWORD* WindowManager::ClientPixels(HWND hWnd, int* pcx, int* pcy) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    RECT c = ClientInSurface(hWnd);
    int cx = c.right - c.left;
    int cy = c.bottom - c.top;
    if (cx != rec->cxClient || cy != rec->cyClient) {
        rec->client.assign(static_cast<size_t>(cx) * cy, kBackground);
        rec->cxClient = cx;
        rec->cyClient = cy;
    }
    *pcx = cx;
    *pcy = cy;
    return rec->client.empty() ? NULL : rec->client.data();
}

void WindowManager::FillBackground(HWND hWnd) {
    int cx, cy, pitch;
    // Filled row by row because the pitch can be the surface's width, and the pixels beyond cx
    // then belong to other windows.
    if (DWORD* p = PaintPixels(hWnd, &cx, &cy, &pitch))
        for (int y = 0; y < cy; ++y)
            std::fill(p + static_cast<size_t>(y) * pitch, p + static_cast<size_t>(y) * pitch + cx,
                      kBackground);
}

void WindowManager::Compose(HWND hWnd) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    WindowRecord* rec = Find(hWnd);
    int cx, cy;
    DWORD* src = ClientPixels(hWnd, &cx, &cy);
    if (top == NULL || src == NULL)
        return;
    RECT client = ClientInSurface(hWnd);
    RECT clip = Intersect(client, RECT{0, 0, top->cxSurface, top->cySurface});
    // Every parent clips as well, so a child reaching beyond its parent's client does not draw
    // over the parent's edge.
    for (WindowRecord* p = Find(rec->hParent); p != NULL; p = Find(p->hParent))
        clip = Intersect(clip, ClientInSurface(p->hWnd));
    // Holes are whole window rectangles, edges included, so a child's edge survives its parent's
    // paint. Hidden children leave no hole and the parent's pixels show there.
    std::vector<RECT> holes;
    for (HWND c : rec->children)
        if (Find(c) != NULL && (Find(c)->dwStyle & WS_VISIBLE))
            holes.push_back(WindowInSurface(c));
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        // Source rows count from the client's top, target rows from the surface's: with client.top
        // at 20, surface row 25 comes from client row 5.
        const DWORD* from = src + static_cast<size_t>(y - client.top) * cx;
        DWORD* to = &top->surface[static_cast<size_t>(y) * top->cxSurface];
        // Without visible children a row is one block copy; the test for each pixel is needed only
        // around holes.
        if (holes.empty()) {
            std::copy(from + (clip.left - client.left), from + (clip.right - client.left),
                      to + clip.left);
            continue;
        }
        for (LONG x = clip.left; x < clip.right; ++x) {
            bool bHole = false;
            for (const RECT& h : holes)
                bHole = bHole || Inside(h, x, y);
            if (!bHole)
                to[x] = from[x - client.left];
        }
    }
}

void WindowManager::FillSurface(HWND hWnd, const RECT& rc, DWORD colour) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (top == NULL)
        return;
    // Cut to the surface so that an edge lying partly outside it cannot write beyond the pixels.
    RECT r = Intersect(rc, RECT{0, 0, top->cxSurface, top->cySurface});
    for (LONG y = r.top; y < r.bottom; ++y) {
        DWORD* row = &top->surface[static_cast<size_t>(y) * top->cxSurface];
        std::fill(row + r.left, row + r.right, colour);
    }
}

void WindowManager::DrawEdge(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || !(rec->dwExStyle & WS_EX_CLIENTEDGE))
        return;
    RECT outer = WindowInSurface(hWnd);
    // The second ring lies one pixel further in, which makes the edge two pixels wide.
    RECT inner = Deflate(outer, 1);
    const struct {
        RECT r;
        DWORD topLeft;
        DWORD bottomRight;
    } rings[] = {{outer, kEdgeOuterTopLeft, kEdgeOuterBottomRight},
                 {inner, kEdgeInnerTopLeft, kEdgeInnerBottomRight}};
    for (const auto& ring : rings) {
        const RECT& r = ring.r;
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        // The lower right colours own the two shared corners. For a ring from 0 to 10, the bottom
        // row covers x 0 to 9 and the right column x 9, while the top row stops at x 8 and the
        // left column at y 8.
        FillSurface(hWnd, RECT{r.left, r.bottom - 1, r.right, r.bottom}, ring.bottomRight);
        FillSurface(hWnd, RECT{r.right - 1, r.top, r.right, r.bottom}, ring.bottomRight);
        FillSurface(hWnd, RECT{r.left, r.top, r.right - 1, r.top + 1}, ring.topLeft);
        FillSurface(hWnd, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, ring.topLeft);
    }
}

// Only sets a mark, so several paints in one top-level window lead to a single presentation by
// FlushPresents.
void WindowManager::Present(HWND hWnd) {
    if (WindowRecord* top = Find(TopLevelOf(hWnd)))
        top->bDirty = true;
}

void WindowManager::FlushPresents() {
    for (HWND h : m_topLevels) {
        WindowRecord* top = Find(h);
        // A hidden window keeps its mark and is presented by the first flush after it becomes
        // visible.
        if (top == NULL || !top->bDirty || !(top->dwStyle & WS_VISIBLE))
            continue;
        top->bDirty = false;
        PresentSurface(*top);
    }
}

void WindowManager::PresentSurface(WindowRecord& top) {
    const SurfaceGeometry& g = top.geometry;
    // At identity geometry the surface goes to the backend as it is, with no second buffer.
    if (g.IsIdentity()) {
        backend().Present(top.backend, top.surface.data(), top.cxSurface, top.cySurface);
        return;
    }
    // Enlarged once per new picture, straight into the desktop's buffer
    // when it lends one.
    const int cx = g.ClientWidth();
    const int cy = g.ClientHeight();
    if (cx <= 0 || cy <= 0)
        return;
    int pitch = cx;
    // The backend may set its own row distance through pitch; without a lent buffer, pitch goes
    // back to cx below.
    DWORD* out = backend().BeginPresent(top.backend, cx, cy, &pitch);
    const bool bLent = out != NULL;
    if (!bLent) {
        try {
            top.scaled.resize(static_cast<size_t>(cx) * cy);
        } catch (const std::bad_alloc&) {
            return; // not shown, as a desktop short of memory leaves a window undrawn
        }
        out = top.scaled.data();
        pitch = cx;
    }
    const RECT rc = g.ScaledRect();
    // Margins exist only where the enlarged picture is smaller than the client. An 800 x 500
    // surface at scale 2 is 1600 x 1000; centred in 1920 x 1080 it leaves 160 pixels left and
    // right and 40 above and below.
    if (rc.left > 0 || rc.top > 0 || rc.right < cx || rc.bottom < cy)
        FillOutside(out, cx, cy, pitch, rc, kOutsideSurface);
    ScalePixelsNearest(top.surface.data(), top.cxSurface, top.cySurface, top.cxSurface, g.Scale(),
                       out, cx, cy, pitch, rc.left, rc.top);
    // A lent buffer is already the backend's own and is only handed back; the window layer's
    // picture has to be passed over.
    if (bLent)
        backend().EndPresent(top.backend);
    else
        backend().Present(top.backend, out, cx, cy);
}
