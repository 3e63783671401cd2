// The window manager's window tree: the records by handle, creation and
// destruction, parents and top-level windows, rectangles in the surface,
// showing, moving and frame changes. The decisions are listed in
// WindowManager.h; messages, timers and painting have files of their own.

#include "platform/window/WindowManager.h"

#include "platform/window/WindowGeometry.h"
#include "platform/window/Wnd.h"

#include <algorithm>

using namespace window_geometry;

namespace {

// Keeps every window as a record in m_windows, keyed by the handle's number, and links parents and
// children by handle rather than by pointer. Add builds and files a record, Destroy takes a whole
// subtree down, and the rest derive rectangles, visibility and redraws from the records. Messages
// sent on the way can run code that changes the tree, so a record pointer is looked up again after
// a Send. Changes to the tree or to a rectangle first take the window out of direct surface
// painting, then invalidate what must be redrawn.
uintptr_t Key(HWND h) {
    return reinterpret_cast<uintptr_t>(h);
}

} // namespace

WindowManager& WindowManager::Get() {
    static WindowManager manager;
    return manager;
}

// Sends no messages and calls no backend. m_nextHandle keeps counting, so handles given out before
// the reset are not issued again.
void WindowManager::Reset() {
    m_windows.clear();
    m_topLevels.clear();
    m_posted.clear();
    m_timers.clear();
    m_hActive = NULL;
    m_hFocus = NULL;
    m_bQuit = false;
    m_nExitCode = 0;
}

// The pointer reaches into m_windows and is good only until that record is erased.
WindowRecord* WindowManager::Find(HWND hWnd) {
    auto it = m_windows.find(Key(hWnd));
    return it == m_windows.end() ? NULL : &it->second;
}

// Returns four border widths, not a rectangle. WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME,
// so the whole mask is compared: a window with WS_BORDER alone gets no decorations.
RECT WindowManager::Decorations(const WindowRecord& rec) {
    RECT d = {0, 0, 0, 0};
    if (rec.hParent == NULL && (rec.dwStyle & WS_CAPTION) == WS_CAPTION) {
        FrameMetrics m = backend().GetFrameMetrics();
        d.left = d.right = m.cxDlgFrame;
        d.top = m.cyDlgFrame + m.cyCaption;
        d.bottom = m.cyDlgFrame;
    }
    return d;
}

// Returns NULL when the parent is unknown or dying, or when the backend refuses the window. The
// new window starts hidden and has received no message yet.
HWND WindowManager::Add(CWnd* pWnd, const CREATESTRUCT& cs) {
    WindowRecord rec;
    rec.pWnd = pWnd;
    rec.hParent = cs.hwndParent;
    // WS_VISIBLE is held back because SetVisible does nothing when the bit already matches; the
    // first show would otherwise be skipped.
    rec.dwStyle = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    rec.dwExStyle = cs.dwExStyle;
    rec.title = cs.lpszName ? cs.lpszName : "";
    rec.rcWindow = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    WindowRecord* pParent = NULL;
    if (rec.hParent != NULL) {
        pParent = Find(rec.hParent);
        // A dying parent may already have handed over its child list, so a child added now would
        // be missed by the teardown.
        if (pParent == NULL || pParent->bDestroying)
            return NULL;
        // The parent, and a sibling, stop painting straight into the surface.
        TakeOutOfSurface(rec.hParent);
        rec.nID = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs.hMenu));
    } else {
        // The client area is what the decorations leave: a width of 1286 with a dialog frame of 3
        // gives 1280, which at scale 2 becomes a surface 640 wide.
        RECT d = Decorations(rec);
        WindowPlacement place;
        place.rcWindow = rec.rcWindow;
        place.cxSurface = std::max<LONG>(0, cs.cx - d.left - d.right);
        place.cySurface = std::max<LONG>(0, cs.cy - d.top - d.bottom);
        place.bDecorated = (rec.dwStyle & WS_CAPTION) == WS_CAPTION;
        place.title = rec.title;
        if (pWnd != NULL)
            rec.scale = pWnd->m_windowScale;
        place.bFullScreen = rec.scale.bFullScreen;
        place.nScale = rec.scale.nScale;
        SizeSurface(rec, place.cxSurface, place.cySurface);
        rec.backend = backend().CreateWindow(place);
        if (rec.backend == kNoBackendWindow)
            return NULL;
    }
    HWND h = reinterpret_cast<HWND>(m_nextHandle++);
    rec.hWnd = h;
    // Copied because rec is moved from below, and the catch block still needs it to release the
    // backend window.
    BackendWindow backendWindow = rec.backend;
    // Room first, so that running out of memory leaves no half-made window.
    try {
        if (pParent != NULL)
            pParent->children.reserve(pParent->children.size() + 1);
        else
            m_topLevels.reserve(m_topLevels.size() + 1);
        m_windows[Key(h)] = std::move(rec);
    } catch (...) {
        m_windows.erase(Key(h));
        if (backendWindow != kNoBackendWindow)
            backend().DestroyWindow(backendWindow);
        throw;
    }
    // The space was reserved above, so this push_back cannot throw after the record is filed.
    if (pParent != NULL)
        pParent->children.push_back(h);
    else
        m_topLevels.push_back(h);
    return h;
}

// A parent gets WM_DESTROY before its children go and WM_NCDESTROY after them.
void WindowManager::Destroy(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || rec->bDestroying)
        return;
    // Set before any message goes out, so a handler that destroys the same window again returns at
    // once.
    rec->bDestroying = true;
    if (rec->dwStyle & WS_VISIBLE)
        SetVisible(hWnd, false);
    Send(hWnd, WM_DESTROY, 0, 0);
    rec = Find(hWnd);
    // Taken over, not copied: tearing down must not need memory, or a
    // window could outlive a failed destruction with its children.
    std::vector<HWND> children;
    // Walking a separate list also matters because each child removes itself from its parent's
    // list as it goes.
    if (rec != NULL)
        children.swap(rec->children);
    for (HWND c : children)
        Destroy(c);
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [hWnd](const Timer& t) { return t.hWnd == hWnd; }),
                   m_timers.end());
    Send(hWnd, WM_NCDESTROY, 0, 0);
    WithdrawAccessible(hWnd);
    rec = Find(hWnd);
    if (rec == NULL)
        return;
    if (rec->backend != kNoBackendWindow)
        backend().DestroyWindow(rec->backend);
    // Read before the erase, which ends the life of rec.
    HWND hParent = rec->hParent;
    m_windows.erase(Key(hWnd));
    m_topLevels.erase(std::remove(m_topLevels.begin(), m_topLevels.end(), hWnd), m_topLevels.end());
    if (WindowRecord* parent = Find(hParent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), hWnd), c.end());
    }
    if (m_hActive == hWnd)
        m_hActive = NULL;
    if (m_hFocus == hWnd)
        m_hFocus = NULL;
}

HWND WindowManager::TopLevelOf(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    while (rec != NULL && rec->hParent != NULL)
        rec = Find(rec->hParent);
    return rec ? rec->hWnd : NULL;
}

// Works up the tree together with ClientInSurface. A child at (10, 20)-(110, 70) whose parent's
// client area starts at (2, 2) lies at (12, 22)-(112, 72).
RECT WindowManager::WindowInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return RECT{0, 0, 0, 0};
    // A top-level window fills its own surface from (0, 0); its rcWindow is in screen terms and
    // includes the decorations.
    if (rec->hParent == NULL)
        return RECT{0, 0, rec->cxSurface, rec->cySurface};
    RECT parent = ClientInSurface(rec->hParent);
    return RECT{parent.left + rec->rcWindow.left, parent.top + rec->rcWindow.top,
                parent.left + rec->rcWindow.right, parent.top + rec->rcWindow.bottom};
}

RECT WindowManager::ClientInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return RECT{0, 0, 0, 0};
    RECT r = WindowInSurface(hWnd);
    // The client edge replaces the thin border, they do not add up. A top-level window's border is
    // part of its decorations, outside the surface, so it takes nothing here.
    if (rec->dwExStyle & WS_EX_CLIENTEDGE)
        r = Deflate(r, kEdge);
    else if (rec->hParent != NULL && (rec->dwStyle & WS_BORDER))
        r = Deflate(r, 1);
    return r;
}

// A visible child under a hidden ancestor counts as hidden, and so does a handle that names no
// window.
bool WindowManager::IsVisible(HWND hWnd) {
    for (WindowRecord* rec = Find(hWnd); rec != NULL; rec = Find(rec->hParent)) {
        if (!(rec->dwStyle & WS_VISIBLE))
            return false;
        if (rec->hParent == NULL)
            return true;
    }
    return false;
}

void WindowManager::SetVisible(HWND hWnd, bool bVisible) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || ((rec->dwStyle & WS_VISIBLE) != 0) == bVisible)
        return;
    if (!bVisible)
        TakeOutOfSurface(hWnd); // its parent will draw there
    if (bVisible)
        rec->dwStyle |= WS_VISIBLE;
    else
        rec->dwStyle &= ~WS_VISIBLE;
    if (rec->backend != kNoBackendWindow)
        backend().ShowWindow(rec->backend, bVisible);
    if (bVisible) {
        InvalidateTree(hWnd);
        if (rec->hParent == NULL)
            m_hActive = hWnd;
    } else if (rec->hParent != NULL) {
        // The parent has to redraw the area that the hidden child covered.
        Invalidate(rec->hParent, true);
    }
}

void WindowManager::Move(HWND hWnd, const RECT& rcWindow) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    TakeOutOfSurface(hWnd);
    rec->rcWindow = rcWindow;
    if (rec->hParent != NULL) {
        RefreshAccessible(TopLevelOf(hWnd));
        Invalidate(rec->hParent, true);
    } else {
        RECT d = Decorations(*rec);
        WindowPlacement place;
        place.rcWindow = rcWindow;
        place.cxSurface = std::max<LONG>(0, rcWindow.right - rcWindow.left - d.left - d.right);
        place.cySurface = std::max<LONG>(0, rcWindow.bottom - rcWindow.top - d.top - d.bottom);
        place.bDecorated = (rec->dwStyle & WS_CAPTION) == WS_CAPTION;
        place.title = rec->title;
        place.bFullScreen = rec->scale.bFullScreen;
        place.nScale = rec->scale.nScale;
        backend().PlaceWindow(rec->backend, place);
        // This wipes the pixels to the background, so the whole tree is invalidated below.
        SizeSurface(*rec, place.cxSurface, place.cySurface);
        RefreshAccessible(hWnd);
    }
    InvalidateTree(hWnd);
}

void WindowManager::SizeSurface(WindowRecord& rec, int cxClient, int cyClient) {
    // The client area the desktop shows holds the surface enlarged; the
    // window layer lays out and paints the surface at its own size.
    rec.geometry.Set(rec.scale, cxClient, cyClient);
    rec.cxSurface = rec.geometry.SurfaceWidth();
    rec.cySurface = rec.geometry.SurfaceHeight();
    // Widened before multiplying, so the product is not computed in int. The old contents are lost
    // even when the size stays the same.
    rec.surface.assign(static_cast<size_t>(rec.cxSurface) * rec.cySurface, kBackground);
    // Swapping with an empty vector gives up the memory, which clear() need not do.
    std::vector<DWORD>().swap(rec.scaled);
}

// Client rectangles are worked out from the styles on each request, so there is no stored size to
// update here.
void WindowManager::FrameChanged(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    TakeOutOfSurface(hWnd);
    RefreshAccessible(TopLevelOf(hWnd));
    InvalidateTree(hWnd);
}
