// CWnd: a window object over a window handle, with message dispatch to
// handlers named after their messages, timers, painting requests, modal
// loops and message boxes.
//
// Decisions:
// - Handlers are virtual member functions (OnCreate, OnPaint, ...) that a
//   class overrides and that call their base class for the default handling;
//   WindowProc routes each message to its handler. This stands for the
//   message maps: the same handler names, the same chaining to the base.
// - Default handling reconstructs the message from the handler's arguments
//   and passes it to DefWindowProc; WM_CLOSE's default destroys the window
//   through the desktop call, not through the DestroyWindow virtual.
// - A handle belongs to its object from the start of creation (WM_CREATE
//   already reaches the object's handlers) until WM_NCDESTROY, whose handler
//   detaches it and calls PostNcDestroy, where a heap object may delete
//   itself.
// - MessageBox with a NULL caption uses the application's name.
#pragma once

#include "platform/window/RuntimeClass.h"
#include "platform/window/WindowScale.h"
#include "platform/window/WindowTypes.h"

class CDC;
class CFrameWnd;
struct CCreateContext;

// Flags of CWnd::m_nFlags.
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010

class CWnd : public CObject {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;
    UINT m_nFlags;
    int m_nModalResult;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to a live handle, or NULL.
    static CWnd* FromHandle(HWND hWnd);

    // --- Creation and destruction -----------------------------------------
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, UINT_PTR nIDorHMenu,
                  LPVOID lpParam = NULL);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL DestroyWindow();
    virtual void PostNcDestroy();
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // --- State ------------------------------------------------------------
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    UINT GetDlgCtrlID() const;
    CWnd* GetParent() const;
    // The child window with that id, or NULL.
    CWnd* GetDlgItem(int nID) const;
    CFrameWnd* GetParentFrame() const;
    // The top-level window that should own a modal window: the parent's
    // top-level window, else the application's main window; NULL when none.
    static CWnd* GetSafeOwner(CWnd* pParent = NULL, HWND* pWndTop = NULL);
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowVisible() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    // Top-level windows: how the desktop shows the surface (enlarged,
    // centred on a larger client area); read when the window is created.
    void SetWindowScale(const WindowScale& scale) { m_windowScale = scale; }
    const WindowScale& GetWindowScale() const { return m_windowScale; }
    // The keys pressed in this window's top-level window come here.
    CWnd* SetFocus();
    static CWnd* GetFocus();

    // --- Painting ---------------------------------------------------------
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();

    // --- Messages and timers ----------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Returns nIDEvent, or 0 when the window does not exist. No callbacks.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    // --- Modal loop -------------------------------------------------------
    int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // --- Handlers ---------------------------------------------------------
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void OnNcDestroy();
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnTimer(UINT nIDEvent);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnClose();
    virtual void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    friend class WindowManager;

private:
    WindowScale m_windowScale;
};

// The desktop's own destruction of a window (what WM_CLOSE's default does).
BOOL DestroyWindowHandle(HWND hWnd);
BOOL IsWindow(HWND hWnd);

// Creation hooks of the modal frame: the window being created belongs to
// the hooked object. Creation attaches its object itself, so these only
// record the object; Unhook returns TRUE when a hook was set.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
