// The device context of a paint: it stands for the window's client pixels
// (32-bit, 0x00RRGGBB, origin at the client area's top-left corner, inside
// any edge), held by the window or, where it may, straight in the top-level
// surface, and is valid for one WM_PAINT.
//
// Construction begins the paint: the window is validated and, when an erase
// is due, WM_ERASEBKGND is sent with this context (m_bErase stays TRUE when
// the handler erased nothing). Destruction ends it: the pixels are placed in
// the window's surface and shown.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/window/Wnd.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    CWnd* m_pWnd;
    HWND m_hWnd;
    BOOL m_bErase;
};
