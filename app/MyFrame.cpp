// CMyFrame: size and centring from the configuration, the launcher view as
// its pane, close requests ending the modal loop.

#include "app/MyFrame.h"

#include "launcher/MyView.h"
#include "launcher/core/LaunchConfig.h"
#include "launcher/core/LaunchMessages.h"
#include "launcher/core/LoadProblem.h"
#include "platform/Exceptions.h"
#include "platform/window/MessageReport.h"
#include "platform/window/SystemInfo.h"
#include "platform/window/WinApp.h"

#include <cstring>
#include <string>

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
    std::string problem;
    try {
        bRead = ReadFrameConfig(INI_FILE, &cxPicture, &cyPicture, &problem);
    } catch (const CFileException& e) {
        bRead = FALSE;
        problem = IniOpenProblem(e);
    }
    if (!bRead) {
        // Without its size there is no window to show: say so and end.
        CMessageDetail detail(problem);
        AfxMessageBox(INI_ERROR_TEXT, MB_OK);
        AfxPostQuitMessage(1);
        return FALSE;
    }

    if (m_bFullScreen) {
        // The whole screen, no decorations; the picture centred on black.
        const RECT rcScreen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        WindowScale scale;
        scale.nScale =
            ChooseFullScreenScale(cxPicture, cyPicture, rcScreen,
                                  m_nScaleRequest > 0 ? m_nScaleRequest : kMaxWindowScale);
        scale.cxSurface = cxPicture;
        scale.cySurface = cyPicture;
        scale.bFullScreen = true;
        SetWindowScale(scale);
        cs.style = (cs.style & ~(WS_CAPTION | WS_SYSMENU)) | WS_POPUP;
        cs.x = rcScreen.left;
        cs.y = rcScreen.top;
        cs.cx = rcScreen.right - rcScreen.left;
        cs.cy = rcScreen.bottom - rcScreen.top;
        // No sunken edge in full screen: it would cover the picture's
        // outer pixels and push it off centre.
        const BOOL bResult = CFrameWnd::PreCreateWindow(cs);
        cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
        return bResult;
    }

    const int cxDecor = 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int cyDecor = 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    RECT rcWork = {0, 0, 0, 0};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    WindowScale scale;
    scale.nScale = m_nScaleRequest > 0 ? m_nScaleRequest
                                       : ChooseAutoScale(GetDisplayScaleFactor(), cxPicture,
                                                         cyPicture, cxDecor, cyDecor, rcWork);
    SetWindowScale(scale);
    cs.cx = cxPicture * scale.nScale + cxDecor;
    cs.cy = cyPicture * scale.nScale + cyDecor;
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
        // In full screen the view fills the surface edge to edge: the whole
        // picture shows, exactly centred.
        if (pView != NULL && m_bFullScreen)
            pView->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
        SetActiveView(static_cast<CView*>(pView), TRUE);
    }
    return bResult;
}

void CMyFrame::SetDisplay(int nScale, BOOL bFullScreen) {
    m_nScaleRequest = nScale;
    m_bFullScreen = bFullScreen;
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

void CMyFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE && GetActiveView() == NULL)
        PostMessage(WM_CLOSE, 0, 0);
    CMyModalFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMyFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
}
