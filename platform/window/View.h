// CView: the pane of a frame that draws its content in OnDraw.
//
// Decisions:
// - Each WM_PAINT builds a paint context for the client pixels and hands it
//   to OnDraw; the context stays the caller's.
// - A view asked for a border gets the two-pixel sunken client edge instead
//   (the frame then drops its own).
// - PostNcDestroy deletes the view: views are made with new by their frame
//   and go with their window.
#pragma once

#include "platform/window/FrameWnd.h"

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC);

protected:
    CView() = default;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnDestroy() override;
};
