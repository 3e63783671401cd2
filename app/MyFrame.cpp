// CMyFrame: size and centring from the configuration, the launcher view as
// its pane, close requests ending the modal loop.

#include "app/MyFrame.h"

#include "launcher/LaunchConfig.h"
#include "launcher/MyView.h"
#include "platform/Exceptions.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/WinApp.h"

IMPLEMENT_DYNCREATE(CMyFrame, CMyModalFrame)

CMyFrame::CMyFrame(CWnd* pParentWnd, LPCTSTR lpszWindowName, CCreateContext* pContext)
    : CMyModalFrame(pParentWnd, lpszWindowName, pContext) {}

BOOL CMyFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    return CMyModalFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMyFrame::PreCreateWindow(CREATESTRUCT& cs) {
    int cxPicture = 0;
    int cyPicture = 0;
    BOOL bRead = FALSE;
    try {
        bRead = ReadFrameConfig(INI_FILE, &cxPicture, &cyPicture);
    } catch (const CFileException&) {
        bRead = FALSE;
    }
    if (!bRead) {
        // Without its size there is no window to show: say so and end.
        AfxMessageBox(INI_ERROR_TEXT, MB_OK);
        AfxPostQuitMessage(1);
        return FALSE;
    }

    cs.cx = cxPicture + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    cs.cy = cyPicture + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    RECT rcWork = {0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The work area's left and top edges are not used; the division drops
    // the remainder toward zero, negative results included.
    cs.x = (rcWork.right - cs.cx) / 2;
    cs.y = (rcWork.bottom - cs.cy) / 2;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMyFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    BOOL bResult = CFrameWnd::OnCreateClient(lpcs, pContext);
    if (bResult) {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CMyView);
        context.m_pCurrentFrame = this;
        // A view that fails leaves the frame empty but alive.
        CWnd* pView = CreateView(&context, AFX_IDW_PANE_FIRST);
        SetActiveView(static_cast<CView*>(pView), TRUE);
    }
    return bResult;
}

int CMyFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    return 0;
}

void CMyFrame::OnClose() {
    // Through the virtual: ends the modal loop with 0; DoModal destroys.
    DestroyWindow();
}

void CMyFrame::OnDestroy() {
    if (GetStyle() & WS_MAXIMIZE)
        ShowWindow(SW_SHOWNORMAL);
    CFrameWnd::OnDestroy();
}

void CMyFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
}
