// CMyModalFrame: a frame window run like a dialog box. DoModal creates the
// window, runs the modal loop until the window is asked to close, then hides
// and destroys it and returns the modal result.
//
// Decisions:
// - A request to destroy the window while the loop runs (DestroyWindow
//   through the virtual, as every close does) only ends the loop with
//   result 0; DoModal destroys the window afterwards through the base class.
// - PostNcDestroy does nothing: the object may live on the stack.
// - An exception thrown while the window is created still re-enables the
//   owner and ends the modal state before it leaves DoModal, so the
//   application is never left with a disabled owner window.
#pragma once

#include "platform/window/FrameWnd.h"

class CMyModalFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMyModalFrame)
public:
    CMyModalFrame(CWnd* pParentWnd = NULL, LPCTSTR lpszWindowName = NULL,
                  CCreateContext* pContext = NULL);

    // The window must not exist yet.
    int DoModal();
    void EndModal(int nResult);

    // Kept for the framework's shape: the command routing of CFrameWnd, unchanged.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL DestroyWindow() override;
    void PostNcDestroy() override;
    // Called when the window is asked to be destroyed, before the loop ends.
    virtual void OnEndModal();

    // The arguments of CFrameWnd::Create, in its order.
    LPCTSTR m_lpszClassName;
    LPCTSTR m_lpszWindowName;
    DWORD m_dwStyle;
    CRect m_rect;
    CWnd* m_pParentWnd;
    LPCTSTR m_lpszMenuName;
    DWORD m_dwExStyle;
    CCreateContext* m_pContext;

protected:
    HWND PreModal();
    void PostModal();
};
