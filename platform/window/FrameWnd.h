// CFrameWnd: a top-level window that holds one pane, the view, made from a
// creation context, and keeps it filling its client area.
//
// Decisions:
// - PreCreateWindow gives the frame the sunken client edge; CreateView takes
//   it away again once a view with its own edge exists, so that one edge,
//   two pixels wide, always lies around the picture area.
// - OnCreate makes the pane (OnCreateClient) and lays it out; a pane that
//   cannot be made fails the frame only when the default OnCreateClient is
//   used with a view class.
// - PostNcDestroy deletes the object, as frames are normally made with new;
//   classes whose frames live elsewhere override it.
// - No control bars exist: EnableDocking records the sides and shows nothing.
#pragma once

#include "platform/window/CreateContext.h"
#include "platform/window/Wnd.h"

class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();

    static const CRect rectDefault;

    // A frame is made with the frame's form (menu name, extended style); the
    // child window's form stays callable beside it, as in the framework.
    using CWnd::Create;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                DWORD dwStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                const RECT& rect = rectDefault, CWnd* pParentWnd = NULL,
                LPCTSTR lpszMenuName = NULL, DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The view made from the context as child `nID`, or NULL (the view
    // object is then already gone).
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    CView* GetActiveView() const { return m_pViewActive; }
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockingStyle() const { return m_dwDockStyle; }
    // Keeps the pane filling the client area.
    virtual void RecalcLayout(BOOL bNotify = TRUE);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnDestroy() override;

    CView* m_pViewActive;
    DWORD m_dwDockStyle;
};
