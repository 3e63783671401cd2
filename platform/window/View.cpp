// CView: paint context to OnDraw, the border turned into the sunken edge,
// and the view deleted with its window.

#include "platform/window/View.h"

#include "platform/window/PaintDC.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return CWnd::PreCreateWindow(cs);
}

void CView::PostNcDestroy() {
    delete this;
}

void CView::OnPrepareDC(CDC*) {}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return CWnd::OnCreate(lpCreateStruct);
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != NULL && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(NULL, FALSE);
    CWnd::OnDestroy();
}
