// CWnd: creation (the size-limits query, WM_CREATE and its failure),
// destruction, state, painting requests, timers, message boxes, the modal
// loop and the default handlers.

#include "platform/window/Wnd.h"

#include "platform/CodePage.h"

#include "platform/window/AppService.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/MessageReport.h"
#include "platform/window/PaintDC.h"
#include "platform/window/WindowManager.h"

#include <algorithm>
#include <new>

// Wraps a window handle in an object whose state mostly lives in the manager's record, so methods
// look the record up and return a neutral value when it is gone. CreateEx registers the window,
// settles its size, sends WM_CREATE and only then shows it. Messages enter through WindowProc,
// which unpacks them for the On... handlers; the default handlers pack them again for
// DefWindowProc. Teardown ends in OnNcDestroy, which cuts the link between object and record and
// calls PostNcDestroy, after which the object may no longer exist. RunModalLoop pumps messages
// until EndModalLoop clears a flag.
IMPLEMENT_DYNCREATE(CWnd, CObject)

namespace {

WindowManager& Manager() {
    return WindowManager::Get();
}

// The window announced by AfxHookWindowCreate. It is only compared with NULL here; creation itself
// works on the object CreateEx is called on.
CWnd* g_pWndInit = NULL;

// Sizes and positions the desktop picks for CW_USEDEFAULT: a window three
// quarters of the work area, a little in from its corner.
void ApplyDefaults(CREATESTRUCT& cs) {
    // Only top-level windows get defaults; a child's numbers are left as given.
    if (cs.hwndParent != NULL)
        return;
    RECT work = AfxGetBackend().WorkArea();
    // x alone decides for both coordinates, and cx below for both sizes. A work area of 1920 x
    // 1040 at (0, 0) gives a window at (26, 26) sized 1440 x 780.
    if (cs.x == CW_USEDEFAULT) {
        cs.x = work.left + 26;
        cs.y = work.top + 26;
    }
    if (cs.cx == CW_USEDEFAULT) {
        cs.cx = (work.right - work.left) * 3 / 4;
        cs.cy = (work.bottom - work.top) * 3 / 4;
    }
}

} // namespace

void AfxHookWindowCreate(CWnd* pWnd) {
    g_pWndInit = pWnd;
}

// TRUE means the hook was still pending, so no CreateEx had used it up since it was set.
BOOL AfxUnhookWindowCreate() {
    BOOL bWasHooked = g_pWndInit != NULL;
    g_pWndInit = NULL;
    return bWasHooked;
}

BOOL IsWindow(HWND hWnd) {
    return Manager().Find(hWnd) != NULL;
}

// TRUE says the handle named a window. For one already being destroyed, Destroy returns at once
// and the result is still TRUE.
BOOL DestroyWindowHandle(HWND hWnd) {
    if (Manager().Find(hWnd) == NULL)
        return FALSE;
    Manager().Destroy(hWnd);
    return TRUE;
}

CWnd::CWnd() : m_hWnd(NULL), m_nFlags(0), m_nModalResult(0) {}

// Derived parts are already gone here, so virtual handlers called on this object are CWnd's own. A
// class that needs its OnDestroy to run must destroy the window earlier.
CWnd::~CWnd() {
    // A window outliving its object would dispatch into freed memory.
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        DestroyWindowHandle(m_hWnd);
}

// Also NULL for a window whose object has already let go of it in OnNcDestroy, while the record
// lasts a little longer.
CWnd* CWnd::FromHandle(HWND hWnd) {
    WindowRecord* rec = Manager().Find(hWnd);
    return rec ? rec->pWnd : NULL;
}

// --- Creation and destruction ---------------------------------------------

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // The rectangle's edges become a position and a size. With no parent the handle is NULL, and
    // the manager then makes a top-level window in spite of WS_CHILD, because it goes by the
    // parent and not by the style.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : NULL, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu,
                    LPVOID lpParam) {
    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hInstance = NULL;
    cs.hMenu = reinterpret_cast<HMENU>(nIDorHMenu);
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    // Runs before the defaults are applied, so an override may change any field of cs, and may
    // also set CW_USEDEFAULT itself.
    if (!PreCreateWindow(cs)) {
        // An override may delete this object, so only the return follows.
        PostNcDestroy();
        return FALSE;
    }
    ApplyDefaults(cs);

    WindowManager& mgr = Manager();
    HWND hWnd = NULL;
    try {
        hWnd = mgr.Add(this, cs);
    } catch (const std::bad_alloc&) {
        // Out of memory for the window's own records: the window does not
        // exist, as when the desktop refuses it.
        hWnd = NULL;
    }
    AfxUnhookWindowCreate();
    if (hWnd == NULL) {
        PostNcDestroy();
        return FALSE;
    }
    // Set before the first message, so that handlers can already use the window.
    m_hWnd = hWnd;

    if (cs.hwndParent == NULL) {
        // The desktop asks a top-level window for its size limits first.
        RECT screen = mgr.backend().ScreenRect();
        MINMAXINFO mmi = {};
        mmi.ptMaxSize = {screen.right - screen.left, screen.bottom - screen.top};
        mmi.ptMaxPosition = {screen.left, screen.top};
        mmi.ptMinTrackSize = {1, 1};
        mmi.ptMaxTrackSize = {0x7FFF, 0x7FFF};
        mgr.Send(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // The handler may have destroyed the window, and perhaps this object with it, so the
        // manager is asked and no member is read.
        WindowRecord* rec = mgr.Find(hWnd);
        if (rec == NULL)
            return FALSE;
        // The minimum is applied first and the maximum last, so the maximum wins if they conflict.
        // A width of 300 with a minimum of 400 becomes 400.
        int cx = std::min<int>(std::max<int>(cs.cx, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
        int cy = std::min<int>(std::max<int>(cs.cy, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
        if (cx != cs.cx || cy != cs.cy) {
            // cs is kept in step so that the WM_CREATE handler sees the size the window really
            // has.
            cs.cx = cx;
            cs.cy = cy;
            mgr.Move(hWnd, RECT{cs.x, cs.y, cs.x + cx, cs.y + cy});
        }
    }

    if (mgr.Send(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // The window goes, and with it, through PostNcDestroy, perhaps this
        // object: nothing below may touch a member.
        mgr.Destroy(hWnd);
        return FALSE;
    }
    if (mgr.Find(hWnd) == NULL)
        return FALSE; // destroyed by its own creation handler
    // Tests the request in cs, because the record was filed without WS_VISIBLE.
    if (cs.style & WS_VISIBLE)
        mgr.SetVisible(hWnd, true);
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

// OnNcDestroy clears m_hWnd, so a second call on a surviving object returns FALSE.
BOOL CWnd::DestroyWindow() {
    if (m_hWnd == NULL)
        return FALSE;
    return DestroyWindowHandle(m_hWnd);
}

// The last call a window's object receives, made after teardown and also when creation fails
// before a handle exists. Overrides may delete the object here.
void CWnd::PostNcDestroy() {}

BOOL CWnd::OnCmdMsg(UINT, int, void*, void*) {
    return FALSE;
}

// --- State ----------------------------------------------------------------

DWORD CWnd::GetStyle() const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    return rec ? rec->dwStyle : 0;
}

DWORD CWnd::GetExStyle() const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    return rec ? rec->dwExStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return FALSE;
    // The visible bit is carried over unchanged: showing and hiding must go through SetVisible,
    // which also tells the backend and repaints. Asking to remove only WS_VISIBLE therefore
    // changes nothing and returns FALSE.
    DWORD visible = rec->dwStyle & WS_VISIBLE;
    DWORD style = ((rec->dwStyle & ~dwRemove) | dwAdd) & ~WS_VISIBLE;
    if ((style | visible) == rec->dwStyle)
        return FALSE;
    rec->dwStyle = style | visible;
    // Without SWP_FRAMECHANGED the new style is stored but nothing is redrawn.
    if (nFlags & SWP_FRAMECHANGED)
        Manager().FrameChanged(m_hWnd);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return FALSE;
    DWORD style = (rec->dwExStyle & ~dwRemove) | dwAdd;
    if (style == rec->dwExStyle)
        return FALSE;
    rec->dwExStyle = style;
    if (nFlags & SWP_FRAMECHANGED)
        Manager().FrameChanged(m_hWnd);
    return TRUE;
}

UINT CWnd::GetDlgCtrlID() const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    return rec ? rec->nID : 0;
}

CWnd* CWnd::GetParent() const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    return rec ? FromHandle(rec->hParent) : NULL;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return NULL;
    // Looks at direct children only, oldest first, and returns the first match when identifiers
    // repeat.
    for (HWND c : rec->children) {
        WindowRecord* child = Manager().Find(c);
        if (child != NULL && child->nID == static_cast<UINT>(nID))
            return child->pWnd;
    }
    return NULL;
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts at the parent, so a frame window never finds itself.
    for (CWnd* p = GetParent(); p != NULL; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    return NULL;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    if (pWndTop != NULL)
        *pWndTop = NULL;
    HWND hOwner = NULL;
    // The main window is used only when pParent is missing or has no window. Either way the owner
    // is the top-level window above it, not the window itself.
    if (pParent != NULL && pParent->m_hWnd != NULL)
        hOwner = Manager().TopLevelOf(pParent->m_hWnd);
    else if (CWnd* pMain = AfxAppServiceMainWnd())
        if (pMain->m_hWnd != NULL)
            hOwner = Manager().TopLevelOf(pMain->m_hWnd);
    if (pWndTop != NULL)
        *pWndTop = hOwner;
    return FromHandle(hOwner);
}

// Returns the former focus window even when this object has no window and the focus stays where it
// was.
CWnd* CWnd::SetFocus() {
    CWnd* pOld = GetFocus();
    if (m_hWnd != NULL && Manager().Find(m_hWnd) != NULL)
        Manager().SetFocus(m_hWnd);
    return pOld;
}

CWnd* CWnd::GetFocus() {
    return FromHandle(Manager().Focus());
}

CWnd* CWnd::GetActiveWindow() {
    return FromHandle(Manager().ActiveWindow());
}

CWnd* CWnd::SetActiveWindow() {
    CWnd* pOld = GetActiveWindow();
    // Only top-level windows become active, so a child activates the one it belongs to.
    HWND hTop = Manager().TopLevelOf(m_hWnd);
    if (hTop != NULL)
        Manager().SetActiveWindow(hTop);
    return pOld;
}

BOOL CWnd::IsWindowEnabled() const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    return rec != NULL && rec->bEnabled;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return FALSE;
    // The result is the state before the call: TRUE when the window was disabled.
    BOOL bWasDisabled = !rec->bEnabled;
    rec->bEnabled = bEnable != FALSE;
    return bWasDisabled;
}

BOOL CWnd::IsWindowVisible() const {
    return Manager().IsVisible(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return FALSE;
    // Reports the window's own bit, so it can be TRUE under a hidden parent. Any command other
    // than SW_HIDE shows the window.
    BOOL bWasVisible = (rec->dwStyle & WS_VISIBLE) != 0;
    Manager().SetVisible(m_hWnd, nCmdShow != SW_HIDE);
    return bWasVisible;
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT nFlags) {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL)
        return FALSE;
    RECT r = rec->rcWindow;
    if (!(nFlags & SWP_NOMOVE)) {
        // The far edges move first, while r.left and r.top still hold the old position. Moving
        // (10..110) to x = 30 gives right = 130, then left = 30.
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(nFlags & SWP_NOSIZE)) {
        // Measured from the edge as already moved, so a call can move and size at once. Negative
        // sizes become 0.
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    // Move refreshes and repaints by itself, so FrameChanged is needed only when the rectangle
    // stays the same.
    if (r.left != rec->rcWindow.left || r.top != rec->rcWindow.top ||
        r.right != rec->rcWindow.right || r.bottom != rec->rcWindow.bottom)
        Manager().Move(m_hWnd, r);
    else if (nFlags & SWP_FRAMECHANGED)
        Manager().FrameChanged(m_hWnd);
    // Hiding wins when both flags are given.
    if (nFlags & SWP_HIDEWINDOW)
        Manager().SetVisible(m_hWnd, false);
    else if (nFlags & SWP_SHOWWINDOW)
        Manager().SetVisible(m_hWnd, true);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    WindowRecord* rec = Manager().Find(m_hWnd);
    if (rec == NULL) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    // A top-level window's rectangle is already kept in screen coordinates.
    if (rec->hParent == NULL) {
        *lpRect = rec->rcWindow;
        return;
    }
    // A child's rectangle in screen coordinates: its top-level window's
    // surface sits inside that window's decorations.
    WindowRecord* top = Manager().Find(Manager().TopLevelOf(m_hWnd));
    RECT s = Manager().WindowInSurface(m_hWnd);
    FrameMetrics m = Manager().backend().GetFrameMetrics();
    bool bDecorated = (top->dwStyle & WS_CAPTION) == WS_CAPTION;
    int dx = top->rcWindow.left + (bDecorated ? m.cxDlgFrame : 0);
    int dy = top->rcWindow.top + (bDecorated ? m.cyDlgFrame + m.cyCaption : 0);
    *lpRect = RECT{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy};
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    // Only the size is kept, since client coordinates start at (0, 0). A window that is gone gives
    // an empty rectangle.
    RECT c = Manager().ClientInSurface(m_hWnd);
    *lpRect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// --- Painting -------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) {
    Manager().Invalidate(m_hWnd, bErase != FALSE);
}

void CWnd::UpdateWindow() {
    WindowRecord* rec = Manager().Find(m_hWnd);
    // Nothing happens unless a repaint is pending and the window and its ancestors are visible.
    // WM_PAINT is dispatched directly instead of waiting for the message loop.
    if (rec != NULL && (rec->bPaint || rec->bFrame) && Manager().IsVisible(m_hWnd)) {
        Manager().Dispatch(MSG{m_hWnd, WM_PAINT, 0, 0, 0});
        // As on the desktop, the painted pixels are on screen on return, even
        // while a long piece of work keeps the message loop from running.
        Manager().FlushPresents();
    }
}

// --- Messages and timers --------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return Manager().Send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hWnd == NULL)
        return FALSE;
    return Manager().Post(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    return Manager().SetTimer(m_hWnd, nIDEvent, nElapse);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return Manager().KillTimer(m_hWnd, nIDEvent);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    WindowRecord* top = Manager().Find(Manager().TopLevelOf(m_hWnd));
    // Only a NULL caption falls back to the application's name; an empty one is kept.
    std::string caption = lpszCaption != NULL ? lpszCaption : AfxAppServiceName();
    AfxReportMessageBox(lpszText ? lpszText : "");
    // The text may carry data text (a program line): shown as the data's
    // code page reads it.
    return Manager().backend().ShowMessageBox(top ? top->backend : kNoBackendWindow,
                                              DataTextToHost(lpszText ? lpszText : ""), caption,
                                              nType);
}

// --- Modal loop -----------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
    WindowManager& mgr = Manager();
    // Showing on idle applies only to a window that is still hidden on entry.
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg;
    while (ContinueModal()) {
        if (bShowIdle && !mgr.Peek(&msg, false)) {
            // The window appears once everything its creation queued is done.
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            bShowIdle = false;
        }
        // Get returns false for the quit request, whose exit code is in wParam.
        if (!mgr.Get(&msg)) {
            // The session ends: leave the quit request for the outer loops.
            mgr.PostQuit(static_cast<int>(msg.wParam));
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
            return -1;
        }
        // A handler run from here may call EndModalLoop; the loop condition sees it on the next
        // pass.
        mgr.Dispatch(msg);
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    // Stored even when no loop is running. With IDOK, m_nModalResult becomes 1, the flag is
    // cleared, and RunModalLoop returns 1.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Gives a loop waiting for a message one to return with, so that it checks the flag again.
        // WM_NULL itself has no effect in the default handling.
        PostMessage(WM_NULL);
    }
}

// --- Dispatch -------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // A result of -1 makes CreateEx destroy the window and fail.
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        // The object may be deleted inside this call, so only a constant is returned afterwards.
        OnNcDestroy();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_TIMER:
        OnTimer(static_cast<UINT>(wParam));
        return 0;
    case WM_KEYDOWN:
        // lParam: the repeat count in the low word, the flags above it.
        OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF),
                  static_cast<UINT>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF));
        return 0;
    case WM_LBUTTONDOWN:
        // The halves are read as signed numbers, so a point left of or above the client area
        // survives: (-1, 5) travels as 0x0005FFFF and comes back as (-1, 5).
        OnLButtonDown(static_cast<UINT>(wParam),
                      CPoint(PointXFromLParam(lParam), PointYFromLParam(lParam)));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        // This may end the object's life too, so no member is used after it.
        DestroyWindowHandle(m_hWnd);
        return 0;
    case WM_ERASEBKGND:
        Manager().FillBackground(m_hWnd);
        // Reports that the background has been erased.
        return 1;
    case WM_PAINT: {
        // Painting nothing still erases and validates the window.
        CPaintDC dc(this);
        return 0;
    }
    default:
        // For WM_CREATE this 0 means success, so a class without its own OnCreate is created
        // normally.
        return 0;
    }
}

// --- Default handlers -----------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return static_cast<int>(DefWindowProc(WM_CREATE, 0, reinterpret_cast<LPARAM>(lpCreateStruct)));
}

void CWnd::OnDestroy() {
    DefWindowProc(WM_DESTROY, 0, 0);
}

void CWnd::OnNcDestroy() {
    DefWindowProc(WM_NCDESTROY, 0, 0);
    // The record outlives this call for a moment, and it must not lead back to an object that may
    // be deleted below.
    if (WindowRecord* rec = Manager().Find(m_hWnd))
        rec->pWnd = NULL;
    // Cleared before PostNcDestroy, so that a delete there does not make the destructor destroy
    // the window again.
    m_hWnd = NULL;
    PostNcDestroy();
}

void CWnd::OnPaint() {
    DefWindowProc(WM_PAINT, 0, 0);
}

BOOL CWnd::OnEraseBkgnd(CDC* pDC) {
    return static_cast<BOOL>(DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pDC), 0));
}

void CWnd::OnTimer(UINT nIDEvent) {
    DefWindowProc(WM_TIMER, nIDEvent, 0);
}

void CWnd::OnLButtonDown(UINT nFlags, CPoint point) {
    // Packs the point back into the form WindowProc took it from.
    DefWindowProc(WM_LBUTTONDOWN, nFlags, MakePointLParam(point.x, point.y));
}

void CWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The reverse of the unpacking in WindowProc: flags 0x0001 with a repeat count of 2 become
    // 0x00010002.
    DefWindowProc(WM_KEYDOWN, nChar, static_cast<LPARAM>((nFlags << 16) | (nRepCnt & 0xFFFF)));
}

// Closing destroys the window by default; an override that does not call this keeps it open.
void CWnd::OnClose() {
    DefWindowProc(WM_CLOSE, 0, 0);
}

// Leaves the limits as CreateEx filled them in.
void CWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    DefWindowProc(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(lpMMI));
}
