// The paint context: begins the paint (erase on request) on construction,
// ends it (pixels placed in the surface) on destruction.

#include "platform/window/PaintDC.h"

#include "platform/window/WindowManager.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_pWnd(pWnd), m_hWnd(pWnd->m_hWnd), m_bErase(FALSE) {
    WindowManager& mgr = WindowManager::Get();
    bool bErase = mgr.BeginPaint(m_hWnd);
    int cx = 0;
    int cy = 0;
    int pitch = 0;
    if (DWORD* pPixels = mgr.PaintPixels(m_hWnd, &cx, &cy, &pitch))
        AttachSurface(pPixels, cx, cy, pitch);
    if (bErase)
        m_bErase = mgr.Send(m_hWnd, WM_ERASEBKGND,
                            reinterpret_cast<WPARAM>(static_cast<CDC*>(this)), 0) == 0;
}

CPaintDC::~CPaintDC() {
    WindowManager::Get().EndPaint(m_hWnd);
    DeleteDC();
}
