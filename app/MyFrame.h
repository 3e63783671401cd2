// CMyFrame: the launcher's only top-level window. Its client area is the
// picture's size from the configuration file; it is centred on the span from
// the screen's top-left corner to the work area's bottom-right corner (so a
// task bar at the left or top shifts it, and a picture larger than the work
// area puts it partly off the screen); the launcher view is its only pane;
// every close request ends its modal loop.
//
// On a dense screen the client area is the picture times a whole scale
// (WindowScale.h): the scale asked for, or by default the largest the
// display's density allows that lets the window fit the work area; the
// centring rule then applies to the enlarged window. In full screen the
// frame has no decorations, covers the screen, and the picture is drawn at
// the largest scale that fits, centred on black.
//
// Decision: when the configuration file cannot be opened or read, or its
// size line is malformed, while the window is being sized, "Error in
// init.txt" is shown (with what is wrong on the error output), the window
// is not created and the program is asked to end with exit status 1.
#pragma once

#include "app/MyModalFrame.h"
#include "launcher/LaunchSessionHost.h"

class CMyFrame : public CMyModalFrame, public CLaunchSessionHost {
    DECLARE_DYNCREATE(CMyFrame)
public:
    CMyFrame(CWnd* pParentWnd = NULL, LPCTSTR lpszWindowName = NULL,
             CCreateContext* pContext = NULL);

    // Before DoModal: the scale (1 to 8; 0, the default: automatic) and
    // full screen.
    void SetDisplay(int nScale, BOOL bFullScreen);
    // Before DoModal: the run's session, which the view reads and the
    // hand-off marks; it outlives the frame.
    void SetSession(LaunchSession* pSession) { m_pSession = pSession; }
    LaunchSession& GetLaunchSession() override { return *m_pSession; }

    // Kept for the framework's shape: the command routing of CMyModalFrame, unchanged.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnDestroy() override;
    // Kept for the framework's shape: the default size limits, unchanged.
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override;
    // Keys reach the frame only when it has no view (the view failed to
    // load): Escape then closes it, as the close box does.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    int m_nScaleRequest = 0;
    BOOL m_bFullScreen = FALSE;
    LaunchSession m_ownSession;
    LaunchSession* m_pSession = &m_ownSession;
};
