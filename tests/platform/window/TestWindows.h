// Small window classes for the window-layer tests: each logs the messages
// its handlers receive (with the virtual time) into a shared log.
#pragma once

#include "platform/Exceptions.h"
#include "platform/gdi/DC.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/View.h"

#include <stdexcept>
#include <string>
#include <vector>

typedef std::vector<std::string> MessageLog;

inline std::string Stamp(const char* name, const char* what) {
    return std::string(name) + ":" + what + "@" + std::to_string(AfxGetBackend().Now());
}

// A top-level or child window whose handlers log and can be told to fail.
class LogWnd : public CWnd {
public:
    LogWnd(MessageLog& log, const char* name) : m_log(log), m_name(name) {}

    // How OnCreate fails: by its result, by the framework's file exception,
    // or by an exception the framework does not know, which must fail the
    // creation all the same.
    enum Failure { kNone, kReturnMinusOne, kThrowFile, kThrowOther };
    Failure m_failure = kNone;
    bool m_bIgnoreClose = false;
    bool* m_pDeleted = NULL;    // set when PostNcDestroy deletes the object
    bool m_bDeleteSelf = false; // made with new: delete in PostNcDestroy

    ~LogWnd() override {
        if (m_pDeleted != NULL)
            *m_pDeleted = true;
    }

    BOOL CreateTop(int x, int y, int cx, int cy, DWORD style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                   DWORD exStyle = 0) {
        return CreateEx(exStyle, NULL, "", style, x, y, cx, cy, NULL, 0);
    }

    void Log(const char* what) { m_log.push_back(Stamp(m_name, what)); }

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override {
        Log("WM_CREATE");
        switch (m_failure) {
        case kReturnMinusOne:
            return -1;
        case kThrowFile:
            throw CFileException(CFileException::fileNotFound);
        case kThrowOther:
            throw std::runtime_error("not the framework's");
        default:
            return CWnd::OnCreate(lpcs);
        }
    }
    void OnDestroy() override {
        Log("WM_DESTROY");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() override {
        Log("WM_NCDESTROY");
        CWnd::OnNcDestroy();
    }
    void OnPaint() override {
        Log("WM_PAINT");
        CWnd::OnPaint();
    }
    void OnTimer(UINT nIDEvent) override {
        Log(("WM_TIMER " + std::to_string(nIDEvent)).c_str());
        CWnd::OnTimer(nIDEvent);
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override {
        Log(("WM_LBUTTONDOWN " + std::to_string(point.x) + "," + std::to_string(point.y)).c_str());
        CWnd::OnLButtonDown(nFlags, point);
    }
    void OnClose() override {
        Log("WM_CLOSE");
        if (!m_bIgnoreClose)
            CWnd::OnClose();
    }
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI) override {
        Log("WM_GETMINMAXINFO");
        CWnd::OnGetMinMaxInfo(lpMMI);
    }
    void PostNcDestroy() override {
        if (m_bDeleteSelf)
            delete this;
    }

    MessageLog& m_log;
    const char* m_name;
};

// Draws the client area in one colour through a 32-bit DIB section, as a
// view draws its pictures.
inline void FillThroughSection(CDC* pDC, int cx, int cy, DWORD colour) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = NULL;
    HBITMAP hSection = CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    if (hSection == NULL)
        return;
    DWORD* p = static_cast<DWORD*>(pBits);
    for (int i = 0; i < cx * cy; ++i)
        p[i] = colour;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* pOld = mem.SelectObject(CBitmap::FromHandle(hSection));
    pDC->BitBlt(0, 0, cx, cy, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(pOld);
    mem.DeleteDC();
    DeleteObject(hSection);
}
