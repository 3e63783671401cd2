// The window manager's message queue and dispatch: sending through the
// window procedure with its exception policy, posting, the quit request,
// backend events turned into messages, and the retrieval order (posted,
// quit, paint, timer) described in WindowManager.h.

#include "platform/window/WindowManager.h"

#include "platform/window/AppService.h"
#include "platform/window/WindowGeometry.h"
#include "platform/window/Wnd.h"

#include <new>

using namespace window_geometry;

// Every message sent here runs the handler inside this try block. A failed WM_CREATE is told apart
// by its -1, which fails the creation, while the other failures return 0 so that the message loop
// carries on.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        if (message == WM_CREATE)
            return -1;
        if (message == WM_PAINT) {
            // Looked up again by handle, because the handler may have destroyed the window before
            // it threw. Clearing both flags keeps FindPaint from offering the same failing paint
            // again at once.
            if (WindowRecord* rec = WindowManager::Get().Find(hWnd))
                rec->bPaint = rec->bErase = false;
            return 0;
        }
        const char* text = "Internal application error.";
        // Rethrowing inside the catch-all gets the exception's type back without a second set of
        // handlers around the call. Other types keep the general text.
        try {
            throw;
        } catch (const std::bad_alloc&) {
            text = "Out of memory.";
        } catch (...) {
        }
        AfxAppServiceMessageBox(text, MB_OK | MB_ICONSTOP);
        return 0;
    }
}

LRESULT WindowManager::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return 0;
    if (rec->pWnd == NULL)
        return 0;
    // The record is not used after this call, since the handler may destroy the window and its
    // record with it.
    return AfxCallWndProc(rec->pWnd, hWnd, message, wParam, lParam);
}

BOOL WindowManager::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd != NULL && Find(hWnd) == NULL)
        return FALSE;
    // Shift starts out false for every posted message; Translate sets it afterwards for keys that
    // came from the backend.
    m_posted.push_back(Posted{MSG{hWnd, message, wParam, lParam, 0}, false});
    return TRUE;
}

void WindowManager::PostQuit(int nExitCode) {
    m_bQuit = true;
    m_nExitCode = nExitCode;
}

// Takes surface coordinates and descends to the innermost visible window under the point. Disabled
// children are found too, so a click on one is dropped by Translate and does not fall through to
// the parent.
HWND WindowManager::ChildAt(HWND hWnd, int x, int y) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL)
        return NULL;
    // Later children lie on top of earlier ones.
    for (auto it = rec->children.rbegin(); it != rec->children.rend(); ++it) {
        WindowRecord* child = Find(*it);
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
    if (hTop == NULL)
        return;
    switch (event.type) {
    case BackendEvent::kClick: {
        if (!Find(hTop)->bEnabled || !IsVisible(hTop))
            return;
        // Back from the desktop's enlarged client area to surface pixels;
        // a click beside the surface (full screen) reaches nobody.
        int x = 0, y = 0;
        if (!Find(hTop)->geometry.ToSurface(event.x, event.y, &x, &y))
            return;
        HWND hTarget = ChildAt(hTop, x, y);
        RECT client = ClientInSurface(hTarget);
        if (!Inside(client, x, y))
            return; // on a border or edge: not the client's
        if (!Find(hTarget)->bEnabled)
            return;
        // Positions go out relative to the client area: with the client's left edge at 12 in the
        // surface, a click at x 50 is posted as 38.
        Post(hTarget, WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(x - client.left, y - client.top));
        break;
    }
    case BackendEvent::kKeyDown: {
        if (!Find(hTop)->bEnabled || !IsVisible(hTop))
            return;
        // To the window with the focus when it lies in this top-level
        // window, else to the top-level window itself.
        HWND hTarget = m_hFocus != NULL && TopLevelOf(m_hFocus) == hTop ? m_hFocus : hTop;
        if (!Find(hTarget)->bEnabled)
            return;
        // The back of the queue is the message just posted only when Post succeeded, hence the
        // test before its Shift state is set.
        if (Post(hTarget, WM_KEYDOWN, event.key, 1)) // a repeat count of one
            m_posted.back().bShift = event.bShift;
        break;
    }
    case BackendEvent::kPress:
        // As a click: to nobody while the window cannot take input.
        if (!Find(hTop)->bEnabled || !IsVisible(hTop))
            return;
        Post(hTop, WM_ACCESSIBLE_PRESS, event.key, 0);
        break;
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
        // A deadline of now makes this a poll: events already due are returned one by one, and the
        // timeout that ends the loop comes without waiting.
        BackendEvent e = backend().WaitEvent(backend().Now());
        if (e.type == BackendEvent::kTimeout)
            return;
        Translate(e);
    }
}

// Searches depth first, testing a window before its children. A hidden window ends the search of
// its whole subtree, so marks below it stay set until it is shown. An edge waiting to be drawn
// counts as paint work even when the client is valid.
bool WindowManager::FindPaint(HWND hWnd, HWND* phFound) {
    WindowRecord* rec = Find(hWnd);
    if (rec == NULL || !(rec->dwStyle & WS_VISIBLE))
        return false;
    if (rec->bPaint || rec->bFrame) {
        *phFound = hWnd;
        return true;
    }
    for (HWND c : rec->children)
        if (FindPaint(c, phFound))
            return true;
    return false;
}

BOOL WindowManager::Peek(MSG* pMsg, bool bRemove) {
    DrainBackend();
    if (!m_posted.empty()) {
        *pMsg = m_posted.front().msg;
        if (bRemove) {
            if (pMsg->message == WM_KEYDOWN)
                m_bShiftDown = m_posted.front().bShift;
            m_posted.pop_front();
        }
        return TRUE;
    }
    if (m_bQuit) {
        *pMsg = MSG{NULL, WM_QUIT, static_cast<WPARAM>(m_nExitCode), 0, 0};
        // Taking WM_QUIT withdraws the request, so one PostQuit yields one WM_QUIT; the exit code
        // stays readable through ExitCode.
        if (bRemove)
            m_bQuit = false;
        return TRUE;
    }
    for (HWND h : m_topLevels) {
        HWND found = NULL;
        // Nothing is removed here, even with bRemove: the paint is found again on the next call
        // until Dispatch or BeginPaint clears the window's flags.
        if (FindPaint(h, &found)) {
            *pMsg = MSG{found, WM_PAINT, 0, 0, 0};
            return TRUE;
        }
    }
    // Reached only when no message, quit request or visible paint is waiting, which is what keeps
    // half-drawn pictures off the desktop.
    FlushPresents();
    int64_t now = backend().Now();
    Timer* due = NULL;
    // The longest overdue timer wins; with equal due times the one earlier in the list does.
    for (Timer& t : m_timers)
        if (t.due <= now && (due == NULL || t.due < due->due))
            due = &t;
    if (due != NULL) {
        *pMsg = MSG{due->hWnd, WM_TIMER, due->nID, 0, static_cast<DWORD>(now)};
        if (bRemove) {
            // The next due time builds on the last one, so small delays do not add up. With period
            // 100 and due 1000, a call at 1030 sets 1100; a call at 1250 finds 1100 already past
            // and sets 1350, dropping the missed periods.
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
    // The event that ends the wait may post a message, mark a paint or do neither, so Peek decides
    // afresh each time round.
    while (!Peek(pMsg, true))
        Translate(backend().WaitEvent(NextDeadline()));
    return pMsg->message != WM_QUIT;
}

LRESULT WindowManager::Dispatch(const MSG& msg) {
    WindowRecord* rec = Find(msg.hwnd);
    if (rec == NULL)
        return 0;
    if (msg.message == WM_ACCESSIBLE_PRESS) {
        PressAccessible(msg.hwnd, static_cast<int>(msg.wParam));
        return 0;
    }
    if (msg.message != WM_PAINT)
        return Send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    // The edge lies outside the client pixels, so it is drawn here and not by the handler. The
    // flag is cleared first, or FindPaint would keep returning this window.
    if (rec->bFrame) {
        rec->bFrame = false;
        DrawEdge(msg.hwnd);
    }
    // Only the edge was due: the handler is not called, but the changed surface must still be
    // marked for presenting.
    if (!rec->bPaint) {
        Present(msg.hwnd);
        return 0;
    }
    LRESULT r = Send(msg.hwnd, WM_PAINT, 0, 0);
    // The handler may have destroyed its window, which would leave rec pointing at a record that
    // is gone.
    if (WindowRecord* after = Find(msg.hwnd)) {
        if (after->bPaint) {
            // The handler never began painting: validate so the loop moves on.
            after->bPaint = after->bErase = false;
            Present(msg.hwnd);
        }
    }
    return r;
}
