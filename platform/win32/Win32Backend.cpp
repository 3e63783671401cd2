// Win32Backend: our types to the desktop's plain ones and back, one line a
// call.

#include "platform/win32/Win32Backend.h"

#include "platform/win32/Win32Desktop.h"

namespace {

RECT ToRect(const win32::Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

win32::Rect FromRect(const RECT& r) {
    return win32::Rect{static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                       static_cast<int>(r.bottom)};
}

BackendEvent::Type ToEventType(win32::Input::Kind kind) {
    switch (kind) {
    case win32::Input::kClick:
        return BackendEvent::kClick;
    case win32::Input::kClose:
        return BackendEvent::kCloseRequest;
    case win32::Input::kQuit:
        return BackendEvent::kQuit;
    case win32::Input::kKey:
        return BackendEvent::kKeyDown;
    case win32::Input::kNone:
        break;
    }
    return BackendEvent::kTimeout;
}

class Win32Backend : public Backend {
public:
    explicit Win32Backend(std::unique_ptr<win32::Desktop> desktop)
        : m_desktop(std::move(desktop)) {}

    RECT ScreenRect() override { return ToRect(m_desktop->Screen()); }
    RECT WorkArea() override { return ToRect(m_desktop->WorkArea()); }
    FrameMetrics GetFrameMetrics() override {
        win32::FrameSizes f = m_desktop->Frame();
        return FrameMetrics{f.cxDlgFrame, f.cyDlgFrame, f.cyCaption};
    }
    BackendWindow CreateWindow(const WindowPlacement& p) override {
        return m_desktop->OpenWindow(FromRect(p.rcWindow), p.cxSurface, p.cySurface, p.bDecorated,
                                     p.title);
    }
    void ShowWindow(BackendWindow window, bool bShow) override { m_desktop->Show(window, bShow); }
    void PlaceWindow(BackendWindow window, const WindowPlacement& p) override {
        m_desktop->Place(window, FromRect(p.rcWindow), p.cxSurface, p.cySurface, p.bDecorated,
                         p.title);
    }
    void DestroyWindow(BackendWindow window) override { m_desktop->Close(window); }
    void Present(BackendWindow window, const DWORD* pPixels, int cx, int cy) override {
        m_desktop->Present(window, pPixels, cx, cy);
    }
    DWORD* BeginPresent(BackendWindow window, int cx, int cy, int* pPitch) override {
        *pPitch = cx;
        return m_desktop->BeginPresent(window, cx, cy);
    }
    void EndPresent(BackendWindow window) override { m_desktop->EndPresent(window); }
    double DisplayScaleFactor() override { return m_desktop->ScaleFactor(); }

    int64_t Now() override { return m_desktop->Now(); }
    BackendEvent WaitEvent(int64_t deadline) override {
        win32::Input in = m_desktop->Wait(deadline);
        BackendEvent ev;
        ev.type = ToEventType(in.kind);
        ev.window = in.window;
        ev.x = in.x;
        ev.y = in.y;
        ev.key = in.key;
        return ev;
    }

    int ShowMessageBox(BackendWindow owner, const std::string& text, const std::string& caption,
                       UINT type) override {
        return m_desktop->Alert(owner, text, caption, type);
    }

    bool PlayWave(const std::string& hostPath) override { return m_desktop->PlayWave(hostPath); }
    void PlayDefaultSound() override { m_desktop->PlayDefault(); }
    void StopSound() override { m_desktop->StopSound(); }

private:
    std::unique_ptr<win32::Desktop> m_desktop;
};

} // namespace

std::unique_ptr<Backend> OpenWin32Backend(std::string* pError) {
    std::unique_ptr<win32::Desktop> desktop = win32::Desktop::Open(pError);
    if (!desktop)
        return nullptr;
    return std::make_unique<Win32Backend>(std::move(desktop));
}
