// CMyModalFrame: DoModal's steps, with the owner and the modal state
// restored on every way out.

#include "app/MyModalFrame.h"

#include "platform/window/WinApp.h"

// Runs a frame window modally on top of CFrameWnd. DoModal disables the owner, creates the window
// and stays in the loop until it is ended, as the overridden DestroyWindow does; it then gives the
// owner back, destroys the window through the base class and undoes PreModal with PostModal. The
// arguments for Create wait in members from the constructor until DoModal uses them.
IMPLEMENT_DYNCREATE(CMyModalFrame, CFrameWnd)

// Visible, caption with the system menu and close box, fixed border.
static const DWORD kModalFrameStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

CMyModalFrame::CMyModalFrame(CWnd* pParentWnd, LPCTSTR lpszWindowName, CCreateContext* pContext)
    : m_lpszClassName(NULL), m_lpszWindowName(lpszWindowName), m_dwStyle(kModalFrameStyle),
      m_rect(CFrameWnd::rectDefault), m_pParentWnd(pParentWnd), m_lpszMenuName(NULL),
      m_dwExStyle(0), m_pContext(pContext) {}

HWND CMyModalFrame::PreModal() {
    if (CWinApp* pApp = AfxGetApp())
        pApp->EnableModeless(FALSE);
    CWnd* pOwner = CWnd::GetSafeOwner(NULL, NULL);
    AfxHookWindowCreate(this);
    return pOwner != NULL ? pOwner->m_hWnd : NULL;
}

void CMyModalFrame::PostModal() {
    AfxUnhookWindowCreate();
    if (CWinApp* pApp = AfxGetApp())
        pApp->EnableModeless(TRUE);
}

int CMyModalFrame::DoModal() {
    HWND hWndOwner = PreModal();
    // PreModal's hook is dropped while the owner is looked up and disabled, and set again just
    // before Create.
    AfxUnhookWindowCreate();
    CWnd* pOwner = CWnd::FromHandle(hWndOwner);
    BOOL bEnableOwner = FALSE;
    if (pOwner != NULL && pOwner->IsWindowEnabled()) {
        pOwner->EnableWindow(FALSE);
        // Remembered so that an owner that was already disabled stays disabled afterwards.
        bEnableOwner = TRUE;
    }
    auto restore = [&] {
        if (bEnableOwner)
            pOwner->EnableWindow(TRUE);
        if (pOwner != NULL && CWnd::GetActiveWindow() == this)
            pOwner->SetActiveWindow();
    };

    try {
        AfxHookWindowCreate(this);
        if (CFrameWnd::Create(m_lpszClassName, m_lpszWindowName, m_dwStyle, m_rect, m_pParentWnd,
                              m_lpszMenuName, m_dwExStyle, m_pContext)) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
            if (m_hWnd != NULL)
                SetWindowPos(NULL, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE |
                                 SWP_NOZORDER);
        }
    } catch (...) {
        restore();
        CWnd::DestroyWindow();
        PostModal();
        throw;
    }
    // The owner is enabled before the window goes; otherwise Windows, finding it disabled, could
    // activate another program's window.
    restore();
    // Qualified, since the override would only end the loop again and leave the window in place.
    CWnd::DestroyWindow();
    PostModal();
    return m_nModalResult;
}

void CMyModalFrame::EndModal(int nResult) {
    EndModalLoop(nResult);
}

BOOL CMyModalFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMyModalFrame::DestroyWindow() {
    OnEndModal();
    EndModal(0);
    return FALSE;
}

void CMyModalFrame::PostNcDestroy() {}

void CMyModalFrame::OnEndModal() {}
