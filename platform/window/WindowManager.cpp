// The window layer's bookkeeping: records, retrieval order, timers,
// painting into client pixels and the surface, the sunken edge. The
// decisions are listed in WindowManager.h.

#include "platform/window/WindowManager.h"

#include "platform/window/WinApp.h"
#include "platform/window/Wnd.h"

#include <algorithm>
#include <new>

namespace {

// Keeps a record for each window under its handle; a top-level window's record also owns the
// surface its descendants are drawn into. Backend events become posted messages or invalidations,
// Peek chooses the next message, and Dispatch sends it to the window's CWnd. Painting goes from
// BeginPaint through PaintPixels to EndPaint, which brings the pixels into the surface and marks
// it dirty; Peek later shows dirty surfaces. Handlers may destroy windows, so records are looked
// up again by handle after a message has been sent.
const UINT kMinElapse = 10;
const UINT kMaxElapse = 0x7FFFFFFF;
const int kEdge = 2;
const DWORD kBackground = 0x00FFFFFF;
// The sunken edge: shadow and dark shadow on the top and left, highlight and
// light face on the bottom and right.
const DWORD kEdgeOuterTopLeft = 0x00808080;
const DWORD kEdgeInnerTopLeft = 0x00000000;
const DWORD kEdgeOuterBottomRight = 0x00FFFFFF;
const DWORD kEdgeInnerBottomRight = 0x00DFDFDF;

uintptr_t Key(HWND h) {
    return reinterpret_cast<uintptr_t>(h);
}

// Ranges 0 to 10 and 20 to 30 give left 20 and right 10; right is then raised to 20. Loops over
// the result simply do not run.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

// Three pixels shrunk by 2 give left 2 and right 1; right is raised to 2, leaving an empty
// rectangle.
RECT Deflate(const RECT& r, int d) {
    RECT o = {r.left + d, r.top + d, r.right - d, r.bottom - d};
    if (o.right < o.left)
        o.right = o.left;
    if (o.bottom < o.top)
        o.bottom = o.top;
    return o;
}

// Right and bottom are exclusive, so two rectangles that touch never both claim a pixel.
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

WindowManager& WindowManager::Get() {
    static WindowManager manager;
    return manager;
}

void WindowManager::Reset() {
    // m_nextHandle is not set back, so a handle kept from before cannot name a window made
    // afterwards.
    m_windows.clear();
    m_topLevels.clear();
    m_posted.clear();
    m_timers.clear();
    m_hActive = NULL;
    m_bQuit = false;
    m_nExitCode = 0;
}

WindowRecord* WindowManager::Find(HWND hWnd) {
    auto it = m_windows.find(Key(hWnd));
    return it == m_windows.end() ? NULL : &it->second;
}

RECT WindowManager::Decorations(const WindowRecord& rec) {
    RECT d = {0, 0, 0, 0};
    // WS_CAPTION is made of more than one bit, so the whole mask is compared; a plain border must
    // not count as a caption. With a frame of 3 and a caption of 19, the top takes 22 and the
    // bottom 3.
    if (rec.hParent == NULL && (rec.dwStyle & WS_CAPTION) == WS_CAPTION) {
        FrameMetrics m = backend().GetFrameMetrics();
        d.left = d.right = m.cxDlgFrame;
        d.top = m.cyDlgFrame + m.cyCaption;
        d.bottom = m.cyDlgFrame;
    }
    return d;
}

HWND WindowManager::Add(CWnd* pWnd, const CREATESTRUCT& cs) {
    WindowRecord rec;
    rec.pWnd = pWnd;
    rec.hParent = cs.hwndParent;
    // A window starts hidden whatever its style asks. SetVisible returns early when the state
    // already matches, so a bit set here would keep the window from ever being shown on the
    // backend.
    rec.dwStyle = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
    rec.dwExStyle = cs.dwExStyle;
    rec.title = cs.lpszName ? cs.lpszName : "";
    rec.rcWindow = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    WindowRecord* pParent = NULL;
    if (rec.hParent != NULL) {
        pParent = Find(rec.hParent);
        // A parent under destruction gives up its child list once, so a child added after that
        // would be missed and outlive it.
        if (pParent == NULL || pParent->bDestroying)
            return NULL;
        // The parent, and a sibling, stop painting straight into the surface.
        TakeOutOfSurface(rec.hParent);
        // For a child window the menu field carries the control's number, as in Win32.
        rec.nID = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs.hMenu));
    } else {
        RECT d = Decorations(rec);
        WindowPlacement place;
        place.rcWindow = rec.rcWindow;
        // The surface covers only what lies inside the frame: a width of 200 with borders of 3
        // gives 194. A window smaller than its frame gets 0, not a negative size.
        place.cxSurface = std::max<LONG>(0, cs.cx - d.left - d.right);
        place.cySurface = std::max<LONG>(0, cs.cy - d.top - d.bottom);
        place.bDecorated = (rec.dwStyle & WS_CAPTION) == WS_CAPTION;
        place.title = rec.title;
        rec.cxSurface = place.cxSurface;
        rec.cySurface = place.cySurface;
        rec.surface.assign(static_cast<size_t>(rec.cxSurface) * rec.cySurface, kBackground);
        rec.backend = backend().CreateWindow(place);
        if (rec.backend == kNoBackendWindow)
            return NULL;
    }
    HWND h = reinterpret_cast<HWND>(m_nextHandle++);
    rec.hWnd = h;
    // Kept apart because rec is moved into the map below, and the catch block still needs it to
    // destroy the backend window.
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
    if (pParent != NULL)
        pParent->children.push_back(h);
    else
        m_topLevels.push_back(h);
    return h;
}

// Hides the window, sends WM_DESTROY, destroys the children, drops the timers, sends WM_NCDESTROY
// and only then erases the record. Thus a parent hears WM_DESTROY before its children do, and
// WM_NCDESTROY after them. A nested call for the same window returns at once because bDestroying
// is set.
void WindowManager::Destroy(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || rec->bDestroying)
        return;
    rec->bDestroying = true;
    if (rec->dwStyle & WS_VISIBLE)
        SetVisible(hWnd, false);
    Send(hWnd, WM_DESTROY, 0, 0);
    rec = Find(hWnd);
    // Taken over, not copied: tearing down must not need memory, or a
    // window could outlive a failed destruction with its children.
    std::vector<HWND> children;
    if (rec != NULL)
        children.swap(rec->children);
    for (HWND c : children)
        Destroy(c);
    // Done after WM_DESTROY and the children, so a timer set by those handlers goes too.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [hWnd](const Timer& t) { return t.hWnd == hWnd; }),
                   m_timers.end());
    // The window object may delete itself in answer, as CView does in PostNcDestroy, so pWnd must
    // not be used after this.
    Send(hWnd, WM_NCDESTROY, 0, 0);
    rec = Find(hWnd);
    if (rec == NULL)
        return;
    if (rec->backend != kNoBackendWindow)
        backend().DestroyWindow(rec->backend);
    // Read out first, because the erase below ends the record rec points to.
    HWND hParent = rec->hParent;
    m_windows.erase(Key(hWnd));
    m_topLevels.erase(std::remove(m_topLevels.begin(), m_topLevels.end(), hWnd), m_topLevels.end());
    // When the parent is itself tearing down, its list has already been taken over and there is
    // nothing to remove.
    if (WindowRecord* parent = Find(hParent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), hWnd), c.end());
    }
    if (m_hActive == hWnd)
        m_hActive = NULL;
}

HWND WindowManager::TopLevelOf(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    // Climbs the parent links. A top-level window gives itself, and a break in the chain gives
    // NULL.
    while (rec != NULL && rec->hParent != NULL)
        rec = Find(rec->hParent);
    return rec ? rec->hWnd : NULL;
}

RECT WindowManager::WindowInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return RECT{0, 0, 0, 0};
    if (rec->hParent == NULL)
        return RECT{0, 0, rec->cxSurface, rec->cySurface};
    // A child's rectangle is relative to its parent's client area, so this and ClientInSurface
    // call each other up to the top level. A child at 10 in a parent whose client starts at 2 lies
    // at 12.
    RECT parent = ClientInSurface(rec->hParent);
    return RECT{parent.left + rec->rcWindow.left, parent.top + rec->rcWindow.top,
                parent.left + rec->rcWindow.right, parent.top + rec->rcWindow.bottom};
}

RECT WindowManager::ClientInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return RECT{0, 0, 0, 0};
    RECT r = WindowInSurface(hWnd);
    // The client edge takes two pixels and wins over WS_BORDER, which takes one and counts only
    // for children; the two are never added.
    if (rec->dwExStyle & WS_EX_CLIENTEDGE)
        r = Deflate(r, kEdge);
    else if (rec->hParent != NULL && (rec->dwStyle & WS_BORDER))
        r = Deflate(r, 1);
    return r;
}

bool WindowManager::IsVisible(HWND hWnd) {
    // The window and all its ancestors must have the visible bit; one hidden ancestor hides the
    // whole branch.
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
        // The parent must repaint the area the child leaves, since the surface still holds the
        // child's pixels.
        Invalidate(rec->hParent, true);
    }
}

void WindowManager::Move(HWND hWnd, const RECT& rcWindow) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    // Must come before the surface is refilled below, because the pixels being saved are copied
    // out of it.
    TakeOutOfSurface(hWnd);
    rec->rcWindow = rcWindow;
    if (rec->hParent != NULL) {
        Invalidate(rec->hParent, true);
    } else {
        RECT d = Decorations(*rec);
        WindowPlacement place;
        place.rcWindow = rcWindow;
        place.cxSurface = std::max<LONG>(0, rcWindow.right - rcWindow.left - d.left - d.right);
        place.cySurface = std::max<LONG>(0, rcWindow.bottom - rcWindow.top - d.top - d.bottom);
        place.bDecorated = (rec->dwStyle & WS_CAPTION) == WS_CAPTION;
        place.title = rec->title;
        backend().PlaceWindow(rec->backend, place);
        rec->cxSurface = place.cxSurface;
        rec->cySurface = place.cySurface;
        // The old picture is dropped even when the size is unchanged; InvalidateTree then has the
        // whole tree painted again.
        rec->surface.assign(static_cast<size_t>(rec->cxSurface) * rec->cySurface, kBackground);
    }
    InvalidateTree(hWnd);
}

void WindowManager::FrameChanged(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    TakeOutOfSurface(hWnd);
    InvalidateTree(hWnd);
}

// --- Messages -------------------------------------------------------------

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        // A result of -1 from WM_CREATE means that creation failed, so the caller learns of it
        // without a message box.
        if (message == WM_CREATE)
            return -1;
        if (message == WM_PAINT) {
            // The window is marked as painted although it failed. Otherwise FindPaint would return
            // it again at once and the loop would never get past it.
            if (WindowRecord* rec = WindowManager::Get().Find(hWnd))
                rec->bPaint = rec->bErase = false;
            return 0;
        }
        const char* text = "Internal application error.";
        try {
            // Throws the caught exception again only to tell its type; the inner handlers stop it.
            throw;
        } catch (const std::bad_alloc&) {
            text = "Out of memory.";
        } catch (...) {
        }
        AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        return 0;
    }
}

LRESULT WindowManager::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return 0;
    if (rec->pWnd == NULL)
        return 0;
    return AfxCallWndProc(rec->pWnd, hWnd, message, wParam, lParam);
}

BOOL WindowManager::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd != NULL && Find(hWnd) == NULL)
        return FALSE;
    m_posted.push_back(MSG{hWnd, message, wParam, lParam, 0});
    return TRUE;
}

void WindowManager::PostQuit(int nExitCode) {
    m_bQuit = true;
    m_nExitCode = nExitCode;
}

HWND WindowManager::ChildAt(HWND hWnd, int x, int y) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    // Later children lie on top of earlier ones.
    for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
        WindowRecord* child = Find(*it);
        // Disabled children are found too, so a click on one is dropped by Translate and does not
        // fall through to the parent behind it. The search goes on inside the child to reach the
        // deepest window.
        if (child != NULL && (child->dwStyle & WS_VISIBLE) && Inside(WindowInSurface(*it), x, y))
            return ChildAt(*it, x, y);
    }
    return hWnd;
}

void WindowManager::Translate(const BackendEvent& event) {
    if (event.type == BackendEvent::kTimeout)
        return;
    if (event.type == BackendEvent::kQuit) {
        PostQuit(0);
        return;
    }
    HWND hTop = NULL;
    for (HWND h : m_topLevels)
        if (Find(h)->backend == event.window)
            hTop = h;
    // An event for a backend window that no record holds is dropped.
    if (hTop == NULL)
        return;
    switch (event.type) {
    case BackendEvent::kClick: {
        if (!Find(hTop)->bEnabled || !IsVisible(hTop))
            return;
        HWND hTarget = ChildAt(hTop, event.x, event.y);
        RECT client = ClientInSurface(hTarget);
        if (!Inside(client, event.x, event.y))
            return; // on a border or edge: not the client's
        if (!Find(hTarget)->bEnabled)
            return;
        // Coordinates become relative to the client: a click at 15, 12 with the client starting at
        // 2, 2 is posted as 13, 10. Posting keeps it in order behind messages already queued.
        Post(hTarget, WM_LBUTTONDOWN, MK_LBUTTON,
             MakePointLParam(event.x - client.left, event.y - client.top));
        break;
    }
    case BackendEvent::kCloseRequest:
        Post(hTop, WM_CLOSE, 0, 0);
        break;
    case BackendEvent::kExpose:
        InvalidateTree(hTop);
        break;
    default:
        break;
    }
}

void WindowManager::DrainBackend() {
    for (;;) {
        // The deadline is the present moment, so this takes what is already waiting and ends at
        // the first timeout.
        BackendEvent e = backend().WaitEvent(backend().Now());
        if (e.type == BackendEvent::kTimeout)
            return;
        Translate(e);
    }
}

bool WindowManager::FindPaint(HWND hWnd, HWND* phFound) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || !(rec->dwStyle & WS_VISIBLE))
        return false;
    // A window comes before its children, so a parent's pixels reach the surface first. A pending
    // edge counts as well, because Dispatch draws it even when the client needs no paint.
    if (rec->bPaint || rec->bFrame) {
        *phFound = hWnd;
        return true;
    }
    for (HWND c : rec->children)
        if (FindPaint(c, phFound))
            return true;
    return false;
}

int64_t WindowManager::NextDeadline() const {
    // Stays -1 when no timer is set; Get passes the value on as its waiting deadline.
    int64_t next = -1;
    for (const Timer& t : m_timers)
        if (next < 0 || t.due < next)
            next = t.due;
    return next;
}

// The order is posted messages, quit, painting, then timers, so messages posted before a quit are
// still delivered and a timer waits until painting is done. With bRemove false the queue, quit
// flag and timers are left as they are.
BOOL WindowManager::Peek(MSG* pMsg, bool bRemove) {
    DrainBackend();
    if (!m_posted.empty()) {
        *pMsg = m_posted.front();
        if (bRemove)
            m_posted.pop_front();
        return TRUE;
    }
    if (m_bQuit) {
        *pMsg = MSG{NULL, WM_QUIT, static_cast<WPARAM>(m_nExitCode), 0, 0};
        if (bRemove)
            m_bQuit = false;
        return TRUE;
    }
    for (HWND h : m_topLevels) {
        HWND found = NULL;
        // Painting is not removed from any queue here. The same window is found again until
        // BeginPaint or Dispatch clears its flags.
        if (FindPaint(h, &found)) {
            *pMsg = MSG{found, WM_PAINT, 0, 0, 0};
            return TRUE;
        }
    }
    // Reached only when no posted message, quit or paint is pending, so windows painted one after
    // another appear together.
    FlushPresents();
    int64_t now = backend().Now();
    Timer* due = NULL;
    // The most overdue timer goes first; on a tie, the one earlier in the list.
    for (Timer& t : m_timers)
        if (t.due <= now && (due == NULL || t.due < due->due))
            due = &t;
    if (due != NULL) {
        *pMsg = MSG{due->hWnd, WM_TIMER, due->nID, 0, static_cast<DWORD>(now)};
        if (bRemove) {
            // Adding to the old due time keeps the rhythm: due at 1000 with 100 elapsed time,
            // fired at 1030, it is next due at 1100. Fired at 1250, 1100 is already past, so it
            // becomes 1350 and the missed ticks are dropped.
            due->due += due->nElapse;
            if (due->due <= now)
                due->due = now + due->nElapse;
            backend().NoteTimer(TimerNote{TimerNote::kFired, static_cast<UINT>(due->nID), 0});
        }
        return TRUE;
    }
    return FALSE;
}

BOOL WindowManager::Get(MSG* pMsg) {
    // A timeout needs no handling of its own: Translate ignores it, and the next Peek finds the
    // timer that is due.
    while (!Peek(pMsg, true))
        Translate(backend().WaitEvent(NextDeadline()));
    return pMsg->message != WM_QUIT;
}

LRESULT WindowManager::Dispatch(const MSG& msg) {
    WindowRecord* rec = Find(msg.hwnd);
    // Destroy leaves posted messages in the queue; those whose window has gone end here.
    if (rec == NULL)
        return 0;
    if (msg.message != WM_PAINT)
        return Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    // The edge lies outside the client area, so it is drawn here and not by the window's paint
    // handler.
    if (rec->bFrame) {
        rec->bFrame = false;
        DrawEdge(msg.hwnd);
    }
    if (!rec->bPaint) {
        Present(msg.hwnd);
        return 0;
    }
    LRESULT r = Send(msg.hwnd, WM_PAINT, 0, 0);
    if (WindowRecord* after = Find(msg.hwnd)) {
        if (after->bPaint) {
            // The handler never began painting: validate so the loop moves on.
            after->bPaint = after->bErase = false;
            Present(msg.hwnd);
        }
    }
    return r;
}

// --- Timers ---------------------------------------------------------------

UINT_PTR WindowManager::SetTimer(HWND hWnd, UINT_PTR nID, UINT nElapse) {
    if (Find(hWnd) == NULL)
        return 0;
    // Raises short intervals to the minimum, so a request for 1 becomes 10, and caps long ones.
    nElapse = std::min(std::max(nElapse, kMinElapse), kMaxElapse);
    int64_t due = backend().Now() + nElapse;
    backend().NoteTimer(TimerNote{TimerNote::kSet, static_cast<UINT>(nID), nElapse});
    for (Timer& t : m_timers) {
        // A window has one timer per number. Setting it again changes the interval and restarts
        // the wait instead of adding a second.
        if (t.hWnd == hWnd && t.nID == nID) {
            t.nElapse = nElapse;
            t.due = due;
            return nID;
        }
    }
    m_timers.push_back(Timer{hWnd, nID, nElapse, due});
    return nID;
}

BOOL WindowManager::KillTimer(HWND hWnd, UINT_PTR nID) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->hWnd == hWnd && it->nID == nID) {
            m_timers.erase(it);
            backend().NoteTimer(TimerNote{TimerNote::kKilled, static_cast<UINT>(nID), 0});
            return TRUE;
        }
    }
    return FALSE;
}

// --- Painting -------------------------------------------------------------

void WindowManager::Invalidate(HWND hWnd, bool bErase) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    rec->bPaint = true;
    // The erase request is only ever added, so a later call without it does not cancel one still
    // pending.
    if (bErase)
        rec->bErase = true;
}

void WindowManager::InvalidateTree(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
    rec->bPaint = rec->bErase = true;
    // Assigned and not merely set, so a window that has lost its client edge also loses a pending
    // edge drawing.
    rec->bFrame = (rec->dwExStyle & WS_EX_CLIENTEDGE) != 0;
    for (HWND c : rec->children)
        InvalidateTree(c);
}

bool WindowManager::BeginPaint(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return false;
    bool bErase = rec->bErase;
    // Cleared before the drawing starts, because Dispatch takes a bPaint still set after the
    // handler as a sign that painting never began.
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

// Tells whether a window can draw straight into the surface with no clipping. It needs a client
// area that is not empty, no children of its own, no siblings at any level, hidden ones included,
// and no part cut off by an ancestor or the surface.
bool WindowManager::MayPaintInSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    WindowRecord* top = Find(TopLevelOf(hWnd));
    if (rec == NULL || top == NULL || !rec->children.empty())
        return false;
    RECT client = ClientInSurface(hWnd);
    if (client.right <= client.left || client.bottom <= client.top)
        return false;
    RECT clip = Intersect(client, RECT{0, 0, top->cxSurface, top->cySurface});
    for (WindowRecord* p = Find(rec->hParent); p != NULL; p = Find(p->hParent)) {
        if (p->children.size() != 1)
            return false; // a sibling could overlap it
        clip = Intersect(clip, ClientInSurface(p->hWnd));
    }
    return clip.left == client.left && clip.top == client.top && clip.right == client.right &&
           clip.bottom == client.bottom;
}

// Gives the place to draw and the distance between rows: the surface's width when drawing straight
// into it, otherwise the client's own width. Callers must step by the pitch and not by the width.
// The pointer does not survive a move or resize, which may reallocate either buffer.
DWORD* WindowManager::PaintPixels(HWND hWnd, int* pcx, int* pcy, int* pPitch) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    if (!MayPaintInSurface(hWnd)) {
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
    // With a surface 640 wide and the client at 2, 2, the first pixel is 2 * 640 + 2 = 1282.
    DWORD* at = &top->surface[static_cast<size_t>(client.top) * top->cxSurface + client.left];
    if (!rec->bInSurface) {
        // The surface shows what the client pixels held, as the copy at the
        // end of a paint would; the client pixels are then let go.
        int cxOld = 0, cyOld = 0;
        if (const DWORD* from = ClientPixels(hWnd, &cxOld, &cyOld))
            for (int y = 0; y < cy; ++y)
                std::copy(from + static_cast<size_t>(y) * cx,
                          from + static_cast<size_t>(y) * cx + cx,
                          at + static_cast<size_t>(y) * top->cxSurface);
        // Swapping with an empty vector releases the memory; clear would keep it reserved.
        std::vector<DWORD>().swap(rec->client);
        rec->cxClient = rec->cyClient = 0;
        rec->bInSurface = true;
        // Remembers where the pixels lie, so that TakeOutOfSurface can find them after the
        // window's styles have changed.
        rec->rcInSurface = client;
    }
    *pcx = cx;
    *pcy = cy;
    *pPitch = top->cxSurface;
    return at;
}

// Copies the pixels of the window and its descendants from the surface back into their own client
// buffers, for those that drew straight into it. Must run before anything else may draw over that
// area or the surface is replaced.
void WindowManager::TakeOutOfSurface(HWND hWnd) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return;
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
        rec->cxClient = rec->cyClient = 0; // the picture is lost; the next paint draws it again
        return;
    }
    rec->cxClient = cx;
    rec->cyClient = cy;
    // A place that no longer fits in the surface is not read; the buffer then keeps the plain
    // background.
    if (top == NULL || r.right > top->cxSurface || r.bottom > top->cySurface)
        return;
    for (int y = 0; y < cy; ++y) {
        const DWORD* from = &top->surface[static_cast<size_t>(r.top + y) * top->cxSurface + r.left];
        std::copy(from, from + cx, &rec->client[static_cast<size_t>(y) * cx]);
    }
}

DWORD* WindowManager::ClientPixels(HWND hWnd, int* pcx, int* pcy) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    RECT c = ClientInSurface(hWnd);
    int cx = c.right - c.left;
    int cy = c.bottom - c.top;
    // The buffer is made on first use and again when the size changes, which loses the old picture
    // and leaves background.
    if (cx != rec->cxClient || cy != rec->cyClient) {
        rec->client.assign(static_cast<size_t>(cx) * cy, kBackground);
        rec->cxClient = cx;
        rec->cyClient = cy;
    }
    *pcx = cx;
    *pcy = cy;
    // A client without area gives NULL, though both sizes are set, so callers must test the
    // pointer.
    return rec->client.empty() ? NULL : rec->client.data();
}

void WindowManager::FillBackground(HWND hWnd) {
    int cx, cy, pitch;
    // Filled row by row: in the surface, the pixels between the end of one row and the start of
    // the next belong to other windows.
    if (DWORD* p = PaintPixels(hWnd, &cx, &cy, &pitch))
        for (int y = 0; y < cy; ++y)
            std::fill(p + static_cast<size_t>(y) * pitch, p + static_cast<size_t>(y) * pitch + cx,
                      kBackground);
}

// Copies a window's client pixels into the top-level surface, cut to the surface and to each
// ancestor's client area, and leaves out the places of its visible children.
void WindowManager::Compose(HWND hWnd) {
    WindowRecord* top = Find(TopLevelOf(hWnd));
    WindowRecord* rec = Find(hWnd);
    int cx, cy;
    DWORD* src = ClientPixels(hWnd, &cx, &cy);
    if (top == NULL || src == NULL)
        return;
    RECT client = ClientInSurface(hWnd);
    RECT clip = Intersect(client, RECT{0, 0, top->cxSurface, top->cySurface});
    for (WindowRecord* p = Find(rec->hParent); p != NULL; p = Find(p->hParent))
        clip = Intersect(clip, ClientInSurface(p->hWnd));
    std::vector<RECT> holes;
    // The child's whole window rectangle is left out, edge included, so a parent's repaint does
    // not wipe an edge already drawn.
    for (HWND c : rec->children)
        if (Find(c) != NULL && (Find(c)->dwStyle & WS_VISIBLE))
            holes.push_back(WindowInSurface(c));
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        // The buffer starts at the client's corner: with client.top at 2, surface row 5 comes from
        // buffer row 3.
        const DWORD* from = src + static_cast<size_t>(y - client.top) * cx;
        DWORD* to = &top->surface[static_cast<size_t>(y) * top->cxSurface];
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
    // The rectangle is in surface pixels and is cut to the surface, so one reaching outside cannot
    // write beyond the buffer.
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
    RECT inner = Deflate(outer, 1);
    const struct {
        RECT r;
        DWORD topLeft;
        DWORD bottomRight;
    } rings[] = {{outer, kEdgeOuterTopLeft, kEdgeOuterBottomRight},
                 {inner, kEdgeInnerTopLeft, kEdgeInnerBottomRight}};
    for (const auto& ring : rings) {
        const RECT& r = ring.r;
        // In a very small window the inner ring has no area and is skipped.
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        // Bottom and right are drawn full length, top and left one pixel short, so the corners
        // they share keep the light colour. In a ring of 10 by 10, the bottom row covers 0 to 9
        // and the top row 0 to 8.
        FillSurface(hWnd, RECT{r.left, r.bottom - 1, r.right, r.bottom}, ring.bottomRight);
        FillSurface(hWnd, RECT{r.right - 1, r.top, r.right, r.bottom}, ring.bottomRight);
        FillSurface(hWnd, RECT{r.left, r.top, r.right - 1, r.top + 1}, ring.topLeft);
        FillSurface(hWnd, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, ring.topLeft);
    }
}

void WindowManager::Present(HWND hWnd) {
    if (WindowRecord* top = Find(TopLevelOf(hWnd)))
        top->bDirty = true;
}

void WindowManager::FlushPresents() {
    for (HWND h : m_topLevels) {
        WindowRecord* top = Find(h);
        // A hidden window keeps its dirty mark and is sent once it is visible again.
        if (top == NULL || !top->bDirty || !(top->dwStyle & WS_VISIBLE))
            continue;
        top->bDirty = false;
        backend().Present(top->backend, top->surface.data(), top->cxSurface, top->cySurface);
    }
}
